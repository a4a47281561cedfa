#!/usr/bin/env bash
# Fails on an include or link against the layers of docs/layers.md, and on a source file no
# layer owns. Usage: check-layers.sh [root]   (the repository by default)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exec python3 "$here/check_layers.py" "$@"
