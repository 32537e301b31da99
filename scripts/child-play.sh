#!/usr/bin/env bash
# Measures how long a small child takes over each stage: the child player (--child) plays from a
# first launch to the end screen once per seed, the built-in player (--autoplay) once, and a table
# shows per scene the built-in player's time, the child's median and worst time over the seeds,
# and how many child runs reached that scene (a scene that did not move on in 600 s ends the run).
# The runs go in parallel; settings stay in memory, and only a temporary folder is written.
#
#   scripts/child-play.sh [SEEDS=20] [JOBS=4] [BUILD=release]
set -uo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-20}
jobs=${2:-4}
build=${3:-release}
game="build/$build/pedalworks"
[ -x "$game" ] || { echo "child-play: build $build first (scripts/build.sh)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-child-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# Scene times from a trace: "index name seconds" for every scene that ended, from one scene line
# to the next (or to the quit line).
scene_times() {
  awk '
    /"ev":"scene"/ || /"ev":"quit"/ {
      t = $0; sub(/.*"t":/, "", t); sub(/,.*/, "", t)
      if (have) printf "%d %s %.2f\n", index_, name, t - start
      have = 0
      if ($0 ~ /"ev":"scene"/) {
        index_ = $0; sub(/.*"index":/, "", index_); sub(/,.*/, "", index_)
        name = $0; sub(/.*"name":"/, "", name); sub(/".*/, "", name)
        start = t; have = 1
      }
    }' "$1"
}

"$game" --headless --autoplay --seed 1 --until-scene 11 --settings "" --trace "$work/auto.jsonl" >/dev/null 2>&1
scene_times "$work/auto.jsonl" >"$work/auto.txt"

seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  '"$1" --headless --child={} --settings "" --trace "$2/child{}.jsonl" >/dev/null 2>&1; echo $? >"$2/rc{}"' \
  _ "$game" "$work"
stuck=0
for s in $(seq 1 "$seeds"); do
  rc=$(cat "$work/rc$s")
  [ "$rc" -ne 0 ] && stuck=$((stuck + 1)) && echo "child-play: seed $s ended with exit code $rc" >&2
  # A stuck run's last scene counts with the time it was given (600 s and more).
  scene_times "$work/child$s.jsonl"
done >"$work/child.txt"

awk -v seeds="$seeds" '
  FNR == NR { auto[$1] = $3; name[$1] = $2; next }
  { n[$1]++; v[$1, n[$1]] = $3; name[$1] = $2 }
  END {
    printf "%-5s %-16s %9s %9s %9s %7s %7s %5s\n", "scene", "name", "autoplay", "median", "worst", "med/ap", "max/ap", "runs"
    for (i = 0; i <= 10; i++) {
      if (!(i in name)) continue
      m = n[i] + 0
      for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (v[i, b] < v[i, a]) { x = v[i, a]; v[i, a] = v[i, b]; v[i, b] = x }
      med = m ? (m % 2 ? v[i, (m + 1) / 2] : (v[i, m / 2] + v[i, m / 2 + 1]) / 2) : -1
      worst = m ? v[i, m] : -1
      ap = auto[i] + 0
      if (!m) { printf "%-5d %-16s %9.2f %9s %9s %7s %7s %2d/%-2d\n", i, name[i], ap, "-", "-", "-", "-", m, seeds; continue }
      printf "%-5d %-16s %9.2f %9.2f %9.2f %7.2f %7.2f %2d/%-2d\n", i, name[i], ap, med, worst,
        (ap > 0 ? med / ap : 0), (ap > 0 ? worst / ap : 0), m, seeds
    }
  }' "$work/auto.txt" "$work/child.txt"
echo "child-play: $stuck of $seeds child runs did not reach the end screen"
