#!/usr/bin/env bash
# Configures and builds into build/ (or $ZG_BUILD_DIR). Extra arguments go to cmake --build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZG_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
jobs="$(nproc 2>/dev/null || echo 4)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2" ${ZG_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs" "$@"
