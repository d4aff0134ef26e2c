#!/usr/bin/env bash
# Builds the libFuzzer target of the best-times reader with clang and runs it
# for a bounded time. Exits non-zero when the fuzzer finds a crash, a sanitizer
# report or a broken property.
#   scripts/fuzz.sh [seconds] [extra libFuzzer options...]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift $(($# > 0 ? 1 : 0))
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTREZELLE_FUZZ=ON -DBUILD_TESTING=OFF -DTREZELLE_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_besttime

# The corpus grows between runs; findings are written beside it.
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
# A seed: the table after "Effacer les scores", as the program writes it.
printf '   Toto Lapinou600\r\n   Toto Lapinou600\r\n   Toto Lapinou600\r\n' >"$corpus/reset-table"
# And one longer than the stream reader's bound: a first line of 5000 bytes.
{ printf 'Anne 75 '; head -c 5000 /dev/zero | tr '\0' x; printf '\r\n'; } >"$corpus/long-line"

# Inputs up to 16 KiB, well past the 4 KiB the stream reader holds.
"$build/besttime/fuzz/fuzz_besttime" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
  -artifact_prefix="$artifacts/" "$@" "$corpus"
