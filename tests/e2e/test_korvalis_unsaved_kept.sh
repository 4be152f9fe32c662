#!/usr/bin/env bash
# korvalis in a real terminal (tmux, 80x25) keeps rows that were not saved:
# - the sample's data file with 40 bytes appended (a partial record) is
#   loaded, row 1 changed, and Befejezés, Igen, "I" answered: the save is
#   refused, korvalis stays with the change, the file is untouched, and only
#   "N" then ends it;
# - SIGHUP while a field of Felvitel is typed into (no Enter): the recovery
#   copy holds the typed text, and loading the copy shows it.
# Usage: test_korvalis_unsaved_kept.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"
sample="$source_dir/examples/data"

# From the menu bar with the Felvitel pull-down just closed: Befejezés, Igen.
leave() {
    e2e_korvalis_quit
    e2e_wait_for "adatbázis nem volt kimentve! Kimentsem? (I / N)"
}

# ---- the exit's save refused ------------------------------------------------------
e2e_sample_copy "$source_dir"
head -c 40 "$sample/KONYVTAR.KDT" >> "$work/KONYVTAR.KDT"
cp "$work/KONYVTAR.KDT" "$work/before.bin"
e2e_korvalis_start
e2e_korvalis_past_title
e2e_korvalis_load_sample
e2e_wait_for "40 bájt csonka sor van, azt nem töltöttem be!"
e2e_keys Space
e2e_wait_gone "csonka sor van"
e2e_korvalis_change_row1
e2e_keys Escape
e2e_wait_for "Adatok bevitele, módosítása az adatbázisban."
leave
e2e_keys i
e2e_wait_for "a csonka sor elveszne! Mentsen új néven!"
e2e_keys Space
e2e_wait_gone "a csonka sor elveszne!"
# Back in the menu bar, the change still there.
e2e_wait_for "Kilépés a rendszerböl."
sleep 0.5
e2e_lacks "AFTER-KORVALIS" || e2e_fail "korvalis ended with the change unsaved"
e2e_keys f
e2e_wait_for "Adatok felvitele és módosítása"
e2e_keys Enter
e2e_wait_for "Bárány KelemenX     │A csendes tó titka"
e2e_keys Escape
e2e_wait_for "Adatok felvitele és módosítása"
e2e_keys Escape
e2e_wait_for "Adatok bevitele, módosítása az adatbázisban."
# "N" drops the change, as before.
leave
e2e_keys n
e2e_wait_for "AFTER-KORVALIS rc=0"
e2e_stop
cmp -s "$work/KONYVTAR.KDT" "$work/before.bin" || e2e_fail "the data file changed"
echo "ok: a refused save at the exit keeps korvalis and the change"
rm -rf "$work"

# ---- SIGHUP while a field is typed into ------------------------------------------
e2e_sample_copy "$source_dir"
e2e_korvalis_start
e2e_korvalis_past_title
e2e_korvalis_load_sample
e2e_korvalis_open_grid
e2e_keys Y
e2e_wait_for "Bárány KelemenY     │"
e2e_korvalis_hangup
e2e_wait_recovery_copy_named
e2e_stop
cmp -s "$work/KONYVTAR.KDT" "$sample/KONYVTAR.KDT" || e2e_fail "the database's data file changed"
[ "$(head -c 16 "$work/KONYV~01.KDT" | tail -c 1)" = Y ] || e2e_fail "the copy lacks the typed text"

# The copy loaded: the typed text is in row 1.
e2e_korvalis_start
e2e_korvalis_load_recovery_copy
e2e_korvalis_open_grid "Bárány KelemenY     │A csendes tó titka"
e2e_stop
echo "ok: SIGHUP while typing keeps the typed text in the recovery copy"
echo PASS
