#!/usr/bin/env bash
# Builds Pedalworks and runs every test, in the release build and under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
ctest --preset release -j "$jobs" "$@"
# Then every test again under the address and undefined-behaviour checks, and a short soak of the
# random player in every scene; left out when only some tests were asked for.
if [ $# -eq 0 ]; then
  scripts/test-sanitizers.sh
fi
