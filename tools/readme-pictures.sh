#!/usr/bin/env bash
# Makes the README's two pictures from the real programs: korvalis with the
# sample library in its data-entry grid (docs/korvalis.png) and magreader's
# article menu on the sample issue (docs/magreader.png). Each program runs
# in tmux inside an xterm of 80x25 on a virtual X display; tmux is driven
# and read, so each key goes only after the screen showed the last one, and
# the xterm's window is taken as it shows.
# Needs: Xvfb, xterm, tmux, xwd (x11-apps) and convert (imagemagick).
# Usage: tools/readme-pictures.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
for tool in Xvfb xterm tmux xwd; do
    command -v "$tool" >/dev/null || { echo "readme-pictures: $tool is missing" >&2; exit 1; }
done
convert=/usr/bin/convert
[ -x "$convert" ] || convert=$(command -v convert)

work=$(mktemp -d)
socket="readme-pictures-$$"
display=":$((90 + $$ % 100))"
xvfb_pid=""
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

screen() { tmux -L "$socket" capture-pane -p -t pic; }
wait_for() {
    local i
    for ((i = 0; i < 100; i++)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "readme-pictures: \"$1\" never showed" >&2
    screen >&2
    exit 1
}
keys() { tmux -L "$socket" send-keys -t pic "$@"; }

# PROGRAM_COMMAND OUTPUT_PNG then the steps as a function name.
shoot() {
    local command=$1 output=$2 steps=$3
    tmux -L "$socket" -f /dev/null new-session -d -s pic -x 80 -y 25 \
        "cd '$work' && TERM=xterm-256color $command"
    tmux -L "$socket" set -g status off
    DISPLAY=$display xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 13 \
        -bg black -fg grey85 -b 0 -bw 0 -xrm 'XTerm*cursorBlink: false' \
        -T pic -e tmux -L "$socket" attach -t pic &
    local xterm_pid=$!
    "$steps"
    sleep 0.7
    local window
    window=$(DISPLAY=$display xwininfo -name pic | awk '/Window id:/ {print $4}')
    DISPLAY=$display xwd -silent -id "$window" -out "$work/shot.xwd"
    "$convert" "xwd:$work/shot.xwd" -strip "$output"
    tmux -L "$socket" kill-session -t pic 2>/dev/null || true
    kill "$xterm_pid" 2>/dev/null || true
    wait "$xterm_pid" 2>/dev/null || true
    echo "wrote $output"
}

korvalis_steps() {
    wait_for "Nyomj le egy tetszöleges gombot!"
    keys Space
    wait_for "Adatbázis létrehozása vagy meglevö betöltése"
    keys s
    wait_for "║ Adatbázis betöltés"
    keys Enter
    wait_for "│ KONYVTAR.KDT <..>"
    keys Enter
    wait_for "Adatszám:  200"
    keys Right
    wait_for "Adatok felvitele és módosítása"
    keys Enter
    wait_for "Bárány Kelemen      │A csendes tó titka"
}

magreader_steps() {
    wait_for "M E N Ü"
    keys Down
    sleep 1
}

cp "$top"/examples/data/KONYVTAR.* "$work/"
shoot "KORVALIS_MOUSE=0 '$build/korvalis'" "$top/docs/korvalis.png" korvalis_steps
shoot "KORVALIS_MOUSE=0 '$build/magreader' '$top/examples/issue01'" "$top/docs/magreader.png" magreader_steps
