# Sourced by the end-to-end tests: polling with a deadline, and a private X
# server. The sourcing script sets `work` (its temporary folder) first and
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
