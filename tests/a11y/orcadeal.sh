#!/usr/bin/env bash
# A whole deal won from the keyboard with Orca speaking to a file: the real
# program under openbox in a private Xvfb and D-Bus session, Orca with the
# shared screen-reader stack's settings (speech-dispatcher's generic module
# writes each utterance with its time), driven by orcaplay.py with keys 0.3 s
# apart, then set against the keys by orcareport.py. Not part of ctest: it
# needs orca, speech-dispatcher and openbox, and takes a few minutes.
# Usage: orcadeal.sh PROGRAM STACK OUTDIR DISPLAY   (STACK: the shared a11y folder)
set -euo pipefail
program=$(realpath "$1"); stack=$(realpath "$2"); outdir=$(realpath "$3"); display=$4
here=$(dirname "$(realpath "$0")")
export A11Y_DIR=$outdir
rm -rf "$outdir" && mkdir -p "$outdir/logs/sd" "$outdir/xdg" "$outdir/home"
cp "$stack/speak-to-file.sh" "$outdir/"
cp -r "$stack/xdgconf" "$stack/orca-prefs" "$outdir/"
grep -rl @A11Y_DIR@ "$outdir/xdgconf" | xargs sed -i "s|@A11Y_DIR@|$outdir|g"
Xvfb "$display" -screen 0 1024x768x24 -noreset 2>/dev/null & xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display
openbox >/dev/null 2>&1 &
# No sound card: speech-dispatcher must still open an audio device to load
# its modules, so ALSA's default device is the null one.
printf 'pcm.!default { type null }\n' >"$outdir/home/.asoundrc"
export HOME=$outdir/home
cd "$outdir/home"
dbus-run-session -- bash -c '
    export XDG_RUNTIME_DIR=$A11Y_DIR/xdg
    /usr/libexec/at-spi-bus-launcher --launch-immediately & bus=$!
    sleep 1
    XDG_CONFIG_HOME=$A11Y_DIR/xdgconf orca -u $A11Y_DIR/orca-prefs >$A11Y_DIR/orca.log 2>&1 & orca=$!
    sleep 4
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 TREZELLE_SEED=2 "$1" >$A11Y_DIR/app.log 2>&1 & app=$!
    /usr/bin/python3 "$2/orcaplay.py" "$2/deal2.moves" "$A11Y_DIR"; status=$?
    sleep 2
    kill $app $orca $bus 2>/dev/null; wait $app 2>/dev/null
    exit $status' orca "$program" "$here"
python3 "$here/orcareport.py" "$outdir/keys.txt" "$outdir/logs/spoken.txt"
