#!/usr/bin/env bash
# `cmake --install` into a DESTDIR under a chosen prefix: every program, its
# manual page in English (and in Hungarian for the two screen programs), the
# samples and the README land where they should; the installed programs run
# and man finds the installed pages.
# Usage: test_install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
prefix=/opt/kv
DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >/dev/null \
    || { echo "FAIL: cmake --install failed"; exit 1; }
root="$dest$prefix"
echo "installed:"; (cd "$root" && find . -type f | sort)

failures=0
need() { [ -f "$root/$1" ] || { echo "FAIL: missing $1"; failures=$((failures + 1)); }; }
need share/korvalis/data/KONYVTAR.KDT
need share/korvalis/data/KONYVTAR.KFO
for n in 1 2 3 4 5 6 7 8; do need "share/korvalis/issue01/pc$n"; done
need share/doc/korvalis/README.md
need share/doc/korvalis/copyright
need share/man/hu/man1/korvalis.1.gz
need share/man/hu/man1/magreader.1.gz
need share/locale/hu/LC_MESSAGES/korvalis.mo
programs=(korvalis magreader)
for extra in korvalis-data korvalis-print; do
    [ -x "$build/$extra" ] && programs+=("$extra")
done
for program in "${programs[@]}"; do
    need "bin/$program"
    need "share/man/man1/$program.1.gz"
    "$root/bin/$program" --version >/dev/null 2>&1 \
        || { echo "FAIL: installed $program --version"; failures=$((failures + 1)); }
done
# The pages name this installation's paths, not a fixed /usr.
for page in man1/korvalis.1.gz man1/magreader.1.gz hu/man1/korvalis.1.gz; do
    text=$(zcat "$root/share/man/$page" 2>/dev/null)
    grep -qF "$prefix/share/korvalis/" <<<"$text" || { echo "FAIL: $page does not name $prefix/share/korvalis/"; failures=$((failures + 1)); }
    grep -qE '@[A-Z]+@|/usr/share/korvalis' <<<"$text" && { echo "FAIL: $page names a path not of this prefix"; failures=$((failures + 1)); }
done
# Nothing is installed outside the prefix, and no test helper slips in.
outside=$(cd "$dest" && find . -type f ! -path ".$prefix/*")
[ -z "$outside" ] || { echo "FAIL: installed outside the prefix: $outside"; failures=$((failures + 1)); }
[ ! -e "$root/bin/keyprobe" ] || { echo "FAIL: the key probe is installed"; failures=$((failures + 1)); }
# The installed samples are the committed ones, byte for byte.
cmp -s "$root/share/korvalis/data/KONYVTAR.KDT" "$2/examples/data/KONYVTAR.KDT" \
    || { echo "FAIL: the installed sample differs"; failures=$((failures + 1)); }
if command -v man >/dev/null; then
    MANPATH="$root/share/man" man -w korvalis 2>/dev/null | grep -q "$root/share/man/man1/korvalis.1.gz" \
        || { echo "FAIL: man does not find the installed page"; failures=$((failures + 1)); }
    MANPATH="$root/share/man" man -L hu -w korvalis 2>/dev/null | grep -q "/hu/man1/korvalis.1.gz" \
        || { echo "FAIL: man does not find the Hungarian page"; failures=$((failures + 1)); }
fi
[ "$failures" = 0 ] && echo "install: every file in place"
exit $((failures > 0))
