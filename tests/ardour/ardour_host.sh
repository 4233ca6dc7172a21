#!/usr/bin/env bash
# The plug-in in a real host: Debian's Ardour, headless (ardour7-lua, with
# its "None (Dummy)" backend), scans it, inserts it on a stereo bus between
# two click generators, reads its latency, exports the master bus, saves the
# session, reopens it and checks the plug-in came back with its settings.
# The Lua scripts build and check the session; Ardour's command-line exporter
# renders it (common.lua says why); the exports are measured here.
#   ardour_host.sh TYPE PLUGIN
# TYPE is Ardour's name of the format: VST3 (PLUGIN = the .vst3 bundle), LV2
# (the .lv2 bundle) or LXVST (the VST 2.4 .so). Everything Ardour writes
# (configuration, scan cache, session) stays in a temporary folder, removed
# at the end unless ARDOUR_HOST_KEEP is set (to look into a failure).
set -euo pipefail

type_name=$1
plugin=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)

readonly latency=401
# The click before the plug-in is +0.5, the one after it -0.5; the plug-in
# set to no noise and no flutter passes its click on unchanged but for float
# rounding.
readonly click_threshold=0.25
readonly click_level=0.5
readonly click_tolerance=0.001
# Quieter than this over a second is silence.
readonly silence_rms=0.001
# Other settings change the sound by more than this somewhere.
readonly change_threshold=0.01
readonly ardour_libraries=/usr/lib/ardour7

for tool in ardour7-lua ardour7-export sox; do
    command -v "$tool" >/dev/null || { echo "ardour_host: $tool is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -e "$plugin" ] || { echo "ardour_host: no plug-in at $2 (build it first)" >&2; exit 1; }

work=$(mktemp -d)
[ -n "${ARDOUR_HOST_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
config=$XDG_CONFIG_HOME/ardour7
mkdir -p "$HOME" "$config/scripts"
cp "$here/click.lua" "$config/scripts/spindrel-test-click.lua"

# Ardour's own configuration file, holding only the plug-in folder to search.
write_config() {
    local option=$1 folder=$2
    cat >"$config/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="$option" value="$folder"/>
  </Config>
</Ardour>
EOF
}

# A session opened without Ardour's window lists only plug-ins already in
# the scan cache: scan first, with Ardour's own scanner, as its "Scan for
# plug-ins" does. The cache is keyed by the path Ardour later finds, so the
# scanner gets that exact path.
scan() {
    local scanner=$1 path=$2
    local log=$work/scan.log
    if ! LD_LIBRARY_PATH=$ardour_libraries "$ardour_libraries/$scanner" -v "$path" >"$log" 2>&1; then
        cat "$log"
        echo "ardour_host: Ardour's scanner refused $path" >&2
        exit 1
    fi
    grep -i 'found plugin\|error\|warn' "$log" || true
}

case $type_name in
    VST3)
        write_config plugin-path-vst3 "$(dirname "$plugin")"
        scan ardour-vst3-scanner "$plugin"
        ;;
    LV2)
        export LV2_PATH
        LV2_PATH=$(dirname "$plugin")
        ;;
    LXVST)
        # Ardour searches VST 2.4 folders recursively: a folder of its own.
        mkdir -p "$work/vst"
        ln -s "$plugin" "$work/vst/$(basename "$plugin")"
        write_config plugin-path-lxvst "$work/vst"
        scan ardour-vst-scanner "$work/vst/$(basename "$plugin")"
        ;;
    *)
        echo "ardour_host: unknown plug-in type $type_name (VST3, LV2 or LXVST)" >&2
        exit 1
        ;;
esac

# Debian's Ardour 7.3 now and then crashes or deadlocks in a headless
# export or teardown, with no plug-in in the session at all: such a run is
# repeated from the same saved session, with a note; a failure never is.
readonly attempts=3
readonly step_timeout=30
readonly timed_out=124
readonly signal_exit=128

in_ardour() {
    local log=$1 what=$2
    shift 2
    local before=$work/session-before
    rm -rf "$before"
    if [ -d "$session" ]; then cp -a "$session" "$before"; fi
    local attempt status
    for ((attempt = 1; attempt <= attempts; attempt++)); do
        status=0
        timeout --kill-after=5 $step_timeout "$@" >"$log" 2>&1 || status=$?
        if [ "$status" -ne "$timed_out" ] && [ "$status" -le "$signal_exit" ]; then
            return "$status"
        fi
        if [ "$status" -eq "$timed_out" ]; then
            echo "ardour_host: note: Ardour hung in $what (attempt $attempt)"
        else
            echo "ardour_host: note: Ardour died of signal $((status - signal_exit)) in $what (attempt $attempt)"
        fi
        rm -rf "$session"
        if [ -d "$before" ]; then cp -a "$before" "$session"; fi
    done
    return "$status"
}

run_lua() {
    local script=$1
    local log=$work/$script.log
    if ! in_ardour "$log" "$script" ardour7-lua "$here/$script" "$here" "$session" "$name" "$type_name"; then
        cat "$log"
        echo "ardour_host: $script failed" >&2
        exit 1
    fi
    # Ardour's chatter about MIDI synths, MIDI name files and MP3 encoders is
    # not ours.
    grep -v '^\[WARNING\]\|MP3\|midnam\|^Butler\|^lua/unknown\|^$\|^ *^$\|Document is empty' "$log" || true
}

# Ardour's exporter renders the session range: the range the session script
# added becomes that range.
make_export_range() {
    sed -i "s/name=\"$export_range\" \(.*\)flags=\"IsRangeMarker\"/name=\"session\" \1flags=\"IsSessionRange\"/" "$session"/*.ardour
    grep -q 'flags="IsSessionRange"' "$session/$name.ardour" ||
        { echo "ardour_host: the session holds no range to export" >&2; exit 1; }
}

# Ardour's command-line exporter: the master bus, as 32-bit float WAV.
export_snapshot() {
    local snapshot=$1 wav=$work/$2.wav
    local log=$work/export-$2.log
    if ! in_ardour "$log" "the export of $snapshot" ardour7-export --bitdepth float --output "$wav" "$session" "$snapshot" || [ ! -s "$wav" ]; then
        cat "$log"
        echo "ardour_host: Ardour could not export $snapshot" >&2
        exit 1
    fi
    echo "exported $snapshot to $2.wav"
}

session=$work/session
name=spindrel
readonly export_range=spindrel-export

run_lua create_session.lua
make_export_range
export_snapshot "$name" delayed
run_lua apply_settings.lua
# The exporter opens the saved session: this is the restored plug-in's sound.
export_snapshot "$name" shaped
run_lua reload_session.lua

# One line per frame: frame left right.
frames() {
    sox -V1 "$work/$1.wav" -t dat - | awk '!/^;/ { print NR - 3, $2, $3 }'
}

# "frame-of-the-first-click-after frame-of-the-first-click-before its-level
# rms" of an export, or a failure if any sample is not a finite number.
measure() {
    frames "$1" | awk -v threshold=$click_threshold -v name="$1" '
        tolower($0) ~ /nan|inf/ { print "ardour_host: " name " holds a sample that is not finite: " $0 > "/dev/stderr"; bad = 1; exit }
        after == "" && $2 < -threshold { after = $1 }
        before == "" && $2 > threshold { before = $1; level = $2 }
        { sum += $2 * $2 + $3 * $3; n += 2 }
        END {
            if (bad) exit 1
            printf "%d %d %s %.6f\n", (after == "" ? -1 : after), (before == "" ? -1 : before), (level == "" ? 0 : level), sqrt(sum / n)
        }'
}

# The largest difference between two exports, frame by frame.
largest_difference() {
    paste <(frames "$1") <(frames "$2") | awk '
        { d = $2 - $5; if (d < 0) d = -d; e = $3 - $6; if (e < 0) e = -e; if (d > m) m = d; if (e > m) m = e }
        END { printf "%.6f\n", m }'
}

fail() {
    echo "ardour_host: $*" >&2
    exit 1
}

delayed=$(measure delayed)
shaped=$(measure shaped)
change=$(largest_difference delayed shaped)
read -r after before level delayed_rms <<<"$delayed"
read -r _ _ _ shaped_rms <<<"$shaped"

echo "delayed: click after the plug-in at frame $after, click through it at frame $before (level $level), rms $delayed_rms"
echo "shaped:  rms $shaped_rms, largest difference from delayed $change"

[ "$after" -ge 0 ] || fail "the export holds no click from the generator after the plug-in"
[ "$before" -ge 0 ] || fail "the export holds no click through the plug-in"
[ "$before" -eq $((after + latency)) ] ||
    fail "the plug-in delays the click by $((before - after)) frames, expected $latency"
awk -v l="$level" -v want=$click_level -v tol=$click_tolerance 'BEGIN { d = l - want; exit !(d <= tol && -d <= tol) }' ||
    fail "the click through the plug-in has level $level, expected $click_level"
awk -v r="$shaped_rms" -v floor=$silence_rms 'BEGIN { exit !(r > floor) }' || fail "the shaped export is silent"
awk -v c="$change" -v t=$change_threshold 'BEGIN { exit !(c > t) }' ||
    fail "the saved settings do not change the sound"
echo "ardour_host: $type_name passed"
