#!/usr/bin/env bash
# Records the golden runs again, on purpose: after a change that moves a timeline and is meant to.
# Each run of tests/golden/cases.txt (or only the NAMEs given) is played headless with its options
# and recorded, several at a time; the recording is replayed once to check that it gives its own
# trace back, then the recording and the trace (each snapshot one object a line) are stored
# gzipped in tests/golden/. Each run's line says whether its trace moved; scripts/golden-diff.sh
# NAME showed how before it was stored. The golden test (tests/app/golden_test.cpp) replays every
# recording and compares with the stored trace.
#   scripts/record-golden.sh [NAME...]        JOBS=N runs N at a time (default: the cores, at most 8)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=build/release/pedalworks
tool=build/release/pedalworks_trace
golden=tests/golden
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# `git diff` shows the stored files as text (tests/golden/.gitattributes names the converter).
git config diff.gzip.textconv >/dev/null 2>&1 || git config diff.gzip.textconv "gzip -dc" || true

names=()
while read -r name _; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  if [ $# -gt 0 ]; then
    wanted=0
    for w in "$@"; do [ "$w" = "$name" ] && wanted=1; done
    [ "$wanted" -eq 1 ] || continue
  fi
  names+=("$name")
done < "$golden/cases.txt"
if [ "${#names[@]}" -eq 0 ]; then
  echo "record-golden: no run of that name in $golden/cases.txt" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8

# Plays each run and its replay; only when every one replays to its own trace is anything stored.
export bin tmp
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c '
  scripts/golden-run.sh "$1" "$tmp" || exit 255
  "$bin" --headless --replay "$tmp/$1.rec" --trace "$tmp/$1.again" >/dev/null 2>&1 || true
  cmp -s "$tmp/$1.trace" "$tmp/$1.again" || echo "$1" >> "$tmp/unrepeatable"
' _ {}
if [ -s "$tmp/unrepeatable" ]; then
  echo "record-golden: these runs do not replay to their own trace; nothing stored:" $(cat "$tmp/unrepeatable") >&2
  exit 1
fi
for name in "${names[@]}"; do
  moved=new
  if [ -f "$golden/$name.trace.gz" ]; then
    gzip -dc "$golden/$name.trace.gz" > "$tmp/$name.stored"
    moved=$({ "$tool" diff "$tmp/$name.stored" "$tmp/$name.trace" || true; } | tail -1)
  fi
  gzip -9n < "$tmp/$name.rec" > "$golden/$name.rec.gz"
  "$tool" spread "$tmp/$name.trace" | gzip -9n > "$golden/$name.trace.gz"
  printf '%-28s exit %d  %6d trace lines  %s\n' "$name" "$(cat "$tmp/$name.exit")" "$(wc -l < "$tmp/$name.trace")" "$moved"
done
echo "record-golden: $(du -sh "$golden" | cut -f1) in $golden"
