#!/usr/bin/env bash
# What Orca says of the program's announcements (Qt 6.8 and later send them as
# announcement events): the program in a private Xvfb with a private D-Bus
# session and accessibility bus, Orca with its speech going to a file through
# speech-dispatcher's generic module, and announce.py playing keys.
# Usage: orca.sh PROGRAM TESTDIR
set -euo pipefail

program=$(realpath "$1")
here=$(realpath "$2")
source "$here/../e2e/xserver.sh"
work=$(mktemp -d)
xvfb_pid=

cleanup() {
    # Orca started speech-dispatcher, which stays a while for the next client.
    local speechd
    speechd=$(cat "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid 2>/dev/null) || true
    [ -z "$speechd" ] || kill $speechd 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for tool in Xvfb xdotool dbus-run-session orca speech-dispatcher /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL!  : $tool is missing (scripts/setup.sh test)"; exit 1; }
done

start_xvfb 800x600x24
export HOME=$work/home && mkdir "$HOME"
# Orca's settings, and speech-dispatcher's, which speaks into spoken.txt.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules" "$work/orca"
cp "$here/orca/user-settings.conf" "$work/orca/"
cp "$here/orca/speechd.conf" "$XDG_CONFIG_HOME/speech-dispatcher/"
sed "s|@SPOKEN@|$work/spoken.txt|" "$here/orca/tofile.conf" \
    >"$XDG_CONFIG_HOME/speech-dispatcher/modules/tofile.conf"
unset QT_QPA_PLATFORM
cd "$HOME"

dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TREZELLE_SEED=2 "$1" >"$2/app.log" 2>&1 & app=$!
    orca --user-prefs="$2/orca" --replace >"$2/orca.log" 2>&1 & orca=$!
    /usr/bin/python3 "$3/announce.py" "$2/spoken.txt"; status=$?
    kill $orca $app 2>/dev/null; wait $orca $app 2>/dev/null
    kill $bus 2>/dev/null
    exit $status' orca "$program" "$work" "$here" || {
    echo "--- what Orca said:"; cat "$work/spoken.txt" 2>/dev/null || true
    echo "--- Orca's log:"; tail -n 30 "$work/orca.log"
    exit 1
}
if grep -qE "ERROR: AddressSanitizer|runtime error:" "$work/app.log"; then
    echo "FAIL!  : the sanitizers reported"; cat "$work/app.log"; exit 1
fi
