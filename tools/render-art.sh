#!/usr/bin/env bash
# Builds the art renderer and turns every art/src/*.sheet into art/png/<name>.png,
# writing nothing else in the source tree. The renderer is built on its own in
# <build>/artrender, where <build> is build/ unless BUILD_DIR says otherwise;
# ARTRENDER names a renderer already built instead (the tests use the one of
# their build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}/artrender"

if [ -n "${ARTRENDER:-}" ]; then
  renderer="$ARTRENDER"
else
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root/tools" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target artrender >/dev/null
  renderer="$build/artrender"
fi

mkdir -p "$root/art/png"
args=()
for sheet in "$root"/art/src/*.sheet; do
  [ -e "$sheet" ] || continue
  name="$(basename "$sheet" .sheet)"
  args+=("$sheet" "$root/art/png/$name.png")
done
[ ${#args[@]} -eq 0 ] && { echo "no sheets in art/src" >&2; exit 1; }
# One run renders them all; a faulty sheet is reported and the others still render.
"$renderer" "${args[@]}"
