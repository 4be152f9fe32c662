#!/usr/bin/env bash
# Two korvalis processes in two terminals (tmux, 80x25) on one copy of the
# sample library. The first loads it; the second is refused with the
# message that another program uses it, and holds no database. The first
# changes row 1 and updates; the second still may not load it. The first
# leaves; now the second loads it and finds row 1's change: nothing one
# saved was overwritten by the other.
# Usage: test_korvalis_one_writer.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"

e2e_sample_copy "$source_dir"
data="$work/KONYVTAR.KDT"
run_korvalis=$(e2e_korvalis_command)

# The first terminal: the sample loaded.
e2e_start "$run_korvalis"
first=$e2e_session
e2e_korvalis_past_title
e2e_korvalis_load_sample

# The second terminal, a session of the same tmux server.
second=s2nd
e2e_tmux new-session -d -s "$second" -x 80 -y 25 "$run_korvalis; sleep 120" || e2e_fail "no second session"
e2e_tmux set-option -t "$second" status off >/dev/null
e2e_session=$second
e2e_korvalis_past_title

# Start, "Adatbázis betöltés", the sample chosen: refused.
try_to_load() {
    e2e_keys s
    e2e_wait_for "║ Adatbázis betöltés"
    e2e_keys Enter
    e2e_wait_for "│ KONYVTAR.KDT <..>"
    e2e_keys Enter
}
try_to_load
e2e_wait_for "Ezt az adatbázist egy másik program használja, nem töltöm be!"
e2e_wait_for "$work/KONYVTAR.KDT"
e2e_keys Space
e2e_wait_gone "nem töltöm be!"
e2e_has "Adatszám:  200" && e2e_fail "the refused database is in memory"
e2e_keys Escape
e2e_wait_gone "║ Adatbázis betöltés"

# The first terminal: row 1 changed in the grid, Mentés, "Adatbázis
# aktualizálás".
e2e_session=$first
e2e_korvalis_change_row1
e2e_korvalis_update
e2e_wait_row1_change_in "$data"

# Still held after the save: the second is refused again.
e2e_session=$second
try_to_load
e2e_wait_for "nem töltöm be!"
e2e_keys Space
e2e_wait_gone "nem töltöm be!"
e2e_keys Escape
e2e_wait_gone "║ Adatbázis betöltés"

# The first leaves through Befejezés, "Igen".
e2e_session=$first
e2e_korvalis_quit_after_update
e2e_wait_for "AFTER-KORVALIS rc=0"

# Now the second loads it, with the first one's change.
e2e_session=$second
try_to_load
e2e_wait_for "Adatszám:  200"
e2e_korvalis_open_grid "Bárány KelemenX     │A csendes tó titka"
e2e_stop

[ "$(stat -c %s "$data")" = 16200 ] || e2e_fail "data file size $(stat -c %s "$data"), not 16200"
[ "$(ls -A "$work" | tr '\n' ' ')" = "KONYVTAR.KDT KONYVTAR.KFO " ] \
    || e2e_fail "files left in the folder: $(ls -A "$work")"
echo "ok: korvalis one writer"
