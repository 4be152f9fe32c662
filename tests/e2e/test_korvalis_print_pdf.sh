#!/usr/bin/env bash
# korvalis printing through korvalis-print: with
# KORVALIS_PRINTER='|korvalis-print -o lista.pdf' two printed lists leave
# lista.pdf and lista-2.pdf in korvalis's folder, each a PDF of the whole
# sample (four pages of 60 rows and their headings) whose text reads back
# with the accents right.
# Usage: test_korvalis_print_pdf.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source "$2/tests/e2e/lib.sh"
e2e_sample_copy "$2"
# A sanitizer build of korvalis-print: what fontconfig keeps for the life of
# the process is not a leak (the same suppression as its own tests).
export LSAN_OPTIONS="suppressions=$2/tests/print/lsan_fontconfig.supp:print_suppressions=0"
for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (tools/install-deps.sh installs poppler-utils)"
done

e2e_start "cd '$work' && PATH='$build':\$PATH TERM=tmux-256color KORVALIS_PRINTER='|korvalis-print -o lista.pdf' '$build/korvalis'; echo AFTER-KORVALIS rc=\$?"
e2e_korvalis_past_title
e2e_korvalis_load_sample
e2e_keys Escape
e2e_wait_gone "║ Adatbázis betöltés"

# The list target: the printer.
e2e_korvalis_lists_to_printer

pdf_pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
has_pages() { [ "$(pdf_pages "$work/$1")" = 4 ]; }
for name in lista.pdf lista-2.pdf; do
    e2e_keys l
    e2e_wait_for "║ Teljes lista ║"
    e2e_keys Enter
    e2e_poll has_pages "$name" || e2e_fail "$name did not appear with four pages: $(ls "$work")"
    # korvalis waits for the command to end before it takes keys again.
    e2e_wait_gone "Esc - gombra megszakítom a nyomtatást!"
    e2e_keys Escape
    e2e_wait_gone "║ Teljes lista ║"
done
[ ! -e "$work/lista-3.pdf" ] || e2e_fail "a third file"

# The rows read back from both, accents included; the first row of the
# sample stands under the headings of page 1.
first=$(head -c 81 "$work/KONYVTAR.KDT" | tail -c 80 | iconv -f CP437 -t UTF-8 | sed 's/│.*//; s/ *$//')
[ -n "$first" ] || e2e_fail "no first row read from the data file"
for name in lista.pdf lista-2.pdf; do
    text=$(pdftotext -layout "$work/$name" - 2>/dev/null)
    grep -q "Házi könyvtár" <<<"$text" || e2e_fail "$name: no header"
    grep -q "^ *$first" <<<"$text" || e2e_fail "$name: first row '$first' missing"
    [ "$(printf '%s\n' "$text" | grep -c '│')" -ge 200 ] || e2e_fail "$name: fewer than 200 rows"
done
e2e_stop
echo "korvalis-print end to end: lista.pdf and lista-2.pdf"
