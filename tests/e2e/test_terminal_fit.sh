#!/usr/bin/env bash
# Both programs in tmux at 80x25 on terminals that differ from xterm:
# - the Linux console (TERM=linux) has no alternate screen: korvalis leaves
#   a cleared screen with the cursor at the top left, so the shell's next
#   line starts there, not after the page's last cell;
# - NO_COLOR: magreader's menu and farewell show no underlined cells;
# - magreader's failure page stays blue below its message after the end;
# - a bracketed paste (tmux paste-buffer -p) types Hungarian letters into
#   the grid's field, cut at the field's end, and into the search dialog.
# Usage: test_terminal_fit.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
. "$source_dir/tests/e2e/lib.sh"
korvalis="$build/korvalis"
reader="$build/magreader"
[ -x "$korvalis" ] || e2e_fail "$korvalis is not built"
[ -x "$reader" ] || e2e_fail "$reader is not built"

e2e_sample_copy "$source_dir"
line() { e2e_screen | sed -n "$1p"; }
# The pane with its attributes as SGR sequences, one screen row a line.
styled() { e2e_tmux capture-pane -p -e -t "$e2e_session"; }
# Whether an SGR sequence in the text switches underline on (parameter 4).
has_underline() { grep -qE $'\e\\[([0-9;]*;)?4(;[0-9;]*)?m'; }
# Text pasted as a terminal pastes it: between bracketed-paste markers when
# the program asked for them.
paste() {
    e2e_tmux set-buffer -b fit -- "$1"
    e2e_tmux paste-buffer -p -d -b fit -t "$e2e_session"
}

# ---- korvalis on the Linux console: out through Befejezés, Igen ----------
e2e_start "cd '$work' && clear && echo BEFORE-KORVALIS && TERM=linux '$korvalis'; echo AFTER-KORVALIS rc=\$?"
e2e_korvalis_past_title
e2e_korvalis_quit
e2e_wait_for "AFTER-KORVALIS rc=0"
[ "$(line 1)" = "AFTER-KORVALIS rc=0" ] || e2e_fail "TERM=linux: the shell did not start at the top left: $(line 1)"
[ -z "$(e2e_screen | sed -n '2,$p' | tr -d ' \n')" ] || e2e_fail "TERM=linux: the screen was not cleared"
styled | sed -n '2,$p' | grep -q $'\e\\[' && e2e_fail "TERM=linux: cells left in the page's colours"
e2e_stop
echo "ok: korvalis leaves a cleared screen without an alternate screen"

# ---- magreader under NO_COLOR: menu and farewell without underlines --------
e2e_start "cd '$source_dir/examples/issue01' && NO_COLOR=1 TERM=tmux-256color '$reader'; echo AFTER-READER rc=\$?"
e2e_wait_for "M E N Ü"
styled | has_underline && e2e_fail "NO_COLOR: the menu shows underlined cells"
e2e_keys Escape
e2e_wait_for "AFTER-READER rc=0"
e2e_has "Örülök, hogy betöltötted az újságot!" || e2e_fail "NO_COLOR: the farewell did not stay"
styled | has_underline && e2e_fail "NO_COLOR: the farewell shows underlined cells"
e2e_stop
echo "ok: magreader under NO_COLOR"

# ---- magreader's failure page stays after the end -----------------------------
empty=$(mktemp -d "$work/empty.XXXXXX")
e2e_start "cd '$empty' && TERM=tmux-256color '$reader'; echo \$? > '$work/reader-status'"
e2e_wait_for "M E N Ü"
e2e_keys Enter
e2e_wait_for "A szoveg file nincs a könyvtárban !"
ended() { [ -s "$work/reader-status" ]; }
e2e_poll ended || e2e_fail "magreader did not end"
[ "$(line 1)" = "A szoveg file nincs a könyvtárban !" ] || e2e_fail "failure message moved: $(line 1)"
# Every cell of the page is still blue (ANSI background 4): tmux sends the
# blue once on row 1, and no other background or reset follows in the
# 25 rows with their trailing blanks.
page=$(e2e_tmux capture-pane -p -e -N -t "$e2e_session" | head -25)
sed -n 1p <<<"$page" | grep -q $'^\e\\[[0-9;]*m\e\\[44m' || e2e_fail "row 1 is not blue"
# A blank's foreground does not show: only backgrounds and resets count.
others=$(grep -o $'\e\\[[0-9;]*m' <<<"$page" | tr -d '\033[m' | tr ';' '\n' \
    | grep -xE '|0|49|4[0-35-7]|10[0-7]' | sort -u | tr '\n' ' ')
[ -z "$others" ] || e2e_fail "the page lost its blue after the end: SGR $others"
e2e_stop
echo "ok: magreader's failure page stays blue"

# ---- bracketed paste into korvalis's grid and search dialog -----------------
e2e_start "cd '$work' && TERM=tmux-256color '$korvalis'"
e2e_korvalis_past_title
e2e_korvalis_load_sample
e2e_keys Right
e2e_wait_for "Adatok felvitele és módosítása"
e2e_keys Enter
e2e_wait_for "Bárány Kelemen      │A csendes tó titka"
# To the end of field 1 (14 of its 20 places used), then a paste of 7
# characters: the field takes 6 of them, the 7th is refused.
e2e_keys C-End
sleep 0.2
paste " Kőszeg"
e2e_wait_for "Bárány Kelemen Kősze│A csendes tó titka"
# Esc drops the edit and leaves the grid; Enter opens it again.
e2e_keys Escape
e2e_wait_for "║ Felvitel, módosítás ║"
e2e_keys Enter
e2e_wait_for "Bárány Kelemen      │A csendes tó titka"
# The search dialog: field 2, the text pasted, Enter typed.
e2e_keys C-f
e2e_wait_for "Hol keressek: 1. mezöben"
e2e_keys PageDown
e2e_wait_for "Hol keressek: 2. mezöben"
e2e_keys Enter
e2e_wait_for "A keresendö adat vagy adatrész megadása."
paste "ezüst"
e2e_wait_for "Mit keressek:  ezüst"
e2e_keys Enter
e2e_wait_for "Adatsor:   27."
e2e_stop
echo "ok: pasted text in the grid and the search dialog"

echo PASS
