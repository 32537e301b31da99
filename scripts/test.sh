#!/usr/bin/env bash
# Builds Pedalworks and runs every test: in the release build, under the sanitizers, and in a
# real browser (the web build in headless Chromium, by touch).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
ctest --preset release -j "$jobs" "$@"
# Then every test again under the address and undefined-behaviour checks, a short soak of the
# random player in every scene, and the browser test (it installs emscripten, Chromium and
# playwright-core the first time); left out when only some tests were asked for.
if [ $# -eq 0 ]; then
  scripts/test-sanitizers.sh
  scripts/web.sh test
fi
