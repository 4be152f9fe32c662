#!/usr/bin/env bash
# The Debian package that `cpack -G DEB` makes: its files under /usr, its
# dependencies on the run-time libraries the binaries link, and lintian's
# verdict (no error) when lintian is installed.
# Usage: test_debian_package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is not installed"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) \
    || { echo "FAIL: cpack failed"; cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no package made"; exit 1; }
echo "package: $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $6}' | sort > "$out/contents"
cat "$out/contents"

failures=0
for path in ./usr/bin/korvalis ./usr/bin/magreader \
            ./usr/share/man/man1/korvalis.1.gz ./usr/share/man/hu/man1/korvalis.1.gz \
            ./usr/share/korvalis/data/KONYVTAR.KDT ./usr/share/korvalis/issue01/pc1 \
            ./usr/share/doc/korvalis/copyright ./usr/share/doc/korvalis/changelog.gz \
            ./usr/share/locale/hu/LC_MESSAGES/korvalis.mo; do
    grep -qxF "$path" "$out/contents" || { echo "FAIL: package lacks $path"; failures=$((failures + 1)); }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libtinfo6; do
    echo "$depends" | grep -qF "$library" || { echo "FAIL: no dependency on $library"; failures=$((failures + 1)); }
done
if command -v lintian >/dev/null; then
    lintian --allow-root "$deb" > "$out/lintian.log" 2>&1
    cat "$out/lintian.log"
    if grep -q '^E:' "$out/lintian.log"; then echo "FAIL: lintian reports errors"; failures=$((failures + 1)); fi
else
    echo "lintian is not installed: not run"
fi
# A release build carries the distribution's hardening (sanitizer builds do
# not, and are not asked to).
if grep -q '^KORVALIS_SANITIZE:BOOL=OFF' "$build/CMakeCache.txt" && grep -q '^KORVALIS_HARDEN:BOOL=ON' "$build/CMakeCache.txt"; then
    if [ -f "$out/lintian.log" ] && grep -E '(hardening-no-|hardening-)' "$out/lintian.log"; then
        echo "FAIL: lintian reports missing hardening"; failures=$((failures + 1))
    fi
    if command -v hardening-check >/dev/null; then
        for program in korvalis magreader korvalis-data korvalis-print; do
            report=$(hardening-check "$build/$program" 2>&1)
            echo "$report"
            if echo "$report" | grep -E '^ (Position Independent Executable|Stack protected|Fortify Source functions|Read-only relocations|Immediate binding):' | grep -q ': no'; then
                echo "FAIL: $program is not hardened"; failures=$((failures + 1))
            fi
        done
    else
        echo "hardening-check is not installed: not run"
    fi
fi
[ "$failures" = 0 ] && echo "package: contents and dependencies as expected"
exit $((failures > 0))
