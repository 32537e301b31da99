#!/usr/bin/env bash
# Installs what is missing, then configures and builds the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
# Configured again when the build folder predates an option the preset sets (warnings as errors).
if [ ! -f build/release/build.ninja ] || ! grep -q '^PEDALWORKS_WERROR:' build/release/CMakeCache.txt; then
  cmake --preset release >/dev/null
fi
cmake --build --preset release -j "$jobs"
