#!/usr/bin/env bash
# Window size: a window smaller than 80x25 shows the request to enlarge it
# with the way out under it and holds the program; a key typed meanwhile is
# dropped (it would act on a page the user cannot see); back at 80x25 the
# page is repainted whole; a larger window keeps the page at the top-left
# with the border colour (here black) around it. q (or Ctrl+C, Ctrl+\) in
# the small window ends the program as SIGTERM does, terminal given back.
# Usage: test_terminal_resize.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
. "$2/tests/e2e/lib.sh"
probe="$build/keyprobe"
[ -x "$probe" ] || e2e_fail "$probe is not built"

resize() { e2e_tmux resize-window -t "$e2e_session" -x "$1" -y "$2"; }

e2e_start "TERM=tmux-256color '$probe'"
e2e_wait_for "keyprobe  pid"
e2e_keys -H 1b 5b 41
e2e_wait_for "   1  key: 0,72"

resize 60 20
e2e_wait_for "Kérem, nagyítsa az ablakot legalább 80×24"
e2e_wait_for "Kilépés: q vagy Ctrl+C"
e2e_lacks "keyprobe  pid" || e2e_fail "small window: the page is still drawn"
e2e_keys -H 61 1b 5b 42
sleep 0.3  # the keys must not be taken while the window is small

resize 80 25
e2e_wait_for "keyprobe  pid"
e2e_wait_for "   1  key: 0,72"
e2e_lacks "Kérem" || e2e_fail "80x25: the request is still showing"
e2e_keys -H 63
e2e_wait_for "   2  key: 99"
e2e_lacks "key: 97" || e2e_fail "small window: a key typed there was taken afterwards"
e2e_lacks "key: 0,80" || e2e_fail "small window: a key typed there was taken afterwards"

resize 100 30
e2e_keys -H 62
e2e_wait_for "   3  key: 98"
# The page keeps its place: title on row 1, the help line on row 24, and
# nothing but the (blank) border right of column 80 and below row 25.
screen=$(e2e_screen)
[ "$(sed -n 1p <<<"$screen" | cut -c2-14)" = "keyprobe  pid" ] || e2e_fail "100x30: title moved"
sed -n 24p <<<"$screen" | grep -q "Each key shows" || e2e_fail "100x30: help line moved"
[ -z "$(cut -c81- <<<"$screen" | tr -d ' \n')" ] || e2e_fail "100x30: something right of the page"
[ -z "$(sed -n '26,$p' <<<"$screen" | tr -d ' \n')" ] || e2e_fail "100x30: something below the page"

e2e_keys q q
e2e_wait_gone "keyprobe  pid"
e2e_stop

# Leaving from the small window: each quit key ends the program through the
# SIGTERM path (status 143), the terminal's modes and screen given back.
for quit in 71 51 03 1c; do
    e2e_start "TERM=tmux-256color '$probe'; echo AFTER-PROBE rc=\$?; stty -a | tr ' ' '\n' | grep -E '^-?(icanon|echo)$' | sort | tr '\n' ' '; echo"
    e2e_wait_for "keyprobe  pid"
    resize 60 20
    e2e_wait_for "Kilépés: q vagy Ctrl+C"
    e2e_keys -H "$quit"
    e2e_wait_for "AFTER-PROBE rc=143"
    e2e_wait_for "echo icanon"
    e2e_flag_is alternate_on 0 || e2e_fail "quit key $quit: still on the alternate screen"
    e2e_flag_is cursor_flag 1 || e2e_fail "quit key $quit: cursor left hidden"
    e2e_stop
    echo "ok: quit key $quit in a small window"
done
echo PASS
