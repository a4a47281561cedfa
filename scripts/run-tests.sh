#!/usr/bin/env bash
# Sets up, builds everything (game, tests, benchmarks) and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
"$root/scripts/build.sh"
"$root/scripts/check-layers.sh"
jobs="$(nproc 2>/dev/null || echo 4)"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 300 "$@"
