#!/usr/bin/env bash
# Installs what building and running need, builds Trézelle and starts it.
# The game is built without its tests and benchmarks, in a build folder of its own.
set -euo pipefail
cd "$(dirname "$0")/.."

# Before installing anything: the game opens a window, so it needs a display.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): start it from a desktop session," \
    "or try it out in a virtual X server with xvfb-run -a scripts/play.sh (package xvfb)." >&2
  exit 2
fi

scripts/setup.sh play
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DTREZELLE_BENCH=OFF >/dev/null
cmake --build build-play --target trezelle
exec build-play/window/trezelle
