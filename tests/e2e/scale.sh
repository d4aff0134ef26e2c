#!/usr/bin/env bash
# Scale settings that make no sense (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS):
# for each, the real program starts in a private Xvfb to a visible window at
# its natural size, says once that it ignored the value, opens and closes the
# best-times dialog, and ends on SIGTERM. A sensible factor still scales.
# Usage: scale.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/xserver.sh"
work=$(mktemp -d)
xvfb_pid=
app_pid=
failures=0

trap end_test EXIT

# -noreset: a server that resets when its last client goes refuses the next
# program for a moment, and each value here starts a new one.
start_xvfb 1600x1200x24 -noreset
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
mkdir "$work/home"
cd "$work/home"

main_window() { xdotool search --onlyvisible --class trezelle 2>/dev/null | head -n1; }
has_main_window() { [ -n "$(main_window)" ]; }
dialog_window() { xdotool search --onlyvisible --name '^Meilleurs Temps$' 2>/dev/null | head -n1; }
has_dialog() { [ -n "$(dialog_window)" ]; }
no_dialog() { [ -z "$(dialog_window)" ]; }
ended() { test -s "$work/rc"; }

# run VARIABLE VALUE SIZE WARNINGS: the window must be SIZE (WxH) and the log
# must hold WARNINGS lines about ignored scale settings.
run() {
    local variable=$1 value=$2 size=$3 warnings=$4 what="$1=$2"
    # A program that failed the last run goes first, with its window.
    if [ -n "$app_pid" ]; then
        kill -KILL "$app_pid" 2>/dev/null || true
        poll 10 ended || true
        app_pid=
    fi
    no_main_window() { ! has_main_window; }
    poll 10 no_main_window || { echo "FAIL!  : $what: a window of the last run is still there"; return 1; }
    rm -f "$work/pid" "$work/rc"
    (
        env "$variable=$value" "$program" >"$work/app.log" 2>&1 &
        pid=$!
        echo "$pid" >"$work/pid"
        status=0
        wait "$pid" || status=$?
        echo "$status" >"$work/rc"
    ) &
    poll 10 test -s "$work/pid" || { echo "FAIL!  : $what: the program did not start"; return 1; }
    app_pid=$(cat "$work/pid")
    if ! poll 15 has_main_window; then
        echo "FAIL!  : $what: no visible window within 15 s"
        cat "$work/app.log"
        return 1
    fi
    local wid geometry
    wid=$(main_window)
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
    [ "$geometry" = "$size" ] || { echo "FAIL!  : $what: window of $geometry, not $size"; return 1; }
    local said
    said=$(grep -c '^scale: ignored' "$work/app.log" || true)
    [ "$said" = "$warnings" ] || {
        echo "FAIL!  : $what: $said warning lines, not $warnings"
        cat "$work/app.log"
        return 1
    }
    # Opening a dialog crashed the program at a negative factor.
    xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid" 2>/dev/null || true
    xdotool key --delay 300 alt+f m
    poll 10 has_dialog || { echo "FAIL!  : $what: the best-times dialog did not open"; return 1; }
    xdotool windowfocus --sync "$(dialog_window)" key Return 2>/dev/null || true
    poll 10 no_dialog || { echo "FAIL!  : $what: the best-times dialog did not close"; return 1; }
    ! ended || { echo "FAIL!  : $what: the program ended"; cat "$work/app.log"; return 1; }
    kill -TERM "$app_pid"
    poll 10 ended || { echo "FAIL!  : $what: the program did not end after SIGTERM"; return 1; }
    app_pid=
    [ "$(cat "$work/rc")" = 0 ] || { echo "FAIL!  : $what: ended with status $(cat "$work/rc")"; return 1; }
    echo "PASS   : $what: a $size window, $warnings warning line(s), a dialog opened and closed"
}

for value in -2 0 nan inf 1e9 1e300; do
    run QT_SCALE_FACTOR "$value" 640x480 1 || failures=$((failures + 1))
done
for value in 1e9 inf screen=1e9; do
    run QT_SCREEN_SCALE_FACTORS "$value" 640x480 1 || failures=$((failures + 1))
done
# Sensible factors pass, rounded to whole ones.
run QT_SCALE_FACTOR 1.5 1280x960 0 || failures=$((failures + 1))
[ -z "$(ls -A)" ] || { echo "FAIL!  : a look made files: $(ls -A)"; failures=$((failures + 1)); }
[ "$failures" = 0 ]
