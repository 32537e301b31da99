#!/usr/bin/env bash
# Plays one golden run of tests/golden/cases.txt headless with the current build, as it was
# recorded: writes DIR/NAME.rec (its recording), DIR/NAME.trace (its trace) and DIR/NAME.exit (its
# exit code). Used by scripts/record-golden.sh and scripts/golden-diff.sh.
#   scripts/golden-run.sh NAME DIR
set -uo pipefail
cd "$(dirname "$0")/.."
name=$1 dir=$2
bin=${PEDALWORKS:-build/release/pedalworks}
rest=$(awk -v n="$name" '$1 == n { $1 = ""; print; found = 1 } END { exit !found }' tests/golden/cases.txt) || {
  echo "golden: no run named $name in tests/golden/cases.txt" >&2
  exit 2
}
# The options word by word, never through the shell: "" is an empty word, {settings} a settings
# file missing at the start, {agreed} one holding the consent.
read -ra words <<< "$rest"
args=()
for w in "${words[@]}"; do
  case "$w" in
    '""') args+=("") ;;
    '{settings}') rm -f "$dir/$name-settings.json"; args+=("$dir/$name-settings.json") ;;
    '{agreed}')
      printf '{"PolicyAgreed": 1}\n' > "$dir/$name-agreed.json"
      args+=("$dir/$name-agreed.json") ;;
    *) args+=("$w") ;;
  esac
done
code=0
"$bin" --headless "${args[@]}" --record "$dir/$name.rec" --trace "$dir/$name.trace" >/dev/null 2>"$dir/$name.err" || code=$?
echo "$code" > "$dir/$name.exit"
