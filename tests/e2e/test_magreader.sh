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
[ -x "$reader" ] || { echo "FAIL: $reader is not built"; exit 1; }

export LC_ALL=C.UTF-8 LANG=C.UTF-8
socket="mag-$$"
work=$(mktemp -d)
status_file="$work/status"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $1"
    echo "--- screen:"
    tmux -L "$socket" capture-pane -p -t mag 2>/dev/null
    exit 1
}

screen() { tmux -L "$socket" capture-pane -p -t mag; }

# Waits up to ~10 s for a text to appear on the screen.
wait_for() {
    local i
    for i in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "did not see: $1"
}

keys() { tmux -L "$socket" send-keys -t mag "$@"; }

# Starts the reader in a directory on a terminal of the given size. After the
# reader ends, the pane stays open (and untouched) so the screen it left can
# be read; the exit status goes to a file, not to the screen.
start_reader() {
    rm -f "$status_file"
    tmux -u -L "$socket" new-session -d -s mag -x 80 -y "$2" -c "$1" \
        "TERM=xterm-256color '$reader'; echo \$? > '$status_file'; sleep 120" \
        || fail "tmux did not start"
}

wait_for_end() {
    local i
    for i in $(seq 1 100); do
        [ -s "$status_file" ] && break
        sleep 0.1
    done
    [ -s "$status_file" ] || fail "magreader did not end"
    [ "$(cat "$status_file")" = 0 ] || fail "exit status $(cat "$status_file"), expected 0"
}

start_reader "$issue" 25

wait_for "KREMOL NEWS Magazin #01"
wait_for "M E N Ü"

# The second entry: the 451-line article.
keys Down Enter
wait_for "A szöveg teljes hossza : 450"
wait_for "Aktuális sor : 10"
wait_for "A TIKKASZTÁS MAGASISKOLÁJA"

keys NPage
wait_for "Aktuális sor : 21"
keys Down
wait_for "Aktuális sor : 22"
screen | grep -qF "A TIKKASZTÁS MAGASISKOLÁJA" && fail "the first line is still on the screen after scrolling"

# The clock runs while the viewer waits, and the waiting costs next to no
# processor time (user + system ticks of the reader, 100 a second).
shell_pid=$(tmux -L "$socket" list-panes -t mag -F '#{pane_pid}')
reader_pid=$(pgrep -P "$shell_pid" -x magreader | head -1)
[ -n "$reader_pid" ] || fail "cannot find the reader's process"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$reader_pid/stat"; }
clock_before=$(screen | sed -n 6p | grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]')
ticks_before=$(cpu_ticks)
sleep 2.2
ticks_after=$(cpu_ticks)
echo "idle CPU ticks: $((ticks_after - ticks_before))"
clock_after=$(screen | sed -n 6p | grep -o '[0-9][0-9]:[0-9][0-9]:[0-9][0-9]')
[ -n "$clock_before" ] && [ "$clock_before" != "$clock_after" ] || fail "the clock stood still at $clock_before"
[ $((ticks_after - ticks_before)) -le 10 ] || fail "the idle viewer used $((ticks_after - ticks_before)) ticks of CPU in 2.2 s"

keys Space
wait_for "Egy kis bevezetö"
screen | grep -qF "Aktuális sor" && fail "the article screen did not give way to the menu"

# The sixth entry is saved in UTF-8 with a byte-order mark and CR LF: every
# accent shows, ő and ű among them, and the letters the code page lacks as
# the closest it has (Ű as Ü, Ó as O).
keys Down Down Down Down Down Enter
wait_for "A szöveg teljes hossza : 18"
wait_for "Ebben a rovatban azokat a trükköket gyűjtjük össze, amelyekkel a hős"
wait_for "  ÜRHAJOS KALAND"
wait_for "  A címképernyőn üsd le egymás után: K, R, E, M. A főhős űrhajója ettől"
keys Space
wait_for "Egy kis bevezetö"

keys Escape
wait_for_end

row1=$(screen | sed -n 1p)
row3=$(screen | sed -n 3p)
[ "$row1" = "Örülök, hogy betöltötted az újságot! Terjeszd minél többfelé!" ] || fail "row 1 after the end: $row1"
[ "${#row3}" -eq 72 ] || fail "row 3 after the end is not the 72-character greeting: $row3"

tmux -L "$socket" kill-session -t mag

# An article too long to load ends the reader with its message, which stays
# on the screen. One row more than the page leaves the shell's prompt a row
# of its own under the blue page.
broken="$work/broken"
mkdir "$broken"
seq 0 451 > "$broken/PC1"
start_reader "$broken" 26
wait_for "M E N Ü"
keys Enter
wait_for_end
row1=$(screen | sed -n 1p)
[ "$row1" = "Túl hosszú a szöveg !" ] || fail "row 1 after a too long article: $row1"

echo "PASS"
