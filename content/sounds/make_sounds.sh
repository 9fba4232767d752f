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

# melody OUT WAVE GAIN NOTE...: a loop of eighth notes (0.2 s each, "r" for a rest).
melody() {
    local dest=$1 wave=$2 gain=$3
    shift 3
    local parts=() i=0
    for note in "$@"; do
        local f="$work/m_${i}.wav"
        if [[ $note == r ]]; then
            "$sox" "${fmt[@]}" -n "$f" trim 0 0.2
        else
            tone "$f" 0.2 "$wave" "$note" fade q 0.01 0.2 0.08 gain "$gain"
        fi
        parts+=("$f")
        i=$((i + 1))
    done
    join "$dest" "${parts[@]}"
}

# Menu music: a calm 6.4 s loop, tune over a bass line.
melody "$work/menu_tune.wav" sine -9 \
    523.25 659.25 783.99 659.25 587.33 698.46 880 698.46 \
    523.25 659.25 783.99 1046.5 987.77 783.99 587.33 r \
    440 523.25 659.25 523.25 493.88 587.33 783.99 587.33 \
    523.25 r 659.25 r 523.25 493.88 523.25 r
melody "$work/menu_bass.wav" triangle -10 \
    130.81 r 130.81 r 146.83 r 146.83 r 130.81 r 130.81 r 196 r 196 r \
    110 r 110 r 123.47 r 123.47 r 130.81 r 196 r 130.81 r r r
"$sox" -R -m "$work/menu_tune.wav" "$work/menu_bass.wav" "$out/menu_music.wav" gain -3

# Level music: a livelier 6.4 s loop.
melody "$work/level_tune.wav" square -20 \
    659.25 783.99 880 783.99 659.25 587.33 523.25 587.33 \
    659.25 659.25 783.99 880 1046.5 880 783.99 r \
    698.46 880 1046.5 880 698.46 659.25 587.33 659.25 \
    783.99 r 659.25 r 587.33 523.25 587.33 r
melody "$work/level_bass.wav" triangle -8 \
    164.81 164.81 r 164.81 130.81 130.81 r 130.81 164.81 164.81 r 164.81 196 196 r 196 \
    174.61 174.61 r 174.61 130.81 130.81 r 130.81 196 r 164.81 r 146.83 r 130.81 r
"$sox" -R -m "$work/level_tune.wav" "$work/level_bass.wav" "$out/level_music.wav" gain -3
