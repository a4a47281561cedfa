#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" --target seating_puzzle
if [ $# -eq 0 ]; then set -- --headless --seconds 3; fi
exec "$build/app/seating_puzzle" --assets "$root/assets" "$@"
