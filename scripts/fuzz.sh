#!/usr/bin/env bash
# Builds the libFuzzer targets of the best-times reader, the statistics reader
# and the kept deal's reader with clang and runs each for a bounded time. Exits non-zero when a
# fuzzer finds a crash, a sanitizer report or a broken property.
#   scripts/fuzz.sh [seconds each] [extra libFuzzer options...]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift $(($# > 0 ? 1 : 0))
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTREZELLE_FUZZ=ON -DBUILD_TESTING=OFF -DTREZELLE_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_besttime fuzz_statistics fuzz_keptdeal

# The corpus grows between runs; findings are written beside it.
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
# A seed: the table after "Effacer les scores", as the program writes it.
printf '   Toto Lapinou600\r\n   Toto Lapinou600\r\n   Toto Lapinou600\r\n' >"$corpus/reset-table"
# And one longer than the stream reader's bound: a first line of 5000 bytes.
{ printf 'Anne 75 '; head -c 5000 /dev/zero | tr '\0' x; printf '\r\n'; } >"$corpus/long-line"

# Inputs up to 16 KiB, well past the 4 KiB the stream reader holds.
echo "== the best-times reader"
"$build/besttime/fuzz/fuzz_besttime" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
  -artifact_prefix="$artifacts/" "$@" "$corpus"

# The statistics reader, from a file the program writes and one an editor
# left with CR LF line ends.
corpus="$build/fuzz-corpus-statistics"
mkdir -p "$corpus"
printf 'Trezelle statistics\nplayed 12\nwon 5\ncurrent streak 2\nlongest streak 3\nseconds of the wins 1234\n' \
  >"$corpus/written"
printf 'Trezelle statistics\r\nplayed 3\r\nwon 0\r\ncurrent streak 0\r\nlongest streak 0\r\nseconds of the wins 0\r\n' \
  >"$corpus/crlf"
echo "== the statistics reader"
"$build/statistics/fuzz/fuzz_statistics" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
  -artifact_prefix="$artifacts/statistics-" "$@" "$corpus"

# The kept deal's reader, from a file the program writes: deal 3 after eight
# moves (pairs, a King, draws), the clock at 0 : 42.
corpus="$build/fuzz-corpus-keptdeal"
mkdir -p "$corpus"
cp keptdeal/fuzz/seed-kept "$corpus/written"
echo "== the kept deal's reader"
"$build/keptdeal/fuzz/fuzz_keptdeal" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
  -artifact_prefix="$artifacts/keptdeal-" "$@" "$corpus"
