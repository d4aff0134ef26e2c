#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test through CTest.
# With CI=true the build uses AddressSanitizer and UndefinedBehaviorSanitizer and
# treats warnings as errors, in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

if [ "${CI:-}" = "true" ]; then
  build=build-ci
  flags=(-DCMAKE_BUILD_TYPE=Debug -DTREZELLE_SANITIZE=ON -DTREZELLE_WERROR=ON)
else
  build=build
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j2
