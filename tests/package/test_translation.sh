#!/usr/bin/env bash
# The message catalogue chosen by the locale: with LANG=hu_HU.UTF-8 the
# command lines (--help, usage errors) and the tools' messages are
# Hungarian; with no LANG, or a language without a catalogue, English. The
# Hungarian locale is built for the test into a folder of its own (LOCPATH),
# so the machine's own locale set does not matter.
# Usage: test_translation.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
command -v localedef >/dev/null && [ -e /usr/share/i18n/locales/hu_HU ] \
    || { echo "SKIP: localedef or the hu_HU locale source is missing (package locales)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
localedef -i hu_HU -f UTF-8 "$work/hu_HU.UTF-8" 2>"$work/localedef.log" \
    || { echo "FAIL: localedef: $(cat "$work/localedef.log")"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# run LANG PROGRAM ARGS...: standard output and error together.
run() {
    local lang=$1 program=$2
    shift 2
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LOCPATH="$work" LANG="$lang" "$build/$program" "$@" </dev/null 2>&1
}
# says LANG PATTERN PROGRAM ARGS...
says() {
    local lang=$1 pattern=$2 program=$3 text
    shift 3
    text=$(run "$lang" "$program" "$@")
    # A here-string, not a pipe: grep -q leaves at its first match, and
    # under pipefail the writer's SIGPIPE would fail the check.
    grep -qE -- "$pattern" <<<"$text" || fail "LANG=$lang $program $*: lacks /$pattern/: $(printf '%s' "$text" | head -c 300)"
}

for program in korvalis magreader korvalis-print; do
    says hu_HU.UTF-8 "^Használat: $program \[KAPCSOLÓ\]" "$program" --help
    says hu_HU.UTF-8 "^$program: ismeretlen kapcsoló: '--frobnicate'\$" "$program" --frobnicate
    says hu_HU.UTF-8 "^További tudnivalók: '$program --help'\.\$" "$program" --frobnicate
    for lang in "" C.UTF-8 de_DE.UTF-8; do
        says "$lang" "^Usage: $program \[OPTION\]" "$program" --help
        says "$lang" "^$program: unknown option '--frobnicate'\$" "$program" --frobnicate
    done
done
# korvalis-data: its usage, a usage error, a refusal with a fault at its
# line and column, and the summary line, each in the user's language.
says hu_HU.UTF-8 "^Használat: korvalis-data info +AB" korvalis-data --help
says hu_HU.UTF-8 "^korvalis-data: ismeretlen kapcsoló: '--frobnicate'\$" korvalis-data --frobnicate
says hu_HU.UTF-8 "^További tudnivalók: 'korvalis-data --help'\.\$" korvalis-data export X -q --force
says "" "^Usage: korvalis-data info +DB" korvalis-data --help
printf 'N;É\nŐrs;1\n' >"$work/a.csv"
says hu_HU.UTF-8 "^$work/a.csv:2:1: 1\. sor, 1\. oszlop \(N\): az érték tartalmazza a\(z\) 'Ő' \(U\+0150\) jelet" \
    korvalis-data import "$work/a.csv" -o "$work/T"
says hu_HU.UTF-8 "^korvalis-data: .*a\.csv: 1 hiba; semmi sem íródott\$" korvalis-data import "$work/a.csv" -o "$work/T"
says "" "^korvalis-data: .*a\.csv: 1 fault; nothing written\$" korvalis-data import "$work/a.csv" -o "$work/T"
says hu_HU.UTF-8 "^korvalis-data: 1 sor, 2 mező: .*a\.csv \(CSV, elválasztó: ';'\) -> .*T\.KDT és .*T\.KFO; 1 karakter" \
    korvalis-data import "$work/a.csv" -o "$work/T" --closest
# A Windows-1250 file given no --encoding: the code page to give.
printf 'N\nT\xfbz\n' >"$work/cp.csv"
says hu_HU.UTF-8 "^korvalis-data: .*cp\.csv:2:2: nem UTF-8 \(a 0xFB bájt\); valószínűleg cp1250 vagy iso-8859-2: adja meg: --encoding cp1250\$" \
    korvalis-data import "$work/cp.csv" -o "$work/C"
# A form file's own faults, as check names them: field count 12.
printf '\x0c' | dd of="$work/T.KFO" bs=1 seek=90 conv=notrunc status=none
says hu_HU.UTF-8 ": a mezők száma 12, legfeljebb 9\$" korvalis-data check "$work/T"
says "" ": field count 12, at most 9\$" korvalis-data check "$work/T"
says hu_HU.UTF-8 "^korvalis: a szabványos bemenet nem terminál" korvalis
says hu_HU.UTF-8 "^korvalis-print: nem olvasható: nincs-ilyen.prn: " korvalis-print nincs-ilyen.prn
says "" "^korvalis-print: cannot read nincs-ilyen.prn: " korvalis-print nincs-ilyen.prn
# The catalogue holds every message it is given (msgfmt --check passed at
# build time); here: none of the Hungarian texts is left untranslated.
if command -v msgfmt >/dev/null; then
    stats=$(msgfmt --statistics -o /dev/null "$2/po/hu.po" 2>&1)
    echo "hu.po: $stats"
    case "$stats" in *untranslated*|*fuzzy*) fail "hu.po is not complete: $stats" ;; esac
fi
[ "$failures" = 0 ] && echo "translation: Hungarian by LANG, English otherwise"
exit $((failures > 0))
