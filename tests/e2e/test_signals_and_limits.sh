#!/usr/bin/env bash
# Both programs in a real terminal (tmux, 80x25) ended by a signal that is
# not one of the usual three (SIGUSR1): the shell gets its terminal back
# cooked, off the alternate screen, with the cursor shown. And korvalis
# under a file size limit below its database's size: the update fails as a
# disk write error with its retry question instead of the program being
# killed; the data file is whole, no temporary is left, the program goes on.
# Usage: test_signals_and_limits.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
. "$source_dir/tests/e2e/lib.sh"
korvalis="$build/korvalis"
magreader="$build/magreader"
[ -x "$korvalis" ] || e2e_fail "$korvalis is not built"
[ -x "$magreader" ] || e2e_fail "$magreader is not built"

e2e_sample_copy "$source_dir"
pidfile="$work/pid"

# After the program: its status and the terminal's modes as the shell finds them.
after_program="echo AFTER rc=\$?; stty -a | tr ' ' '\\n' | grep -E '^-?(icanon|echo|isig|ixon)$' | sort | tr '\\n' ' '; echo"

expect_terminal_back() {
    local what=$1 rc=$2
    e2e_wait_for "AFTER rc=$rc"
    e2e_wait_for "echo icanon isig ixon"
    e2e_flag_is alternate_on 0 || e2e_fail "$what: still on the alternate screen"
    e2e_flag_is cursor_flag 1 || e2e_fail "$what: cursor left hidden"
}

# ---- korvalis, SIGUSR1 -------------------------------------------------------
e2e_start "cd '$work' && TERM=tmux-256color sh -c 'echo \$\$ > $pidfile; exec \"$korvalis\"'; $after_program"
e2e_korvalis_past_title
e2e_flag_is alternate_on 1 || e2e_fail "korvalis is not on the alternate screen"
kill -s USR1 "$(cat "$pidfile")"
expect_terminal_back "korvalis, SIGUSR1" 138
e2e_stop
echo "ok: korvalis ended by SIGUSR1 gives the terminal back"

# ---- magreader, SIGUSR1 ------------------------------------------------------
e2e_start "cd '$source_dir/examples/issue01' && TERM=tmux-256color sh -c 'echo \$\$ > $pidfile; exec \"$magreader\"'; $after_program"
e2e_wait_for "M E N Ü"
e2e_flag_is cursor_flag 0 || e2e_fail "magreader shows the cursor while it runs"
kill -s USR1 "$(cat "$pidfile")"
expect_terminal_back "magreader, SIGUSR1" 138
e2e_stop
echo "ok: magreader ended by SIGUSR1 gives the terminal back"

# ---- korvalis, an update over the file size limit ----------------------------
data="$work/KONYVTAR.KDT"
before=$(md5sum < "$data")
size_kb=$(( $(stat -c %s "$data") / 1024 ))
# The limit is below the data file's size: reading it is allowed, writing
# it whole is not.
e2e_start "cd '$work' && ulimit -f $((size_kb - 4)) && TERM=tmux-256color '$korvalis'; $after_program"
e2e_korvalis_past_title
e2e_korvalis_load_sample
e2e_wait_for "Adatsor:    1."
# A change to save: an X added to the first field of row 1.
e2e_korvalis_change_row1
e2e_korvalis_update
e2e_wait_for "Lemezírási hiba! Próbálkozzak újra? (I / N)"
# "I" tries again and fails the same way; the dialog looks the same, so
# the next key waits until the retry has surely asked again.
e2e_keys I
sleep 1
e2e_wait_for "Lemezírási hiba! Próbálkozzak újra? (I / N)"
e2e_keys N
e2e_wait_gone "Próbálkozzak újra?"
[ "$(md5sum < "$data")" = "$before" ] || e2e_fail "the data file changed"
leftovers=$(find "$work" -name '.*tmp*' | wc -l)
[ "$leftovers" -eq 0 ] || e2e_fail "a temporary file was left: $(ls -a "$work")"
# The program goes on: out through Befejezés, "Igen", the change not saved.
e2e_keys Escape
e2e_wait_gone "║ Adatbázis aktualizálás ║"
e2e_korvalis_quit
e2e_wait_for "adatbázis nem volt kimentve! Kimentsem? (I / N)"
e2e_keys N
expect_terminal_back "korvalis after the refused update" 0
e2e_stop
echo "ok: an update over the file size limit is a disk write error with its retry"

echo PASS
