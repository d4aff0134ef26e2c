#!/usr/bin/env bash
# What a screen reader receives from the real program on the AT-SPI bus: the
# program in a private Xvfb and a private D-Bus session with the accessibility
# bus, played from the keyboard (xdotool) by listen.py, which checks each key's
# events and words as Orca gets them.
# Usage: bus.sh PROGRAM TESTDIR
set -euo pipefail

program=$(realpath "$1")
here=$(realpath "$2")
work=$(mktemp -d)
xvfb_pid=

cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL!  : $tool is missing (scripts/setup.sh test)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "FAIL!  : python3-pyatspi is missing"; exit 1; }

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL!  : Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME=$work/home && mkdir "$HOME"
unset QT_QPA_PLATFORM
cd "$HOME"
# A deal kept for later, for "Reprendre la partie" at the end: deal 3 after
# eight moves, as the program writes it.
cp "$here/deal3.partie" Partie

dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TREZELLE_SEED=2 "$1" >"$2/app.log" 2>&1 & app=$!
    /usr/bin/python3 "$3/listen.py" "$3/deal2.moves" 2; status=$?
    kill $app $bus 2>/dev/null; wait $app 2>/dev/null
    exit $status' bus "$program" "$work" "$here" || { cat "$work/app.log"; exit 1; }
# A sanitizer's report of a memory error in the program's log fails the test
# (CI's Debug build). Leaks are left to the window tests: with the AT-SPI bridge
# on, LeakSanitizer reports 108 bytes allocated inside libQt6Gui at exit, with
# no frame of the program in the stack.
if grep -qE "ERROR: AddressSanitizer|runtime error:" "$work/app.log"; then
    echo "FAIL!  : the sanitizers reported"; cat "$work/app.log"; exit 1
fi
# Clients asking about items that are gone must not make the program complain.
if grep -q "Accessible invalid" "$work/app.log"; then
    echo "FAIL!  : the program warned of invalid accessibles"; grep -c "Accessible invalid" "$work/app.log"; exit 1
fi
echo "PASS   : a whole deal heard on the bus"
