# Sourced by the end-to-end tests: polling with a deadline, a private X
# server, and a window's outer geometry. The sourcing script sets `work` (its temporary folder) first and
# stops the server (xvfb_pid) in its own cleanup.

now_ms() { now=$((${EPOCHREALTIME//[.,]/} / 1000)); } # sets now
# poll SECONDS COMMAND...: runs COMMAND until it succeeds or SECONDS have passed.
poll() {
    local now end
    now_ms
    end=$((now + $1 * 1000))
    shift
    while :; do
        "$@" && return 0
        now_ms
        [ "$now" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# start_xvfb SCREEN [OPTION...]: a private Xvfb whose screen is SCREEN
# (WIDTHxHEIGHTxDEPTH), reached through TCP by no one, as DISPLAY, with a
# runtime folder of the test's own; sets xvfb_pid. Ends the test when the
# server does not start.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp "${@:2}" 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    poll 10 test -s "$work/display" || {
        echo "FAIL!  : Xvfb did not start"
        exit 1
    }
    export DISPLAY=:$(cat "$work/display")
    export XDG_RUNTIME_DIR=$work/xdg && mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# The outer geometry "X Y WIDTH HEIGHT" of the window WID: its inside, as the
# server places it, grown by the frame the window manager announces. Under a
# window manager it fails while the window is not framed yet; without one the
# outer geometry is the inside.
outer() {
    local wid=$1 info extents l=0 r=0 t=0 b=0 x y w h
    info=$(xwininfo -id "$wid") || return 1
    if [ -n "$wm_pid" ]; then
        extents=$(xprop -id "$wid" _NET_FRAME_EXTENTS) || return 1
        [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] || return 1
        l=${BASH_REMATCH[1]} r=${BASH_REMATCH[2]} t=${BASH_REMATCH[3]} b=${BASH_REMATCH[4]}
        [ $((l + r + t + b)) -gt 0 ] || return 1
    fi
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Succeeds once the window WID's outer geometry satisfies the awk CONDITION on
# x, y, w, h; the last geometry seen is left in $work/last.
outer_is() {
    local wid=$1 condition=$2 geometry
    geometry=$(outer "$wid") || return 1
    echo "$geometry" >"$work/last"
    awk -v c="$condition" '{x = $1; y = $2; w = $3; h = $4} END {exit !('"$condition"')}' <<<"$geometry"
}

# end_test: the exit trap of a test that started the program (app_pid) and a
# server (xvfb_pid) in its folder `work`: stops both and removes the folder.
end_test() {
    [ -n "${app_pid:-}" ] && kill -KILL "$app_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
# fail MESSAGE: ends the test with the program's log.
fail() {
    echo "FAIL!  : $*"
    [ -f "$work/app.log" ] && cat "$work/app.log"
    exit 1
}
# begin_test SCREEN: a temporary folder (work), a private server of that
# screen with the program's platform left to choose X, both ended by end_test,
# and work/home as the current folder, where the program keeps its files.
begin_test() {
    work=$(mktemp -d)
    xvfb_pid=
    app_pid=
    trap end_test EXIT
    start_xvfb "$1"
    unset QT_QPA_PLATFORM
    mkdir "$work/home"
    cd "$work/home"
}
