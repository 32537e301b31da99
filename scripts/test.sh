#!/usr/bin/env bash
# Builds Pedalworks and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
ctest --preset release -j "$jobs" "$@"
