#!/usr/bin/env bash
# Plays Pedalworks in a window. Extra options go to the game, e.g. scripts/play.sh --scene 4
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/release/pedalworks "$@"
