#!/usr/bin/env bash
# A long run of the scene-file fuzzer: COUNT mutants of the shipped scene files for each seed from
# FIRST to LAST, each batch in its own process, run from the build you name (release by default;
# "debug" runs it under the address and undefined-behaviour checks). Prints one line a batch and
# the totals; a crashed batch leaves its mutant in the batch's folder under OUT to replay with
# `pedalworks --headless --scene OUT/seed-N/current.json`.
#
#   scripts/fuzz-scenes.sh [COUNT=10000] [FIRST=1] [LAST=10] [BUILD=release]
set -uo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
first=${2:-1}
last=${3:-10}
build=${4:-release}
tests="build/$build/pedalworks_tests"
[ -x "$tests" ] || { echo "fuzz-scenes: build $build first (cmake --build --preset $build)" >&2; exit 2; }
out=$(mktemp -d "${TMPDIR:-/tmp}/pw-fuzz-scenes-XXXXXX")
crashed=0
mutants=0
for seed in $(seq "$first" "$last"); do
  dir="$out/seed-$seed"
  mkdir -p "$dir"
  line=$(PEDALWORKS_FUZZ_DIR="$dir" PEDALWORKS_FUZZ_COUNT="$count" PEDALWORKS_FUZZ_SEED="$seed" \
         "$tests" --gtest_filter='SceneFuzz.*' 2>&1 | tee "$dir/log.txt" | grep -E '^scene fuzz:')
  rc=${PIPESTATUS[0]}
  mutants=$((mutants + count))
  if [ "$rc" -ne 0 ]; then
    crashed=$((crashed + 1))
    echo "seed $seed: FAILED (exit $rc); see $dir/log.txt and $dir/current.json"
  else
    echo "$line"
    rm -f "$dir/current.json"
  fi
done
echo "fuzz-scenes: $mutants mutants over seeds $first..$last, $crashed failed batches; logs in $out"
[ "$crashed" -eq 0 ]
