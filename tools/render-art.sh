#!/usr/bin/env bash
# Builds the art renderer and turns every art/src/*.sheet into art/png/<name>.png.
# The renderer is built on its own in <build>/artrender, where <build> is build/
# unless BUILD_DIR says otherwise.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}/artrender"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root/tools" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target artrender >/dev/null

mkdir -p "$root/art/png"
args=()
for sheet in "$root"/art/src/*.sheet; do
  [ -e "$sheet" ] || continue
  name="$(basename "$sheet" .sheet)"
  args+=("$sheet" "$root/art/png/$name.png")
done
[ ${#args[@]} -eq 0 ] && { echo "no sheets in art/src" >&2; exit 1; }
# One run renders them all; a faulty sheet is reported and the others still render.
"$build/artrender" "${args[@]}"
