#!/usr/bin/env bash
# The mouse in a real terminal (tmux, 80x25): the reports a terminal sends
# (xterm's SGR form) are written into the pane. korvalis: a click dismisses
# the title, a menu word opens its pull-down, an entry is chosen, the picker
# loads the sample. magreader: a click opens an article, the wheel scrolls
# it three lines, the right button goes back to the menu. With --no-mouse
# the terminal is not asked for the mouse at all. Last, korvalis's grid: a
# cell is clicked and typed into, and the exit question's I is clicked.
# Usage: test_mouse.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"
reader="$build/magreader"

# The bytes of one SGR report: BUTTON COLUMN ROW FINAL (M a press, m a
# release), as send-keys -H arguments.
report() { printf '\e[<%d;%d;%d%s' "$1" "$2" "$3" "$4" | od -An -tx1; }
click() {  # COLUMN ROW: the left button pressed and released
    # shellcheck disable=SC2046
    e2e_keys -H $(report 0 "$1" "$2" M) $(report 0 "$1" "$2" m)
}
right_click() {  # COLUMN ROW
    # shellcheck disable=SC2046
    e2e_keys -H $(report 2 "$1" "$2" M) $(report 2 "$1" "$2" m)
}
wheel_down() {  # COLUMN ROW: one step (a wheel sends a press only)
    # shellcheck disable=SC2046
    e2e_keys -H $(report 65 "$1" "$2" M)
}
# The column (1-based, in characters) and row of TEXT's first place on the pane.
where() {
    local row=0 line prefix
    while IFS= read -r line; do
        row=$((row + 1))
        if [[ "$line" == *"$1"* ]]; then
            prefix=${line%%"$1"*}
            echo "$((${#prefix} + 1)) $row"
            return 0
        fi
    done < <(e2e_screen)
    e2e_fail "not on the pane: $1"
}
click_on() {  # TEXT [OFFSET]: a click on TEXT's first character (plus OFFSET)
    local at
    at=$(where "$1")
    click $((${at% *} + ${2:-0})) "${at#* }"
}
line() { e2e_screen | sed -n "$1p"; }
# korvalis in $work on an xterm, ARGUMENTS given to it.
start_korvalis() {  # [ARGUMENTS]
    e2e_start "cd '$work' && TERM=xterm-256color '$program'${1:+ $1}; echo AFTER-KORVALIS rc=\$?"
}
# korvalis started and the sample loaded by clicks alone: a click dismisses
# the title; the Start menu word, then its first entry: the picker; the only
# name is highlighted, so a click on it opens it.
load_sample_by_clicks() {
    start_korvalis
    e2e_wait_for "Nyomj le egy tetszöleges gombot!"
    click 40 20
    e2e_wait_for "Adatbázis létrehozása vagy meglevö betöltése"
    click_on "Start"
    e2e_wait_for "║ Adatbázis betöltés"
    click_on "Adatbázis betöltés"
    e2e_wait_for "KONYVTAR.KDT"
    click_on "KONYVTAR.KDT"
    e2e_wait_for "Adatszám:  200"
}

e2e_sample_copy "$source_dir"
load_sample_by_clicks
e2e_stop

# magreader: a click on the second article, the wheel, the right button.
e2e_start "cd '$source_dir/examples/issue01' && TERM=xterm-256color '$reader'; echo AFTER-MAGREADER rc=\$?"
e2e_wait_for "M E N Ü"
row=$(where "M E N Ü")
row=${row#* }
click 30 $((row + 2))
e2e_wait_for "A szöveg teljes hossza : 450"
e2e_wait_for "Aktuális sor : 10"
wheel_down 40 15
e2e_wait_for "Aktuális sor : 13"
wheel_down 40 15
e2e_wait_for "Aktuális sor : 16"
right_click 40 15
e2e_wait_for "M E N Ü"
e2e_stop

# --no-mouse: the terminal is never asked for mouse reports (tmux shows
# the pane's mouse mode in #{mouse_any_flag} / #{mouse_sgr_flag}).
start_korvalis --no-mouse
e2e_wait_for "Nyomj le egy tetszöleges gombot!"
e2e_flag_is mouse_standard_flag 0 || e2e_fail "--no-mouse: the terminal was asked for the mouse"
e2e_stop
start_korvalis
e2e_wait_for "Nyomj le egy tetszöleges gombot!"
e2e_wait_flag mouse_standard_flag 1
e2e_wait_flag mouse_sgr_flag 1
e2e_keys Escape
e2e_wait_for "Adatbázis létrehozása vagy meglevö betöltése"
e2e_keys b
e2e_wait_for "Igen"
click_on "Igen"
e2e_wait_for "AFTER-KORVALIS rc=0"
e2e_wait_flag mouse_standard_flag 0
e2e_wait_flag mouse_sgr_flag 0
e2e_stop

# The grid, last: a change typed after clicks, then saved by a click on the
# I of the exit question.
load_sample_by_clicks
# Felvitel's first entry: the grid; a click on a title puts the bar on that
# row and field (as the arrows do), a second click on its first letter puts
# the cursor there, where a typed letter goes in.
click_on "Felvitel"
e2e_wait_for "Felvitel, módosítás"
click_on "Felvitel, módosítás"
e2e_wait_for "Kertészkedés kezdöknek"
click_on "Kertészkedés kezdöknek"
e2e_wait_for "Adatsor:    4."
title=$(where "Kertészkedés kezdöknek")
click_on "Kertészkedés kezdöknek"
e2e_wait_flag cursor_x $((${title% *} - 1))
e2e_keys X
e2e_wait_for "XKertészkedés kezdöknek"
click "${title% *}" $((${title#* } + 1))
e2e_wait_for "Adatsor:    5."
# A click on the row below keeps the cell (as Down does; Esc would drop
# the cell's edit). Out of the grid and its pull-down with the right
# button, Befejezés, Igen,
# and the question about the unsaved data answered by a click on its I: the
# change is saved and the program ends. A stray click beside the question
# first answers nothing.
right_click 40 15
e2e_wait_for "║ Felvitel, módosítás"
right_click 40 15
e2e_wait_gone "║ Felvitel, módosítás"
click_on "Befejezés"
e2e_wait_for "Igen"
click_on "Igen"
e2e_wait_for "Kimentsem? (I / N)"
click 5 20
sleep 0.5
e2e_has "Kimentsem? (I / N)" || e2e_fail "a click beside the question answered it"
click_on "(I / N)" 1
e2e_wait_for "AFTER-KORVALIS rc=0"
grep -q "XKert" "$work/KONYVTAR.KDT" || e2e_fail "the change answered I by a click is not in the saved file"
e2e_stop
echo "PASS"
