#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage on a copy of the
# source in BUILD_DIR/src; the .deb lands in BUILD_DIR), checks it with lintian,
# installs it on this machine, checks what it installed, starts the installed
# program from its menu entry's Exec line, and runs the end-to-end test against
# /usr/games/trezelle. It installs what it needs first (scripts/setup.sh package).
# When a check fails after the install, the package is removed again.
# Usage: scripts/package-test.sh [BUILD_DIR]   (default: build-package)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="$(realpath -m "${1:-build-package}")"

program=/usr/games/trezelle
app_id=org.trezelle.Trezelle
desktop_entry=/usr/share/applications/$app_id.desktop
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
manual=/usr/share/man/man6/trezelle.6.gz

# apt-get as root, with the non-interactive front end also through sudo (which
# would drop an exported DEBIAN_FRONTEND).
sudo=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo "${sudo[@]}"); fi

scripts/setup.sh package

passed=0
failed=0
installed=false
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
# A package that failed its checks does not stay installed.
remove_if_failed() {
    if $installed && [ "$failed" != 0 ]; then
        echo "Removing the package that failed its checks..."
        "${sudo[@]}" apt-get remove -y -qq trezelle >/dev/null 2>&1 || true
        installed=false
    fi
}
finish() {
    echo "$passed passed, $failed failed"
    remove_if_failed
    [ "$failed" = 0 ]
}
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    local status=$?
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
    # Stopped half way (an error, Ctrl+C): no untested package stays installed.
    [ "$status" = 0 ] || failed=$((failed + 1))
    remove_if_failed
}
trap cleanup EXIT
trap "exit 1" INT TERM

# ---- The package -----------------------------------------------------------------
# dpkg-buildpackage writes next to the source folder: build from a copy, so the
# results land in $build and the working tree stays as it is.
rm -rf "$build/src" "$build"/trezelle_* "$build"/trezelle-dbgsym_*
mkdir -p "$build/src"
tar -C "$root" --exclude='./build*' --exclude=./.git --exclude='./obj-*' \
    --exclude=./debian/.debhelper --exclude=./debian/trezelle --exclude=./BestTime -cf - . |
    tar -C "$build/src" -xf -
echo "Building the Debian package (dpkg-buildpackage, log in $build/dpkg-buildpackage.log)..."
(cd "$build/src" && dpkg-buildpackage -us -uc -b -jauto) >"$build/dpkg-buildpackage.log" 2>&1 || {
    tail -n 40 "$build/dpkg-buildpackage.log"
    echo "dpkg-buildpackage failed; its whole output is in $build/dpkg-buildpackage.log"
    exit 1
}
debs=("$build"/trezelle_*.deb)
[ -f "${debs[0]}" ] || { echo "dpkg-buildpackage made no trezelle_*.deb"; exit 1; }
deb=${debs[0]}
changes=("$build"/trezelle_*.changes)
echo "package: $deb"

# Lintian's errors and warnings fail; its notes are shown.
lintian_clean() {
    lintian --fail-on error,warning --info "${changes[0]}" 2>&1 | grep -v 'running with root privileges'
    return "${PIPESTATUS[0]}"
}
check "lintian finds no error and no warning" lintian_clean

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
installed=true
"${sudo[@]}" apt-get install -y -qq --reinstall "$deb" >"$build/apt.log" 2>&1 || {
    cat "$build/apt.log"
    echo "installing the package failed"
    failed=$((failed + 1))
    finish || true
    exit 1
}

installed_files() {
    local listed
    listed=$(dpkg -L trezelle)
    for f in "$program" "$desktop_entry" "$metainfo" "$manual" /usr/share/doc/trezelle/copyright; do
        grep -qx "$f" <<<"$listed" || { echo "not installed: $f"; return 1; }
    done
    [ -x "$program" ]
}
check "the program in /usr/games, the menu entry, the metainfo, the manual page and the copyright" \
    installed_files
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
# Launch the installed entry's Exec line through GLib, as desktops do, with a
# home folder of our own and another working directory: the program must run
# in the home folder, without arguments.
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
    [ "$exe" = "$program" ] && [ "$cwd" = "$work/home" ] && [ "$argc" = 1 ]
}
check "started from its desktop entry, the program runs in the home folder" started_in_home
if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    app_pid=
fi

# ---- Hardening ------------------------------------------------------------------------
# PIE, stack protector, fortified functions, read-only relocations, immediate
# binding and control-flow protection, as hardening-check reads them from the
# installed program. Stack-clash protection shows in a binary only where a
# function's frame is large enough to need probes (hardening-check then says
# "unknown", which it counts as no failure): the build log must show that
# every file was compiled with it.
hardened() {
    local report status=0
    report=$(hardening-check "$program" 2>&1) || status=$?
    printf '%s\n' "$report"
    [ "$status" = 0 ] && ! grep -qE ': no' <<<"$report"
}
check "hardening-check passes on $program" hardened
compiled_with() { # compiled_with FLAG: every compile line of the package build has it
    local compiles without
    compiles=$(grep -cE '/usr/bin/c\+\+ .* -c ' "$build/dpkg-buildpackage.log") || true
    without=$(grep -E '/usr/bin/c\+\+ .* -c ' "$build/dpkg-buildpackage.log" | grep -cv -- " $1 ") || true
    echo "$1: in $((compiles - without)) of $compiles compile lines"
    [ "$compiles" -gt 0 ] && [ "$without" = 0 ]
}
check "every file is compiled with stack-clash protection" compiled_with -fstack-clash-protection

# ---- The installed program end to end, as Debian's CI runs it --------------------------
# autopkgtest runs debian/tests (the end-to-end test under Xvfb) on this machine
# against the installed package.
autopkgtest_passes() {
    local status=0 start=$SECONDS
    autopkgtest --no-built-binaries --output-dir "$build/autopkgtest" "$deb" "$build/src" \
        -- null >"$build/autopkgtest.log" 2>&1 || status=$?
    # The test's own closing line, then autopkgtest's summary: one line per
    # test, "NAME PASS" or "NAME FAIL reason".
    grep -E '^[0-9]+ passed, [0-9]+ failed' "$build/autopkgtest.log" | sed 's/^/autopkgtest: a test closed with: /' || true
    grep -E '^[A-Za-z0-9_.+-]+ +(PASS|FAIL|SKIP|FLAKY)' "$build/autopkgtest.log" | sed 's/^/autopkgtest: /' || true
    echo "autopkgtest: $((SECONDS - start)) s, log in $build/autopkgtest.log"
    [ "$status" = 0 ] || { tail -n 40 "$build/autopkgtest.log"; return 1; }
}
rm -rf "$build/autopkgtest"
check "autopkgtest passes debian/tests on the installed package" autopkgtest_passes

finish
