#!/usr/bin/env bash
# Builds the debug preset (address and undefined-behaviour checks, float-to-int overflow
# included; any report fails), runs every test under it, then a short soak of the random player
# in every scene. The software GL driver's own leaks are suppressed by
# scripts/sanitizer/lsan-gl-driver.supp (set by the debug test preset and by scripts/soak-scenes.sh).
#
#   scripts/test-sanitizers.sh [SECONDS=15]   random play per scene in the soak
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
[ -f build/debug/build.ninja ] || cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

scripts/soak-scenes.sh "$seconds" 1 debug
