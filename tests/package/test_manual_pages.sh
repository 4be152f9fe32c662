#!/usr/bin/env bash
# Every manual page renders with groff's warnings as errors, in the encoding
# man-db gives it (UTF-8 through preconv), passes mandoc's lint without a
# warning (a .TH date it can parse among them), has a COPYRIGHT section
# naming the MIT licence, and the Hungarian pages translate English ones of
# the same name.
# Usage: test_manual_pages.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
source_dir=$(cd "$2" && pwd)
command -v groff >/dev/null || { echo "SKIP: groff is not installed"; exit 77; }
failures=0
pages=("$source_dir"/docs/man/*.1 "$source_dir"/docs/man/hu/*.1)
[ "${#pages[@]}" -ge 4 ] || { echo "FAIL: fewer than four pages found"; exit 1; }
for page in "${pages[@]}"; do
    messages=$(groff -k -ww -z -Tutf8 -man "$page" 2>&1)
    if [ -n "$messages" ]; then
        echo "FAIL: $page:"; echo "$messages"; failures=$((failures + 1))
    fi
done
for page in "${pages[@]}"; do
    if command -v mandoc >/dev/null; then
        messages=$(mandoc -Tlint -W warning "$page" 2>&1)
        [ -z "$messages" ] || { echo "FAIL: mandoc: $messages"; failures=$((failures + 1)); }
    fi
    sed -n '/^\.SH \(COPYRIGHT\|SZERZŐI JOG\)/,/^\.SH/p' "$page" | grep -q "MIT" \
        || { echo "FAIL: $page has no COPYRIGHT section naming the MIT licence"; failures=$((failures + 1)); }
done
command -v mandoc >/dev/null || echo "mandoc is not installed: its lint not run"
for page in "$source_dir"/docs/man/hu/*.1; do
    [ -f "$source_dir/docs/man/$(basename "$page")" ] \
        || { echo "FAIL: $page has no English original"; failures=$((failures + 1)); }
done
for name in korvalis magreader korvalis-print; do
    [ -f "$source_dir/docs/man/hu/$name.1" ] \
        || { echo "FAIL: no Hungarian page for $name"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] && echo "manual pages: ${#pages[@]} rendered without a warning"
exit $((failures > 0))
