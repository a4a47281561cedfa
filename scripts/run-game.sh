#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see --help).
# The game is built as it ships, without tests and without the developer tools, in its own
# folder build-game/ (or $ZG_GAME_BUILD_DIR), so that it never shares a configuration with the
# test build in build/.
# With a display the game opens its window (until it is closed); without one, or with
# --headless, it runs headless. Without arguments and without a display it runs headless from
# the loading screen to the home screen and stops after fifteen seconds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_GAME_BUILD_DIR:-$root/build-game}"
ZG_BUILD_DIR="$build" ZG_CMAKE_ARGS="${ZG_CMAKE_ARGS:-} -DZG_BUILD_TESTS=OFF -DZG_BUILD_BENCH=OFF -DZG_DEVELOPER_TOOLS=OFF" \
  "$root/scripts/build.sh" --target seating_puzzle
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then set -- --headless --seconds 15; fi
exec "$build/app/seating_puzzle" --assets "$root/assets" "$@"
