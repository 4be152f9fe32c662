#!/usr/bin/env bash
# korvalis printing to targets that hold it, in a real terminal (tmux,
# 80x25), on a copy of the sample library made five times longer (1000 rows,
# a list of over 80 KB, more than a pipe holds):
# - a command that takes no bytes (|sleep 600): the printing help rows are on the
#   screen while the list waits; Esc gives the list up at once and ends the
#   command; SIGTERM then ends korvalis with the terminal given back; and
#   SIGTERM while the printer holds the list ends it the same way, and the
#   command with it;
# - |cat > out (a FIFO read only later), SIGTERM or SIGHUP mid-list: what
#   comes out is never the cut list;
# - a command that counts the bytes (|wc -c): the count is written after the
#   list, while korvalis still runs (the command got its end of file);
# - a FIFO read slowly: the help rows show while the list waits, and the
#   reader gets the whole list.
# Usage: test_korvalis_printer.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"

e2e_sample_copy "$source_dir"
for i in 1 2 3 4 5; do cat "$source_dir/examples/data/KONYVTAR.KDT"; done > "$work/KONYVTAR.KDT"
pidfile="$work/pid"
after_program="echo AFTER rc=\$?; stty -a | tr ' ' '\\n' | grep -E '^-?(icanon|echo|isig|ixon)$' | sort | tr '\\n' ' '; echo"

# korvalis with the printer target, the sample loaded, the list target
# switched to the printer, and the full list started.
start_list() {  # PRINTER
    e2e_start "cd '$work' && KORVALIS_PRINTER='$1' TERM=tmux-256color sh -c 'echo \$\$ > $pidfile; exec \"$program\"'; $after_program"
    e2e_korvalis_past_title
    e2e_keys s
    e2e_wait_for "║ Adatbázis betöltés"
    e2e_keys Enter
    e2e_wait_for "│ KONYVTAR.KDT <..>"
    e2e_keys Enter
    e2e_wait_for "Adatszám: 1000"
    e2e_keys Escape
    e2e_wait_gone "║ Adatbázis betöltés"
    e2e_korvalis_lists_to_printer
    e2e_keys l
    e2e_wait_for "║ Teljes lista ║"
    e2e_keys Enter
}

expect_printing_help() {
    e2e_wait_for "Adatbázis nyomtatása."
    e2e_wait_for "Esc - gombra megszakítom a nyomtatást!"
}

expect_ended_by_sigterm() {
    kill -s TERM "$(cat "$pidfile")"
    e2e_wait_for "AFTER rc=143"
    e2e_wait_for "echo icanon isig ixon"
    e2e_flag_is alternate_on 0 || e2e_fail "$1: still on the alternate screen"
    e2e_flag_is cursor_flag 1 || e2e_fail "$1: cursor left hidden"
}

# The printer command writes its pid, then becomes the command itself.
cmdpid="$work/cmdpid"
fifo="$work/printer.fifo"
reader=""
# Whatever ends the test (a failure included), the printer command, which
# runs in a session of its own, and the FIFO's reader go with it. The
# reader's dd holds the FIFO open itself: a byte written through a
# read-write descriptor (which never blocks) lets it end.
stop_printer_helpers() {
    [ -s "$cmdpid" ] && kill "$(cat "$cmdpid")" 2>/dev/null
    if [ -n "$reader" ]; then
        kill "$reader" 2>/dev/null
        [ -p "$fifo" ] && { printf x >&4; } 4<>"$fifo"
    fi
}
trap 'stop_printer_helpers; e2e_cleanup; rm -rf "$work"' EXIT
holding_command="|echo \$\$ > $cmdpid; exec sleep 600"
command_running() { [ -s "$cmdpid" ] && kill -0 "$(cat "$cmdpid")" 2>/dev/null; }
command_gone() { ! command_running; }

# ---- a command that takes nothing: Esc, then SIGTERM --------------------------
start_list "$holding_command"
expect_printing_help
e2e_poll command_running || e2e_fail "the printer command is not running"
sleep 0.5
e2e_has "Adatbázis nyomtatása." || e2e_fail "the list did not wait for its printer"
e2e_keys Escape
e2e_wait_gone "Esc - gombra megszakítom a nyomtatást!"
e2e_poll command_gone || e2e_fail "the printer command was left running"
e2e_has "║ Teljes lista ║" || e2e_fail "not back in the Listázás menu"
expect_ended_by_sigterm "SIGTERM after Esc"
e2e_stop
echo "ok: a printer that takes nothing: help shown, Esc gives the list up, SIGTERM ends korvalis"

# ---- SIGTERM while the printer holds the list --------------------------------
rm -f "$cmdpid"
start_list "$holding_command"
expect_printing_help
e2e_poll command_running || e2e_fail "the printer command is not running"
expect_ended_by_sigterm "SIGTERM while printing"
# The command has its own session, but not a life beyond korvalis's: it is
# ended with the cut list it holds.
e2e_poll command_gone || { kill "$(cat "$cmdpid")" 2>/dev/null; e2e_fail "the printer command outlived korvalis"; }
e2e_stop
echo "ok: SIGTERM ends korvalis and the printer command while a printer holds it"

# ---- |cat > out, SIGTERM or SIGHUP mid-list -------------------------------------
# out is a FIFO that nobody reads yet: the shell waits to open it, the pipe
# fills and the list waits for its printer. Ended then, korvalis ends the
# command's process group before the command can see end of file; a reader
# that comes later gets nothing, never the cut list (the part in the pipe).
out="$work/out"
got="$work/got"
for sig in TERM HUP; do
    rm -f "$out" "$got"
    mkfifo "$out"
    start_list "|cat > '$out'"
    expect_printing_help
    kill -s "$sig" "$(cat "$pidfile")"
    rc=$((128 + $(kill -l "$sig")))
    e2e_wait_for "AFTER rc=$rc"
    # The printer comes: it reads whatever reaches out within 3 s.
    timeout 3 cat "$out" > "$got"
    [ "$(stat -c %s "$got")" -eq 0 ] || e2e_fail "SIG$sig: the printer got a cut list of $(stat -c %s "$got") bytes"
    e2e_stop
done
echo "ok: SIGTERM or SIGHUP mid-list: the printer command never gets the cut list"

# ---- a command that gets end of file after each list -------------------------
count="$work/count"
start_list "|wc -c > '$count'"
counted() { [ -s "$count" ]; }
e2e_poll counted || e2e_fail "the command did not finish after the list"
e2e_has "KORVALIS - Adatnyilvántartó rendszer" || e2e_fail "korvalis is no longer running"
[ "$(tr -d ' \n' < "$count")" -gt 65536 ] || e2e_fail "the list was not over 64 KB: $(cat "$count")"
expect_ended_by_sigterm "SIGTERM after the counted list"
e2e_stop
echo "ok: a |command target gets end of file after the list, while korvalis runs"

# ---- a FIFO read slowly --------------------------------------------------------
got="$work/got"
mkfifo "$fifo"
# 16 KB every 0.3 s, until the form feed that ends the list has come.
( exec 3<>"$fifo"
  : > "$got"
  until [ "$(tail -c 1 "$got" | od -An -tx1 | tr -d ' ')" = "0c" ] && \
        [ "$(LC_ALL=C tr -cd '\f' < "$got" | wc -c)" -ge 17 ]; do
      dd bs=16384 count=1 <&3 2>/dev/null >> "$got"
      sleep 0.3
  done ) &
reader=$!
start_list "$fifo"
expect_printing_help
finished() { ! kill -0 "$reader" 2>/dev/null; }
E2E_TIMEOUT=30 e2e_poll finished || e2e_fail "the reader did not get the whole list"
e2e_wait_gone "Esc - gombra megszakítom a nyomtatást!"
[ "$(head -c 2 "$got" | od -An -tx1 | tr -d ' ')" = "1b40" ] || e2e_fail "the list does not begin with the reset"
lines=$(LC_ALL=C tr -cd '\n' < "$got" | wc -c)
[ "$lines" -eq $((1000 + 17 * 5)) ] || e2e_fail "not 1000 rows and 17 page headings: $lines lines"
expect_ended_by_sigterm "SIGTERM after the FIFO list"
e2e_stop
echo "ok: the printing help shows while a FIFO read slowly holds the list"

echo PASS
