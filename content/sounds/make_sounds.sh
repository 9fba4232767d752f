#!/usr/bin/env bash
# Synthesises the game's sounds with sox into OUTDIR (16-bit mono WAV, 44.1 kHz).
# Usage: make_sounds.sh OUTDIR [SOX]
# Repeatable mode (-R) keeps noise and dither the same on every build.
set -euo pipefail

out=${1:?usage: make_sounds.sh OUTDIR [SOX]}
sox=${2:-sox}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fmt=(-R -r 44100 -c 1 -b 16)

# tone FILE SECONDS WAVE FREQ [effects...]: one synthesised note.
tone() {
    local file=$1 len=$2 wave=$3 freq=$4
    shift 4
    "$sox" "${fmt[@]}" -n "$file" synth "$len" "$wave" "$freq" gain -1 "$@"
}

# join OUT IN...: plays the inputs one after another.
join() {
    local dest=$1
    shift
    "$sox" -R "$@" "$dest"
}

# Jump: a quick upward sweep.
tone "$out/jump.wav" 0.18 sine 320-880 fade q 0.005 0.18 0.09 gain -4

# Push: a soft low thump with a little noise on top.
"$sox" "${fmt[@]}" -n "$work/thump.wav" synth 0.28 sine 150-55 gain -1 fade q 0.002 0.28 0.2
"$sox" "${fmt[@]}" -n "$work/hiss.wav" synth 0.28 brownnoise fade q 0.002 0.28 0.25 gain -14
"$sox" -R -m "$work/thump.wav" "$work/hiss.wav" "$out/push.wav" gain -2

# Die: a falling wobble.
tone "$out/die.wav" 0.8 triangle 660-110 tremolo 9 60 fade q 0.01 0.8 0.3 gain -5

# Star: a bright three-note sparkle.
tone "$work/s1.wav" 0.07 sine 1318.5 fade q 0.003 0.07 0.03
tone "$work/s2.wav" 0.07 sine 1568 fade q 0.003 0.07 0.03
tone "$work/s3.wav" 0.2 sine 2093 fade q 0.003 0.2 0.16
join "$work/star_dry.wav" "$work/s1.wav" "$work/s2.wav" "$work/s3.wav"
"$sox" -R "$work/star_dry.wav" "$out/star.wav" echo 0.8 0.7 60 0.3 gain -4

# Complete: a short rising fanfare (C E G C).
tone "$work/c1.wav" 0.14 square 523.25 fade q 0.005 0.14 0.05 gain -12
tone "$work/c2.wav" 0.14 square 659.25 fade q 0.005 0.14 0.05 gain -12
tone "$work/c3.wav" 0.14 square 783.99 fade q 0.005 0.14 0.05 gain -12
tone "$work/c4.wav" 0.5 square 1046.5 fade q 0.005 0.5 0.35 gain -12
join "$out/complete.wav" "$work/c1.wav" "$work/c2.wav" "$work/c3.wav" "$work/c4.wav"

# Checkpoint: a two-note chime.
tone "$work/k1.wav" 0.12 sine 784 fade q 0.003 0.12 0.06
tone "$work/k2.wav" 0.4 sine 1175 fade q 0.003 0.4 0.35
join "$work/chime.wav" "$work/k1.wav" "$work/k2.wav"
"$sox" -R "$work/chime.wav" "$out/checkpoint.wav" echo 0.8 0.6 90 0.25 gain -4

# Defeat: an enemy pops.
"$sox" "${fmt[@]}" -n "$work/pop.wav" synth 0.16 sine 900-180 gain -1 fade q 0.001 0.16 0.1
"$sox" "${fmt[@]}" -n "$work/puff.wav" synth 0.16 pinknoise fade q 0.001 0.16 0.14 gain -10
"$sox" -R -m "$work/pop.wav" "$work/puff.wav" "$out/defeat.wav" gain -2

# Button: a short click.
tone "$out/button.wav" 0.05 square 1400 fade q 0.001 0.05 0.04 gain -14

# bar OUT WAVE GAIN NOTE x8: one bar of eighth notes (0.2 s each, "r" for a rest). Bars already made
# with the same notes are reused.
bar() {
    local dest=$1 wave=$2 gain=$3
    shift 3
    local key
    key=$(echo "$wave $gain $*" | md5sum | cut -c1-16)
    if [[ ! -f "$work/bar_$key.wav" ]]; then
        local parts=() i=0
        for note in "$@"; do
            local f="$work/n_${key}_${i}.wav"
            if [[ $note == r ]]; then
                "$sox" "${fmt[@]}" -n "$f" trim 0 0.2
            else
                tone "$f" 0.2 "$wave" "$note" fade q 0.01 0.2 0.08 gain "$gain"
            fi
            parts+=("$f")
            i=$((i + 1))
        done
        join "$work/bar_$key.wav" "${parts[@]}"
    fi
    cp "$work/bar_$key.wav" "$dest"
}

# voice OUT WAVE GAIN BARS: a voice from bars written as "n n n n n n n n | n n ...".
voice() {
    local dest=$1 wave=$2 gain=$3 bars=$4
    local parts=() i=0
    IFS='|' read -ra list <<<"$bars"
    for notes in "${list[@]}"; do
        # shellcheck disable=SC2086
        bar "$work/v_${i}.wav" "$wave" "$gain" $notes
        parts+=("$work/v_${i}.wav")
        i=$((i + 1))
    done
    join "$dest" "${parts[@]}"
}

# bass CHORD...: a bar of root and fifth per chord name.
declare -A root=([C]=130.81 [Dm]=146.83 [Em]=164.81 [F]=174.61 [G]=196 [Am]=110)
declare -A fifth=([C]=196 [Dm]=220 [Em]=246.94 [F]=261.63 [G]=293.66 [Am]=164.81)
bassline() {
    local out="" c
    for c in "$@"; do
        out+="${root[$c]} r ${root[$c]} r ${fifth[$c]} r ${fifth[$c]} ${root[$c]} |"
    done
    echo "${out%|}"
}
calmbass() {
    local out="" c
    for c in "$@"; do
        out+="${root[$c]} r r r ${fifth[$c]} r r r |"
    done
    echo "${out%|}"
}

# hats BARS PATTERN: a soft noise tick on the eighths marked x, for BARS bars.
"$sox" "${fmt[@]}" -n "$work/tick.wav" synth 0.05 pinknoise fade q 0.002 0.05 0.045 pad 0 0.15 gain -26
"$sox" "${fmt[@]}" -n "$work/rest.wav" trim 0 0.2
hats() {
    local n=$1 pattern=$2 parts=() i k
    for ((i = 0; i < n; i++)); do
        for ((k = 0; k < 8; k++)); do
            [[ ${pattern:k:1} == x ]] && parts+=("$work/tick.wav") || parts+=("$work/rest.wav")
        done
    done
    join "$work/hats_${n}_$pattern.wav" "${parts[@]}"
    echo "$work/hats_${n}_$pattern.wav"
}

# Music is 30 bars of 1.6 s (48 s) in four sections, A B C A, so that a loop is heard about once a minute.

# Menu music: calm; a tune over a slow bass, the middle sections with a soft tick.
menu_a="523.25 659.25 783.99 659.25 587.33 698.46 880 698.46 | 523.25 659.25 783.99 1046.5 987.77 783.99 587.33 r |\
 440 523.25 659.25 523.25 493.88 587.33 783.99 587.33 | 523.25 r 659.25 r 523.25 493.88 523.25 r"
menu_b="659.25 r 659.25 587.33 523.25 r 440 r | 587.33 r 587.33 523.25 493.88 r 392 r |\
 523.25 r 523.25 493.88 440 r 349.23 r | 392 440 493.88 523.25 587.33 r r r"
menu_c="523.25 r 783.99 r 659.25 r 783.99 r | 440 r 659.25 r 523.25 r 659.25 r | 349.23 r 523.25 r 440 r 523.25 r |\
 392 r 587.33 r 493.88 r 587.33 r | 523.25 r 783.99 r 1046.5 r 783.99 r | 392 r 493.88 r 587.33 r r r"
voice "$work/menu_tune.wav" sine -9 "$menu_a | $menu_a | $menu_b | $menu_b | $menu_c | $menu_a | $menu_a"
voice "$work/menu_bass.wav" triangle -10 "$(calmbass C F Am G C F G C C F Am G C F G C \
    Am G F G Am G F C C Am F G C G C F Am G C F G C)"
hb=$(hats 14 "..x...x.")
"$sox" "${fmt[@]}" -n "$work/menu_quiet_a.wav" trim 0 12.8
"$sox" -R "$work/menu_quiet_a.wav" "$hb" "$work/menu_quiet_a.wav" "$work/menu_hatline.wav"
"$sox" -R -m "$work/menu_tune.wav" "$work/menu_bass.wav" "$work/menu_hatline.wav" "$out/menu_music.wav" gain -3 trim 0 48

# Level music: livelier; square lead, walking bass, ticks through B and C.
level_a="659.25 783.99 880 783.99 659.25 587.33 523.25 587.33 | 659.25 659.25 783.99 880 1046.5 880 783.99 r |\
 698.46 880 1046.5 880 698.46 659.25 587.33 659.25 | 783.99 r 659.25 r 587.33 523.25 587.33 r"
level_a2="659.25 783.99 880 783.99 659.25 587.33 523.25 587.33 | 659.25 659.25 783.99 880 1046.5 880 783.99 r |\
 698.46 880 1046.5 880 698.46 659.25 587.33 659.25 | 587.33 r 659.25 r 523.25 r r r"
level_b="880 r 880 987.77 1046.5 987.77 880 r | 783.99 r 783.99 880 987.77 880 783.99 r |\
 698.46 r 698.46 783.99 880 783.99 698.46 659.25 | 587.33 659.25 698.46 783.99 880 r r r"
level_b2="880 r 880 987.77 1046.5 987.77 880 r | 783.99 r 783.99 880 987.77 880 783.99 r |\
 698.46 r 698.46 783.99 880 783.99 698.46 659.25 | 659.25 r 587.33 r 523.25 r r r"
level_c="523.25 659.25 783.99 1046.5 783.99 659.25 523.25 659.25 | 440 523.25 659.25 880 659.25 523.25 440 523.25 |\
 349.23 440 523.25 698.46 523.25 440 349.23 440 | 392 493.88 587.33 783.99 587.33 493.88 392 493.88 |\
 523.25 659.25 783.99 1046.5 783.99 659.25 523.25 659.25 | 392 493.88 587.33 783.99 587.33 r r r"
voice "$work/level_tune.wav" square -20 "$level_a | $level_a2 | $level_b | $level_b2 | $level_c | $level_a | $level_a2"
voice "$work/level_bass.wav" triangle -8 "$(bassline C C F G C C F C Am G F G Am G F C C Am F G C G C C F G C C F C)"
"$sox" "${fmt[@]}" -n "$work/level_quiet_a.wav" trim 0 12.8
hl=$(hats 22 ".x.x.x.x")
"$sox" -R "$work/level_quiet_a.wav" "$hl" "$work/level_hatline.wav"
"$sox" -R -m "$work/level_tune.wav" "$work/level_bass.wav" "$work/level_hatline.wav" "$out/level_music.wav" gain -3 trim 0 48

# ---- each later world's music has its own block below; a block writes only its own files ----

# Second world: until it has its own tune, the first world's.
cp "$out/level_music.wav" "$out/world2_music.wav"

# ---- third world ----

# Third world: the frozen heights. A minor, a plucked bell lead with a two-eighth echo over a pulsing
# bass; B climbs higher, C thins to a sparse arpeggio over a slow bass, then A returns. 30 bars, 48 s.
w3_a="880 r 659.25 r 523.25 659.25 880 r | 698.46 r 523.25 r 440 523.25 698.46 r |\
 783.99 r 659.25 r 523.25 659.25 783.99 1046.5 | 987.77 r 830.61 r 659.25 r r r"
w3_a2="880 r 659.25 r 523.25 659.25 880 r | 698.46 r 523.25 r 440 523.25 698.46 r |\
 783.99 r 659.25 r 523.25 659.25 783.99 1046.5 | 880 r 659.25 r 440 r r r"
w3_b="587.33 698.46 880 1174.66 880 698.46 587.33 r | 523.25 659.25 880 1046.5 880 659.25 523.25 r |\
 523.25 698.46 880 1046.5 1174.66 1046.5 880 698.46 | 659.25 830.61 987.77 1318.51 987.77 r r r"
w3_b2="587.33 698.46 880 1174.66 880 698.46 587.33 r | 523.25 659.25 880 1046.5 880 659.25 523.25 r |\
 523.25 698.46 880 1046.5 1174.66 1046.5 880 698.46 | 659.25 r 830.61 r 987.77 r r r"
w3_c="1318.51 r r 987.77 r r 880 r | 1174.66 r r 880 r r 698.46 r | 1046.5 r r 783.99 r r 659.25 r |\
 987.77 r r 830.61 r r 659.25 r | 1318.51 r r 1046.5 r r 880 r | 987.77 r 830.61 r 659.25 r r r"
voice "$work/world3_lead.wav" pluck -12 "$w3_a | $w3_a2 | $w3_b | $w3_b2 | $w3_c | $w3_a | $w3_a2"
"$sox" -R "$work/world3_lead.wav" "$work/world3_tune.wav" echo 0.8 0.75 400 0.35 trim 0 48
voice "$work/world3_bass_ab.wav" triangle -9 "$(bassline Am F C Em Am F C Am Dm Am F Em Dm Am F Em)"
voice "$work/world3_bass_c.wav" triangle -9 "$(calmbass Am Dm F Em Am Em)"
voice "$work/world3_bass_a.wav" triangle -9 "$(bassline Am F C Em Am F C Am)"
join "$work/world3_bass.wav" "$work/world3_bass_ab.wav" "$work/world3_bass_c.wav" "$work/world3_bass_a.wav"
# Ticks on the off-beats through A and B, none in C, back for the last A.
h3=$(hats 16 "x.x.x.xx")
h3b=$(hats 8 "x.x.x.xx")
"$sox" "${fmt[@]}" -n "$work/world3_quiet_c.wav" trim 0 9.6
"$sox" -R "$h3" "$work/world3_quiet_c.wav" "$h3b" "$work/world3_hatline.wav"
"$sox" -R -m "$work/world3_tune.wav" "$work/world3_bass.wav" "$work/world3_hatline.wav" "$out/world3_music.wav" gain -3 trim 0 48

# ---- fourth world ----

# Fourth world: dusk in A minor. A triangle lead with a soft echo over a walking bass; sections
# A A2 B B2 C A A2 (30 bars, 48 s), ticks from B on, and arpeggios through C.
w4_a="880 r 783.99 659.25 587.33 659.25 523.25 r | 587.33 659.25 698.46 659.25 587.33 523.25 493.88 r |\
 523.25 r 659.25 880 783.99 659.25 587.33 523.25 | 493.88 r 523.25 r 440 r r r"
w4_a2="880 r 783.99 659.25 587.33 659.25 523.25 r | 587.33 659.25 698.46 659.25 587.33 523.25 493.88 r |\
 523.25 r 659.25 880 783.99 659.25 587.33 523.25 | 493.88 523.25 587.33 r 659.25 r r r"
w4_b="698.46 r 698.46 659.25 587.33 r 523.25 r | 659.25 r 659.25 587.33 523.25 r 493.88 r |\
 587.33 r 587.33 523.25 493.88 r 440 r | 493.88 523.25 587.33 659.25 783.99 r r r"
w4_b2="698.46 r 698.46 659.25 587.33 r 523.25 r | 659.25 r 659.25 587.33 523.25 r 493.88 r |\
 587.33 r 587.33 523.25 493.88 r 440 r | 659.25 r 587.33 r 440 r r r"
w4_c="440 523.25 659.25 880 659.25 523.25 440 523.25 | 349.23 440 523.25 698.46 523.25 440 349.23 440 |\
 392 493.88 587.33 783.99 587.33 493.88 392 493.88 | 329.63 415.3 493.88 659.25 493.88 415.3 329.63 415.3 |\
 440 523.25 659.25 880 659.25 523.25 440 523.25 | 329.63 415.3 493.88 659.25 493.88 r r r"
voice "$work/w4_tune_dry.wav" triangle -9 "$w4_a | $w4_a2 | $w4_b | $w4_b2 | $w4_c | $w4_a | $w4_a2"
"$sox" -R "$work/w4_tune_dry.wav" "$work/w4_tune.wav" echo 0.8 0.5 200 0.25
voice "$work/w4_bass.wav" triangle -8 "$(bassline Am Dm C Am Am Dm C Em F Em Dm G F Em Dm Am \
    Am F G Em Am Em Am Dm C Am Am Dm C Em)"
"$sox" "${fmt[@]}" -n "$work/w4_quiet_a.wav" trim 0 12.8
h4=$(hats 22 "x..x..x.")
"$sox" -R "$work/w4_quiet_a.wav" "$h4" "$work/w4_hatline.wav"
"$sox" -R -m "$work/w4_tune.wav" "$work/w4_bass.wav" "$work/w4_hatline.wav" "$out/world4_music.wav" gain -3 trim 0 48

# ---- fifth world ----

# Fifth world, the volcanoes: the most driven tune of the game, in A minor. A square lead over a sawtooth
# bass that pounds every eighth, a kick on the beats and ticks on every eighth from the second section on.
# 30 bars (48 s): A A' (the motif), B B' (high and syncopated), C (climbing arpeggios), A A'.
w5_a="880 r 880 783.99 659.25 r 587.33 659.25 | 698.46 r 698.46 659.25 587.33 r 523.25 587.33 |\
 659.25 r 659.25 587.33 523.25 r 493.88 523.25 | 493.88 523.25 587.33 659.25 830.61 r 880 r"
w5_a2="880 r 880 783.99 659.25 r 587.33 659.25 | 698.46 r 698.46 659.25 587.33 r 523.25 587.33 |\
 659.25 r 587.33 r 523.25 r 493.88 r | 440 r 493.88 523.25 440 r r r"
w5_b="1046.5 r 987.77 r 880 r 783.99 880 | 987.77 r 880 r 783.99 r 698.46 783.99 |\
 880 r 783.99 r 698.46 r 659.25 698.46 | 659.25 698.46 783.99 830.61 880 r r r"
w5_b2="1046.5 r 987.77 r 880 r 783.99 880 | 987.77 r 880 r 783.99 r 698.46 783.99 |\
 880 r 1046.5 r 1174.66 r 1318.51 r | 1244.51 r 987.77 r 830.61 r r r"
w5_c="440 523.25 659.25 880 659.25 523.25 440 523.25 | 349.23 440 523.25 698.46 523.25 440 349.23 440 |\
 392 493.88 587.33 783.99 587.33 493.88 392 493.88 | 329.63 415.3 493.88 659.25 493.88 415.3 329.63 415.3 |\
 440 523.25 659.25 880 1046.5 880 659.25 523.25 | 659.25 830.61 987.77 1318.51 987.77 830.61 r r"
voice "$work/w5_tune.wav" square -19 "$w5_a | $w5_a2 | $w5_b | $w5_b2 | $w5_c | $w5_a | $w5_a2"
declare -A w5root=([Am]=110 [F]=87.31 [G]=98 [E]=82.41)
declare -A w5fifth=([Am]=164.81 [F]=130.81 [G]=146.83 [E]=123.47)
w5bass() {
    local out="" c
    for c in "$@"; do
        out+="${w5root[$c]} ${w5root[$c]} ${w5root[$c]} ${w5fifth[$c]} ${w5root[$c]} ${w5root[$c]} ${w5fifth[$c]} ${w5root[$c]} |"
    done
    echo "${out%|}"
}
voice "$work/w5_bass.wav" sawtooth -17 "$(w5bass Am F G E Am F G E F G Am E F G Am E Am F G E Am E \
    Am F G E Am F G E)"
# The kick: a short falling thump on every beat (0.4 s), silent through the first four bars.
"$sox" "${fmt[@]}" -n "$work/w5_kick.wav" synth 0.12 sine 130-45 gain -1 fade q 0.002 0.12 0.09 pad 0 0.28 gain -6
kicks=()
for ((i = 0; i < 104; i++)); do kicks+=("$work/w5_kick.wav"); done
"$sox" "${fmt[@]}" -n "$work/w5_intro.wav" trim 0 6.4
join "$work/w5_kickline.wav" "$work/w5_intro.wav" "${kicks[@]}"
w5h=$(hats 4 ".x.x.x.x")
w5hh=$(hats 26 "xxxxxxxx")
"$sox" -R "$w5h" "$w5hh" "$work/w5_hatline.wav"
"$sox" -R -m "$work/w5_tune.wav" "$work/w5_bass.wav" "$work/w5_kickline.wav" "$work/w5_hatline.wav" \
    "$out/world5_music.wav" gain 1 trim 0 48

# ---- the end of a world ----

# The end of a world: a bright fanfare in C. Square lead, a sine counter-voice through B and C, a
# bouncing bass and ticks on every other eighth; sections A A2 B B2 C A A2 (30 bars, 48 s).
end_a="523.25 r 523.25 659.25 783.99 r 1046.5 r | 987.77 r 880 r 783.99 r r r |\
 698.46 r 880 r 1046.5 r 880 r | 783.99 659.25 587.33 659.25 523.25 r r r"
end_a2="523.25 r 523.25 659.25 783.99 r 1046.5 r | 987.77 r 880 r 783.99 r r r |\
 698.46 r 880 r 1046.5 r 880 r | 783.99 r 987.77 r 1046.5 r r r"
end_b="659.25 659.25 698.46 783.99 880 r 783.99 r | 698.46 698.46 783.99 880 987.77 r 880 r |\
 783.99 r 659.25 r 523.25 r 659.25 r | 587.33 r 659.25 r 698.46 r 783.99 r"
end_b2="659.25 659.25 698.46 783.99 880 r 783.99 r | 698.46 698.46 783.99 880 987.77 r 880 r |\
 783.99 r 659.25 r 523.25 r 659.25 r | 587.33 r 493.88 r 523.25 r r r"
end_c="1046.5 783.99 659.25 783.99 1046.5 783.99 659.25 783.99 | 880 698.46 523.25 698.46 880 698.46 523.25 698.46 |\
 987.77 783.99 587.33 783.99 987.77 783.99 587.33 783.99 | 1046.5 783.99 659.25 783.99 1318.5 r r r |\
 880 698.46 523.25 698.46 880 698.46 523.25 698.46 | 783.99 587.33 493.88 587.33 783.99 r r r"
end_rest="r r r r r r r r"
end_counter="523.25 r r r 659.25 r r r | 587.33 r r r 698.46 r r r | 523.25 r r r 440 r r r | 493.88 r r r 392 r r r"
voice "$work/end_tune.wav" square -19 "$end_a | $end_a2 | $end_b | $end_b2 | $end_c | $end_a | $end_a2"
# The counter-voice rests through A and A2, sings through B, B2 and C (twelve bars), and rests again.
end_cbars=""
for part in r r r r r r r r c c c r r r r r r r r r r r; do
    [[ $part == c ]] && end_cbars+="$end_counter | " || end_cbars+="$end_rest | "
done
voice "$work/end_counter.wav" sine -11 "${end_cbars% | }"
voice "$work/end_bass.wav" triangle -8 "$(bassline C G F C C G F C C F G C C F G C C F G C F G C G F C C G F C)"
he=$(hats 30 "x.x.x.x.")
"$sox" -R -m "$work/end_tune.wav" "$work/end_counter.wav" "$work/end_bass.wav" "$he" "$out/end_music.wav" gain -3 trim 0 48
