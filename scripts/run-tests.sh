#!/usr/bin/env bash
# Sets up, builds everything (game, tests, benchmarks) and runs every test.
#
#   run-tests.sh [--sanitize] [ctest arguments...]
#
# --sanitize (or ZG_TEST_SANITIZE=1) then also builds the address and undefined-behaviour
# sanitizer build into build-asan/ (or $ZG_ASAN_BUILD_DIR; no benchmarks) and runs the whole
# suite there too. CI runs both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
sanitize="${ZG_TEST_SANITIZE:-0}"
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
jobs="$(nproc 2>/dev/null || echo 4)"

"$root/scripts/build.sh"
"$root/scripts/check-layers.sh"
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300 "$@")

if [ "$sanitize" = "1" ]; then
  asan_build="${ZG_ASAN_BUILD_DIR:-$root/build-asan}"
  echo "Sanitizer build (address, undefined behaviour) in $asan_build"
  ZG_BUILD_DIR="$asan_build" ZG_CMAKE_ARGS="${ZG_CMAKE_ARGS:-} -DZG_SANITIZE=ON -DZG_BUILD_BENCH=OFF" \
    "$root/scripts/build.sh"
  # The sanitizer options come with each test from CTest (cmake/ZgModule.cmake).
  (cd "$asan_build" && ctest --output-on-failure -j "$jobs" --timeout 600 "$@")
fi
