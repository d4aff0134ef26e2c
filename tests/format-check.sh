#!/usr/bin/env bash
# Every C++ source of the project is formatted with the .clang-format at its root.
set -euo pipefail
cd "$1"
bad=0
checked=0
while IFS= read -r -d '' f; do
    checked=$((checked + 1))
    if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "not formatted: $f (run clang-format -i $f)"
        bad=$((bad + 1))
    fi
done < <(find game paint window besttime dialogs tools tests bench -name '*.cpp' -print0 -o -name '*.h' -print0)
echo "$((checked - bad)) passed, $bad failed"
[ "$bad" = 0 ]
