#!/usr/bin/env bash
# Installs the Debian packages Pedalworks needs, only those that are missing.
# Safe to run again and again; uses sudo when not run as root. With --web, also what the browser
# build and its test need (scripts/install-web-deps.sh).
set -euo pipefail

if [ "${1:-}" = "--web" ]; then
  "$(dirname "$0")/install-deps.sh"
  exec "$(dirname "$0")/install-web-deps.sh"
fi

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev zlib1g-dev
  librsvg2-bin fonts-dejavu-core libstb-dev
  libbox2d-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  sox xvfb xauth python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "pedalworks: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
