#!/usr/bin/env bash
# Start-up time and resident memory of the game, beside a bare QMainWindow of
# the same Qt built with the same compiler and flags.
#
#   bench/startup.sh BUILD_DIR [RUNS]
#
# BUILD_DIR holds a built game (BUILD_DIR/window/trezelle; the `benchmarks`
# target builds it). The bare window is built here into BUILD_DIR/bench-bare.
# Both run in a private Xvfb, one after the other, RUNS times each (10 unless
# told), after one warm-up run each that is not counted. Start-up is the time
# from starting the process to the moment X reports its window viewable;
# resident memory is VmRSS two seconds after that. Medians are compared.
# Targets: start-up within 1.1x of the bare window with a menu bar (the
# toolkit's own floor for a window that shows text), resident memory within
# 10 MiB of it.
set -euo pipefail

die() {
    echo "startup.sh: $*" >&2
    exit 1
}

[ $# -ge 1 ] || die "usage: bench/startup.sh BUILD_DIR [RUNS]"
BUILD=$(cd "$1" && pwd) || die "no build folder $1"
RUNS=${2:-10}
GAME=$BUILD/window/trezelle
[ -x "$GAME" ] || die "$GAME is not built: cmake --build $1 --target benchmarks"
for tool in Xvfb xdotool cmake; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done

# ---- The bare window, built like the game ------------------------------------
cache() { # the value of a CMakeCache entry, empty when absent
    sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt" | head -n 1
}
BARE=$BUILD/bench-bare
mkdir -p "$BARE/src"
cat >"$BARE/src/main.cpp.new" <<'EOF'
// A bare main window of the same size as the game's, for comparison. With
// --menu it gets a menu bar with one menu, the first text it shows.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstring>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "--menu") == 0)
        window.menuBar()->addMenu(QStringLiteral("&Fichier"))->addAction(QStringLiteral("&Quitter"));
    window.resize(640, 480);
    window.move(0, 0);
    window.show();
    return app.exec();
}
EOF
cat >"$BARE/src/CMakeLists.txt.new" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(BenchBare LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-Wall -Wextra -Wpedantic)
if(BARE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
qt_standard_project_setup()
qt_add_executable(bench-bare WIN32 main.cpp)
target_link_libraries(bench-bare PRIVATE Qt6::Widgets)
set_target_properties(bench-bare PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${BARE_OUTPUT}")
EOF
# Rewrite the sources only when they change, so a second run builds nothing.
for f in main.cpp CMakeLists.txt; do
    if cmp -s "$BARE/src/$f.new" "$BARE/src/$f"; then
        rm "$BARE/src/$f.new"
    else
        mv "$BARE/src/$f.new" "$BARE/src/$f"
    fi
done
BUILD_TYPE=$(cache CMAKE_BUILD_TYPE)
{
    cmake -S "$BARE/src" -B "$BARE/build" -G "$(cache CMAKE_GENERATOR)" \
        -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
        -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" \
        -DCMAKE_CXX_FLAGS="$(cache CMAKE_CXX_FLAGS)" \
        -DQt6_DIR="$(cache Qt6_DIR)" \
        -DBARE_SANITIZE="$(cache TREZELLE_SANITIZE)" \
        -DBARE_OUTPUT="$BARE" &&
        cmake --build "$BARE/build"
} >"$BARE/build.log" 2>&1 || die "the bare window did not build; see $BARE/build.log"
BARE_BIN=$BARE/bench-bare

# ---- A private X server ------------------------------------------------------
WORK=$(mktemp -d "${TMPDIR:-/tmp}/trezelle-startup.XXXXXX")
XVFB_PID=
cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

# Without -noreset the server resets when its last client leaves, and a program
# started at that moment cannot connect.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 200); do
    grep -q . "$WORK/display" 2>/dev/null && break
    kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.05
done
grep -q . "$WORK/display" || die "Xvfb gave no display number"
export DISPLAY=":$(head -n 1 "$WORK/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

# ---- One run -----------------------------------------------------------------
now_ns() { date +%s%N; }

# Starts PROGRAM in a fresh folder (the game reads and writes BestTime in its
# working folder), waits for its window, and prints "MILLISECONDS RSS_KIB".
measure() {
    local program=$1 dir pid start end rss state
    shift
    dir=$(mktemp -d "$WORK/run.XXXXXX")
    start=$(now_ns)
    (cd "$dir" && exec "$program" "$@" >"$dir/out.log" 2>&1) &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || echo gone)
        if [ "$state" = Z ] || [ "$state" = gone ]; then
            wait "$pid" || true
            kill -0 "$XVFB_PID" 2>/dev/null || die "the private Xvfb on $DISPLAY ended during the runs"
            die "$program ended before showing a window: $(cat "$dir/out.log")"
        fi
        if [ $((($(now_ns) - start) / 1000000)) -gt 30000 ]; then
            kill "$pid"
            wait "$pid" || true
            die "$program showed no window within 30 s"
        fi
    done
    end=$(now_ns)
    sleep 2
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(awk -v ns=$((end - start)) 'BEGIN {printf "%.1f", ns / 1e6}') $rss"
}

median() { # of the numbers on standard input
    sort -g | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# ---- The runs ----------------------------------------------------------------
# The bare window with a menu bar is the reference of the targets; the bare
# window without one shows what the first text on screen costs (loading the
# font database).
echo "Start-up under Xvfb $DISPLAY, $BUILD_TYPE build, $RUNS runs each after one warm-up run each"
measure "$GAME" >/dev/null
measure "$BARE_BIN" >/dev/null
measure "$BARE_BIN" --menu >/dev/null
printf '%6s  %11s  %11s  %11s  %12s  %12s  %12s\n' run "trezelle ms" "bare ms" "+menu ms" \
    "trezelle MiB" "bare MiB" "+menu MiB"
: >"$WORK/game" && : >"$WORK/bare" && : >"$WORK/menu"
mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
for run in $(seq "$RUNS"); do
    # Take turns, so a change in the machine's load touches all alike.
    read -r game_ms game_kib < <(measure "$GAME")
    read -r bare_ms bare_kib < <(measure "$BARE_BIN")
    read -r menu_ms menu_kib < <(measure "$BARE_BIN" --menu)
    echo "$game_ms $game_kib" >>"$WORK/game"
    echo "$bare_ms $bare_kib" >>"$WORK/bare"
    echo "$menu_ms $menu_kib" >>"$WORK/menu"
    printf '%6d  %11s  %11s  %11s  %12s  %12s  %12s\n' "$run" "$game_ms" "$bare_ms" "$menu_ms" \
        "$(mib "$game_kib")" "$(mib "$bare_kib")" "$(mib "$menu_kib")"
done

column_median() { awk -v c="$2" '{print c == 1 ? $1 : $2 / 1024}' "$WORK/$1" | median; }
awk -v g="$(column_median game 1)" -v b="$(column_median bare 1)" -v m="$(column_median menu 1)" \
    -v gm="$(column_median game 2)" -v bm="$(column_median bare 2)" -v mm="$(column_median menu 2)" 'BEGIN {
    ratio = g / m; diff = gm - mm
    printf "%6s  %11.1f  %11.1f  %11.1f  %12.1f  %12.1f  %12.1f\n", "median", g, b, m, gm, bm, mm
    printf "start-up: trezelle %.1f ms, bare with a menu bar %.1f ms, ratio %.2fx (target: within 1.1x) %s\n",
        g, m, ratio, ratio <= 1.1 ? "MET" : "MISSED"
    printf "resident memory: trezelle %.1f MiB, bare with a menu bar %.1f MiB, difference %+.1f MiB (target: within 10 MiB) %s\n",
        gm, mm, diff, diff <= 10 ? "MET" : "MISSED"
    printf "for reference, the bare window without a menu bar: start-up %.1f ms (trezelle %.2fx it), memory %.1f MiB\n",
        b, g / b, bm
}'
