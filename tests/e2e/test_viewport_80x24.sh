#!/usr/bin/env bash
# Both programs in a window of 80x24, the default size of most terminal
# emulators (tmux): korvalis loads a copy of the sample, edits a row in the
# grid, updates the file and is left; magreader opens an article, scrolls,
# goes back to the menu and is left. Nothing asks for a larger window, the
# rows the work reaches come into view, and the shell gets its terminal back.
# Usage: test_viewport_80x24.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
. "$source_dir/tests/e2e/lib.sh"
export E2E_ROWS=24
korvalis="$build/korvalis"
reader="$build/magreader"
[ -x "$korvalis" ] || e2e_fail "$korvalis is not built"
[ -x "$reader" ] || e2e_fail "$reader is not built"

rows_shown() { [ "$(e2e_screen | wc -l)" -eq 24 ]; }
no_request() { e2e_lacks "nagyítsa az ablakot"; }

# ---- korvalis ---------------------------------------------------------------
e2e_sample_copy "$source_dir"
data="$work/KONYVTAR.KDT"
e2e_start "cd '$work' && TERM=tmux-256color '$korvalis'; echo AFTER-KORVALIS rc=\$?"
e2e_korvalis_past_title
no_request || e2e_fail "an 80x24 window is asked to grow"
rows_shown || e2e_fail "the pane does not have 24 rows"
# The title row waits outside the window; the menu bar is on the first row.
e2e_screen | head -1 | grep -qF " Start     Felvitel" || e2e_fail "the first row is not the menu bar"
e2e_has "←,→ - fömenüváltás" || e2e_fail "the key-hint row is not in view"

e2e_korvalis_load_sample
e2e_wait_for "Adatsor:    1."
e2e_keys Right
e2e_wait_for "Adatok felvitele és módosítása"
e2e_keys Enter
# The grid rewrites row 1 (the header) and row 25 (its key hints) at once:
# the view stays, with the hints of the keys in it.
e2e_wait_for "Bárány Kelemen      │A csendes tó titka"
e2e_wait_for "Nyilak-mozgás, Home,End-eleje"
e2e_keys X
e2e_wait_for "Bárány KelemenX     │"
e2e_keys Enter
e2e_poll e2e_cursor_past_first_field || e2e_fail "the edit did not move on to the next field"
# The cursor stands on the edited row, which is on the screen.
cursor_row=$(e2e_tmux display -p -t "$e2e_session" '#{cursor_y}')
e2e_screen | sed -n "$((cursor_row + 1))p" | grep -qF "Bárány KelemenX" \
    || e2e_fail "the cursor is not on the edited row (pane row $cursor_row)"
e2e_keys Escape
e2e_wait_for "Adatok felvitele és módosítása"
e2e_korvalis_update
e2e_wait_row1_change_in "$data"
e2e_korvalis_quit_after_update
e2e_wait_for "AFTER-KORVALIS rc=0"
e2e_wait_flag alternate_on 0
e2e_stop
[ "$(stat -c %s "$data")" = 16200 ] || e2e_fail "data file size $(stat -c %s "$data"), not 16200"

# ---- magreader ----------------------------------------------------------------
e2e_start "cd '$source_dir/examples/issue01' && TERM=tmux-256color '$reader'; echo AFTER-READER rc=\$?"
e2e_wait_for "M E N Ü"
no_request || e2e_fail "an 80x24 window is asked to grow"
# The magazine's title on row 1 is in view; the empty row 25 waits outside.
e2e_screen | head -1 | grep -qF "KREMOL NEWS Magazin #01" || e2e_fail "row 1 is not the title"
e2e_keys Down
e2e_keys Enter
e2e_wait_for "A szöveg teljes hossza : 450"
e2e_wait_for "Aktuális sor : 10"
e2e_wait_for "A TIKKASZTÁS MAGASISKOLÁJA"
e2e_keys Down
e2e_wait_for "Aktuális sor : 11"
e2e_keys NPage
e2e_wait_for "Aktuális sor : 22"
e2e_wait_gone "A TIKKASZTÁS MAGASISKOLÁJA"
# The page's text rows 12-22 on the same pane rows: nothing moved.
e2e_screen | sed -n 11p | grep -qF "╔═══" || e2e_fail "the frame line is not on row 11"
e2e_keys Space
e2e_wait_for "Egy kis bevezetö"
e2e_wait_gone "Aktuális sor"
e2e_keys Escape
e2e_wait_for "AFTER-READER rc=0"
row1=$(e2e_screen | sed -n 1p)
[ "$row1" = "Örülök, hogy betöltötted az újságot! Terjeszd minél többfelé!" ] \
    || e2e_fail "row 1 after the end: $row1"
e2e_screen | sed -n 4p | grep -qF "AFTER-READER rc=0" || e2e_fail "the prompt is not below the farewell"
e2e_stop
echo "ok: both programs at 80x24"
