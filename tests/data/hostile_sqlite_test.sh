#!/usr/bin/env bash
# A few kilobytes of SQLite whose table has a generated column of 900
# million bytes: the import is refused with one line, well within 10 s and
# 256 MB (peak resident size by /usr/bin/time), and writes nothing.
#   hostile_sqlite_test.sh KORVALIS_DATA
set -uo pipefail
kd=$(realpath "$1")
command -v sqlite3 >/dev/null || { echo "SKIP: no sqlite3 (package sqlite3)"; exit 77; }
[ -x /usr/bin/time ] || { echo "SKIP: no /usr/bin/time (package time)"; exit 77; }
work=$(mktemp -d /tmp/korvalis_hostile_sqlite.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
# (the column added after the row: an insert would compute it)
sqlite3 evil.sqlite "CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x');
                     ALTER TABLE t ADD COLUMN b TEXT GENERATED ALWAYS AS (printf('%.*c', 900000000, 'x')) VIRTUAL;"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for how in file pipe; do
    if [ "$how" = file ]; then
        /usr/bin/time -f '%M %e' -o used "$kd" import evil.sqlite -o T 2>err
    else
        /usr/bin/time -f '%M %e' -o used "$kd" import - -f sqlite -o T <evil.sqlite 2>err
    fi
    status=$?
    read -r peak_kb seconds < <(tail -1 used)
    echo "$how: $(stat -c %s evil.sqlite) bytes of SQLite: status $status, ${peak_kb} KB peak, ${seconds} s: $(cat err)"
    [ "$status" = 1 ] || fail "$how: status $status"
    [ "$(wc -l <err)" = 1 ] || fail "$how: not one line: $(cat err)"
    grep -q "table t: column b is computed as it is read" err || fail "$how: $(cat err)"
    [ "$peak_kb" -lt $((256 * 1024)) ] || fail "$how: peak $peak_kb KB, not below 256 MB"
    awk -v s="$seconds" 'BEGIN { exit !(s < 10) }' || fail "$how: $seconds s, not under 10 s"
    [ ! -e T.KDT ] && [ ! -e T.KFO ] || fail "$how: a database was written"
done
[ "$failures" = 0 ] && echo "ok: refused at once"
exit $((failures > 0))
