#!/bin/sh
# Synthesise every sound effect and spoken praise word as mono 22050 Hz Ogg Vorbis
# into ASSETS/audio/. Deterministic: sox runs in repeatable mode (-R) and espeak-ng
# has no random element, so a rerun writes identical files.
# Usage: make_sounds.sh ASSETS_DIR TMP_DIR
set -eu
A="$1/audio"
T="$2"
mkdir -p "$A/sfx" "$A/praise" "$T"
SOX="sox -R -V1"
N="-n -r 22050 -c 1 -b 16"

tone() { # tone OUT.wav DURATION SYNTH-ARGS... : one enveloped note
  local t_out="$1" t_d="$2"; shift 2
  $SOX $N "$t_out" synth "$t_d" "$@" fade q 0.004 "$t_d" "$(echo "$t_d * 0.7" | bc -l)"
}
ogg() { # ogg OUT.ogg IN.wav... [-- EFFECTS]: join, normalise, encode
  local o_out="$1"; shift
  $SOX "$@" -r 22050 -c 1 -C 3 "$o_out" gain -n -2
}
ogg_fx() { # ogg_fx OUT.ogg IN.wav EFFECT...
  local x_out="$1" x_in="$2"; shift 2
  $SOX "$x_in" -r 22050 -c 1 -C 3 "$x_out" "$@" gain -n -2
}

# --- clicks and buttons ---------------------------------------------------
tone "$T/c1.wav" 0.07 pluck 1318
ogg "$A/sfx/click.ogg" "$T/c1.wav"
tone "$T/c2.wav" 0.06 pluck 988
ogg "$A/sfx/click_ui.ogg" "$T/c2.wav"
$SOX $N "$T/pop.wav" synth 0.12 sine 380-980 fade q 0.003 0.12 0.08
ogg "$A/sfx/choose_color.ogg" "$T/pop.wav"
tone "$T/p1.wav" 0.09 sine 784; tone "$T/p2.wav" 0.16 sine 1175
ogg "$A/sfx/choose_pen.ogg" "$T/p1.wav" "$T/p2.wav"
$SOX $N "$T/d1.wav" synth 0.45 sine 784 sine 988 sine 1175 remix - fade q 0.003 0.45 0.4
ogg "$A/sfx/click_button_done.ogg" "$T/d1.wav"
$SOX $N "$T/up.wav" synth 0.18 sine 500-1400 fade q 0.005 0.18 0.1
ogg "$A/sfx/show_button_stick_done.ogg" "$T/up.wav"
$SOX $N "$T/th.wav" synth 0.08 sine 180-90 fade q 0.002 0.08 0.06
tone "$T/ding.wav" 0.3 sine 1568
ogg "$A/sfx/stick.ogg" "$T/th.wav" "$T/ding.wav"

# --- arpeggios and fanfares -------------------------------------------------
arp() { # arp OUT.ogg STEP NOTE...
  local a_out="$1" a_step="$2" a_files="" a_k=0 a_f=""; shift 2
  for a_f in "$@"; do a_k=$((a_k + 1)); tone "$T/a$a_k.wav" "$a_step" pluck "$a_f"; a_files="$a_files $T/a$a_k.wav"; done
  tone "$T/a_last.wav" 0.5 sine "$a_f"
  # shellcheck disable=SC2086
  ogg "$a_out" $a_files "$T/a_last.wav"
}
arp "$A/sfx/unlock_item.ogg" 0.07 1047 1319 1568 2093
arp "$A/sfx/reward_pen.ogg" 0.09 784 988 1175 1568
arp "$A/sfx/complete.ogg" 0.1 523 659 784 1047
arp "$A/sfx/completed_level.ogg" 0.12 523 659 784 659 1047
arp "$A/sfx/ui_intro.ogg" 0.08 659 784 988
arp "$A/sfx/level_done_1.ogg" 0.13 523 659 784 1047
arp "$A/sfx/level_done_2.ogg" 0.11 587 740 880 1175
arp "$A/sfx/level_done_3.ogg" 0.12 659 831 988 1319
arp "$T/fanfare.ogg" 0.1 523 659 784 1047 1319
$SOX $N "$T/burst.wav" synth 0.6 pinknoise fade q 0.002 0.6 0.55 highpass 2500 gain -12
$SOX "$T/fanfare.ogg" -r 22050 -c 1 "$T/fanfare.wav"
$SOX -m "$T/fanfare.wav" "$T/burst.wav" -r 22050 -c 1 -C 3 "$A/sfx/confetti_end_level.ogg" gain -n -2
$SOX $N "$T/rise.wav" synth 1.8 sine 300-1200 sine 450-1800 remix - tremolo 14 40 fade q 0.05 1.8 0.3
ogg "$A/sfx/loading_progress_reward.ogg" "$T/rise.wav"

# --- end-of-line sparkles (random set) -------------------------------------
k=0
for f in 1568 1760 2093 1319; do
  k=$((k + 1))
  $SOX $N "$T/e$k.wav" synth 0.35 sine "$f" sine "$(echo "$f * 1.5" | bc)" remix - fade q 0.003 0.35 0.3
  ogg "$A/sfx/end_line_$k.ogg" "$T/e$k.wav"
done

# --- loops (tracing and painting), short fades so that they loop cleanly -----
$SOX $N "$T/draw.wav" synth 1.6 pinknoise band 3000 1500 tremolo 9 60 gain -6 fade q 0.02 1.6 0.02
ogg "$A/sfx/drawing_sound.ogg" "$T/draw.wav"
$SOX $N "$T/paint.wav" synth 1.6 brownnoise band 900 700 tremolo 5 50 gain -6 fade q 0.02 1.6 0.02
ogg "$A/sfx/painting_sound.ogg" "$T/paint.wav"
$SOX $N "$T/dp.wav" synth 0.3 brownnoise band 1200 800 fade q 0.01 0.3 0.2
ogg "$A/sfx/draw_paint.ogg" "$T/dp.wav"

# --- spoken praise (random set) --------------------------------------------
k=0
for w in "Great!" "Awesome!" "Well done!" "Amazing!" "Super!" "Wonderful!" "Perfect!" "Nice!"; do
  k=$((k + 1))
  espeak-ng -v en-us+f3 -p 75 -s 150 -a 160 -w "$T/w$k.wav" "$w"
  ogg_fx "$A/praise/praise_$k.ogg" "$T/w$k.wav" silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pitch 200 pad 0 0.2 reverb 20 50 40
done
