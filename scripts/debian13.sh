#!/usr/bin/env bash
# The README's commands on a fresh Debian 13 (trixie: Qt 6.8, GCC 14), in a
# chroot made here with debootstrap from the package source this machine uses
# and removed afterwards, whatever happens. In it, as a new user would:
# `scripts/setup.sh play` and `scripts/setup.sh test` (their counts are what the
# README's commands install on a fresh system), then `scripts/test.sh` (every
# test, a build without warnings), then `scripts/play.sh` under Xvfb until the
# window shows. Needs root (debootstrap, chroot).
# Usage: scripts/debian13.sh [LOG_DIR]   (default: build-debian13)
# The chroot goes in TREZELLE_CHROOT_DIR (default /var/tmp), outside the code.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
logs="$(realpath -m "${1:-build-debian13}")"
suite=trixie

[ "$(id -u)" = 0 ] || { echo "scripts/debian13.sh makes a chroot: run it as root." >&2; exit 2; }
"$root/scripts/setup.sh" debian13
for tool in debootstrap unshare chroot; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install debootstrap)" >&2; exit 2; }
done

# The Debian mirror this machine installs from: the first source of its own
# release (not -security, not -updates) in apt's lists; Debian's own otherwise.
mirror() {
    local codename uri
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    uri=$(awk -v want="$codename" '
        /^[ \t]*URIs:/ { uri = $2 }
        /^[ \t]*Suites:/ { for (i = 2; i <= NF; i++) if ($i == want) { print uri; exit } }
        /^[ \t]*deb[ \t]/ { n = ($2 ~ /^\[/) ? 3 : 2; while ($(n) !~ /^[a-z]+:/ && n < NF) n++
                            if ($(n + 1) == want) { print $(n); exit } }' \
        /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -n1)
    echo "${uri:-http://deb.debian.org/debian}"
}

mkdir -p "$logs"
rm -f "$logs"/debootstrap.log "$logs"/debian13.log "$logs"/ctest.log "$logs"/play.png
base=${TREZELLE_CHROOT_DIR:-/var/tmp}
mkdir -p "$base"
target=$(mktemp -d "$base/trezelle-$suite.XXXXXX")
chmod 755 "$target"

# Every process still running inside the chroot (found by its root folder) is
# ended, then the chroot is removed. Its mounts live in a mount namespace of
# their own, which ends with its last process: nothing of the host is under it.
cleanup() {
    local status=$? p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$target" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    sleep 0.5
    if findmnt -rn -o TARGET | grep -q "^$target"; then
        echo "debian13: mounts remain under $target; not removing it" >&2
    else
        rm -rf --one-file-system "$target"
    fi
    exit "$status"
}
trap cleanup EXIT
trap "exit 1" INT TERM

started=$SECONDS
source_uri=$(mirror)
echo "debian13: debootstrap $suite from $source_uri into $target"
debootstrap "$suite" "$target" "$source_uri" >"$logs/debootstrap.log" 2>&1 || {
    tail -n 20 "$logs/debootstrap.log"
    echo "debian13: debootstrap failed; see $logs/debootstrap.log"
    exit 1
}
echo "debian13: fresh $suite system ready after $((SECONDS - started)) s" \
    "($(chroot "$target" dpkg-query -W -f='.\n' | wc -l) packages)"

# The code as it stands (not the builds) in /src.
mkdir "$target/src"
tar -C "$root" --exclude='./build*' --exclude=./.git --exclude='./obj-*' \
    --exclude=./debian/.debhelper --exclude=./debian/trezelle --exclude=./BestTime -cf - . |
    tar -C "$target/src" -xf -

# What runs inside, as root on a fresh system. The tests run in a network
# namespace of their own: the chroot's X servers, compositors and buses cannot
# meet the host's (abstract sockets are per network namespace).
cat >"$target/src/build-inside.sh" <<'INSIDE'
set -euo pipefail
cd /src
start=$SECONDS
step() { echo "== $* (at $((SECONDS - start)) s)"; }
step "scripts/setup.sh play"
scripts/setup.sh play
step "scripts/setup.sh test"
scripts/setup.sh test
echo "== versions: $(g++ --version | head -n1); Qt $(dpkg-query -W -f='${Version}' qt6-base-dev);" \
    "Orca $(dpkg-query -W -f='${Version}' orca)"
step "scripts/test.sh"
unshare -n sh -c 'ip link set lo up 2>/dev/null; scripts/test.sh' >test.log 2>&1 || {
    cat test.log; echo "== scripts/test.sh failed"; exit 1; }
cat test.log
# GCC 14 and Qt 6.8 bring new warnings; the project builds without any.
if grep -E '^[^ ]+:[0-9]+:([0-9]+:)? warning: ' test.log; then
    echo "== the build warned"; exit 1
fi
step "scripts/play.sh"
unshare -n sh -c '
    Xvfb :5 -screen 0 800x600x24 -nolisten tcp 2>/dev/null & xvfb=$!
    sleep 1
    DISPLAY=:5 scripts/play.sh >play.log 2>&1 & play=$!
    shown=
    for _ in $(seq 900); do
        if DISPLAY=:5 xdotool search --onlyvisible --class trezelle >/dev/null 2>&1; then shown=1; break; fi
        kill -0 $play 2>/dev/null || break
        sleep 1
    done
    [ -n "$shown" ] && sleep 2 && DISPLAY=:5 import -window root /src/play.png
    kill $play $xvfb 2>/dev/null; wait $play 2>/dev/null
    tail -n 3 play.log
    [ -n "$shown" ] && echo "the game opened its window from scripts/play.sh" ||
        { cat play.log; exit 1; }'
step "done"
INSIDE

inside() {
    unshare --mount --propagation private -- sh -c '
        mount --rbind /dev "$1/dev" && mount -t proc proc "$1/proc" && mount --rbind /sys "$1/sys" &&
        exec chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
            TERM=dumb bash /src/build-inside.sh' inside "$target"
}
status=0
inside >"$logs/debian13.log" 2>&1 || status=$?
cp "$target/src/play.png" "$logs/" 2>/dev/null || true
cp -r "$target/src/build/Testing/Temporary/LastTest.log" "$logs/ctest.log" 2>/dev/null || true

# What the README reports, and the suite's own lines.
grep -E '^(== |Installing |Installed )' "$logs/debian13.log" | sed 's/^/debian13: /'
grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|tests failed|Total Test time|FAILED|The following' \
    "$logs/debian13.log" | sed 's/^/debian13: /' || true
if [ "$status" != 0 ]; then
    tail -n 60 "$logs/debian13.log"
    echo "debian13: FAILED after $((SECONDS - started)) s; the whole log is $logs/debian13.log"
    exit 1
fi
tail -n 2 "$logs/debian13.log" | sed 's/^/debian13: /'
echo "debian13: passed in $((SECONDS - started)) s"
