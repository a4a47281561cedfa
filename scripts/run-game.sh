#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see --help).
# With a display the game opens its window (until it is closed); without one, or with
# --headless, it runs headless. Without arguments and without a display it runs for three
# seconds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target seating_puzzle
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then set -- --headless --seconds 3; fi
exec "$build/app/seating_puzzle" --assets "$root/assets" "$@"
