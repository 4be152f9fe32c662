#!/usr/bin/env bash
# korvalis in a real terminal (tmux, 80x25) on a copy of the sample library:
# in the grid a search finds a title word in field 2 and flashes it, Ctrl+L
# goes on to the next, a replace with the question changes the first match
# and stops at the second with Esc, a mark is made and viewed, a blank row
# is inserted; then the Törlés menu deletes one row with its question,
# empties the table and refuses a single deletion on the empty table.
# Usage: test_korvalis_editing.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"

e2e_sample_copy "$source_dir"

line() { e2e_screen | sed -n "$1p"; }
# Whether screen row R holds TEXT.
row_has() { line "$1" | grep -qF -- "$2"; }
# The key wait drops keys that arrive while the program is busy: each key
# is sent only once the screen shows that the one before it was taken. A
# text is typed one character at a time, each after the text so far shows
# behind PREFIX.
type_text() {  # PREFIX TEXT
    local prefix=$1 text=$2 i
    for ((i = 0; i < ${#text}; i++)); do
        e2e_keys -l "${text:i:1}"
        e2e_wait_for "$prefix${text:0:i+1}"
    done
}
# Whether screen row R has a cell that blinks (tmux's SGR 5).
blinks() { e2e_tmux capture-pane -p -e -t "$e2e_session" | sed -n "$1p" | grep -q $'\e\\[[0-9;]*5[;m]'; }

e2e_korvalis_start
e2e_korvalis_past_title
e2e_korvalis_load_sample

# Felvitel: the grid on row 1.
e2e_korvalis_open_grid

# Ctrl+F: the dialog; PgDn to field 2; "ezüst" finds Ezüst in row 27.
e2e_keys C-f
e2e_wait_for " Keresés "
e2e_wait_for "Hol keressek: 1. mezöben"
e2e_keys PageDown
e2e_wait_for "Hol keressek: 2. mezöben"
e2e_keys Enter
e2e_wait_for "A keresendö adat vagy adatrész megadása."
type_text "Mit keressek:  " "ezüst"
e2e_keys Enter
e2e_wait_for "Adatsor:   27."
e2e_wait_gone "Keresés"
row_has 5 "│Ezüst mesék " || e2e_fail "row 27 on screen row 5: $(line 5)"
e2e_poll blinks 5 || e2e_fail "the match does not blink"
e2e_keys Space
blinks_not() { ! blinks "$1"; }
e2e_poll blinks_not 5 || e2e_fail "the flash did not end"

# Ctrl+L: the next one, row 42, on the same page.
e2e_keys C-l
e2e_wait_for "Adatsor:   42."
e2e_poll blinks 20 || e2e_fail "row 42's match does not blink"
e2e_keys Space
e2e_poll blinks_not 20 || e2e_fail "the flash did not end"

# Ctrl+A: field 2 and the question kept, the text kept, ARANY typed; the
# first match (row 27, from the top again) is replaced, Esc stops at the
# second.
e2e_keys C-a
e2e_wait_for " Csere "
e2e_wait_for "Kérdezzek minden cserénél: IGEN"
e2e_keys Enter
e2e_wait_for "Minden csere elött megkérdezze"
e2e_keys Enter
e2e_wait_for "A keresendö adat vagy adatrész megadása."
e2e_keys Enter
e2e_wait_for "Mire cseréljen? Vigyázat"
type_text "Mire cseréljek:" "Arany"
e2e_keys Enter
e2e_wait_for "Kicseréljem? (I / N / Esc)"
e2e_wait_for "Adatsor:   27."
e2e_keys i
e2e_wait_for "Adatsor:   42."
e2e_wait_for "Kicseréljem? (I / N / Esc)"
e2e_keys Escape
e2e_wait_gone "Kicseréljem?"
e2e_wait_for "Ctrl+ B-beszúr G-ugrás F-keres L-következö A-csere K-kijelöl C-másol N-megnéz"
row_has 20 "│Ezüst kertek " || e2e_fail "row 42 changed: $(line 20)"
row_has 5 "│Arany mesék " || e2e_fail "row 27 not replaced: $(line 5)"

# Ctrl+K from the start of field 1 of row 42: five characters marked in
# the window above the bar; Ctrl+N shows them.
e2e_keys C-Home
cursor_at() { [ "$(e2e_tmux display -p -t "$e2e_session" '#{cursor_x}')" = "$1" ]; }
e2e_poll cursor_at 0 || e2e_fail "Ctrl+Home did not take the cursor to the field's start"
e2e_keys C-k
e2e_wait_for " Kijelölés "
row_has 17 " Kijelölés " || e2e_fail "the mark window's title: $(line 17)"
mark="Fehér"
for i in 1 2 3 4 5; do
    e2e_keys Right
    e2e_poll row_has 18 "${mark:0:i}" || e2e_fail "mark of $i characters: $(line 18)"
done
e2e_keys Enter
e2e_wait_gone "Kijelölés"
e2e_keys C-n
e2e_wait_for "Kijelölés megnézése"
row_has 12 "Fehér" || e2e_fail "the view: $(line 12)"
e2e_keys Space
e2e_wait_gone "Kijelölés megnézése"

# Ctrl+B: a blank row under the bar; row 42 moves to 43.
e2e_keys C-b
e2e_wait_for "Adatszám:  201"
row_has 21 "Fehér Ödön " || e2e_fail "row 43 on screen row 21: $(line 21)"
e2e_keys Escape
e2e_wait_for "KORVALIS - Adatnyilvántartó rendszer"

# Törlés, "Egyedi törlés": Enter and I delete the blank row again.
e2e_keys Right
e2e_wait_for "║ Egyedi törlés"
e2e_keys Enter
e2e_wait_for "Az adatbázis egy sorának törlése a memóriából."
e2e_keys Enter
e2e_wait_for 'Biztos, hogy ki akarod törölni? (I \ N)'
e2e_keys i
e2e_wait_for "Adatszám:  200"
row_has 20 "Fehér Ödön " || e2e_fail "row 42 back under the bar: $(line 20)"
e2e_keys Escape
e2e_wait_for "KORVALIS - Adatnyilvántartó rendszer"

# "Teljes törlés" with I empties the table; entry 1 then refuses.
e2e_keys Down
e2e_wait_for "Teljes adatbázis törlése a memóriából."
e2e_keys Enter
e2e_wait_for "Biztos, hogy ki akarod az egész adatbázist törölni a memóriából? (I / N)"
e2e_keys i
e2e_wait_for "Adatszám:    0"
e2e_keys Up
e2e_wait_for "Kiválasztott sorok törlése az adatbázisból."
e2e_keys Enter
e2e_wait_for "Üres az adatbázis!"
e2e_keys Space
e2e_wait_gone "Üres az adatbázis!"

# Out: the emptied table is not offered for saving.
e2e_keys Escape
e2e_wait_for "A bevitt hibás vagy felesleges adatok törlése az adatbázisból."
e2e_korvalis_quit
e2e_wait_for "AFTER-KORVALIS rc=0"
e2e_stop
cmp -s "$work/KONYVTAR.KDT" "$source_dir/examples/data/KONYVTAR.KDT" || e2e_fail "the data file changed"
echo "ok: korvalis editing"
