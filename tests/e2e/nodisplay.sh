#!/usr/bin/env bash
# The real program where no display can be opened: one line on standard
# error that names the display tried, exit status 2, and no core dump (no
# abort).
# Usage: nodisplay.sh PROGRAM
set -euo pipefail

program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"

# A display number no server has.
n=4321
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done

fails=0
try() { # try NAME EXPECTED-IN-THE-LINE ENV...
    local name=$1 expected=$2 status=0
    shift 2
    env "$@" "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
    local lines
    lines=$(wc -l <"$work/err")
    if [ "$status" != 2 ] || [ "$lines" != 1 ] || ! grep -qF -- "$expected" "$work/err" ||
        [ -s "$work/out" ]; then
        echo "FAIL!  : $name: status $status, $lines lines on stderr:"
        cat "$work/err"
        fails=1
    else
        echo "PASS   : $name: $(cat "$work/err")"
    fi
}
try "a display no server has" "« :$n »" DISPLAY=":$n"
try "no DISPLAY at all" "DISPLAY n'est pas défini" -u DISPLAY
exit "$fails"
