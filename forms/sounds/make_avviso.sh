#!/bin/sh
# Makes the reminder's chime "Avviso.mp3": three bell-like notes rising
# (G, C, E), each a sine with a soft octave above it, fading out.
# Needs sox and lame.
set -eu
out=${1:-Avviso.mp3}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
sox -n -r 44100 -c 1 a.wav synth 1.6 sine 784 fade l 0.005 1.6 1.5 vol 0.6
sox -n -r 44100 -c 1 a2.wav synth 1.6 sine 1568 fade l 0.005 1.6 1.2 vol 0.15
sox -n -r 44100 -c 1 b.wav synth 1.8 sine 1046.5 fade l 0.005 1.8 1.7 vol 0.6 pad 0.28 0
sox -n -r 44100 -c 1 b2.wav synth 1.8 sine 2093 fade l 0.005 1.8 1.3 vol 0.12 pad 0.28 0
sox -n -r 44100 -c 1 c.wav synth 2.2 sine 1318.5 fade l 0.005 2.2 2.1 vol 0.5 pad 0.56 0
sox -m a.wav a2.wav b.wav b2.wav c.wav mixed.wav norm -3
sox mixed.wav chime.wav fade t 0 0 0.4
cd - >/dev/null
lame --quiet -b 96 -m m "$tmp/chime.wav" "$out"
