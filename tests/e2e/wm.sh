# Sourced by the end-to-end tests that run under openbox as well as without a
# window manager, after xserver.sh: the temporary folder `work`, the failure
# count, the processes ended on exit, and openbox started and stopped.

# Without openbox nothing here is checked: that is a failure, not a pass.
command -v openbox >/dev/null || {
    echo "FAIL!  : openbox is not installed (apt-get install openbox; scripts/setup.sh installs it)"
    exit 1
}
work=$(mktemp -d)
failures=0
xvfb_pid=
wm_pid=
app_pid=

cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

# openbox announces itself on the root window once it manages the screen, and
# takes the announcement away when it ends.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    poll 10 wm_running ||
        { echo "FAIL!  : openbox did not start"; cat "$work/openbox.log"; exit 1; }
}
stop_wm() {
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
}
