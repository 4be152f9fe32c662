#!/usr/bin/env bash
# The native side of the browser's save test: the real korvalis in tmux
# (80x25) on a copy of the sample, given the keys the browser test gives
# the page (the sample loaded, "ő" typed after row 1's author, Mentés,
# "Adatbázis aktualizálás"); the saved pair is copied to OUT_DIR.
# Usage: native_save.sh BUILD_DIR SOURCE_DIR OUT_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
out=$3
. "$source_dir/tests/e2e/lib.sh"
program="$build/korvalis"
[ -x "$program" ] || e2e_fail "$program is not built"

e2e_sample_copy "$source_dir"
e2e_start "cd '$work' && TERM=tmux-256color '$program'; echo AFTER-KORVALIS rc=\$?"
e2e_korvalis_past_title
e2e_korvalis_load_sample
e2e_keys Right
e2e_wait_for "Adatok felvitele és módosítása"
e2e_keys Enter
e2e_wait_for "Bárány Kelemen      │A csendes tó titka"
e2e_keys -l "ő"
e2e_wait_for "Bárány Kelemenő     │"
e2e_keys Enter
e2e_poll e2e_cursor_past_first_field || e2e_fail "the edit did not move on to the next field"
e2e_keys Escape
e2e_wait_for "Adatok felvitele és módosítása"
e2e_korvalis_update
changed=$(printf 'B\240r\240ny Kelemen\223')
e2e_poll grep -qaF -- "$changed" "$work/KONYVTAR.KDT" || e2e_fail "the change did not reach the data file"
e2e_keys Escape
e2e_stop
cp "$work/KONYVTAR.KDT" "$work/KONYVTAR.KFO" "$out/"
