#!/usr/bin/env bash
# Makes the game's sound clips with sox, so they can be made again from this file alone.
#   scripts/make-sounds.sh OUTPUT_DIR
# Every clip is 44.1 kHz 16-bit mono WAV, short, soft at its edges (no clicks) and kept well
# below full scale: these are for small children, nothing sharp or loud.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTPUT_DIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fmt=(-r 44100 -c 1 -b 16)

# One synthesised note: tone NAME TYPE FREQ SECONDS [more sox effects]
tone() {
  local name=$1 type=$2 freq=$3 len=$4
  shift 4
  sox -n "${fmt[@]}" "$tmp/$name.wav" synth "$len" "$type" "$freq" "$@"
}

# Mixes parts into a clip and brings its peak to the given level (dBFS).
mix_to() {
  local dest=$1 peak=$2
  shift 2
  if [ $# -eq 1 ]; then
    sox "$1" "${fmt[@]}" "$dest" gain -n "$peak"
  else
    sox -m "$@" "${fmt[@]}" "$dest" gain -n "$peak"
  fi
}

# machine: a warm hum that loops without a seam (whole periods in 1 s: 55, 110 and 165 Hz, a
# 4 Hz throb). The compress stage restarts it every 0.2 s; it starts at silence, so no click.
tone m1 sine 55 1
tone m2 sine 110 1
tone m3 sine 165 1 vol 0.4
sox -m "$tmp/m1.wav" "$tmp/m2.wav" "$tmp/m3.wav" "$tmp/m.wav"
sox "$tmp/m.wav" "${fmt[@]}" "$out/machine.wav" tremolo 4 40 gain -n -9

# stamp: the press comes down, a soft low thump with a little felt.
tone s1 sine 160:45 0.3 fade q 0.005 0.3 0.25
tone s2 brownnoise 0 0.12 lowpass 400 fade q 0.002 0.12 0.1
mix_to "$out/stamp.wav" -4 "$tmp/s1.wav" "$tmp/s2.wav"

# pop: a bubbly rising blip.
tone p1 sine 350:900 0.09 fade q 0.004 0.09 0.05
mix_to "$out/pop.wav" -6 "$tmp/p1.wav"

# pick: a plucked note when the child chooses a part.
tone k1 pluck E5 0.3 fade q 0.002 0.3 0.2
tone k2 pluck B5 0.3 vol 0.3 fade q 0.002 0.3 0.2
mix_to "$out/pick.wav" -6 "$tmp/k1.wav" "$tmp/k2.wav"

# click: the button tick, short and round rather than sharp.
tone c1 sine 880:660 0.04 fade q 0.002 0.04 0.03
mix_to "$out/click.wav" -10 "$tmp/c1.wav"

# nudge: a soft low "not that one yet", two falling blips, quiet, when a part is touched out of
# its turn (the live part wobbles with it).
tone n1 sine 330:262 0.08 fade q 0.005 0.08 0.05
tone n2 sine 262:220 0.1 fade q 0.005 0.1 0.06 pad 0.1
mix_to "$out/nudge.wav" -18 "$tmp/n1.wav" "$tmp/n2.wav"

# task: the celebration, a rising major arpeggio and a held chord.
notes=(C5 E5 G5)
parts=()
for n in "${notes[@]}"; do
  tone "t_$n" pluck "$n" 0.13 fade q 0.002 0.13 0.04
  parts+=("$tmp/t_$n.wav")
done
tone tc1 pluck C6 0.8 fade q 0.002 0.8 0.6
tone tc2 pluck G5 0.8 vol 0.6 fade q 0.002 0.8 0.6
tone tc3 pluck E5 0.8 vol 0.5 fade q 0.002 0.8 0.6
sox -m "$tmp/tc1.wav" "$tmp/tc2.wav" "$tmp/tc3.wav" "$tmp/tchord.wav"
sox "${parts[@]}" "$tmp/tchord.wav" "$tmp/task_raw.wav"
sox "$tmp/task_raw.wav" "${fmt[@]}" "$out/task.wav" reverb 30 gain -n -3

# truck: a friendly engine putter, 1.5 s with soft edges so it can loop under the truck's drive.
tone r1 brownnoise 0 1.5 lowpass 180
tone r2 sine 48 1.5 vol 0.6
sox -m "$tmp/r1.wav" "$tmp/r2.wav" "$tmp/r.wav"
sox "$tmp/r.wav" "${fmt[@]}" "$out/truck.wav" tremolo 10 60 fade q 0.03 1.5 0.03 gain -n -8

# roller: the conveyor's rollers, a soft rattle at 12 beats per second, loops in 1 s.
tone l1 pinknoise 0 1 bandpass 700 300h
sox "$tmp/l1.wav" "${fmt[@]}" "$out/roller.wav" tremolo 12 80 fade q 0.01 1 0.01 gain -n -12

# music: a calm 8 s loop, a pentatonic tune over a two-note bass (120 beats a minute).
melody=(C5 E5 G5 A5 G5 E5 D5 E5  C5 D5 E5 G5 E5 D5 C5 C5)
bass=(C3 C3 G2 G2 A2 A2 G2 G2)
mparts=()
for k in "${!melody[@]}"; do
  tone "mel_$k" pluck "${melody[$k]}" 0.5 fade q 0.003 0.5 0.3
  mparts+=("$tmp/mel_$k.wav")
done
sox "${mparts[@]}" "$tmp/melody.wav"
bparts=()
for k in "${!bass[@]}"; do
  tone "bass_$k" triangle "${bass[$k]}" 1 lowpass 400 fade q 0.02 1 0.3
  bparts+=("$tmp/bass_$k.wav")
done
sox "${bparts[@]}" "$tmp/bass.wav"
sox -m -v 0.8 "$tmp/melody.wav" -v 0.5 "$tmp/bass.wav" "$tmp/music_raw.wav"
sox "$tmp/music_raw.wav" "${fmt[@]}" "$out/music.wav" gain -n -10

# --- melting, shaping and freezing ---

# fire: the furnace's soft roar with a little crackle, 1 s with soft edges so it can loop.
tone f1 brownnoise 0 1 lowpass 500
tone f2 pinknoise 0 1 highpass 2000 tremolo 17 90 vol 0.25
sox -m "$tmp/f1.wav" "$tmp/f2.wav" "$tmp/f.wav"
sox "$tmp/f.wav" "${fmt[@]}" "$out/fire.wav" tremolo 3 30 fade q 0.03 1 0.03 gain -n -10

# ok: the melt is done, a bright two-note chime (G5 then C6).
tone o1 pluck G5 0.5 fade q 0.002 0.5 0.35
tone o2 pluck C6 0.6 fade q 0.002 0.6 0.45
sox "$tmp/o1.wav" "$tmp/o2.wav" "$tmp/o12.wav" splice -q 0.12
sox "$tmp/o12.wav" "${fmt[@]}" "$out/ok.wav" reverb 20 gain -n -6

# material: the press head shaping the bar, a muffled grinding that loops in 1 s.
tone a1 brownnoise 0 1 bandpass 300 200h
tone a2 sawtooth 90 1 lowpass 300 vol 0.3
sox -m "$tmp/a1.wav" "$tmp/a2.wav" "$tmp/a.wav"
sox "$tmp/a.wav" "${fmt[@]}" "$out/material.wav" tremolo 8 50 fade q 0.02 1 0.02 gain -n -12

# --- assembly and repairing -------------------------------------------------------------------
# drop: a tool let go short of the work area, a soft falling boop.
tone d1 sine 520:220 0.2 fade q 0.004 0.2 0.12
tone d2 brownnoise 0 0.08 lowpass 500 fade q 0.002 0.08 0.06
mix_to "$out/drop.wav" -7 "$tmp/d1.wav" "$tmp/d2.wav"

# drill: a gentle whirr that loops in 1 s (whole periods of 150 and 300 Hz, an 8 Hz wobble).
tone dr1 sawtooth 150 1 lowpass 900
tone dr2 sine 300 1 vol 0.5
sox -m "$tmp/dr1.wav" "$tmp/dr2.wav" "$tmp/dr.wav"
sox "$tmp/dr.wav" "${fmt[@]}" "$out/drill.wav" tremolo 8 35 gain -n -12

# weld: the welder's crackle, soft hiss broken into sparks; loops in 1 s.
tone w1 whitenoise 0 1 bandpass 2500 1500h
sox "$tmp/w1.wav" "${fmt[@]}" "$out/weld.wav" tremolo 23 90 tremolo 7 50 fade q 0.01 1 0.01 gain -n -14

# hammer: a round knock every 0.2 s, in time with the hammer's swing; loops in 1 s.
tone h1 sine 260:110 0.06 fade q 0.002 0.06 0.05
tone h2 brownnoise 0 0.04 lowpass 700 fade q 0.001 0.04 0.035
sox -m "$tmp/h1.wav" "$tmp/h2.wav" "$tmp/h_knock.wav"
sox "$tmp/h_knock.wav" "$tmp/h_beat.wav" pad 0 0.14
sox "$tmp/h_beat.wav" "$tmp/h_beat.wav" "$tmp/h_beat.wav" "$tmp/h_beat.wav" "$tmp/h_beat.wav" "$tmp/h_bar.wav"
sox "$tmp/h_bar.wav" "${fmt[@]}" "$out/hammer.wav" gain -n -6

# --- painting and the paint gun workshop ------------------------------------------------------

# paint: the spray while the painter or the gun is held, a soft airy hiss that loops in 1 s.
tone pa1 pinknoise 0 1 highpass 1800 lowpass 7000
tone pa2 whitenoise 0 1 bandpass 4000 1500h vol 0.4
sox -m "$tmp/pa1.wav" "$tmp/pa2.wav" "$tmp/pa.wav"
sox "$tmp/pa.wav" "${fmt[@]}" "$out/paint.wav" tremolo 6 15 fade q 0.01 1 0.01 gain -n -16

# board: the colour board pops in, a wooden knock and a rising slide.
tone bo1 sine 220:520 0.25 fade q 0.005 0.25 0.15
tone bo2 pluck A3 0.25 vol 0.7 fade q 0.002 0.25 0.2
mix_to "$out/board.wav" -8 "$tmp/bo1.wav" "$tmp/bo2.wav"

# painted: the colour is complete, two bright bell notes.
tone pd1 pluck E6 0.5 fade q 0.002 0.5 0.35
tone pd2 pluck B6 0.5 vol 0.6 fade q 0.002 0.5 0.35 pad 0.12
mix_to "$out/painted.wav" -6 "$tmp/pd1.wav" "$tmp/pd2.wav"

# done: a colour of the paint gun is finished, a short cheerful run up to a held note.
dparts=()
for n in G5 B5 D6; do
  tone "d_$n" pluck "$n" 0.1 fade q 0.002 0.1 0.03
  dparts+=("$tmp/d_$n.wav")
done
tone dh pluck G6 0.7 fade q 0.002 0.7 0.5
sox "${dparts[@]}" "$tmp/dh.wav" "$tmp/done_raw.wav"
sox "$tmp/done_raw.wav" "${fmt[@]}" "$out/done.wav" reverb 20 gain -n -5

# bell: the bicycle's bell, a bright two-tone ring, twice.
tone be1 sine 2100 0.28 fade q 0.001 0.28 0.26
tone be2 sine 3150 0.28 vol 0.45 fade q 0.001 0.28 0.2
tone be3 sine 2500 0.28 vol 0.3 tremolo 28 60 fade q 0.001 0.28 0.24
sox -m "$tmp/be1.wav" "$tmp/be2.wav" "$tmp/be3.wav" "$tmp/be.wav"
sox "$tmp/be.wav" "$tmp/be.wav" "$tmp/bell_raw.wav"
sox "$tmp/bell_raw.wav" "${fmt[@]}" "$out/bell.wav" reverb 15 gain -n -9

# door: the garage's roller door rolls up, a soft rattle that rises and ends in a little clunk.
tone gd1 brownnoise 0 0.7 lowpass 900 tremolo 18 70 fade q 0.05 0.7 0.15
tone gd2 sine 90:160 0.7 vol 0.5 fade q 0.05 0.7 0.2
tone gd3 sine 140:60 0.12 fade q 0.002 0.12 0.1 pad 0.66
mix_to "$out/door.wav" -9 "$tmp/gd1.wav" "$tmp/gd2.wav" "$tmp/gd3.wav"

# roll: tyres rolling over the garage floor, a quiet hum that fades as the bicycle stops.
tone ro1 brownnoise 0 1.2 lowpass 300 tremolo 7 30 fade q 0.08 1.2 0.5
mix_to "$out/roll.wav" -14 "$tmp/ro1.wav"
