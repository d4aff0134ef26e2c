#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
# With CI=true the build uses AddressSanitizer and UndefinedBehaviorSanitizer and
# treats warnings as errors, in a build folder of its own; the best-times,
# statistics and kept deal readers are fuzzed for a minute each; and the Debian package is built and installed on this
# machine (so /usr/games/trezelle is there afterwards), checked with lintian and
# tested.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${CI:-}" = "true" ] && [ "$(id -u)" -ne 0 ] &&
  ! { command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; }; then
  echo "With CI=true the package test installs the game system-wide: run it as root" \
    "or with sudo, or run scripts/test.sh without CI=true." >&2
  exit 2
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

cd "$build"
ctest --output-on-failure -j2
