#!/usr/bin/env bash
# korvalis's Listázás menu in a real terminal (tmux, 80x25) on a copy of the
# sample library: the full list in the grid, a mask-filtered list in its
# pager, the sum of the price field, the sort by author, and the full list
# printed to a file target; out without saving.
# Usage: test_korvalis_listing.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
. "$2/tests/e2e/lib.sh"
e2e_korvalis_args "$@"

e2e_sample_copy "$source_dir"
printer="$work/printer.prn"

# The sample's bytes, read in the C locale: one 81-byte record a row (a
# length byte, then 80 columns); the author is columns 1-20, the price
# columns 58-65.
records() { LC_ALL=C fold -b -w 81 "$work/KONYVTAR.KDT"; }
# The sort's key of a text: the accented letters folded onto their base
# letters (Á É Ö Ü á é í ó ö ő ú ü ű), case kept, then byte order.
fold_accents() { LC_ALL=C tr '\217\220\231\232\240\202\241\242\224\223\243\201\226' 'AEOUaeiooouuu'; }
number='^ *[+-]?([0-9]+[.]?[0-9]*|[.][0-9]*)([Ee][+-]?[0-9]+)?$'

# What the sample holds: the rows whose author begins with "Sz" and the last
# of them, the sum of the prices up to the first that is not a number, and
# the author key that sorts first.
mask_count=$(records | LC_ALL=C cut -b 2-3 | grep -c '^Sz$')
mask_last=$(records | LC_ALL=C cut -b 2-3 | grep -n '^Sz$' | tail -1 | cut -d: -f1)
price_sum=$(records | LC_ALL=C cut -b 59-66 |
    LC_ALL=C awk -v n="$number" '$0 !~ n { exit } { s += $0 } END { printf "%.2f", s }')
first_key=$(records | LC_ALL=C cut -b 2-21 | fold_accents | LC_ALL=C sort | head -1)
[ "$mask_count" -gt 0 ] && [ -n "$first_key" ] || e2e_fail "could not read the sample"

e2e_start "cd '$work' && TERM=tmux-256color KORVALIS_PRINTER='$printer' '$program'; echo AFTER-KORVALIS rc=\$?"
line() { e2e_screen | sed -n "$1p"; }

# The key wait drops keys typed ahead: each key goes only after the screen
# shows that the one before it was taken.
e2e_korvalis_past_title

# Listázás before anything is loaded.
e2e_keys l
e2e_wait_for "║ Teljes lista ║"
e2e_keys Enter
e2e_wait_for "Üres az adatbázis!"
e2e_keys Space
e2e_wait_gone "Üres az adatbázis!"
e2e_keys Escape
e2e_wait_gone "║ Teljes lista ║"

# Load the sample through the picker.
e2e_korvalis_load_sample
e2e_keys Escape
e2e_wait_gone "║ Adatbázis betöltés"

# The full list in the grid's browse mode: End goes to row 200.
e2e_keys l
e2e_wait_for "║ Teljes lista ║"
e2e_keys Enter
e2e_wait_for "A teljes - memóriában levö - adatbázis listázása képernyöre."
e2e_wait_for "Bárány Kelemen"
e2e_keys End
e2e_wait_for "Adatsor:  200."
e2e_keys Escape
e2e_wait_gone "A teljes - memóriában levö"

# Szürt lista by mask: authors beginning with "Sz".
e2e_keys Down
e2e_wait_for "Valamilyen szempont szerinti részletlista"
e2e_keys Enter
e2e_wait_for "Sorszámos"
e2e_keys Enter
e2e_wait_for "Mi szerint szürjek:"
e2e_wait_for "Hol keressek: 1. mezöben"
e2e_keys Enter
e2e_wait_for "Mi szerint szürje a listát?"
e2e_keys S
e2e_wait_for "Mi szerint szürjek: S"
e2e_keys z
e2e_wait_for "Mi szerint szürjek: Sz"
e2e_keys Enter
e2e_wait_for "A maszk alapján szürt adatbázis listázása."
count_text=$(printf 'Adatszám:%5d' "$mask_count")
e2e_wait_for "$count_text"
row5=$(line 5)
[ "${row5:0:2}" = "Sz" ] || e2e_fail "the pager's first row: $row5"
e2e_keys End
e2e_wait_for "$(printf 'Adatsor:%5d' "$mask_last")"
e2e_keys Escape
e2e_wait_gone "A maszk alapján szürt"
e2e_wait_for "Adatszám:  200"

# Összeg of field 4, the price.
e2e_keys Down
e2e_wait_for "Számokat tartalmazó mezö (oszlop) adatainak összegzése."
e2e_keys Enter
e2e_wait_for "Hol keressek: 1. mezöben"
e2e_keys PageDown
e2e_wait_for "Hol keressek: 2. mezöben"
e2e_keys PageDown
e2e_wait_for "Hol keressek: 3. mezöben"
e2e_keys PageDown
e2e_wait_for "Hol keressek: 4. mezöben"
e2e_keys Enter
e2e_wait_for "4. mezöben levö számok összege:"
e2e_wait_for "$price_sum"
e2e_lacks "adat nem csak szám volt" || e2e_fail "the sum stopped early"
e2e_keys Space
e2e_wait_gone "levö számok összege"

# Rendezés of the whole table by author, ascending.
e2e_keys Down
e2e_wait_for "elöfordulásának megszámlálása."
e2e_keys Down
e2e_wait_for "Az adatbázis rendezése valamelyik mezö (oszlop) szerint."
e2e_keys Enter
e2e_wait_for "Részlet"
e2e_keys Enter
e2e_wait_for "Hol rendezzek:1. mezöben"
e2e_keys Enter
e2e_wait_for "Növekvö vagy csökkenö sorrendben rendezzen?"
e2e_wait_for "Sorrend      :  Növekvö"
e2e_keys Enter
e2e_wait_gone "Hol rendezzek:"
e2e_wait_for "Az adatbázis rendezése valamelyik mezö (oszlop) szerint."
for help in "elöfordulásának megszámlálása." "adatainak összegzése. Csak képernyöre." \
            "Valamilyen szempont szerinti részletlista" "Lista a teljes adatbázisról"; do
    e2e_keys Up
    e2e_wait_for "$help"
done
e2e_keys Enter
e2e_wait_for "A teljes - memóriában levö - adatbázis listázása képernyöre."
e2e_keys Home
e2e_wait_for "Adatsor:    1."
e2e_keys Escape
e2e_wait_gone "A teljes - memóriában levö"
e2e_keys Escape
e2e_wait_gone "║ Teljes lista ║"

# The list target: the printer; then the full list printed.
e2e_korvalis_lists_to_printer
e2e_keys l
e2e_wait_for "║ Teljes lista ║"
e2e_keys Enter
# Writes go straight to the file: the list is whole once its last page is
# ejected.
printed_whole() { [ "$(LC_ALL=C tr -cd '\f' < "$printer" 2>/dev/null | wc -c)" -eq 4 ]; }
e2e_poll printed_whole || e2e_fail "the list did not reach $printer whole"

# The whole stream: the reset first, a form feed before pages 2-4 and one
# after the last row; 200 rows and 4 x 5 heading lines of CR LF; the date
# and "1. lap" in the first line; the rows in the order of the sort.
[ "$(head -c 2 "$printer" | od -An -tx1 | tr -d ' ')" = "1b40" ] || e2e_fail "no reset first"
[ "$(tail -c 1 "$printer" | od -An -tx1 | tr -d ' ')" = "0c" ] || e2e_fail "no form feed last"
text=$(LC_ALL=C tr -d '\f' < "$printer" | tail -c +3 | LC_ALL=C tr -d '\r')
[ "$(printf '%s\n' "$text" | wc -l)" -eq 220 ] || e2e_fail "not 220 lines"
heading=$(printf '%s\n' "$text" | head -1)
[ "${#heading}" -eq 79 ] || e2e_fail "the first heading line is not 79 columns: $heading"
case "$heading" in
    "$(date +%Y.%-m.%-d.) "*"1. lap") ;;
    *) e2e_fail "first heading line: $heading" ;;
esac
keys=$(printf '%s\n' "$text" | LC_ALL=C awk '(NR - 1) % 65 >= 5' | LC_ALL=C cut -b 1-20 | fold_accents)
[ "$(printf '%s\n' "$keys" | wc -l)" -eq 200 ] || e2e_fail "not 200 rows printed"
printf '%s\n' "$keys" | LC_ALL=C sort -c || e2e_fail "the printed rows are not in the sorted order"
[ "$(printf '%s\n' "$keys" | head -1)" = "$first_key" ] || e2e_fail "the first row is not the first author"

# Out without saving the sorted rows.
e2e_keys Escape
e2e_wait_gone "║ Teljes lista ║"
e2e_keys b
e2e_wait_for "║ Igen  ║"
e2e_keys Down
e2e_wait_for "Kilépés a rendszerböl vissza a DOS-ba."
e2e_keys Enter
e2e_wait_for "adatbázis nem volt kimentve! Kimentsem? (I / N)"
e2e_keys n
e2e_wait_for "AFTER-KORVALIS rc=0"
cmp -s "$work/KONYVTAR.KDT" "$source_dir/examples/data/KONYVTAR.KDT" || e2e_fail "the data file changed"
e2e_stop
echo "ok: korvalis listing"
