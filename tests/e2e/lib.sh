# Shared helpers of the end-to-end tests: a private tmux server for each
# session (socket e2e-<pid>-<n>, so a server still shutting down never meets
# the next one), one 80x25 session at a time, and polling of the pane
# instead of fixed sleeps.
#
#   e2e_start CMD        run CMD (a bash command line) in a fresh 80x25 pane
#                        (80x$E2E_ROWS when that is set)
#   e2e_screen           the pane's text
#   e2e_wait_for TEXT    wait (up to E2E_TIMEOUT s) until TEXT is on the pane
#   e2e_wait_gone TEXT   ... until it is not
#   e2e_wait_flag F V    ... until the tmux format #{F} of the pane is V
#   e2e_keys ARGS        tmux send-keys ARGS (use -H for exact bytes)
#   e2e_tty_modes        `stty -a` of the pane's terminal, read from outside
#   e2e_stop             end the session and its server
#   e2e_fail MSG         print MSG and the pane, exit 1
#
# E2E_AUDIT=1 names on standard error each e2e_wait_for whose text was on
# the pane already before the keys sent just ahead of it: such a wait does
# not show that the program took the keys, and a key sent next may arrive
# while it still waits and be dropped as typed ahead.

export LC_ALL=C.UTF-8 LANG=C.UTF-8
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
e2e_session=""
e2e_count=0

e2e_tmux() { tmux -L "e2e-$$-$e2e_count" "$@"; }

e2e_cleanup() { e2e_tmux kill-server >/dev/null 2>&1; }
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*"
    if [ -n "$e2e_session" ]; then
        echo "--- pane:"
        e2e_tmux capture-pane -p -t "$e2e_session" 2>/dev/null
    fi
    exit 1
}

e2e_start() {
    e2e_before_keys=""
    e2e_count=$((e2e_count + 1))
    e2e_session="s$e2e_count"
    # The pane stays after the command ends so what it left can be read.
    e2e_tmux -f /dev/null new-session -d -s "$e2e_session" -x 80 -y "${E2E_ROWS:-25}" "$1; sleep 120" \
        || e2e_fail "tmux did not start"
    e2e_tmux set-option -t "$e2e_session" status off >/dev/null
}

e2e_stop() {
    e2e_tmux kill-server >/dev/null 2>&1
    e2e_session=""
}

e2e_screen() { e2e_tmux capture-pane -p -t "$e2e_session"; }

e2e_poll() {  # CONDITION-COMMAND...: true once it holds within the timeout
    local end=$((SECONDS + E2E_TIMEOUT))
    while :; do
        "$@" && return 0
        [ "$SECONDS" -ge "$end" ] && return 1
        sleep 0.05
    done
}

e2e_has() { e2e_screen | grep -qF -- "$1"; }
e2e_lacks() { ! e2e_has "$1"; }
e2e_flag_is() { [ "$(e2e_tmux display -p -t "$e2e_session" "#{$1}")" = "$2" ]; }

e2e_wait_for() {
    # E2E_AUDIT=1: name a wait whose text was on the pane before the keys
    # just sent; it cannot tell whether the program has taken them yet.
    if [ -n "${E2E_AUDIT:-}" ] && [ -n "$e2e_before_keys" ] && grep -qF -- "$1" <<<"$e2e_before_keys"; then
        echo "AUDIT: '$1' was on the pane before keys '$e2e_last_keys' (${BASH_SOURCE[1]}:${BASH_LINENO[0]})" >&2
    fi
    e2e_before_keys=""
    e2e_poll e2e_has "$1" || e2e_fail "did not see: $1"
}
e2e_wait_gone() {
    e2e_before_keys=""  # something going shows that the keys were taken
    e2e_poll e2e_lacks "$1" || e2e_fail "still see: $1"
}
e2e_wait_flag() { e2e_poll e2e_flag_is "$1" "$2" || e2e_fail "#{$1} is not $2"; }

e2e_before_keys=""
e2e_keys() {
    if [ -n "${E2E_AUDIT:-}" ]; then
        e2e_before_keys=$(e2e_screen)
        e2e_last_keys="$*"
    fi
    e2e_tmux send-keys -t "$e2e_session" "$@"
}

e2e_tty_modes() { stty -F "$(e2e_tmux display -p -t "$e2e_session" '#{pane_tty}')" -a; }

# The probe's pid, from its title line.
e2e_probe_pid() { e2e_screen | sed -n 's/.*keyprobe  pid \([0-9]*\).*/\1/p' | head -1; }

# A fresh folder with a copy of the sample library, removed at the end;
# its path is in $work.
e2e_sample_copy() {  # SOURCE_DIR
    work=$(mktemp -d /tmp/korvalis_e2e.XXXXXX)
    trap 'e2e_cleanup; rm -rf "$work"' EXIT
    cp "$1/examples/data/KONYVTAR.KDT" "$1/examples/data/KONYVTAR.KFO" "$work/"
}

# The arguments of a korvalis test (BUILD_DIR SOURCE_DIR) as absolute paths
# in $build and $source_dir; korvalis, which must be built, in $program.
e2e_korvalis_args() {  # BUILD_DIR SOURCE_DIR
    build=$(cd "$1" && pwd)
    source_dir=$(cd "$2" && pwd)
    program="$build/korvalis"
    [ -x "$program" ] || e2e_fail "$program is not built"
}

# The command line that runs korvalis in $work; "AFTER-KORVALIS rc=N" shows
# on the pane when it ends.
e2e_korvalis_command() { printf '%s' "cd '$work' && TERM=tmux-256color '$program'; echo AFTER-KORVALIS rc=\$?"; }
e2e_korvalis_start() { e2e_start "$(e2e_korvalis_command)"; }

# korvalis: the title box dismissed, the main menu's help shown.
e2e_korvalis_past_title() {
    e2e_wait_for "Nyomj le egy tetszöleges gombot!"
    e2e_keys Space
    e2e_wait_for "Adatbázis létrehozása vagy meglevö betöltése"
}

# korvalis, from the menu bar: Start, "Adatbázis betöltés", the sample
# chosen in the picker and loaded (the Start pull-down stays open).
e2e_korvalis_load_sample() {
    e2e_keys s
    e2e_wait_for "║ Adatbázis betöltés"
    e2e_keys Enter
    e2e_wait_for "│ KONYVTAR.KDT <..>"
    e2e_keys Enter
    e2e_wait_for "Adatszám:  200"
}

# korvalis, from the Start pull-down with the sample (or its recovery copy)
# loaded: Felvitel's grid opened on row 1, which shows ROW1 (by default the
# sample's own author and title).
e2e_korvalis_open_grid() {  # [ROW1]
    e2e_keys Right
    e2e_wait_for "Adatok felvitele és módosítása"
    e2e_keys Enter
    e2e_wait_for "${1:-Bárány Kelemen      │A csendes tó titka}"
}

# korvalis, with the sample loaded and a pull-down of Start open: Felvitel's
# grid opened, an X typed after row 1's author and the field left with Enter,
# then the grid left with Esc (the Felvitel pull-down stays open).
e2e_korvalis_change_row1() {
    e2e_korvalis_open_grid
    e2e_keys X
    e2e_wait_for "Bárány KelemenX     │"
    e2e_keys Enter
    e2e_poll e2e_cursor_past_first_field || e2e_fail "the edit did not move on to the next field"
    e2e_keys Escape
    e2e_wait_for "Adatok felvitele és módosítása"
}
e2e_cursor_past_first_field() { [ "$(e2e_tmux display -p -t "$e2e_session" '#{cursor_x}')" -ge 21 ]; }

# korvalis, a new run in a folder with a recovery copy: the title box
# dismissed, the copy's notice shown once and dismissed, and the copy loaded
# through the picker (the Start pull-down stays open).
e2e_korvalis_load_recovery_copy() {
    e2e_wait_for "Nyomj le egy tetszöleges gombot!"
    e2e_keys Space
    e2e_wait_for "Vészmentés: KONYV~01.KDT (KONYVTAR.KDT mentetlen adatai)"
    e2e_keys Space
    # The menu's help line is on the screen under the notice already: wait for
    # the notice itself to go, or the next key arrives while the program still
    # waits on it and is dropped with the keys typed ahead.
    e2e_wait_gone "Vészmentés:"
    e2e_wait_for "Adatbázis létrehozása vagy meglevö betöltése"
    e2e_keys s
    e2e_wait_for "║ Adatbázis betöltés"
    e2e_keys Enter
    e2e_wait_for "│ KONYVTAR.KDT KONYV~01.KDT <..>"
    # The highlight moves to the copy: the row's colours change.
    local before
    before=$(e2e_picker_row_of_copy)
    e2e_keys Right
    e2e_poll e2e_picker_row_changed "$before" || e2e_fail "the highlight did not move to the copy"
    e2e_keys Enter
    e2e_wait_for "Adatszám:  200"
}
e2e_picker_row_of_copy() { e2e_tmux capture-pane -p -e -t "$e2e_session" | grep -F "KONYV~01.KDT"; }
e2e_picker_row_changed() { [ "$(e2e_picker_row_of_copy)" != "$1" ]; }

# korvalis, from the menu bar: Esc opens Befejezés, Down selects "Igen",
# Enter leaves (or asks about unsaved rows).
e2e_korvalis_quit() {
    e2e_keys Escape
    e2e_wait_for "║ Igen  ║"
    e2e_keys Down
    e2e_wait_for "Kilépés a rendszerböl vissza a DOS-ba."
    e2e_keys Enter
}

# korvalis, from the Mentés pull-down after "Adatbázis aktualizálás": back in
# the menu bar, then Befejezés, "Igen".
e2e_korvalis_quit_after_update() {
    e2e_keys Escape
    e2e_wait_for "A memóriában levö (szürt)adatbázis"
    e2e_korvalis_quit
}

# korvalis ended by SIGHUP (the pane's shell then shows its status, 129).
e2e_korvalis_hangup() {
    local shell_pid pid
    shell_pid=$(e2e_tmux display -p -t "$e2e_session" '#{pane_pid}')
    pid=$(pgrep -P "$shell_pid" -x korvalis | head -1)
    [ -n "$pid" ] || e2e_fail "cannot find korvalis's process"
    kill -HUP "$pid"
    e2e_wait_for "AFTER-KORVALIS rc=129"
}

# Waits until standard error, on the pane, names the recovery copy of $work's
# KONYVTAR; the report's lines wrap at 80 columns: read them joined.
e2e_wait_recovery_copy_named() {
    e2e_poll e2e_recovery_copy_named || e2e_fail "standard error did not name the recovery copy"
}
e2e_recovery_copy_named() {
    e2e_tmux capture-pane -p -J -t "$e2e_session" |
        grep -qF -- "korvalis: a mentetlen változások vészmentése: $work/KONYV~01.KDT"
}

# korvalis, from the Felvitel pull-down: Mentés, "Adatbázis aktualizálás".
e2e_korvalis_update() {
    e2e_keys Escape
    e2e_wait_for "Adatok bevitele, módosítása az adatbázisban."
    e2e_keys m
    e2e_wait_for "║ Adatbázis aktualizálás ║"
    e2e_keys Enter
}

# Waits until row 1's changed author (in the files' code page) is in FILE.
e2e_wait_row1_change_in() {  # FILE
    local changed
    changed=$(printf 'B\240r\240ny KelemenX')
    e2e_poll grep -qaF -- "$changed" "$1" || e2e_fail "the change did not reach $1"
}

# korvalis, from the menu bar: Opciók, "Lista" switched to "nyomtatóra",
# back in the menu bar.
e2e_korvalis_lists_to_printer() {
    e2e_keys o
    e2e_wait_for "Lista képernyöre"
    local help
    for help in "Legyen-e hiba elkövetésekor" "Havazás elkerülése" "A listázás eredménye a képrnyöre"; do
        e2e_keys Down
        e2e_wait_for "$help"
    done
    e2e_keys Enter
    e2e_wait_for "Lista nyomtatóra"
    e2e_keys Escape
    e2e_wait_gone "Lista nyomtatóra"
}
