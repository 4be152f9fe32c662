#!/usr/bin/env bash
# The mouse in a real terminal: korvalis in xterm on a virtual X server
# (Xvfb), the pointer moved and clicked by xdotool as a user would, the
# effect read from screenshots (xwd, xwdtopnm, screenshot_cells). A click
# dismisses the title, a menu word opens its pull-down, the Start menu's
# first entry and the sample's name load it, Felvitel's first entry opens
# the grid, a click on a cell moves the bar there and a wheel step moves it
# three rows, and a click answers an I/N question. Skipped (status 77) only where the X server cannot start.
# Usage: test_xterm_mouse.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
program="$build/korvalis"
cells_tool="$build/screenshot_cells"
fail() {
    echo "FAIL: $*"
    if [ -n "${shot:-}" ] && [ -f "$shot" ]; then
        cp "$shot" "$build/xterm_mouse_failure.ppm" && echo "(last screenshot: $build/xterm_mouse_failure.ppm)"
    fi
    exit 1
}
for tool in Xvfb xterm xdotool xwd xwdtopnm; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh --tests)"
done
[ -x "$program" ] || fail "$program is not built"
[ -x "$cells_tool" ] || fail "$cells_tool is not built"

work=$(mktemp -d /tmp/korvalis_xterm.XXXXXX)
xvfb_pid="" xterm_pid=""
cleanup() {
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    # korvalis ends on the hangup after its terminal and may still write
    # its emergency files for a moment.
    for _ in $(seq 30); do
        rm -rf "$work" 2>/dev/null && break
        sleep 0.1
    done
}
trap cleanup EXIT
cp "$source_dir/examples/data/KONYVTAR.KDT" "$source_dir/examples/data/KONYVTAR.KFO" "$work/"

# A display of our own (the server picks a free number and writes it),
# taking connections, with xterm on it: xterm's own palette (red CD0000,
# cyan 00CDCD, grey E5E5E5, black; the shaded desk is mostly bright blue
# 5C5CFF), one cell of the window per character, no border.
source "$source_dir/tests/xterm/x_display.sh"
font=-misc-fixed-medium-r-normal--15-140-75-75-c-90-iso10646-1
start_xterm "$work" -geometry 80x25+0+0 -b 0 -fn "$font" -u8 -tn xterm-256color -e "$program"
case $? in
    0) ;;
    77) echo "SKIP: Xvfb cannot run here: $(tail -1 "$work/xvfb.log")"; exit 77 ;;
    *) fail "no xterm window after 5 starts: $(cat "$work/xterm.log")" ;;
esac
size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
cell_width=$(( ${size% *} / 80 )) cell_height=$(( ${size#* } / 25 ))
[ "$cell_width" -gt 0 ] && [ "$cell_height" -gt 0 ] || fail "xterm window of $size pixels"

shot="$work/screen.ppm"
colour_of() {  # COLUMN ROW: the colour of that cell on a new screenshot
    xwd -root -silent | xwdtopnm 2>/dev/null >"$shot"
    "$cells_tool" "$shot" "$cell_width" "$cell_height" "$1,$2" | cut -d' ' -f2
}
wait_colour() {  # COLUMN ROW COLOUR WHAT: until the cell has that colour (10 s)
    local now=""
    for _ in $(seq 100); do
        now=$(colour_of "$1" "$2")
        [ "$now" = "$3" ] && return 0
        sleep 0.1
    done
    fail "$4: cell $1,$2 is $now, not $3"
}
click() {  # COLUMN ROW [BUTTON]: the pointer to the cell's middle, a click
    xdotool mousemove --window "$window" $(( ($1 - 1) * cell_width + cell_width / 2 )) \
        $(( ($2 - 1) * cell_height + cell_height / 2 )) click "${3:-1}"
}
red=CD0000 cyan=00CDCD black=000000 grey=E5E5E5 desk=5C5CFF

wait_colour 40 8 $red "the title box"
click 40 20
wait_colour 3 2 $red "the title dismissed: Start lit in the menu bar"
click 38 2
wait_colour 36 4 $red "Listázás clicked: its pull-down, the first entry lit"
click 38 15 3
wait_colour 36 4 $desk "the right button: the pull-down closed"
click 3 2
wait_colour 5 4 $red "Start clicked: its pull-down"
click 5 4
wait_colour 30 8 $grey "the file picker"
[ "$(colour_of 5 6)" = $black ] || fail "the sample's name is not highlighted"
click 5 6
wait_colour 30 8 $desk "the sample loaded, the picker closed"
click 13 2
wait_colour 13 2 $red "Felvitel clicked: lit in the bar, its pull-down open"
click 13 4
wait_colour 2 5 $cyan "the grid, the bar on row 1's first field"
click 25 9
wait_colour 25 9 $cyan "a click on row 5's second field: the bar there"
[ "$(colour_of 2 5)" = $black ] || fail "the bar left where it was"
click 25 9 5
wait_colour 25 12 $cyan "a wheel step down: the bar three rows lower"
[ "$(colour_of 25 9)" = $black ] || fail "the bar left after the wheel"
# Out by the right button, Törlés, Teljes törlés: its question "... (I / N)"
# on row 11 (text from column 5, the N at 75) answered by a click on N.
click 40 15 3
wait_colour 25 12 $desk "the right button: the grid closed"
click 40 15 3
wait_colour 13 4 $desk "the right button again: the pull-down closed"
click 27 2
wait_colour 25 4 $red "Törlés clicked: its pull-down"
click 25 5
wait_colour 4 11 $red "Teljes törlés: its question"
click 75 11
wait_colour 4 11 $desk "a click on the N of the question: answered, the window gone"
echo "PASS"
