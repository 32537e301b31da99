#!/usr/bin/env bash
# Measures how a small child fares over each stage: the child player (--child) plays from a first
# launch to the end screen once per seed, the built-in player (--autoplay) once, and a table shows
# per scene the built-in player's time, the child's median and worst time over the seeds (all its
# visits of the scene in a run added up), the share of the child's touches there that started
# nothing (the trace's miss lines against the recorded presses), how often it went home to the menu
# by chance from there (in all runs, and the median per run), and how many child runs reached it. A
# run that did not reach the end screen (a scene that did not move on in 600 s, or no end screen
# after an hour of play) counts with the time it was given.
# The runs go in parallel; settings stay in memory, and only a temporary folder is written.
#
#   scripts/child-play.sh [SEEDS=40] [JOBS=3] [BUILD=release]
set -uo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-40}
jobs=${2:-3}
build=${3:-release}
game="build/$build/pedalworks"
[ -x "$game" ] || { echo "child-play: build $build first (scripts/build.sh)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-child-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# One line per scene visit of a run: "index name seconds misses touches home", from one scene line
# of the trace to the next (or to the quit line); home is 1 when the next scene is the main menu
# and this one is a stage. The touches are the presses of the run's recording, by frame.
visits() {
  awk '
    FNR == NR { if ($0 ~ /"phase":"down"/) { f = $0; sub(/.*"frame":/, "", f); sub(/,.*/, "", f); down[++downs] = f + 0 }; next }
    function close_visit(next_index, t) {
      if (!have) return
      while (d <= downs && down[d] < frame_now) { touches++; d++ }
      printf "%d %s %.2f %d %d %d\n", index_, name, t - start, misses, touches,
        (index_ >= 3 && index_ <= 10 && next_index == 1) ? 1 : 0
    }
    /"ev":"miss"/ { misses++ }
    /"ev":"scene"/ || /"ev":"quit"/ {
      t = $0; sub(/.*"t":/, "", t); sub(/,.*/, "", t)
      frame_now = $0; sub(/.*"frame":/, "", frame_now); sub(/,.*/, "", frame_now); frame_now += 0
      next_index = -1
      if ($0 ~ /"ev":"scene"/) { next_index = $0; sub(/.*"index":/, "", next_index); sub(/,.*/, "", next_index); next_index += 0 }
      close_visit(next_index, t)
      # Presses before this scene began belong to the one before.
      while (d <= downs && down[d] < frame_now) d++
      have = 0; misses = 0; touches = 0
      if ($0 ~ /"ev":"scene"/) {
        index_ = next_index
        name = $0; sub(/.*"name":"/, "", name); sub(/".*/, "", name)
        start = t; have = 1
      }
    }
    BEGIN { d = 1 }' "$1" "$2"
}

"$game" --headless --autoplay --seed 1 --until-scene 11 --settings "" --trace "$work/auto.jsonl" \
  --record "$work/auto.rec" >/dev/null 2>&1
visits "$work/auto.rec" "$work/auto.jsonl" >"$work/auto.txt"

seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  '"$1" --headless --child={} --settings "" --trace "$2/child{}.jsonl" --record "$2/child{}.rec" >/dev/null 2>&1; echo $? >"$2/rc{}"' \
  _ "$game" "$work"
stuck=0
for s in $(seq 1 "$seeds"); do
  rc=$(cat "$work/rc$s")
  [ "$rc" -ne 0 ] && stuck=$((stuck + 1)) && echo "child-play: seed $s ended with exit code $rc" >&2
  visits "$work/child$s.rec" "$work/child$s.jsonl" | sed "s/^/$s /"
done >"$work/child.txt"

awk -v seeds="$seeds" '
  function median(key, m,    a, b, x) {
    for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++) if (v[key, b] < v[key, a]) { x = v[key, a]; v[key, a] = v[key, b]; v[key, b] = x }
    return m % 2 ? v[key, (m + 1) / 2] : (v[key, m / 2] + v[key, m / 2 + 1]) / 2
  }
  FNR == NR { if (!($1 in auto)) auto[$1] = $3; name[$1] = $2; next }
  {
    # Per run and scene: the time of every visit added up, its misses, touches and trips home.
    run = $1; i = $2; name[i] = $3
    if (!((run, i) in secs)) { runs_of[i] = runs_of[i] " " run }
    secs[run, i] += $4; miss[i] += $5; touch[i] += $6; homes[run, i] += $7; home_all[i] += $7
    all_miss += $5; all_touch += $6; all_home[run] += $7
  }
  END {
    printf "%-5s %-16s %8s %8s %8s %6s %6s %6s %6s %6s %5s\n", "scene", "name", "autoplay", "median", "worst",
      "med/ap", "max/ap", "miss%", "home", "home/r", "runs"
    for (i = 0; i <= 10; i++) {
      if (!(i in name)) continue
      m = split(runs_of[i], r, " ")
      worst = -1
      for (k = 1; k <= m; k++) { v["s", k] = secs[r[k], i]; v["h", k] = homes[r[k], i]; if (secs[r[k], i] > worst) worst = secs[r[k], i] }
      ap = auto[i] + 0
      share = touch[i] ? 100 * miss[i] / touch[i] : 0
      if (!m) { printf "%-5d %-16s %8.2f %8s\n", i, name[i], ap, "-"; continue }
      med = median("s", m)
      printf "%-5d %-16s %8.2f %8.2f %8.2f %6.2f %6.2f %5.0f%% %6d %6.1f %2d/%-2d\n", i, name[i], ap, med, worst,
        (ap > 0 ? med / ap : 0), (ap > 0 ? worst / ap : 0), share, home_all[i], median("h", m), m, seeds
    }
    for (k = 1; k <= seeds; k++) v["r", k] = all_home[k] + 0
    printf "child-play: %d of %d touches started nothing (%.0f%%); trips home by chance per run: median %.1f\n",
      all_miss, all_touch, all_touch ? 100 * all_miss / all_touch : 0, median("r", seeds)
  }' "$work/auto.txt" "$work/child.txt"
echo "child-play: $stuck of $seeds child runs did not reach the end screen"
