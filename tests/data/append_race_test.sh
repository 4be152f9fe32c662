#!/usr/bin/env bash
# Appends run side by side must not lose a row: the test build's
# korvalis-data-cut waits between opening the data file and locking it
# (KORVALIS_TEST_LOCK_PAUSE_MS), and in that wait another append replaces
# the file. B opens the file, A appends and replaces it, B locks the old
# file, C comes while B holds the database and B writes last. Every append
# that says it was done must have its row in the database; the one that
# found the database taken names another korvalis-data.
#   append_race_test.sh KORVALIS_DATA KORVALIS_DATA_CUT
set -uo pipefail
kd=$(realpath "$1")
cut=$(realpath "$2")
work=$(mktemp -d /tmp/korvalis_append_race.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'N\nx\n' > base.csv
for v in a b c; do printf 'N\n%s\n' "$v" > "$v.csv"; done
"$kd" import base.csv -o DB -q || { echo "FAIL: the first import"; exit 1; }

# B: opens the data file now, locks it 1.5 s later, then waits for its
# rows on standard input until 3 s.
{ sleep 3; cat b.csv; } | KORVALIS_TEST_LOCK_PAUSE_MS=1500 "$cut" import - -o DB --append -q 2>b.err &
b=$!
sleep 0.4
"$kd" import a.csv -o DB --append -q 2>a.err; a_status=$?
sleep 1.6  # B holds the database now (or thinks it does)
"$kd" import c.csv -o DB --append -q 2>c.err; c_status=$?
wait "$b"; b_status=$?

done_count=0
for s in $a_status $b_status $c_status; do [ "$s" = 0 ] && done_count=$((done_count + 1)); done
rows=$("$kd" export DB -f csv -q | tail -n +2 | tr -d '\r' | sort | tr '\n' ' ')
echo "statuses A=$a_status B=$b_status C=$c_status; rows: $rows"
failures=0
expected=$((1 + done_count))
[ "$(wc -w <<<"$rows")" = "$expected" ] \
    || { echo "FAIL: $done_count appends done, $expected rows expected, the database has: $rows"; failures=1; }
[ "$a_status" = 0 ] && [ "$b_status" = 0 ] || { echo "FAIL: A or B refused: $(cat a.err b.err)"; failures=1; }
if [ "$c_status" = 1 ]; then
    grep -q "DB.KDT: another korvalis-data is writing this database" c.err \
        || { echo "FAIL: C's refusal does not name the holder: $(cat c.err)"; failures=1; }
else
    echo "FAIL: C was not refused while B held the database (status $c_status)"; failures=1
fi
[ "$failures" = 0 ] && echo "ok: every append done is in the database"
exit "$failures"
