#!/usr/bin/env bash
# tools/render-art.sh on a copy of the art sources: it writes one PNG for each
# sheet into art/png, the same as the committed one, and nothing anywhere else.
# Usage: render-art-test.sh SOURCE_ROOT ARTRENDER
set -euo pipefail
source_root=$(realpath "$1")
renderer=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

root="$work/tree"
mkdir -p "$root/tools" "$root/art/png"
cp "$source_root/tools/render-art.sh" "$root/tools/"
cp -r "$source_root/art/src" "$root/art/"
sleep 1 # so every file the script writes is newer than the stamp
touch "$work/stamp"
sleep 1
(cd "$work" && ARTRENDER="$renderer" BUILD_DIR="$work/unused" "$root/tools/render-art.sh")

failures=0
# Every file written or changed since the stamp, anywhere in the copy and
# around it.
mapfile -t written < <(cd "$work" && find . -newer stamp -type f | sort)
expected=()
for sheet in "$root"/art/src/*.sheet; do
    expected+=("./tree/art/png/$(basename "$sheet" .sheet).png")
done
mapfile -t expected < <(printf '%s\n' "${expected[@]}" | sort)
if [ "${written[*]}" != "${expected[*]}" ]; then
    echo "FAIL!  : the script wrote other files than one PNG per sheet in art/png:"
    diff <(printf '%s\n' "${expected[@]}") <(printf '%s\n' "${written[@]}") || true
    failures=$((failures + 1))
fi
for png in "${expected[@]}"; do
    name=$(basename "$png")
    if ! cmp -s "$work/$png" "$source_root/art/png/$name"; then
        echo "FAIL!  : $name differs from the committed art/png/$name"
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] || exit 1
echo "PASS   : ${#expected[@]} sheets rendered into art/png, nothing else written"
