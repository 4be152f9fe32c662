#!/usr/bin/env bash
# The sql export loaded into the sqlite3 shell (twice: the script replaces
# its table), into a PostgreSQL server
# that this test starts for itself: initdb in a temporary folder, pg_ctl with
# the socket in that folder on a port of its own and no TCP at all, so it
# meets no other server. initdb refuses to run as root: as root the server
# runs as the unprivileged postgres user the package creates. A LATIN2
# database there gets the script of --dialect postgresql with every letter.
#   sql_script_test.sh KORVALIS_DATA SOURCE_DIR
set -euo pipefail
kd=$(realpath "$1")
src=$(realpath "$2")

fail() { echo "FAIL: $*" >&2; exit 1; }
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
  echo "ok: $1"
}

work=$(mktemp -d /tmp/korvalis_sql_test.XXXXXX)
pg_bin=
as_pg=()
cleanup() {
  if [ -n "$pg_bin" ] && [ -f "$work/pg/data/postmaster.pid" ]; then
    "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# The sample, and a table whose headings and values carry quotes, a
# backslash, a statement and the three Hungarian letters of the code page.
cp "$src"/examples/data/KONYVTAR.* .
printf '%s\r\n' 'Név,"Mondás ""idézet""",Érték\jel' \
  "\"O'Brien'); DROP TABLE \"\"TRUKK\"\"; --\",\"ő ű Á\",C:\\temp" > tricky.csv
# (The heading Érték\jel holds a backslash.)
"$kd" import tricky.csv -o TRUKK
"$kd" export KONYVTAR -f sql -o konyvtar.sql
"$kd" export TRUKK -f sql -o trukk.sql

# ---- sqlite3 -----------------------------------------------------------------
command -v sqlite3 >/dev/null || fail "sqlite3 is not installed (tools/install-deps.sh installs it)"
sqlite3 -bail lite.db < konyvtar.sql
sqlite3 -bail lite.db < trukk.sql
expect "sqlite3 row count" "$(sqlite3 lite.db 'SELECT count(*) FROM "KONYVTAR"')" 200
# A second run, as a user would (the shell goes on after an error without
# -bail): the table is replaced, not doubled.
sqlite3 lite.db < konyvtar.sql
expect "sqlite3 row count after a second run" "$(sqlite3 lite.db 'SELECT count(*) FROM "KONYVTAR"')" 200
expect "sqlite3 Hungarian value" \
  "$(sqlite3 lite.db "SELECT \"Szerzö\" FROM \"KONYVTAR\" WHERE \"Cím\" = 'Versek a hegyekröl'")" "Cseri Ágota"
expect "sqlite3 quoted values" \
  "$(sqlite3 -separator '|' lite.db 'SELECT "Név", "Mondás ""idézet""", "Érték\jel" FROM "TRUKK"')" \
  "O'Brien'); DROP TABLE \"TRUKK\"; --|ő ű Á|C:\\temp"

# ---- PostgreSQL ----------------------------------------------------------------
for dir in /usr/lib/postgresql/*/bin; do
  [ -x "$dir/initdb" ] && pg_bin=$dir
done
[ -n "$pg_bin" ] || fail "PostgreSQL's initdb is not installed (tools/install-deps.sh installs postgresql)"
mkdir -p pg
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || fail "running as root, and there is no postgres user to run the server"
  chmod 755 "$work"
  chown postgres: pg
  as_pg=(runuser -u postgres --)
fi
# A port of our own: the socket lives in our folder, so any number is free
# there; one from our process id keeps runs of this test apart in the logs.
port=$(( 20000 + $$ % 20000 ))
"${as_pg[@]}" "$pg_bin/initdb" -D "$work/pg/data" -E UTF8 --locale=C -A trust -U kd >/dev/null
"${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w -t 60 \
  -o "-c listen_addresses='' -k $work/pg -p $port" start >/dev/null \
  || { cat "$work/pg/log" >&2; fail "the server did not start"; }
psql_run() { psql -X -q -v ON_ERROR_STOP=1 -h "$work/pg" -p "$port" -U kd -d postgres "$@"; }
psql_run -f konyvtar.sql
psql_run -f trukk.sql
expect "psql row count" "$(psql_run -tA -c 'SELECT count(*) FROM "KONYVTAR"')" 200
expect "psql Hungarian value" \
  "$(psql_run -tA -c "SELECT \"Szerzö\" FROM \"KONYVTAR\" WHERE \"Cím\" = 'Versek a hegyekröl'")" "Cseri Ágota"
expect "psql quoted values" \
  "$(psql_run -tA -F '|' -c 'SELECT "Név", "Mondás ""idézet""", "Érték\jel" FROM "TRUKK"')" \
  "O'Brien'); DROP TABLE \"TRUKK\"; --|ő ű Á|C:\\temp"
# The TSV export is PostgreSQL's text format: \copy takes its rows (the
# heading row left out) with the quote, the backslash and the letters.
"$kd" export TRUKK -f tsv -o trukk.tsv
tail -n +2 trukk.tsv > trukk_rows.tsv
psql_run -c 'CREATE TABLE from_tsv (a text, b text, c text)'
psql_run -c "\\copy from_tsv from 'trukk_rows.tsv'"
expect "psql \\copy of the TSV" "$(psql_run -tA -F '|' -c 'SELECT a, b, c FROM from_tsv')" \
  "O'Brien'); DROP TABLE \"TRUKK\"; --|ő ű Á|C:\\temp"
# The pipe of the README.
"$kd" export KONYVTAR -f sql 2>/dev/null | sed 's/"KONYVTAR"/"MASOLAT"/' | psql_run
expect "psql through a pipe" "$(psql_run -tA -c 'SELECT count(*) FROM "MASOLAT"')" 200
# A LATIN2 database: psql takes its encoding for the client's unless told
# otherwise; the script of --dialect postgresql tells it UTF-8, and names
# the table in lower case, as a name typed without quotes is taken.
psql_run -c "CREATE DATABASE latin2db ENCODING 'LATIN2' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"
"$kd" export TRUKK -f sql --dialect postgresql -o trukk_pg.sql
psql_latin2() { psql -X -q -v ON_ERROR_STOP=1 -h "$work/pg" -p "$port" -U kd -d latin2db "$@"; }
env -u PGCLIENTENCODING psql -X -q -v ON_ERROR_STOP=1 -h "$work/pg" -p "$port" -U kd -d latin2db -f trukk_pg.sql
env -u PGCLIENTENCODING psql -X -q -v ON_ERROR_STOP=1 -h "$work/pg" -p "$port" -U kd -d latin2db -f trukk_pg.sql
expect "LATIN2 database letters" \
  "$(PGCLIENTENCODING=UTF8 psql_latin2 -tA -c 'SELECT "Mondás ""idézet""" FROM trukk')" "ő ű Á"
# A client that talks LATIN2 sends its query in LATIN2 too.
latin2_query=$(printf '%s' 'SELECT "Mondás ""idézet""" FROM trukk' | iconv -f UTF-8 -t LATIN2)
expect "LATIN2 database, as LATIN2" \
  "$(PGCLIENTENCODING=LATIN2 psql_latin2 -tA -c "$latin2_query" | iconv -f LATIN2 -t UTF-8)" \
  "ő ű Á"
expect "LATIN2 database after two runs" "$(psql_latin2 -tA -c 'SELECT count(*) FROM trukk')" 1
echo "PASS"
