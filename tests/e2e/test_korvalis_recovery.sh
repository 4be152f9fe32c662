#!/usr/bin/env bash
# korvalis in a real terminal (tmux, 80x25) ended by SIGHUP with an unsaved
# change: a field of the sample's first row is changed, the program is asked
# to quit and SIGHUP arrives while "Kimentsem? (I / N)" is on the screen.
# The terminal is given back, standard error names the recovery copy, the
# database's own files are untouched, and a new run in that folder says so
# and loads the copy with the change in it.
# Usage: test_korvalis_recovery.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
. "$source_dir/tests/e2e/lib.sh"
program="$build/korvalis"
[ -x "$program" ] || e2e_fail "$program is not built"

e2e_sample_copy "$source_dir"
sample="$source_dir/examples/data"

e2e_start "cd '$work' && TERM=tmux-256color '$program'; echo AFTER-KORVALIS rc=\$?"
e2e_korvalis_past_title
e2e_korvalis_load_sample

# Felvitel: an X after the first row's author.
e2e_korvalis_change_row1

# Befejezés, "Igen": the question about the unsaved rows.
e2e_keys Escape
e2e_wait_for "Adatok bevitele, módosítása az adatbázisban."
e2e_keys Escape
e2e_wait_for "║ Igen  ║"
e2e_keys Down
e2e_wait_for "Kilépés a rendszerböl vissza a DOS-ba."
e2e_keys Enter
e2e_wait_for "adatbázis nem volt kimentve! Kimentsem? (I / N)"

shell_pid=$(e2e_tmux display -p -t "$e2e_session" '#{pane_pid}')
pid=$(pgrep -P "$shell_pid" -x korvalis | head -1)
[ -n "$pid" ] || e2e_fail "cannot find korvalis's process"
kill -HUP "$pid"
e2e_wait_for "AFTER-KORVALIS rc=129"
e2e_wait_flag alternate_on 0
e2e_wait_flag cursor_flag 1
# The report's lines wrap at 80 columns: read them joined.
reported() {
    e2e_tmux capture-pane -p -J -t "$e2e_session" |
        grep -qF -- "korvalis: a mentetlen változások vészmentése: $work/KONYV~01.KDT"
}
e2e_poll reported || e2e_fail "standard error did not name the recovery copy"
e2e_stop

cmp -s "$work/KONYVTAR.KDT" "$sample/KONYVTAR.KDT" || e2e_fail "the database's data file changed"
cmp -s "$work/KONYVTAR.KFO" "$sample/KONYVTAR.KFO" || e2e_fail "the database's form file changed"
cmp -s "$work/KONYV~01.KFO" "$sample/KONYVTAR.KFO" || e2e_fail "the copy's form file is not the database's"
[ "$(head -c 16 "$work/KONYV~01.KDT" | tail -c 1)" = X ] || e2e_fail "the copy lacks the change"
cmp -s <(tail -c +17 "$work/KONYV~01.KDT") <(tail -c +17 "$sample/KONYVTAR.KDT") \
    || e2e_fail "the copy differs after the change"

# A new run in the folder: the copy is announced once, then loaded through
# the picker with the change in it.
e2e_start "cd '$work' && TERM=tmux-256color '$program'; echo AFTER-KORVALIS rc=\$?"
e2e_wait_for "Nyomj le egy tetszöleges gombot!"
e2e_keys Space
e2e_wait_for "Vészmentés: KONYV~01.KDT (KONYVTAR.KDT mentetlen adatai)"
e2e_keys Space
# The menu's help line is on the screen under the notice already: wait for
# the notice itself to go, or the next key arrives while the program still
# waits on it and is dropped with the keys typed ahead.
e2e_wait_gone "Vészmentés:"
e2e_wait_for "Adatbázis létrehozása vagy meglevö betöltése"
e2e_keys s
e2e_wait_for "║ Adatbázis betöltés"
e2e_keys Enter
e2e_wait_for "│ KONYVTAR.KDT KONYV~01.KDT <..>"
# The highlight moves to the copy: the row's colours change.
picker_row() { e2e_tmux capture-pane -p -e -t "$e2e_session" | grep -F "KONYV~01.KDT"; }
before=$(picker_row)
e2e_keys Right
moved() { [ "$(picker_row)" != "$before" ]; }
e2e_poll moved || e2e_fail "the highlight did not move to the copy"
e2e_keys Enter
e2e_wait_for "Adatszám:  200"
e2e_keys Right
e2e_wait_for "Adatok felvitele és módosítása"
e2e_keys Enter
e2e_wait_for "Bárány KelemenX     │A csendes tó titka"
e2e_stop
[ -e "$work/.korvalis-veszmentes" ] && e2e_fail "the note is still there after the start that read it"
echo "ok: korvalis recovery copy"
