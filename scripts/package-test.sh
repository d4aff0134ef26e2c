#!/usr/bin/env bash
# Builds the Debian package in a Release build folder of its own, installs it on
# this machine, checks what it installed, starts the installed program the way a
# desktop menu does, and runs the end-to-end test against /usr/bin/trezelle.
# Usage: scripts/package-test.sh [BUILD_DIR]   (default: build-package)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="$(realpath -m "${1:-build-package}")"

app_id=org.trezelle.Trezelle
desktop_entry=/usr/share/applications/$app_id.desktop
metainfo=/usr/share/metainfo/$app_id.metainfo.xml

# apt-get as root, with the non-interactive front end also through sudo (which
# would drop an exported DEBIAN_FRONTEND).
sudo=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo "${sudo[@]}"); fi

passed=0
failed=0
check() { # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then
        echo "PASS   : $name"
        passed=$((passed + 1))
    else
        echo "FAIL!  : $name"
        failed=$((failed + 1))
    fi
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" = 0 ]
}

# ---- The package -----------------------------------------------------------------
# A plain optimised build: the test build's sanitizers have no place in a package.
# Installing must not build every target (tests, benchmarks): only the program.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DTREZELLE_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" --target trezelle
rm -f "$build"/trezelle_*.deb
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || {
    cat "$build/cpack.log"
    echo "cpack failed"
    exit 1
}
debs=("$build"/trezelle_*.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no trezelle_*.deb"; exit 1; }
deb=${debs[0]}
echo "package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_on() { # depends_on PACKAGE: PACKAGE is among the dependencies
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qx "$1"
}
qt_runtime() {
    depends_on libqt6widgets6 && depends_on libqt6gui6 && depends_on libqt6core6 &&
        depends_on qt6-qpa-plugins
}
check "the package depends on the Qt runtime and its X11 plugin" qt_runtime
no_dev() { ! tr ',' '\n' <<<"$depends" | grep -q -- '-dev\b'; }
check "and on no development package" no_dev
fields() {
    [ "$(dpkg-deb -f "$deb" Package)" = trezelle ] &&
        [ "$(dpkg-deb -f "$deb" Section)" = games ] &&
        [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] && [ -n "$(dpkg-deb -f "$deb" Description)" ]
}
check "package trezelle, section games, with a maintainer and a description" fields

# ---- Installing it ------------------------------------------------------------------
"${sudo[@]}" apt-get install -y -qq --reinstall "$deb" >"$build/apt.log" 2>&1 || {
    cat "$build/apt.log"
    echo "installing the package failed"
    finish || true
    exit 1
}
# The launcher check below starts the program through GLib, as desktops do.
if ! command -v gio >/dev/null; then
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends libglib2.0-bin >/dev/null
fi

installed_files() {
    local listed
    listed=$(dpkg -L trezelle)
    for f in /usr/bin/trezelle "$desktop_entry" "$metainfo"; do
        grep -qx "$f" <<<"$listed" || { echo "not installed: $f"; return 1; }
    done
    [ -x /usr/bin/trezelle ]
}
check "the program, the desktop entry and the metainfo are installed" installed_files
icons() {
    local size file
    for size in 32 48 64 128 256; do
        file=/usr/share/icons/hicolor/${size}x${size}/apps/trezelle.png
        [ "$(identify -format '%wx%h' "$file" 2>/dev/null)" = "${size}x${size}" ] ||
            { echo "missing or of the wrong size: $file"; return 1; }
    done
}
check "the hicolor icons at 32, 48, 64, 128 and 256 pixels" icons
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop_entry"
check "appstreamcli validate accepts the metainfo" appstreamcli validate --no-net "$metainfo"
no_arguments() { ! grep -q '^Exec=.*%' "$desktop_entry"; }
check "the desktop entry passes the program no arguments" no_arguments

# ---- Started from the desktop -----------------------------------------------------
# Launch the installed entry through GLib with a home folder of our own and
# another working directory: the program must run in the home folder, without
# arguments.
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
mkdir -m 700 "$work/home" "$work/xdg" "$work/elsewhere"
started_in_home() {
    (cd "$work/elsewhere" && DISPLAY=:$(cat "$work/display") HOME=$work/home \
        XDG_RUNTIME_DIR=$work/xdg gio launch "$desktop_entry") || return 1
    local wid=
    for _ in $(seq 100); do
        wid=$(DISPLAY=:$(cat "$work/display") xdotool search --onlyvisible --class trezelle \
            2>/dev/null | head -n1) || true
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || { echo "no window appeared"; return 1; }
    app_pid=$(DISPLAY=:$(cat "$work/display") xdotool getwindowpid "$wid")
    local cwd exe argc
    cwd=$(readlink "/proc/$app_pid/cwd")
    exe=$(readlink "/proc/$app_pid/exe")
    argc=$(tr -cd '\0' <"/proc/$app_pid/cmdline" | wc -c)
    echo "launched: $exe, $argc word(s) of command line, working directory $cwd"
    [ "$exe" = /usr/bin/trezelle ] && [ "$cwd" = "$work/home" ] && [ "$argc" = 1 ]
}
check "started from its desktop entry, the program runs in the home folder" started_in_home
if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    app_pid=
fi

# ---- The installed program end to end ------------------------------------------------
check "the end-to-end test passes against /usr/bin/trezelle" \
    tests/e2e/e2e.sh /usr/bin/trezelle "$root/art/png"

finish
