#!/usr/bin/env bash
# Measures the figures docs/manual.md states about the sound: test signals
# made with sox go through the built plug-in with the spindrel tool (as a
# host runs it), sox turns the results into numbers as text, and awk does
# the arithmetic. Every render uses the tool's fixed default seed, so a run
# prints the same figures every time. Needs the packages of scripts/setup.sh.
#
#   bash scripts/measure-manual.sh            # builds build/ if needed
#   SPINDREL_BUILD=other-build bash scripts/measure-manual.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${SPINDREL_BUILD:-build}
tool=$build/spindrel
if [ ! -x "$tool" ] || [ ! -f "$build/spindrel.so" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j 2 --target spindrel spindrel_tool >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# sox at its quietest (our float WAVs make it warn about their header), and
# with its random numbers the same on every run.
sx() { sox -V1 -R "$@"; }
# Samples as text: one line per frame, time then one column per channel
# (sox ends its lines with a carriage return, which would be a column).
samples() { sx "$1" -t dat - | tr -d '\r' | grep -v '^;'; }
render() { "$tool" process "$@" -q; }
# 32-bit float throughout, so that nothing is rounded away.
float=(-e floating-point -b 32)

tone=1000          # Hz: the wow and flutter test tone
tone_seconds=62    # the first 2 s, while the delay line fills, are skipped
noise_seconds=60
gate_rate=44100

echo "# Figures for docs/manual.md, measured by scripts/measure-manual.sh"
echo "# $("$tool" --version); plug-in $build/spindrel.so"

# --- Wow and flutter --------------------------------------------------------
# A 1 kHz tone, no noise: the pitch of each cycle from its upward zero
# crossings (interpolated between samples) gives the deviation in cents.
# rms and peak are about the mean; the dominant rate is the strongest
# component of the deviation between 0.1 and 10 Hz (a DFT of it, 100 points
# a second); the pattern's repeat is the lag, between 1 and 2.5 s, at which
# it most resembles itself.
wow_awk='
{
    x = $(2 + channel)
    if (NR > 1 && prev < 0 && x >= 0) crossing[++count] = (NR - 1) + (-prev) / (x - prev)
    prev = x
}
END {
    for (i = int(2 * tone) + 1; i <= count; i++) {
        cents[++m] = 1200 * log(rate / (crossing[i] - crossing[i - 1]) / tone) / log(2)
        sum += cents[m]
    }
    mean = sum / m
    for (i = 1; i <= m; i++) {
        d = cents[i] - mean
        squares += d * d
        if (d > peak) peak = d
        if (-d > peak) peak = -d
    }
    step = tone / 100
    for (k = 1; k * step <= m; k++) curve[k] = cents[int(k * step)] - mean
    k--
    pi = atan2(0, -1)
    for (f = 0.10; f <= 10.001; f += 0.02) {
        re = 0; im = 0
        for (i = 1; i <= k; i++) { re += curve[i] * cos(2 * pi * f * i / 100); im += curve[i] * sin(2 * pi * f * i / 100) }
        if (re * re + im * im > best) { best = re * re + im * im; dominant = f }
    }
    for (lag = 100; lag <= 250; lag++) {
        r = 0
        for (i = 1; i + lag <= k; i++) r += curve[i] * curve[i + lag]
        if (lag == 100 || r > bestRepeat) { bestRepeat = r; repeat = lag / 100 }
    }
    printf "%.1f %.1f %.2f %.2f\n", sqrt(squares / m), peak, dominant, repeat
}'
wow() {  # FILE CHANNEL RATE
  samples "$1" | awk -v channel="$2" -v rate="$3" -v tone=$tone "$wow_awk"
}

echo
echo "## Wow and flutter (default depth 350, 1 kHz tone, pitch deviation)"
echo "| sample rate | rpm | rms cents | peak cents | dominant rate Hz | repeats every s |"
echo "|---|---|---|---|---|---|"
for rate in 44100 96000; do
  sx -n -r $rate -c 2 "${float[@]}" "$work/tone.wav" synth $tone_seconds sine $tone vol 0.5
  for rpm in 33 45; do
    render "$work/tone.wav" "$work/wow.wav" --noise 0 --rpm $rpm
    read -r rms peak dominant repeat < <(wow "$work/wow.wav" 0 $rate)
    shown=$([ $rpm = 33 ] && echo "33 1/3" || echo 45)
    echo "| $(awk -v r=$rate 'BEGIN { printf "%g kHz", r / 1000 }') | $shown | $rms | $peak | $dominant | $repeat |"
  done
done
# The depth that gives 96 kHz the 44.1 kHz default's wow: 350 * 96 / 44.1.
render "$work/tone.wav" "$work/wow.wav" --noise 0 --depth 760
read -r rms peak dominant repeat < <(wow "$work/wow.wav" 0 96000)
echo "| 96 kHz, depth 760 | 33 1/3 | $rms | $peak | $dominant | $repeat |"

# The link switch set once: a mono tone (the tool feeds it to both
# channels), no noise. With link off each channel runs a flutter curve of
# its own; if the two curves are equal, so are the two outputs, sample for
# sample.
sx -n -r 44100 -c 1 "${float[@]}" "$work/tone.wav" synth 10 sine $tone vol 0.5
echo
for link in on off; do
  render "$work/tone.wav" "$work/link.wav" --noise 0 --link $link
  samples "$work/link.wav" | awk -v link=$link '
    { d = $2 - $3; if (d < 0) d = -d; if (d > most) most = d }
    END {
        printf "link %s from the start, 44.1 kHz, 33 1/3: largest difference between the channels %.2g", link, most
        if (most > 0) printf " (%.0f dBFS)", 20 * log(most) / log(10)
        print ""
    }'
done

# --- Surface noise ------------------------------------------------------------
# Silence in, gate off: what is left is the noise. Level over both channels;
# pops counted on each channel above 4 kHz, where the rumble (a narrow band
# near 1.8 kHz) is 40 dB lower and each pop shows as a click; a click counts
# once in 5 ms, and the two channels' counts are averaged.
pops_awk='
{
    for (c = 0; c < 2; c++) {
        x = $(2 + c); if (x < 0) x = -x
        for (k = 1; k <= 3; k++)
            if (x > threshold[k]) {
                if (NR - last[c, k] > hold) count[k]++
                last[c, k] = NR
            }
    }
}
END { for (k = 1; k <= 3; k++) printf "%.1f ", count[k] / 2 / (NR / rate); print "" }'
echo
echo "## Surface noise (default noise 1, gate off, silence in)"
echo "| sample rate | rpm | rms dBFS | peak dBFS | pops/s above -60 dBFS | above -50 | above -40 |"
echo "|---|---|---|---|---|---|---|"
for rate in 44100 96000; do
  sx -n -r $rate -c 2 "${float[@]}" "$work/silence.wav" trim 0 $noise_seconds
  for rpm in 33 45; do
    render "$work/silence.wav" "$work/noise.wav" --gate off --rpm $rpm
    read -r rms peak < <(sx "$work/noise.wav" -n stats 2>&1 |
      awk '/^RMS lev dB/ { rms = $4 } /^Pk lev dB/ { peak = $4 } END { print rms, peak }')
    read -r p60 p50 p40 < <(sx "$work/noise.wav" -t dat - sinc 4000 | tr -d '\r' | grep -v '^;' |
      awk -v rate=$rate -v hold=$((rate / 200)) \
        'BEGIN { threshold[1] = 10^(-60/20); threshold[2] = 10^(-50/20); threshold[3] = 10^(-40/20) }'"$pops_awk")
    shown=$([ $rpm = 33 ] && echo "33 1/3" || echo 45)
    echo "| $(awk -v r=$rate 'BEGIN { printf "%g kHz", r / 1000 }') | $shown | $rms | $peak | $p60 | $p50 | $p40 |"
  done
done
# Twice the noise volume at 96 kHz, against the default at 44.1 kHz.
render "$work/silence.wav" "$work/noise.wav" --gate off --noise 2
echo "| 96 kHz, noise 2 | 33 1/3 | $(sx "$work/noise.wav" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }') | | | | |"

# --- The gate -------------------------------------------------------------------
# The same render with the gate on and off (same seed, no flutter, aligned
# with --compensate): where the input is silent, their ratio is the gate's
# gain, sample by sample.
gate_renders() {  # IN: leaves on.wav and off.wav in $work
  render "$1" "$work/on.wav" --depth 0 --compensate
  render "$1" "$work/off.wav" --depth 0 --compensate --gate off
}
gate_samples() { paste <(samples "$work/on.wav") <(samples "$work/off.wav"); }

echo
echo "## The gate (44.1 kHz, default settings)"
echo "A tone on both channels stops; digital silence follows. Times after the input stops:"
echo "| tone's peak dBFS | fade starts s | reaches zero s later |"
echo "|---|---|---|"
for level in -6 -20 -40; do
  sx -n -r $gate_rate -c 2 "${float[@]}" "$work/stop.wav" synth 3 sine $tone gain "$level" pad 0 14
  gate_renders "$work/stop.wav"
  gate_samples | awk -v stop=3 -v rate=$gate_rate '
    # columns: time, on L, on R, time, off L, off R
    $1 >= stop && start == "" && ($5 > 1e-4 || $5 < -1e-4) && $2 / $5 < 0.999 { start = $1 }
    $2 != 0 { last = $1 }
    END { printf "| %s | %.2f | %.2f |\n", level, start - stop, last + 1 / rate - start }' level="$level"
done

# Which input keeps the gate open: its gain from `from` to `to` seconds, on
# a channel whose input is silent or far below the noise there.
held_awk='
    $1 >= from && $1 < to { on += $(2 + channel) * $(2 + channel); off += $(5 + channel) * $(5 + channel) }
    END { printf "%s\n", (off > 0 ? sprintf("%.3f", sqrt(on / off)) : "-") }'
# The smallest and largest magnitude in the input's left channel.
range_awk='
    { x = $2 < 0 ? -$2 : $2; if (NR == 1 || x < least) least = x; if (x > most) most = x }
    END { printf "%.3g to %.3g", least, most }'
held() {  # WHAT CHANNEL [FROM TO], for $work/in.wav
  gate_renders "$work/in.wav"
  local level
  level=$(gate_samples | awk -v channel="$2" -v from="${3:-15}" -v to="${4:-20}" "$held_awk")
  echo "| $1 (left: $(samples "$work/in.wav" | awk "$range_awk")) | $level |"
}
echo
echo "What keeps the noise: its level over the last 5 s, relative to the gate off (1 = open, 0 = closed):"
echo "| input, 20 s | level |"
echo "|---|---|"
sx -n -r $gate_rate -c 2 "${float[@]}" "$work/in.wav" synth 20 sine 0 dcshift 0.0000011
held "just above 1e-6 on both channels" 0
sx -n -r $gate_rate -c 2 "${float[@]}" "$work/in.wav" synth 20 sine 0 dcshift 0.0000009
held "just below 1e-6 on both channels" 0
sx -n -r $gate_rate -c 2 -b 16 "$work/in.wav" synth 20 sine 0 dither
held "16-bit silence with sox's dither (+-1 LSB) on both channels" 0
sx -n -r $gate_rate -c 2 "${float[@]}" "$work/in.wav" synth 20 sine $tone gain -20 remix 0 1
held "a -20 dBFS tone on the right only" 0
sx -n -r $gate_rate -c 2 "${float[@]}" "$work/in.wav" synth 20 sine $tone gain -20 remix 1 0
held "a -20 dBFS tone on the left only" 1
sx -n -r $gate_rate -c 2 "${float[@]}" "$work/in.wav" synth 15 sine $tone gain -20 pad 5 0
held "5 s of digital silence, then a -20 dBFS tone; over the first 4 s" 0 0 4
