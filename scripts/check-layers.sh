#!/usr/bin/env bash
# Fails when the engine layer includes a header of the game layer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bad=$(grep -rnE '#include *[<"](ui_framework|player|play|meta|publisher_sdk|ads_analytics)/' "$root/engine" || true)
if [ -n "$bad" ]; then
  echo "The engine must not include game headers:"; echo "$bad"; exit 1
fi
