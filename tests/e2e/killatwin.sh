#!/usr/bin/env bash
# The real program killed (SIGKILL, as a power cut or a crash of the desktop
# would end it) while its best-times dialog is open after a win: the win, its
# streak and its time are already in Statistics. A deal the hint's player wins
# is found by WINNING-PRESSES and played by presses in a private Xvfb.
# Usage: killatwin.sh PROGRAM WINNING-PRESSES
set -euo pipefail

program=$(realpath "$1")
found=$("$2")
source "$(dirname "$0")/xserver.sh"
begin_test 800x600x24
printf 'Trezelle statistics\nplayed 99\nwon 5\ncurrent streak 0\nlongest streak 2\nseconds of the wins 1500\n' >Statistics

seed=${found%% *}
TREZELLE_SEED=$seed "$program" >"$work/app.log" 2>&1 &
app_pid=$!
main_window() { xdotool search --onlyvisible --class trezelle 2>/dev/null | head -n1; }
has_main_window() { [ -n "$(main_window)" ]; }
poll 20 has_main_window || fail "the window did not appear"
# The table starts below the menu bar: the first green row.
table_top() {
    top=$(convert x:root -crop 1x80+320+0 +repage -depth 8 txt:- | awk -F'[,:]' '/#008000/ { print $2; exit }')
    [ -n "$top" ]
}
poll 10 table_top || fail "the table did not show"

for at in ${found#* }; do
    xdotool mousemove "${at%,*}" "$((top + ${at#*,}))" click 1
    sleep 0.05
done
has_dialog() { [ -n "$(xdotool search --onlyvisible --name '^Meilleurs Temps$' 2>/dev/null)" ]; }
poll 20 has_dialog || fail "the best-times dialog did not open after the winning presses (seed $seed)"
echo "PASS   : deal $seed won, the best-times dialog open"

kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
grep -qx 'played 100' Statistics && grep -qx 'won 6' Statistics &&
    grep -qx 'current streak 1' Statistics || {
    cat Statistics
    fail "the win is not in Statistics after the kill"
}
seconds=$(awk '/^seconds of the wins/ { print $5 }' Statistics)
[ "$seconds" -gt 1500 ] || fail "the win's time is not in Statistics ($seconds)"
[ ! -e BestTime ] || fail "BestTime was written before a name was given"
echo "PASS   : killed with the dialog open, the win is in Statistics ($((seconds - 1500)) s)"
