#!/usr/bin/env bash
# Window size: a window smaller than 80x25 shows the request to enlarge it
# and holds the program (a key typed meanwhile waits, it is not lost); back
# at 80x25 the page is repainted whole; a larger window keeps the page at the
# top-left with the border colour (here black) around it.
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
e2e_wait_for "Kérem, nagyítsa az ablakot legalább 80×25"
e2e_lacks "keyprobe  pid" || e2e_fail "small window: the page is still drawn"
e2e_keys -H 61
sleep 0.3  # the key must not be taken while the window is small
e2e_lacks "key: 97" || e2e_fail "small window: a key was taken"

resize 80 25
e2e_wait_for "keyprobe  pid"
e2e_wait_for "   1  key: 0,72"
e2e_wait_for "   2  key: 97"
e2e_lacks "Kérem" || e2e_fail "80x25: the request is still showing"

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
echo PASS
