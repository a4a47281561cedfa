#!/usr/bin/env bash
# Draws the screenshots under docs/screenshots/ in a 540 x 960 window on a virtual display
# (xvfb-run) with the software renderer: the game itself, from a fresh data folder, driven by
# scripts/screenshots.script (the developer build's --script: the loading and home screens,
# level 1 with a card being dragged, the level won), and a confirm dialog over the showcase
# scene.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target window_showcase seating_puzzle
out="$root/docs/screenshots"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 1024x1024x24" "$build/tests/engine/window/window_showcase" "$root/assets" "$work"
cp "$work/popup.png" "$out/popup.png"
mkdir -p "$work/data"
sed "s|@OUT@|$out|g" "$root/scripts/screenshots.script" >"$work/road.script"
xvfb-run -a -s "-screen 0 1024x1024x24" "$build/app/seating_puzzle" --assets "$root/assets" --data "$work/data" \
  --software --frames 910 --script "$work/road.script" >/dev/null
for shot in loading home play-drag level-won; do
  [[ -s "$out/$shot.png" ]] || { echo "No $shot.png was written" >&2; exit 1; }
done
echo "Screenshots written to $out"
