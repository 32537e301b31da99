#!/usr/bin/env bash
# The game in a browser.
#   scripts/web.sh          builds build/web/ and serves it on http://localhost:8080/ (PORT=...)
#   scripts/web.sh build    builds build/web/ only
#   scripts/web.sh test     builds, then plays it in Chromium, Firefox and WebKit (web/test/*.test.mjs;
#                           PEDALWORKS_ENGINES=chromium,firefox,webkit chooses)
#   scripts/web.sh measure  builds, then measures the first visit's bytes, the first frame on slow 4G,
#                           on a phone (its CPU slowed 4x) with what came before it, the main thread
#                           on a still screen, the frame rate and Lighthouse's score
#                           (measure phone: the phone's first frame alone)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-serve}

build() {
  scripts/install-deps.sh --web
  jobs=$(nproc 2>/dev/null || echo 2)
  [ "$jobs" -gt 4 ] && jobs=4
  # The art and sounds come from the desktop build's own rules (SVG to PNG, the sound script).
  [ -f build/release/build.ninja ] || cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target pedalworks_assets
  # Debian's node does not look in Debian's own module folder, where emscripten's acorn is.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  if [ ! -f build/web-cmake/build.ninja ]; then
    # A batch of sources per unit, as the desktop presets: half the build time on two cores.
    emcmake cmake -S web -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_UNITY_BUILD=ON \
      -DBOX2D_SOURCE_DIR="$PWD/build/web-deps/box2d-2.4.1" -DWEB_DEPS_INCLUDE="$PWD/build/web-deps/include" \
      -DWEB_ASSETS_DIR="$PWD/build/release/assets" >/dev/null
  fi
  cmake --build build/web-cmake -j "$jobs"
  node web/make-page.mjs build/web-cmake build/web
}

case "$what" in
  build) build ;;
  serve)
    build
    port=${PORT:-8080}
    echo "pedalworks: open http://localhost:$port/ (Ctrl+C stops)"
    exec node web/serve.mjs build/web "$port"
    ;;
  test)
    build
    cd web/test
    exec node --test compact-svg.test.mjs autoplay.test.mjs touch.test.mjs page.test.mjs garage.test.mjs
    ;;
  measure)
    build
    scripts/install-web-deps.sh --measure
    exec node web/test/measure.mjs "${@:2}"
    ;;
  *)
    echo "usage: scripts/web.sh [build|serve|test|measure]" >&2
    exit 2
    ;;
esac
