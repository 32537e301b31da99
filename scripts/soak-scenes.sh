#!/usr/bin/env bash
# Soaks every scene with the random player: for each scene file and each seed, SECONDS of random
# taps, holds and drags in that scene, then the built-in player moves it on; the run ends when
# the next scene is asked for (on the end screen, after its time there). A run that crashes, that
# a sanitizer reports on, or whose scene cannot be moved on (exit code 3) is counted as failed.
# Settings stay in memory; nothing outside a temporary folder is written.
#
#   scripts/soak-scenes.sh [SECONDS=15] [SEEDS=1] [BUILD=debug]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
seeds=${2:-1}
build=${3:-debug}
game="build/$build/pedalworks"
[ -x "$game" ] || { echo "soak: build $build first (cmake --build --preset $build)" >&2; exit 2; }
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizer/lsan-gl-driver.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-soak-XXXXXX")
runs=0 failed=0 frames=0 slowest=0
for file in scenes/*.json; do
  index=$(sed -n 's/^ *"index": *\([0-9]*\).*/\1/p' "$file" | head -1)
  if [ -n "$index" ]; then
    scene=$index next=$((index + 1))
  else
    # A scene known by name only (the paint gun workshop) is left for the main menu.
    scene=$(basename "$file" .json) next=1
  fi
  for seed in $(seq 1 "$seeds"); do
    runs=$((runs + 1))
    start=$(date +%s)
    "$game" --headless --scene "$scene" --monkey="$seconds" --seed "$seed" --until-scene "$next" \
      --settings "" --trace "$work/trace.jsonl" >"$work/out.txt" 2>&1
    rc=$?
    took=$(( $(date +%s) - start ))
    [ "$took" -gt "$slowest" ] && slowest=$took
    last=$(tail -1 "$work/trace.jsonl" 2>/dev/null | sed -n 's/.*"frame":\([0-9]*\).*/\1/p')
    frames=$((frames + ${last:-0}))
    if [ "$rc" -ne 0 ]; then
      failed=$((failed + 1))
      echo "soak: scene $scene seed $seed FAILED (exit $rc):"
      tail -20 "$work/out.txt"
    fi
  done
done
rm -rf "$work"
echo "soak: $runs runs ($seconds s of random play per scene, $build build), $frames frames, $failed failed, slowest run ${slowest} s"
[ "$failed" -eq 0 ]
