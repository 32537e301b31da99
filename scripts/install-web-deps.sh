#!/usr/bin/env bash
# Installs what the browser build and its test need, only what is missing: emscripten and the
# three engines the test plays in from Debian (Chromium, Firefox ESR, WebKitGTK's WebDriver),
# with a private X server (Xvfb) and sound server (pulseaudio) for them, Box2D's sources from
# Debian's source package (emscripten has no Box2D of its own here), and the drivers
# playwright-core and puppeteer-core from npm (neither downloads a browser). Safe to run again and again; uses sudo when not
# run as root. Called by scripts/install-deps.sh --web and by scripts/web.sh; with --measure it
# also installs Lighthouse (web/measure), which only scripts/web.sh measure uses.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten node-acorn chromium firefox-esr webkit2gtk-driver xvfb pulseaudio librsvg2-bin sox lame dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "pedalworks web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Box2D: the same release the desktop build links (libbox2d-dev), from Debian's source package.
# The source list is private to this folder, so the machine's apt configuration is left alone.
deps=build/web-deps
box2d_version=2.4.1
if [ ! -f "$deps/box2d-$box2d_version/include/box2d/box2d.h" ]; then
  mkdir -p "$deps/apt/lists/partial" "$deps/download"
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src http://deb.debian.org/debian $codename main" > "$deps/apt/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$PWD/$deps/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$PWD/$deps/apt/lists" -o APT::Sandbox::User=root)
  echo "pedalworks web: fetching Box2D's sources"
  apt-get "${apt_opts[@]}" update -qq
  (cd "$deps/download" && apt-get "${apt_opts[@]}" --download-only -qq source "box2d=$box2d_version-3" 2>/dev/null ||
     apt-get "${apt_opts[@]}" --download-only -qq source box2d)
  orig=$(ls "$deps/download"/box2d_"$box2d_version".orig.tar.* | head -n 1)
  tar -xf "$orig" -C "$deps"
  test -f "$deps/box2d-$box2d_version/include/box2d/box2d.h"
fi

# The header-only libraries, alone in one folder: the WebAssembly build must not see the
# machine's other headers.
mkdir -p "$deps/include"
ln -sfn /usr/include/nlohmann "$deps/include/nlohmann"
ln -sfn /usr/include/stb "$deps/include/stb"

# playwright-core drives Debian's Chromium in the browser test, puppeteer-core its Firefox.
if [ ! -f web/test/node_modules/playwright-core/package.json ] || [ ! -f web/test/node_modules/puppeteer-core/package.json ]; then
  echo "pedalworks web: installing playwright-core and puppeteer-core"
  (cd web/test && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

# Lighthouse for scripts/web.sh measure (pinned: later releases want a newer Node.js).
if [ "${1:-}" = "--measure" ] && [ ! -f web/measure/node_modules/lighthouse/package.json ]; then
  echo "pedalworks web: installing lighthouse"
  (cd web/measure && npm ci --no-audit --no-fund --loglevel=error)
fi
