#!/usr/bin/env bash
# Plays the built-in player through every seed: `--autoplay=N` for N = 1..ROUNDS and seeds
# 1..SEEDS, in parallel. A run passes when it quits by itself with exit code 0 within BOUND game
# seconds per playthrough (the run is cut there with --seconds, so a player that is stuck shows
# as a run without its quit). Prints each failed run and, at the end, the slowest run in game
# seconds. Settings stay in memory; traces go to a temporary folder that is removed.
#
#   scripts/autoplay-sweep.sh [SEEDS=200] [ROUNDS=3] [BUILD=release] [BOUND=600]
set -uo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-200}
rounds=${2:-3}
build=${3:-release}
bound=${4:-600}
game="$PWD/build/$build/pedalworks"
[ -x "$game" ] || { echo "sweep: build $build first (scripts/build.sh)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-sweep-XXXXXX")
trap 'rm -rf "$work"' EXIT
export game work bound
one() {
  local n=$1 seed=$2 trace="$work/$1-$2.jsonl" rc last t frame
  "$game" --headless --autoplay="$n" --seed "$seed" --settings "" --seconds $((bound * n)) \
    --trace "$trace" >/dev/null 2>"$work/$n-$seed.err"
  rc=$?
  last=$(tail -1 "$trace" 2>/dev/null)
  t=$(sed -n 's/^{"t":\([0-9.]*\),.*"ev":"quit".*/\1/p' <<<"$last")
  frame=$(sed -n 's/.*"frame":\([0-9]*\),"ev":"quit".*/\1/p' <<<"$last")
  rm -f "$trace"
  # A run cut at its bound by --seconds ends on its last frame (60 a second); the player's own
  # quit comes before it.
  if [ "$rc" -ne 0 ] || [ -z "$frame" ] || [ "$frame" -ge $((bound * n * 60)) ]; then
    echo "FAIL autoplay=$n seed $seed exit $rc at ${t:-?} s"
  else
    echo "ok autoplay=$n seed $seed $t"
  fi
}
export -f one
for n in $(seq 1 "$rounds"); do for s in $(seq 1 "$seeds"); do echo "$n $s"; done; done |
  xargs -P "$(nproc 2>/dev/null || echo 2)" -n 2 bash -c 'one "$0" "$1"' >"$work/results.txt"
runs=$(wc -l <"$work/results.txt")
failed=$(grep -c '^FAIL' "$work/results.txt")
grep '^FAIL' "$work/results.txt"
for n in $(seq 1 "$rounds"); do
  grep "^ok autoplay=$n " "$work/results.txt" | sort -k5 -g | tail -1 |
    awk '{ printf "sweep: slowest of autoplay=%s: seed %s, %s game seconds\n", substr($2, 10), $4, $5 }'
done
echo "sweep: $runs runs, $failed failed"
[ "$failed" -eq 0 ]
