#!/usr/bin/env bash
# Records the golden runs again, on purpose: after a change that moves a timeline and is meant to.
# Each run of tests/golden/cases.txt (or only the NAMEs given) is played headless with its options
# and recorded; its recording and its trace are stored gzipped in tests/golden/, and the recording
# is replayed once to check that it gives its own trace back. The golden test
# (tests/app/golden_test.cpp) replays every recording and compares with the stored trace.
#   scripts/record-golden.sh [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
bin=build/release/pedalworks
golden=tests/golden
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

wanted=" $* "
found=0
while read -r name rest; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  [[ $# -gt 0 && "$wanted" != *" $name "* ]] && continue
  found=$((found + 1))
  # The options word by word, never through the shell: "" is an empty word, {settings} a settings
  # file missing at the start, {agreed} one holding the consent.
  read -ra words <<< "$rest"
  args=()
  for w in "${words[@]}"; do
    case "$w" in
      '""') args+=("") ;;
      '{settings}') args+=("$tmp/$name-settings.json") ;;
      '{agreed}')
        printf '{"PolicyAgreed": 1}\n' > "$tmp/$name-agreed.json"
        args+=("$tmp/$name-agreed.json") ;;
      *) args+=("$w") ;;
    esac
  done
  code=0
  "$bin" --headless "${args[@]}" --record "$tmp/$name.rec" --trace "$tmp/$name.trace" 2>/dev/null || code=$?
  "$bin" --headless --replay "$tmp/$name.rec" --trace "$tmp/$name.again" 2>/dev/null || true
  if ! cmp -s "$tmp/$name.trace" "$tmp/$name.again"; then
    echo "record-golden: $name does not replay to its own trace; nothing stored for it" >&2
    exit 1
  fi
  gzip -9n < "$tmp/$name.rec" > "$golden/$name.rec.jsonl.gz"
  gzip -9n < "$tmp/$name.trace" > "$golden/$name.trace.jsonl.gz"
  printf '%-28s exit %d  %7d trace lines  %s\n' "$name" "$code" "$(wc -l < "$tmp/$name.trace")" \
    "$(du -k "$golden/$name.rec.jsonl.gz" "$golden/$name.trace.jsonl.gz" | awk '{s += $1} END {print s " KB stored"}')"
done < "$golden/cases.txt"
if [ "$found" -eq 0 ]; then
  echo "record-golden: no run of that name in $golden/cases.txt" >&2
  exit 2
fi
echo "record-golden: $(du -sh "$golden" | cut -f1) in $golden"
