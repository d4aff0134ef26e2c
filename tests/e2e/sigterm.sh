#!/usr/bin/env bash
# SIGTERM to the real program while its best-times dialog is open after
# "Effacer les scores": the program quits normally and the reset table is on
# disk. Runs in a private Xvfb, driven with xdotool; every wait polls with a
# deadline.
# Usage: sigterm.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
source "$(dirname "$0")/xserver.sh"
begin_test 800x600x24
table='           Anne 75\r\n            Bob 80\r\n           Carl 90\r\n'
printf "$table" >BestTime
# The exit status lands in a file, as a finished child stays a zombie to kill -0.
(
    "$program" >"$work/app.log" 2>&1 &
    pid=$!
    echo "$pid" >"$work/pid"
    status=0
    wait "$pid" || status=$?
    echo "$status" >"$work/rc"
) &
poll 10 test -s "$work/pid" || fail "the program did not start"
app_pid=$(cat "$work/pid")

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
has_window() { [ -n "$(find_window "$1")" ]; }
main_window() { xdotool search --onlyvisible --class trezelle 2>/dev/null | head -n1; }
has_main_window() { [ -n "$(main_window)" ]; }
poll 20 has_main_window || fail "the window did not appear"
wid=$(main_window)

open_dialog() {
    xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid" 2>/dev/null || true
    # The menu takes the keyboard only once it shows: the second key waits a little.
    xdotool key --delay 300 alt+f m
    poll 3 has_window '^Meilleurs Temps$'
}
poll 20 open_dialog || fail "the best-times dialog did not open"
dialog=$(find_window '^Meilleurs Temps$')
echo "PASS   : the best-times dialog is open"

# "Effacer les scores" is at (8, 128), 105 x 25, in the dialog.
import -window "$dialog" "$work/before.png"
xdotool mousemove --window "$dialog" 60 140 click 1
changed() {
    import -window "$dialog" "$work/after.png"
    [ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)" != 0 ]
}
poll 10 changed || fail "the reset did not show"
[ "$(od -An -c BestTime)" = "$(printf "$table" | od -An -c)" ] || fail "the file changed before closing"
echo "PASS   : the reset shows and nothing is saved yet"

kill -TERM "$app_pid"
poll 20 test -s "$work/rc" || fail "the program did not end after SIGTERM"
app_pid=
[ "$(cat "$work/rc")" = 0 ] || fail "the program ended with status $(cat "$work/rc")"
echo "PASS   : SIGTERM ends the program normally"
expected='   Toto Lapinou600\r\n   Toto Lapinou600\r\n   Toto Lapinou600\r\n'
[ "$(od -An -c BestTime)" = "$(printf "$expected" | od -An -c)" ] || {
    od -c BestTime
    fail "the reset table is not on disk"
}
echo "PASS   : the reset table is on disk"
