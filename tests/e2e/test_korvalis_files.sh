#!/usr/bin/env bash
# korvalis in a real terminal (tmux, 80x25) on a copy of the sample library:
# the database is loaded through the file picker, a field of the first row
# is changed in the grid, Mentés, "Adatbázis aktualizálás" writes the data
# file, the program is left, and the file holds the changed bytes and
# nothing else changed (no temporary file left, the form file untouched).
# Usage: test_korvalis_files.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"

e2e_sample_copy "$source_dir"
data="$work/KONYVTAR.KDT"

# The key wait drops keys that arrive while the program is busy: each key
# is sent only once the screen shows that the one before it was taken.
e2e_korvalis_start
e2e_korvalis_past_title

# Start, "Adatbázis betöltés": the picker lists the sample; Enter loads it.
e2e_korvalis_load_sample
e2e_wait_for "Adatsor:    1."

# Felvitel: the grid edits the first field of row 1; an X is added to it.
e2e_korvalis_change_row1

e2e_korvalis_update
e2e_wait_row1_change_in "$data"

# Out through Befejezés, "Igen": nothing is left unsaved, so no question.
e2e_korvalis_quit_after_update
e2e_wait_for "AFTER-KORVALIS rc=0"
e2e_stop

[ "$(stat -c %s "$data")" = 16200 ] || e2e_fail "data file size $(stat -c %s "$data"), not 16200"
# The row's length byte and the rest of its 80 bytes are as before, X
# replacing the blank after the name.
cmp -s <(head -c 15 "$data") <(head -c 15 "$source_dir/examples/data/KONYVTAR.KDT") \
    || e2e_fail "the bytes before the change differ"
[ "$(head -c 16 "$data" | tail -c 1)" = X ] || e2e_fail "byte 16 is not X"
cmp -s <(tail -c +17 "$data") <(tail -c +17 "$source_dir/examples/data/KONYVTAR.KDT") \
    || e2e_fail "bytes after the change differ"
cmp -s "$work/KONYVTAR.KFO" "$source_dir/examples/data/KONYVTAR.KFO" || e2e_fail "the form file changed"
[ "$(ls -A "$work" | tr '\n' ' ')" = "KONYVTAR.KDT KONYVTAR.KFO " ] \
    || e2e_fail "files left in the folder: $(ls -A "$work")"
echo "ok: korvalis files"
