# Sourced by the end-to-end tests: reading the screen, and the table as a deal
# leaves it. The sourcing script sets `work` (its temporary folder), `art` (the
# program's pictures) and `top` (where the table starts on the screen), and
# defines grab_screen, which sets `screen` to a picture of the screen as
# ImageMagick reads it (x:root under X11, a file under Wayland).

# A state is a list of regions, each in a named group. A region is a part of the
# table (table coordinates: the table starts at y = $top) that must equal, or
# differ from, a part of a reference picture, be all table green, or hold ink.
# One ImageMagick process measures every region of a screenshot, and a group
# holds when all its regions do.
shot=$work/shot.miff
declare -a region_args=() region_group=() region_want=()
declare -A refs=() result=()
state() { region_args=() region_group=() region_want=() refs=() result=(); }
ref_name() { # ref_name FILE: sets r to the in-memory name of a reference picture
    [ -n "${refs[$1]:-}" ] || refs[$1]=r${#refs[@]}
    r=${refs[$1]}
}
add_compare() { # add_compare GROUP same|differ W H X Y REFERENCE RX RY
    local r
    ref_name "$7"
    region_group+=("$1")
    region_want+=("$2")
    region_args+=("(" "(" mpr:shot -crop "$3x$4+$5+$((top + $6))" +repage ")"
        "(" "mpr:$r" -crop "$3x$4+$8+$9" +repage ")" -compose difference -composite ")")
}
# As above against the same part of an earlier screenshot.
add_since() { add_compare "$1" "$2" "$3" "$4" "$5" "$6" "$7" "$5" "$((top + $6))"; }
add_green() { # add_green GROUP W H X Y
    region_group+=("$1")
    region_want+=(green)
    region_args+=("(" mpr:shot -crop "$2x$3+$4+$((top + $5))" +repage ")")
}
add_ink() { # add_ink GROUP W H X Y: some pixel that is not table green
    add_green "$@"
    region_want[-1]=ink
}
# measure: one screenshot (kept in $shot), every region read from it, all in one
# process; fills result[GROUP].
measure() {
    result=()
    local loads=() file g i line want ok
    for file in "${!refs[@]}"; do loads+=("$file" -alpha off -write "mpr:${refs[$file]}" +delete); done
    # For each region: its number of colours and its first pixel. A difference
    # picture of equal parts is all black; a green part is all 008000.
    grab_screen || return 1
    mapfile -t lines < <(convert "$screen" -depth 8 -write "$shot" -alpha off -write mpr:shot +delete "${loads[@]}" \
        "${region_args[@]}" -format '%k %[hex:p{0,0}]\n' info:) || return 1
    [ ${#lines[@]} = ${#region_want[@]} ] || { echo "measured ${#lines[@]} of ${#region_want[@]} regions"; return 1; }
    result=()
    for g in "${region_group[@]}"; do result[$g]=pass; done
    for i in "${!lines[@]}"; do
        line=${lines[$i]}
        want=${region_want[$i]}
        case $want in
            same) [ "$line" = "1 000000" ] && ok=1 || ok= ;;
            differ) [ "$line" != "1 000000" ] && ok=1 || ok= ;;
            green) [ "$line" = "1 008000" ] && ok=1 || ok= ;;
            ink) [ "$line" != "1 008000" ] && ok=1 || ok= ;;
        esac
        [ -n "$ok" ] || result[${region_group[$i]}]=fail
    done
}
holds() { # holds GROUP...: each group held in the last measure
    local g
    for g in "$@"; do [ "${result[$g]:-}" = pass ] || return 1; done
}
# settle SECONDS GROUP...: screenshots until every group holds, or the deadline.
settle() {
    local seconds=$1
    shift
    settle_groups=("$@")
    poll "$seconds" measure_holds || true
}
measure_holds() { measure && holds "${settle_groups[@]}"; }
check() { # check NAME COMMAND...
    local name=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        echo "PASS   : $name"
    else
        echo "FAIL!  : $name"
        failures=$((failures + 1))
    fi
}
keep() { cp "$shot" "$work/$1.miff"; } # keep NAME: the last screenshot, for later states

back=$art/card_back.png
blank=$art/blank_face.png
icons=$art/toolbar.png

# The table as a deal leaves it.
add_dealt_table() {
    local g=dealt row a
    add_compare $g same 85 60 5 5 "$icons" 170 0   # new deal, icon 2
    add_compare $g same 85 60 90 5 "$icons" 0 0    # undo, icon 0
    add_compare $g same 48 60 560 5 "$icons" 340 0 # quit, icon 4, left of the signature
    for row in 1 2 3 4 5; do
        for ((a = 1; a <= row; a++)); do
            add_compare $g same 60 50 $((80 * a - 40 * row + 220)) $((50 * row - 45)) "$back" 0 0
        done
    done
    for a in 1 2 3 4 5 6; do
        add_compare $g same 60 2 $((80 * a - 20)) 255 "$blank" 0 0 # a face's top edge
        add_compare $g differ 60 80 $((80 * a - 20)) 255 "$back" 0 0
    done
    add_compare $g same 60 80 10 347 "$back" 0 0
    add_compare $g same 60 2 8 345 "$back" 0 0
    add_ink $g 48 13 10 326     # "31 cartes"
    add_green $g 558 86 75 347  # the drawn row is empty
    add_green $g 100 115 450 5  # and so is the discard pile
}

# Two new deals, one from the menu and one from F2, then a card drawn from the
# stock and taken back with the undo icon. The sourcing script defines `key`
# (xdotool's key names), `click X Y` (a press at a point of the table) and
# `rest` (the pointer where it lights nothing and hides nothing compared).
deals_stock_and_undo() {
    # A new deal turns up new faces in the bottom row.
    state
    add_dealt_table
    add_since new differ 460 80 60 255 "$work/deal1.miff"
    key alt+f d
    settle 5 dealt new
    check "Alt+F, D deals again with the layout intact" holds dealt
    new1=${result[new]}
    keep deal2

    state
    add_dealt_table
    add_since new differ 460 80 60 255 "$work/deal2.miff"
    key F2
    settle 5 dealt new
    check "F2 deals again with the layout intact" holds dealt
    new_deals() { [ "$new1" = pass ] && holds new; }
    check "the deals are new games" new_deals
    keep deal3

    # ---- Drawing from the stock and undo ---------------------------------------------
    state
    add_compare slot same 60 2 96 347 "$blank" 0 0
    add_since counter differ 50 13 10 326 "$work/deal3.miff"
    click 30 380
    rest
    settle 5 slot counter
    check "a press on the stock lays a face-up card into slot 1" holds slot
    check "the stock counter changes" holds counter

    state
    add_green undone 558 86 75 347
    add_compare settled same 85 55 90 5 "$icons" 0 0 # the undo icon no longer lit
    click 130 30
    rest
    settle 5 undone settled
    check "a press on the undo icon takes the card back" holds undone
    keep calm
}

# The table starts at the first green pixel below the menu bar.
find_top() {
    grab_screen || return 1
    top=$(convert "$screen" -crop 1x80+320+0 +repage -depth 8 txt:- |
        awk -F'[,:]' '/#008000/ { print $2; exit }')
    [ -n "$top" ]
}

# The table as the program starts with seed 10, then a pair of its bottom row
# (5 and 8 of diamonds) removed from the keyboard. `shown NAME` is called where
# a screenshot is worth keeping.
start_and_pair_from_keys() {
    state
    add_dealt_table
    settle 10 dealt
    check "start-up shows the toolbar, the dealt pyramid, the stock and its counter" holds dealt
    keep deal1
    shown start

    # ---- A pair from the keyboard ------------------------------------------------------
    # The first arrow frames the first card of the bottom row; Enter selects it, and
    # the card to its right completes the pair. Where the 5 lay, the table turns
    # green; the discard pile gets its backs; the focus goes to the card above, now
    # face up, and its frame (yellow outside) shows left of it on the green.
    state
    add_green gone 36 80 60 255 # the frame lies at x 98 and 99
    add_ink discard 100 115 450 5
    add_ink frame 1 40 98 215
    add_since above differ 60 50 100 205 "$work/deal1.miff"
    key Right Return Right Return
    settle 5 gone discard frame above
    check "arrows and Enter remove a pair of the bottom row" holds gone discard above
    check "and the focus frame moves to the card they uncovered" holds frame
    shown pair
    state
    add_green noframe 1 40 98 215
    key Escape
    settle 5 noframe
    check "Escape takes the frame away" holds noframe
}

# Alt+F, Q: the program (app_pid, its log in $work/app.log) ends with status 0.
ended() { ! kill -0 "$app_pid" 2>/dev/null; }
quits() {
    key alt+f q
    local status=0
    poll 5 ended || true
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" = 0 ] || { echo "exit status $status"; tail -n 20 "$work/app.log"; return 1; }
}
