#!/usr/bin/env bash
# Draws the screenshots under docs/screenshots/ in a 540 x 960 window on a virtual display
# (xvfb-run) with the software renderer, from the game itself: each run starts from a fresh data
# folder and follows a road of finger steps and shots (the developer build's --script):
#   scripts/screenshots.script: loading.png, home.png, play-drag.png (level 1 with a card being
#     dragged) and end-of-level.png (the level won, its end-of-level popup);
#   scripts/screenshots-out-of-hearts.script: popup.png (the popup of a level out of hearts).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target seating_puzzle
out="$root/docs/screenshots"
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs the game along the road $1 for $2 frames.
road() {
  rm -rf "$work/data" && mkdir -p "$work/data"
  sed "s|@OUT@|$out|g" "$1" >"$work/road.script"
  xvfb-run -a -s "-screen 0 1024x1024x24" "$build/app/seating_puzzle" --assets "$root/assets" --data "$work/data" \
    --software --frames "$2" --script "$work/road.script" >/dev/null
}
rm -f "$out"/*.png
road "$root/scripts/screenshots.script" 910
road "$root/scripts/screenshots-out-of-hearts.script" 810
for shot in loading home play-drag end-of-level popup; do
  [[ -s "$out/$shot.png" ]] || { echo "No $shot.png was written" >&2; exit 1; }
done
echo "Screenshots written to $out"
