#!/usr/bin/env bash
# korvalis's Listázás menu in a real terminal (tmux, 80x25) on a copy of the
# sample library: the full list in the grid, a mask-filtered list in its
# pager, the sum of the price field, the sort by author, and the full list
# printed to a file target; out without saving.
# Usage: test_korvalis_listing.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
. "$source_dir/tests/e2e/lib.sh"
program="$build/korvalis"
[ -x "$program" ] || e2e_fail "$program is not built"
command -v python3 >/dev/null || e2e_fail "python3 is needed to read the sample's bytes"

work=$(mktemp -d)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
cp "$source_dir/examples/data/KONYVTAR.KDT" "$source_dir/examples/data/KONYVTAR.KFO" "$work/"
printer="$work/printer.prn"

# What the sample holds, read from its bytes: the rows whose author begins
# with "Sz", the sum of the price field, the author that sorts first.
read -r mask_count mask_last price_sum first_author < <(python3 - "$work/KONYVTAR.KDT" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
rows = [data[i * 81 + 1:i * 81 + 81] for i in range(len(data) // 81)]
author = lambda r: r[0:20]
price = lambda r: r[57:65].decode("latin-1")
fits = [n + 1 for n, r in enumerate(rows) if author(r).startswith(b"Sz")]
number = re.compile(r"^ *[+-]?(\d+\.?\d*|\.\d*)([Ee][+-]?\d+)?$")
total = 0.0
for r in rows:
    if not number.match(price(r)):
        break
    total += float(price(r))
fold = {143: 65, 144: 69, 153: 79, 154: 85, 160: 97, 130: 101, 161: 105, 162: 111,
        148: 111, 147: 111, 163: 117, 129: 117, 150: 117}
key = lambda r: bytes(fold.get(b, b) for b in author(r))
first = min(rows, key=key)
shown = author(first).decode("cp437").rstrip().replace("\u00c5", "\u00c1").replace("\u00f4", "\u0151").replace("\u00fb", "\u0171")
print(len(fits), fits[-1] if fits else 0, "%.2f" % total, shown.split()[0])
PY
)
[ -n "$first_author" ] || e2e_fail "could not read the sample"

e2e_start "cd '$work' && TERM=tmux-256color KORVALIS_PRINTER='$printer' '$program'; echo AFTER-KORVALIS rc=\$?"
line() { e2e_screen | sed -n "$1p"; }

# The key wait drops keys typed ahead: each key goes only after the screen
# shows that the one before it was taken.
e2e_wait_for "Nyomj le egy tetszöleges gombot!"
e2e_keys Space
e2e_wait_for "Adatbázis létrehozása vagy meglevö betöltése"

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
e2e_keys s
e2e_wait_for "║ Adatbázis betöltés"
e2e_keys Enter
e2e_wait_for "KONYVTAR.KDT"
e2e_keys Enter
e2e_wait_for "Adatszám:  200"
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
row5=$(line 5)
[ "${row5%% *}" = "$first_author" ] || e2e_fail "after the sort row 1 is: $row5 (want $first_author)"
e2e_keys Escape
e2e_wait_gone "A teljes - memóriában levö"
e2e_keys Escape
e2e_wait_gone "║ Teljes lista ║"

# The list target: the printer; then the full list printed.
e2e_keys o
e2e_wait_for "Lista képernyöre"
for help in "Legyen-e hiba elkövetésekor" "Havazás elkerülése" "A listázás eredménye a képrnyöre"; do
    e2e_keys Down
    e2e_wait_for "$help"
done
e2e_keys Enter
e2e_wait_for "Lista nyomtatóra"
e2e_keys Escape
e2e_wait_gone "Lista nyomtatóra"
e2e_keys l
e2e_wait_for "║ Teljes lista ║"
e2e_keys Enter
# Writes go straight to the file: the list is whole once its last page is
# ejected.
printed_whole() {
    python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(d.count(b"\x0c") != 4)' \
        "$printer" 2>/dev/null
}
e2e_poll printed_whole || e2e_fail "the list did not reach $printer whole"
python3 - "$printer" "$first_author" <<'PY' || e2e_fail "the printed list is not as it should be"
import datetime, sys
data = open(sys.argv[1], "rb").read()
assert data.startswith(b"\x1b@"), data[:10]
assert data.endswith(b"\x0c"), data[-10:]
assert data.count(b"\x0c") == 4, data.count(b"\x0c")       # pages 2-4 and the last eject
lines = data[2:].replace(b"\x0c", b"").split(b"\r\n")
assert len(lines) == 200 + 4 * 5 + 1, len(lines)          # rows, headings, the end
d = datetime.date.today()
assert lines[0].startswith(("%d.%d.%d." % (d.year, d.month, d.day)).encode()), lines[0]
assert lines[0].endswith(b"1. lap") and len(lines[0]) == 79, lines[0]
assert lines[3].count(b"\xb3") == 3, lines[3]
assert lines[5].decode("cp437").startswith(sys.argv[2].replace("\u0151", "\u00f4").replace("\u0171", "\u00fb").replace("\u00c1", "\u00c5")), lines[5]
assert all(len(l) == 80 for l in lines[5:65]), "rows are 80 columns"
PY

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
