#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
# With CI=true the build uses AddressSanitizer and UndefinedBehaviorSanitizer and
# treats warnings as errors, in a build folder of its own; the best-times,
# statistics and kept deal readers are fuzzed for a minute each; and the Debian package is
# built and installed on this machine (so /usr/games/trezelle is there
# afterwards), checked with lintian, hardening-check and autopkgtest; and the
# whole suite runs again on a fresh Debian 13 (scripts/debian13.sh), alongside.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${CI:-}" = "true" ] && [ "$(id -u)" -ne 0 ] &&
  ! { command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; }; then
  echo "With CI=true the package test installs the game system-wide: run it as root" \
    "or with sudo, or run scripts/test.sh without CI=true." >&2
  exit 2
fi

started=$SECONDS
# With CI=true the same commands also run on a fresh Debian 13, in a chroot of
# their own, while this machine's part goes on; its lines come at the end.
debian13_pid=
if [ "${CI:-}" = "true" ]; then
    mkdir -p build-debian13
    # debootstrap is installed first, so two apt runs never race for its lock.
    scripts/setup.sh debian13
    if [ "$(id -u)" = 0 ]; then
        scripts/debian13.sh build-debian13 >build-debian13/run.log 2>&1 &
    else
        sudo -E scripts/debian13.sh build-debian13 >build-debian13/run.log 2>&1 &
    fi
    debian13_pid=$!
    # Stopped early (a failure here, Ctrl+C): the Debian 13 part stops too and
    # removes its chroot.
    trap '[ -z "$debian13_pid" ] || kill "$debian13_pid" 2>/dev/null || true' EXIT
    echo "Debian 13: started in a chroot of its own (progress in build-debian13/run.log)"
fi

scripts/setup.sh test

if [ "${CI:-}" = "true" ]; then
  build=build-ci
  flags=(-DCMAKE_BUILD_TYPE=Debug -DTREZELLE_SANITIZE=ON -DTREZELLE_WERROR=ON)
else
  build=build
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"

if [ "${CI:-}" = "true" ]; then
  # The best-times, statistics and kept deal readers, a minute of fuzzing each.
  echo "Fuzzing the best-times, statistics and kept deal readers..."
  if ! scripts/fuzz.sh 60 >"$build/fuzz.log" 2>&1; then
    tail -n 40 "$build/fuzz.log"
    echo "A fuzzer found a problem; see $build/fuzz.log"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$build/fuzz.log" || true
fi

if [ "${CI:-}" = "true" ]; then
  # The Debian package: built without sanitizers, installed on this machine, and
  # the installed program put through the end-to-end test.
  scripts/package-test.sh build-package
fi

status=0
(cd "$build" && ctest --output-on-failure -j2) || status=$?

if [ -n "$debian13_pid" ]; then
    echo "Waiting for the Debian 13 part..."
    debian13=0
    wait "$debian13_pid" || debian13=$?
    debian13_pid=
    cat build-debian13/run.log
    [ "$debian13" = 0 ] || status=1
    echo "The whole run took $((SECONDS - started)) s."
fi
exit "$status"
