#!/usr/bin/env bash
# Plays golden runs again with the current build (as they were recorded: the same options, the
# players playing as they do now) and prints how each trace differs from the stored one, event by
# event: cut at the scenes and matched by scene and kind, with times from the scene's start. Says
# "same" for a run that has not moved. Nothing in tests/golden/ is written.
#   scripts/golden-diff.sh [NAME...]     (no NAME: every run of tests/golden/cases.txt)
# Exit code 0 when every run is the same, 1 when one differs, 2 for an unknown name.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null
tool=build/release/pedalworks_trace
golden=tests/golden
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
names=("$@")
if [ "${#names[@]}" -eq 0 ]; then
  while read -r name _; do
    [[ -z "$name" || "$name" == \#* ]] || names+=("$name")
  done < "$golden/cases.txt"
fi
for name in "${names[@]}"; do
  [ -f "$golden/$name.trace.gz" ] || { echo "golden-diff: no stored run $name in $golden" >&2; exit 2; }
done
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8
export tmp
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} scripts/golden-run.sh {} "$tmp"
status=0
for name in "${names[@]}"; do
  gzip -dc "$golden/$name.trace.gz" > "$tmp/$name.stored"
  [ "${#names[@]}" -gt 1 ] && echo "== $name"
  "$tool" diff "$tmp/$name.stored" "$tmp/$name.trace" || status=1
  recorded=$(gzip -dc "$golden/$name.rec.gz" | tail -1 | sed -n 's/.*"end":\([0-9]*\).*/\1/p')
  if [ "$(cat "$tmp/$name.exit")" != "$recorded" ]; then
    echo "exit code $(cat "$tmp/$name.exit") (before: $recorded)"
    status=1
  fi
done
exit "$status"
