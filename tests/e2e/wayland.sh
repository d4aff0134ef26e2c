#!/usr/bin/env bash
# End to end on Wayland: the real program through Qt's wayland plugin, under
# sway's headless backend. wayvnc gives the seat a keyboard and a pointer
# (vncinput.py sends keys and presses through them), grim takes the
# screenshots, swaymsg tells where the compositor put each window. Headless
# compositors refuse to run as root: as root the test runs sway, wayvnc and the
# program as the user nobody, in a folder of its own.
# Usage: wayland.sh PROGRAM ART_PNG_DIR [SHOTS_DIR]
# With SHOTS_DIR, screenshots of the window and of each dialog are kept there.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
art=$(cd "$2" && pwd)
keep_shots=${3:+$(realpath -m "$3")}
source "$here/xserver.sh"
work=$(mktemp -d)
source "$here/screen.sh"
failures=0
checks=0
pids=()

cleanup() {
    local p
    for ((p = ${#pids[@]} - 1; p >= 0; p--)); do kill "${pids[$p]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM

for tool in sway swaymsg grim wayvnc python3 convert; do
    command -v "$tool" >/dev/null ||
        { echo "FAIL!  : $tool is missing (scripts/setup.sh test installs it)"; exit 1; }
done

# ---- Whose session --------------------------------------------------------------
# Everything in the session runs as this user: ourselves, or nobody for root.
as_user=()
if [ "$(id -u)" = 0 ]; then
    as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
fi
mkdir -m 700 "$work/xdg" "$work/home" "$work/shots"
# The program, the input tool and the sanitizers' suppressions where that user
# may read them.
cp "$program" "$work/trezelle"
cp "$here/vncinput.py" "$work/"
lsan_options=${LSAN_OPTIONS:-}
if [[ $lsan_options =~ suppressions=([^:]+) ]] && [ -r "${BASH_REMATCH[1]}" ]; then
    cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
    lsan_options=${lsan_options/${BASH_REMATCH[1]}/$work/lsan.supp}
fi
chmod 755 "$work"
[ ${#as_user[@]} = 0 ] || chown nobody: "$work/xdg" "$work/home" "$work/shots"
session=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/xdg"
    LANG=C.UTF-8 LSAN_OPTIONS="$lsan_options"
    # Whole stacks for the leak reports, so the suppressions of the Wayland
    # libraries find their frames (the system libraries keep no frame pointers).
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
run() { "${as_user[@]}" "${session[@]}" "$@"; } # run COMMAND...: in the session
# What runs in the background is started without a function around it, so
# that $! is the process itself (setpriv and env replace themselves with it)
# and the cleanup ends it, not a subshell that waits for it.

# ---- The compositor ----------------------------------------------------------------
# One output of 1280 × 1024, no decorations; every window floats, so it keeps
# the size it asks for, and the compositor, not the program, places it.
cat >"$work/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x1024 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
for_window [app_id=".*"] floating enable
xwayland disable
EOF
chmod 644 "$work/sway.conf"
"${as_user[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
sway_ready() {
    socket=$(cd "$work/xdg" && ls wayland-[0-9] 2>/dev/null | head -n1) &&
        ipc=$(ls "$work"/xdg/sway-ipc.*.sock 2>/dev/null | head -n1) && [ -n "$socket" ] && [ -n "$ipc" ]
}
poll 10 sway_ready || { echo "FAIL!  : sway did not start"; cat "$work/sway.log"; exit 1; }
session+=(WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc")

# The seat's keyboard and pointer: wayvnc's, with one client connected
# throughout (vncinput.py, which takes a line of commands at a time).
"${as_user[@]}" "${session[@]}" wayvnc --unix-socket "$work/xdg/vnc" >"$work/wayvnc.log" 2>&1 &
pids+=($!)
poll 10 test -S "$work/xdg/vnc" || { echo "FAIL!  : wayvnc did not start"; cat "$work/wayvnc.log"; exit 1; }
coproc vnc { exec "${as_user[@]}" "${session[@]}" python3 "$work/vncinput.py" "$work/xdg/vnc" 2>"$work/vncinput.log"; }
pids+=("$vnc_PID")
vnc_in=${vnc[1]}
vnc_out=${vnc[0]}
read -r -t 10 reply <&"$vnc_out" && [ "$reply" = ready ] ||
    { echo "FAIL!  : no connection to wayvnc"; cat "$work/vncinput.log" "$work/wayvnc.log"; exit 1; }
seat_ready() { run swaymsg -t get_seats 2>/dev/null | grep -q '"capabilities": 3'; }
poll 10 seat_ready ||
    { echo "FAIL!  : wayvnc gave the seat no keyboard and pointer"; cat "$work/wayvnc.log"; exit 1; }
input() { # input COMMAND...: sent, and done, through vncinput.py
    echo "$*" >&"$vnc_in"
    read -r -t 10 reply <&"$vnc_out" && [ "$reply" = done ] ||
        { echo "vncinput.py did not answer: $(cat "$work/vncinput.log")"; return 1; }
}

# ---- The program -------------------------------------------------------------------
cd "$work/home"
# Deal 16: its bottom row starts with 5D and 8H, a pair.
"${as_user[@]}" "${session[@]}" QT_QPA_PLATFORM=wayland TREZELLE_SEED=16 "$work/trezelle" >"$work/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")

# view TITLE: sets `view` to "X Y W H" of the window whose title contains
# TITLE, as the compositor placed it; fails when there is none.
view() {
    view=$(run swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") and sys.argv[1] in (node.get("name") or ""):
        r = node["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1" | head -n1)
    [ -n "$view" ]
}
poll 10 view "Trézelle" || { echo "FAIL!  : the window did not appear"; cat "$work/app.log"; exit 1; }
read -r wx wy ww wh <<<"$view"
echo "the compositor put the window at ($wx, $wy), ${ww} × ${wh}"

# Screenshots of the window alone: table coordinates as under X11.
grab_screen() {
    run grim -g "$wx,$wy ${ww}x$wh" "$work/shots/grab.png" && screen=$work/shots/grab.png
}
shoot() { # shoot NAME X Y W H: a screenshot kept for a person to look at
    [ -n "$keep_shots" ] || return 0
    mkdir -p "$keep_shots"
    run grim -g "$2,$3 $4x$5" "$work/shots/$1.png" && cp "$work/shots/$1.png" "$keep_shots/"
}
key() { # key KEY...: as xdotool names them
    local keys=() k
    for k in "$@"; do keys+=(key "$k"); done
    input "${keys[@]}"
}
# At (X, Y) of the table; the cursor the compositor draws lies below and right.
point() { input move "$((wx + $1))" "$((wy + top + $2))"; }
click() { input move "$((wx + $1))" "$((wy + top + $2))" click; }
# Off the window, where the cursor covers nothing that is compared.
away() { input move 1270 1014; }
rest() { away; }
shown() { shoot "window-$1" "$wx" "$wy" "$ww" "$wh"; }

away
poll 10 find_top || { echo "FAIL!  : no table in the window"; cat "$work/app.log"; exit 1; }
echo "table top at y = $top"

start_and_pair_from_keys

# Ctrl+Z brings the pair back; then the same pair goes with two presses.
state
add_since back same 460 80 60 255 "$work/deal1.miff"
key ctrl+z
settle 5 back
check "Ctrl+Z brings the pair back" holds back
state
add_green gone 36 80 60 255
add_ink discard 100 115 450 5
click 90 300
click 170 300
away
settle 5 gone discard
check "a press on each card of the pair removes it" holds gone discard

# ---- Menus, new deals, the stock and the undo icon ----------------------------------
deals_stock_and_undo

# ---- Hover ---------------------------------------------------------------------------
# The pointer comes into the window on the table, then moves onto the icon,
# near its lower right corner: the cursor the compositor draws falls right of
# the icon and below its caption.
state
add_compare lit same 85 55 5 5 "$icons" 255 0
add_since caption differ 33 11 30 60 "$work/calm.miff"
point 600 200
point 86 62
settle 5 lit caption
check "the pointer on the new-deal icon lights it up" holds lit
check "and writes its caption" holds caption
shoot window-hover "$wx" "$wy" 200 120

state
add_compare unlit same 85 55 5 5 "$icons" 170 0
add_green cleared 33 11 30 60
point 600 200
settle 5 unlit cleared
check "moving off restores the icon" holds unlit
check "and clears the caption below it" holds cleared
away

# ---- The hint ----------------------------------------------------------------------------
# H frames the best move with the chance of winning beside it, in the focus
# frame's yellow; the next key takes it away.
yellow_pixels() {
    grab_screen || return 1
    yellow=$(convert "$screen" -crop "633x433+0+$top" +repage -alpha off -fill black +opaque '#ffff00' \
        -fill white -opaque '#ffff00' -format '%[fx:round(mean*w*h)]' info:)
}
yellow_pixels
calm_yellow=$yellow
hint_shows() { yellow_pixels && [ "$yellow" -gt $((calm_yellow + 200)) ]; }
hint_gone() { yellow_pixels && [ "$yellow" = "$calm_yellow" ]; }
key h
check "H frames a move with the chance of winning" poll 5 hint_shows
shoot window-hint "$wx" "$wy" "$ww" "$wh"
key Escape
check "and the next key takes it away" poll 5 hint_gone

# ---- Dialogs ---------------------------------------------------------------------------
# Each dialog is a window of its own, placed by the compositor: on the output,
# whatever the program asks.
dialog_gone() { ! view "$1"; }
on_output() { [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 1280 ] && [ $(($2 + $4)) -le 1024 ]; }
dialog_opens_and_closes() { # dialog_opens_and_closes MENU KEY TITLE SHOT
    key "alt+$1" "$2"
    poll 5 view "$3" || { echo "no window titled $3"; return 1; }
    local x y w h
    read -r x y w h <<<"$view"
    echo "the compositor put \"$3\" at ($x, $y), $w × $h"
    on_output "$x" "$y" "$w" "$h" || return 1
    sleep 0.3
    shoot "$4" "$x" "$y" "$w" "$h"
    key Return
    poll 5 dialog_gone "$3"
}
check "the rules open from the menu and close with Enter" dialog_opens_and_closes a r "gles du jeu" rules
check "the game help opens and closes with Enter" dialog_opens_and_closes a j "Le Jeu" help
check "the about box opens and closes with Enter" dialog_opens_and_closes a p "A Propos" about
check "the best times open and close with Enter" dialog_opens_and_closes f m "Meilleurs Temps" besttimes

# The deals left unfinished above were counted: the statistics file says so,
# and its dialog opens on it.
played() { sed -nE 's/^played ([0-9]+)$/\1/p' Statistics 2>/dev/null; }
counted() { [ "$(played)" -ge 1 ] 2>/dev/null; }
check "the deals played are counted in Statistics ($(played) played)" counted
check "the statistics open and close with Enter" dialog_opens_and_closes f s "Statistiques" statistics

# ---- Quitting ----------------------------------------------------------------------------
check "Alt+F, Q ends the program with status 0" quits
if grep -qE "ERROR: AddressSanitizer|runtime error:" "$work/app.log"; then
    echo "FAIL!  : the sanitizers reported"
    cat "$work/app.log"
    failures=$((failures + 1))
fi

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" = 0 ]
