#!/usr/bin/env bash
# korvalis in a real terminal (tmux, 80x25): the title box, the main screen
# with its seven menus, two pull-downs opened and closed, then out through
# Esc and "Igen", with the terminal given back and exit status 0.
# Usage: test_korvalis_shell.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
. "$2/tests/e2e/lib.sh"
e2e_socket="shell-$$"
program="$build/korvalis"
[ -x "$program" ] || e2e_fail "$program is not built"

# The key wait drops keys that arrive while the program is busy, as a held
# key on the PC did: each key is sent only once the screen shows that the
# one before it has been taken.
e2e_start "TERM=tmux-256color; export TERM; echo BEFORE-KORVALIS; '$program'; \
echo AFTER-KORVALIS rc=\$?; stty -a | tr ' ' '\n' | grep -E '^-?(icanon|echo|isig)$' | sort | tr '\n' ' '; echo"

e2e_wait_for "K O R V A L I S"
e2e_wait_for "Verzió: 1.6   1991.03.09."
e2e_wait_for "Nyomj le egy tetszöleges gombot!"
e2e_flag_is alternate_on 1 || e2e_fail "korvalis is not on the alternate screen"

e2e_keys Space
e2e_wait_gone "K O R V A L I S"
e2e_wait_for "Adatbázis létrehozása vagy meglevö betöltése, átnevezése, törlése. Mezök."

line() { e2e_screen | sed -n "$1p"; }
pattern=$(printf '▒%.0s' $(seq 1 80))
status_row="─── Adatsor:    0. ──────────────── Segítség ──────────────── Adatszám:    0 ───"
[ "$(line 1)" = "                      KORVALIS - Adatnyilvántartó rendszer" ] \
    || e2e_fail "title row: $(line 1)"
[ "$(line 2)" = " Start     Felvitel     Törlés     Listázás     Mentés     Opciók     Befejezés" ] \
    || e2e_fail "menu bar: $(line 2)"
for r in 3 12 22; do
    [ "$(line $r)" = "$pattern" ] || e2e_fail "work area row $r: $(line $r)"
done
[ "$(line 23)" = "$status_row" ] || e2e_fail "status row: $(line 23)"
[ "$(line 25)" = "←,→ - fömenüváltás, ENTER - kiválasztás, vagy S, F, T, L, M, O, B - a fömenük." ] \
    || e2e_fail "hint row: $(line 25)"

# Listázás by its hotkey, closed with Esc.
e2e_keys l
e2e_wait_for "║ Teljes lista ║"
e2e_wait_for "Lista a teljes adatbázisról képernyöre vagy nyomtatóra."
e2e_wait_for "↑,↓ - almenüpontok, ENTER - kiválasztás, ←,→ - almenüváltás, ESC - FÖMENÜ."
e2e_keys Escape
e2e_wait_gone "Teljes lista"
e2e_wait_for "Adat részletlista összeállítás, összegzés, gyüjtés, rendezés."

# Opciók with its state words, then Right into Befejezés.
e2e_keys o
e2e_wait_for "║ Hang         KI     ║"
e2e_wait_for "║ Lista képernyöre    ║"
e2e_keys Right
e2e_wait_gone "Hang         KI"
e2e_wait_for "║ Nem   ║"
e2e_keys Escape
e2e_wait_gone "║ Nem   ║"
e2e_wait_for "Kilépés a rendszerböl."
[ "$(line 3)" = "$pattern" ] || e2e_fail "the pull-downs left marks: $(line 3)"
[ "$(line 23)" = "$status_row" ] || e2e_fail "status row after the pull-downs: $(line 23)"

# Out: Esc opens Befejezés, Down selects "Igen", Enter leaves.
e2e_korvalis_quit

e2e_wait_for "AFTER-KORVALIS rc=0"
e2e_wait_for "echo icanon isig"
e2e_flag_is alternate_on 0 || e2e_fail "still on the alternate screen"
e2e_flag_is cursor_flag 1 || e2e_fail "cursor left hidden"
e2e_flag_is mouse_any_flag 0 || e2e_fail "mouse reporting left on"
e2e_flag_is mouse_standard_flag 0 || e2e_fail "mouse reporting left on"
e2e_has "BEFORE-KORVALIS" || e2e_fail "the screen from before the start is not back"
e2e_lacks "KORVALIS - Adatnyilv" || e2e_fail "korvalis's page is still showing"
e2e_stop
echo "ok: korvalis shell"
