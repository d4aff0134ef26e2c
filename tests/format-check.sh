#!/usr/bin/env bash
# Every C++ source of the project, art/ and tools/ included, is formatted with
# the .clang-format at its root.
# One clang-format process checks them all; it names each file that differs.
set -euo pipefail
cd "$1"
mapfile -d '' files < <(find art game paint window besttime dialogs statistics tools tests bench \
    \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "no sources found"; exit 1; }
status=0
report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) || status=$?
# Its findings read "FILE:LINE:COL: error: code should be clang-formatted".
mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
for f in "${bad[@]}"; do echo "not formatted: $f (run clang-format -i $f)"; done
echo "$((${#files[@]} - ${#bad[@]})) passed, ${#bad[@]} failed"
if [ "$status" != 0 ] && [ ${#bad[@]} = 0 ]; then
    echo "clang-format failed (status $status):"
    echo "$report"
fi
[ "$status" = 0 ] && [ ${#bad[@]} = 0 ]
