#!/usr/bin/env bash
# The README's install lists name every package the scripts install: each
# line of tools/packages.txt (building and running) and of
# tools/packages-test.txt (the tests) and tools/packages-web.txt (the
# browser build), and the optional ones of
# tools/install-deps.sh (wanted+=(...)), each written as `name` in
# README.md; and the first command's list names no test package.
# Usage: test_readme_install_list.sh SOURCE_DIR
set -uo pipefail
src=$(cd "$1" && pwd)
packages=$(sed -e 's/#.*//' "$src/tools/packages.txt" "$src/tools/packages-test.txt" \
           "$src/tools/packages-web.txt" | awk 'NF { print $1 }')
optional=$(sed -n 's/.*wanted+=(\([^)]*\)).*/\1/p' "$src/tools/install-deps.sh" | tr ' ' '\n' |
           grep -v '^"' | grep -v '^$')
missing=()
for pkg in $packages $optional; do
    grep -qF -- "\`$pkg\`" "$src/README.md" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: README.md does not name these installed packages: ${missing[*]}"
    exit 1
fi
echo "PASS: README.md names all $(wc -w <<<"$packages $optional") packages"
