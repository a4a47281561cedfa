#!/usr/bin/env bash
# Draws the screenshots under docs/screenshots/ in a 540 x 960 window on a virtual display
# (xvfb-run) with the software renderer: the showcase scene (loading layout, a popup over it)
# and the game itself after its first frames.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target window_showcase seating_puzzle
out="$root/docs/screenshots"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1024x1024x24" "$build/tests/engine/window/window_showcase" "$root/assets" "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1024x1024x24" "$build/app/seating_puzzle" --assets "$root/assets" --data "$data" \
  --software --frames 30 --screenshot "$out/game-start.png" >/dev/null
echo "Screenshots written to $out"
