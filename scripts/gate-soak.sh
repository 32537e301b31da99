#!/usr/bin/env bash
# Counts how often random play gets through the grown-ups' gate: RUNS runs of the random player,
# each SECONDS of game time in one place with a gate in front of its ways out (the parents'
# notice of a first launch, the main menu, the end screen, the parents' corner with its links),
# seeds 1 to RUNS / 4 in each place. Prints, for each place, the runs, the gate's openings, its
# misses and its passes; exits 1 if random play passed it at all. Settings stay in memory, the
# log of each run lives in a temporary folder, and 3 runs go at a time.
#
#   scripts/gate-soak.sh [RUNS=10000] [SECONDS=60] [BUILD=release]
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10000}
seconds=${2:-60}
build=${3:-release}
game="$PWD/build/$build/pedalworks"
[ -x "$game" ] || { echo "gate-soak: build $build first (cmake --build --preset $build)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-gate-XXXXXX")
trap 'rm -rf "$work"' EXIT
per_place=$(( (runs + 3) / 4 ))
export game seconds work
# One run: its log's lines of the gate, in the place's own file.
run() {
  place=$1 seed=$2
  "$game" --headless --settings "" --monkey="$seconds" --seconds "$seconds" --scene "$place" --seed "$seed" \
    2>&1 >/dev/null | grep -a 'parental gate: \|open link' >"$work/$place.$seed" || true
}
export -f run
total_passes=0
printf '%-9s %6s %9s %7s %7s\n' place runs openings misses passes
for place in 0 1 11 parents; do
  seq 1 "$per_place" | xargs -P 3 -I{} bash -c "run $place {}"
  logs=("$work/$place".*)
  openings=$(cat "${logs[@]}" | grep -c 'parental gate: asked for')
  misses=$(cat "${logs[@]}" | grep -c 'closed (')
  passes=$(cat "${logs[@]}" | grep -c 'parental gate: passed')
  total_passes=$((total_passes + passes))
  name=$place
  [ "$place" = 0 ] && name=notice
  [ "$place" = 1 ] && name=menu
  [ "$place" = 11 ] && name=end
  [ "$place" = parents ] && name=corner
  printf '%-9s %6d %9d %7d %7d\n' "$name" "$per_place" "$openings" "$misses" "$passes"
  grep -l 'parental gate: passed' "${logs[@]}" 2>/dev/null | sed 's|.*/|  passed: scene.seed |'
done
[ "$total_passes" -eq 0 ]
