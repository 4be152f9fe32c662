#!/usr/bin/env bash
# korvalis in a real terminal (tmux, 80x25) ended by SIGHUP with an unsaved
# change: a field of the sample's first row is changed, the program is asked
# to quit and SIGHUP arrives while "Kimentsem? (I / N)" is on the screen.
# The terminal is given back, standard error names the recovery copy, the
# database's own files are untouched, and a new run in that folder says so
# and loads the copy with the change in it.
# Usage: test_korvalis_recovery.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"

e2e_sample_copy "$source_dir"
sample="$source_dir/examples/data"
# A private database: its copy must not be more readable than it.
umask 022
chmod 600 "$work/KONYVTAR.KDT" "$work/KONYVTAR.KFO"

e2e_korvalis_start
e2e_korvalis_past_title
e2e_korvalis_load_sample

# Felvitel: an X after the first row's author.
e2e_korvalis_change_row1

# Befejezés, "Igen": the question about the unsaved rows.
e2e_keys Escape
e2e_wait_for "Adatok bevitele, módosítása az adatbázisban."
e2e_korvalis_quit
e2e_wait_for "adatbázis nem volt kimentve! Kimentsem? (I / N)"

e2e_korvalis_hangup
e2e_wait_flag alternate_on 0
e2e_wait_flag cursor_flag 1
e2e_wait_recovery_copy_named
e2e_stop

modes=$(stat -c %a "$work/KONYV~01.KDT" "$work/KONYV~01.KFO" | tr '\n' ' ')
[ "$modes" = "600 600 " ] || e2e_fail "the copy's modes are $modes, not the database's 600"
cmp -s "$work/KONYVTAR.KDT" "$sample/KONYVTAR.KDT" || e2e_fail "the database's data file changed"
cmp -s "$work/KONYVTAR.KFO" "$sample/KONYVTAR.KFO" || e2e_fail "the database's form file changed"
cmp -s "$work/KONYV~01.KFO" "$sample/KONYVTAR.KFO" || e2e_fail "the copy's form file is not the database's"
[ "$(head -c 16 "$work/KONYV~01.KDT" | tail -c 1)" = X ] || e2e_fail "the copy lacks the change"
cmp -s <(tail -c +17 "$work/KONYV~01.KDT") <(tail -c +17 "$sample/KONYVTAR.KDT") \
    || e2e_fail "the copy differs after the change"

# A new run in the folder: the copy is announced once, then loaded through
# the picker with the change in it.
e2e_korvalis_start
e2e_korvalis_load_recovery_copy
e2e_korvalis_open_grid "Bárány KelemenX     │A csendes tó titka"
e2e_stop
[ -e "$work/.korvalis-veszmentes" ] && e2e_fail "the note is still there after the start that read it"
echo "ok: korvalis recovery copy"
