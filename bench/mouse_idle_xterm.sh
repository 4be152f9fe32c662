#!/usr/bin/env bash
# CPU time of korvalis waiting in its menu with the mouse on while the
# pointer keeps moving over its window: korvalis in xterm on a virtual X
# server (Xvfb), xdotool moving the pointer from cell to cell all the time.
# The terminal is asked for presses and the wheel only, never motion, so a
# moving pointer should cost the program nothing.
#
#   bash bench/mouse_idle_xterm.sh KORVALIS [SECONDS]   (20 by default)
#
# Prints the user + system time of korvalis (and of xterm, for reference)
# over SECONDS, and the pointer moves made. Exits 77 where Xvfb cannot run.
set -uo pipefail
program=$(readlink -f "$1")
seconds=${2:-20}
for tool in Xvfb xterm xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 2; }
done
work=$(mktemp -d /tmp/korvalis_idle_xterm.XXXXXX)
xvfb_pid="" xterm_pid=""
cleanup() {
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    for _ in $(seq 30); do rm -rf "$work" 2>/dev/null && break; sleep 0.1; done
}
trap cleanup EXIT

source "$(dirname "$(readlink -f "$0")")/../tests/xterm/x_display.sh"
start_xterm "$work" -geometry 80x25+0+0 -b 0 -u8 -tn xterm-256color -e "$program"
case $? in
    0) ;;
    77) echo "Xvfb cannot run here"; exit 77 ;;
    *) echo "no xterm window: $(cat "$work/xterm.log")"; exit 1 ;;
esac
korvalis_pid=""
for _ in $(seq 50); do
    korvalis_pid=$(pgrep -P "$xterm_pid" | head -1)
    [ -n "$korvalis_pid" ] && break
    sleep 0.1
done
[ -n "$korvalis_pid" ] || { echo "korvalis did not start"; exit 1; }
sleep 1
# Past the title (a key; the menu then waits with the mouse on).
xdotool key --window "$window" space 2>/dev/null
sleep 1

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
k0=$(ticks "$korvalis_pid") x0=$(ticks "$xterm_pid")
end=$((SECONDS + seconds)) moves=0
while [ $SECONDS -lt $end ]; do
    for x in 10 100 200 300 400 500 600 700 600 500 400 300 200 100; do
        xdotool mousemove "$x" $((50 + (x % 300))) 2>/dev/null
        moves=$((moves + 1))
    done
done
k1=$(ticks "$korvalis_pid") x1=$(ticks "$xterm_pid")
kill -0 "$korvalis_pid" 2>/dev/null || { echo "korvalis ended during the run"; exit 1; }
awk -v k=$((k1 - k0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" -v m="$moves" 'BEGIN {
    printf "pointer moves over the window: %d in %d s\n", m, s
    printf "korvalis: %.2f s of CPU = %.2f %% of a core\n", k / hz, 100 * k / hz / s
    printf "xterm:    %.2f s of CPU = %.2f %% of a core (for reference)\n", x / hz, 100 * x / hz / s
}'
