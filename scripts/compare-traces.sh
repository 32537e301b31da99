#!/usr/bin/env bash
# Records the event traces of a fixed set of headless runs, or runs them again and compares them
# byte for byte with a recording: the built-in player's two rounds for seeds 1 to 5, and 30 s of the
# random player from every scene for seeds 1 and 2. A change that must not move any timeline
# (a rewrite of a stage's script) keeps every one of them identical.
#
#   scripts/compare-traces.sh record DIR   # writes DIR/*.jsonl with the current build
#   scripts/compare-traces.sh check DIR    # runs again and reports each trace that differs
#
# PEDALWORKS (default build/release/pedalworks) is the program run; AUTOPLAY_SEEDS (default 1 to 5)
# and MONKEY_SEEDS (default 1 2) choose the seeds, for a wider net than the usual set.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
dir=${2:-}
if [ -z "$mode" ] || [ -z "$dir" ] || { [ "$mode" != record ] && [ "$mode" != check ]; }; then
  echo "usage: $0 record|check DIR" >&2
  exit 2
fi
game=${PEDALWORKS:-build/release/pedalworks}
out=$dir
if [ "$mode" = check ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"

runs=()
for seed in ${AUTOPLAY_SEEDS:-1 2 3 4 5}; do runs+=("autoplay_s$seed|--autoplay=2 --seed $seed"); done
for seed in ${MONKEY_SEEDS:-1 2}; do
  for scene in 0 1 2 3 4 5 6 7 8 9 10 11 paint_gun; do
    runs+=("monkey_${scene}_s$seed|--monkey=30 --seed $seed --scene $scene")
  done
done

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 8 ] && jobs=8
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c '
  name=${1%%|*}; args=${1#*|}
  # shellcheck disable=SC2086
  "$2" --headless --settings "" $args --trace "$3/$name.jsonl" >/dev/null 2>&1 || echo "$name: exit $?" >"$3/$name.exit"
' _ {} "$game" "$out"

[ "$mode" = record ] && { echo "recorded ${#runs[@]} traces in $dir"; exit 0; }
bad=0
for r in "${runs[@]}"; do
  name=${r%%|*}
  if ! cmp -s "$dir/$name.jsonl" "$out/$name.jsonl"; then
    bad=$((bad + 1))
    echo "DIFFERS: $name (first difference:)"
    diff <(cat "$dir/$name.jsonl") <(cat "$out/$name.jsonl") | head -4 | cut -c1-300
  fi
  if ! cmp -s <(cat "$dir/$name.exit" 2>/dev/null) <(cat "$out/$name.exit" 2>/dev/null); then
    bad=$((bad + 1))
    echo "EXIT DIFFERS: $name"
  fi
done
echo "$(( ${#runs[@]} )) traces compared, $bad differ"
[ "$bad" -eq 0 ]
