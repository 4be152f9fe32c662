#!/usr/bin/env bash
# magreader in a real terminal (tmux, 80x25): open an article of the sample
# issue, scroll it, go back to the menu, leave with Esc, and find the
# farewell still on the screen with exit status 0.
# Usage: test_magreader.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
reader="$build/magreader"
issue="$source_dir/examples/issue01"
. "$source_dir/tests/e2e/lib.sh"
[ -x "$reader" ] || e2e_fail "$reader is not built"
work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
status_file="$work/status"

# Starts the reader in a directory on a terminal of the given size. After the
# reader ends, the pane stays open (and untouched) so the screen it left can
# be read; the exit status goes to a file, not to the screen.
start_reader() {
    rm -f "$status_file"
    E2E_ROWS=$2 e2e_start "cd '$1' && TERM=xterm-256color '$reader'; echo \$? > '$status_file'"
}

wait_for_end() {
    local i
    for i in $(seq 1 100); do
        [ -s "$status_file" ] && break
        sleep 0.1
    done
    [ -s "$status_file" ] || e2e_fail "magreader did not end"
    [ "$(cat "$status_file")" = 0 ] || e2e_fail "exit status $(cat "$status_file"), expected 0"
}

start_reader "$issue" 25

e2e_wait_for "KREMOL NEWS Magazin #01"
e2e_wait_for "M E N Ü"

# The second entry: the 451-line article.
e2e_keys Down Enter
e2e_wait_for "A szöveg teljes hossza : 450"
e2e_wait_for "Aktuális sor : 10"
e2e_wait_for "A TIKKASZTÁS MAGASISKOLÁJA"

e2e_keys NPage
e2e_wait_for "Aktuális sor : 21"
e2e_keys Down
e2e_wait_for "Aktuális sor : 22"
e2e_screen | grep -qF "A TIKKASZTÁS MAGASISKOLÁJA" && e2e_fail "the first line is still on the screen after scrolling"

# The clock runs while the viewer waits, and the waiting costs next to no
# processor time (user + system ticks of the reader, 100 a second).
shell_pid=$(e2e_tmux list-panes -t "$e2e_session" -F '#{pane_pid}')
reader_pid=$(pgrep -P "$shell_pid" -x magreader | head -1)
[ -n "$reader_pid" ] || e2e_fail "cannot find the reader's process"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$reader_pid/stat"; }
clock_before=$(e2e_screen | sed -n 6p | grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]')
ticks_before=$(cpu_ticks)
sleep 2.2
ticks_after=$(cpu_ticks)
echo "idle CPU ticks: $((ticks_after - ticks_before))"
clock_after=$(e2e_screen | sed -n 6p | grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]')
[ -n "$clock_before" ] && [ "$clock_before" != "$clock_after" ] || e2e_fail "the clock stood still at $clock_before"
[ $((ticks_after - ticks_before)) -le 10 ] || e2e_fail "the idle viewer used $((ticks_after - ticks_before)) ticks of CPU in 2.2 s"

e2e_keys Space
e2e_wait_for "Egy kis bevezetö"
e2e_screen | grep -qF "Aktuális sor" && e2e_fail "the article screen did not give way to the menu"

# The sixth entry is saved in UTF-8 with a byte-order mark and CR LF: every
# accent shows, ő and ű among them, and the letters the code page lacks as
# the closest it has (Ű as Ü, Ó as O).
e2e_keys Down Down Down Down Down Enter
e2e_wait_for "A szöveg teljes hossza : 18"
e2e_wait_for "Ebben a rovatban azokat a trükköket gyűjtjük össze, amelyekkel a hős"
e2e_wait_for "  ÜRHAJOS KALAND"
e2e_wait_for "  A címképernyőn üsd le egymás után: K, R, E, M. A főhős űrhajója ettől"
e2e_keys Space
e2e_wait_for "Egy kis bevezetö"

e2e_keys Escape
wait_for_end

row1=$(e2e_screen | sed -n 1p)
row3=$(e2e_screen | sed -n 3p)
[ "$row1" = "Örülök, hogy betöltötted az újságot! Terjeszd minél többfelé!" ] || e2e_fail "row 1 after the end: $row1"
[ "${#row3}" -eq 72 ] || e2e_fail "row 3 after the end is not the 72-character greeting: $row3"

e2e_stop

# An article too long to load ends the reader with its message, which stays
# on the screen. One row more than the page leaves the shell's prompt a row
# of its own under the blue page.
broken="$work/broken"
mkdir "$broken"
seq 0 451 > "$broken/PC1"
start_reader "$broken" 26
e2e_wait_for "M E N Ü"
e2e_keys Enter
wait_for_end
row1=$(e2e_screen | sed -n 1p)
[ "$row1" = "Túl hosszú a szöveg !" ] || e2e_fail "row 1 after a too long article: $row1"

echo "PASS"
