#!/usr/bin/env bash
# What korvalis-data's outputs may not do, tried on the real binary: replace
# a database's file or a file a running korvalis holds, follow a stranger's
# symbolic link in a sticky folder, die by the file size limit, or leave a
# temporary file behind when a signal ends it.
#   output_safety_test.sh KORVALIS_DATA SOURCE_DIR
set -uo pipefail
kd=$(realpath "$1")
src=$(realpath "$2")

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
# expect_refusal WHAT STATUS MESSAGE-FILE WORDS
expect_refusal() {
  if [ "$2" -ne 1 ]; then fail "$1: status $2, expected 1"; return; fi
  if ! grep -qF -- "$4" "$3"; then fail "$1: message [$(cat "$3")] lacks [$4]"; return; fi
  if [ "$(wc -l < "$3")" -ne 1 ]; then fail "$1: the refusal is not one line: [$(cat "$3")]"; return; fi
  ok "$1"
}
no_temporaries() {  # no_temporaries WHAT FOLDER
  local left
  left=$(find "$2" -maxdepth 1 -name '.*.tmp*' | head -n 3)
  if [ -n "$left" ]; then fail "$1: temporary files left: $left"; else ok "$1: no temporary left"; fi
}

work=$(mktemp -d /tmp/korvalis_output_test.XXXXXX)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
cp "$src"/examples/data/KONYVTAR.* .
cp KONYVTAR.KDT OTHER.KDT
cp KONYVTAR.KFO OTHER.KFO
sum_before=$(cat OTHER.KDT OTHER.KFO | md5sum)

# ---- another database's files, by any letter case --------------------------
for target in OTHER.KDT other.kdt OTHER.Kfo; do
  "$kd" export KONYVTAR -o "$target" -f csv 2>err
  expect_refusal "export onto $target" $? err "$target: is a korvalis database's"
done
ln -s OTHER.KDT innocent.csv
"$kd" export KONYVTAR -o innocent.csv 2>err
expect_refusal "export through a link to a .KDT" $? err "leads to OTHER.KDT"
[ "$(cat OTHER.KDT OTHER.KFO | md5sum)" = "$sum_before" ] && ok "the other database is unchanged" \
  || fail "the other database was changed"

# ---- a file held as a running korvalis holds its database ------------------
# korvalis keeps an flock on the data file it has open; flock(1) takes the
# same lock.
printf 'keep me\n' > held.csv
bash -c 'exec 9<held.csv && flock 9 && exec sleep 60' &
holder=$!
for _ in $(seq 50); do flock -n held.csv true 2>/dev/null || break; sleep 0.1; done
"$kd" export KONYVTAR -o held.csv 2>err
expect_refusal "export onto a held file" $? err "held.csv: is held locked by another program"
[ "$(cat held.csv)" = "keep me" ] && ok "the held file is unchanged" || fail "the held file was changed"
kill "$holder"; wait "$holder" 2>/dev/null; holder=

# ---- symbolic links in a sticky, world-writable folder ---------------------
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && runuser -u nobody -- true 2>/dev/null; then
  sticky=$work/sticky
  mkdir "$sticky"
  chmod 1777 "$sticky"
  chmod 755 "$work"
  printf 'root secret\n' > victim
  chmod 600 victim
  runuser -u nobody -- ln -s "$work/victim" "$sticky/x"
  [ "$(stat -c %U "$sticky/x")" = nobody ] || fail "the link is not nobody's"
  "$kd" export KONYVTAR -o "$sticky/x" 2>err
  expect_refusal "root exporting through nobody's link in a sticky folder" $? err \
    "is a symbolic link of another user in a sticky, world-writable folder"
  [ "$(cat victim)" = "root secret" ] && ok "the file the link names is unchanged" \
    || fail "the file the link names was replaced"
  [ -L "$sticky/x" ] && ok "the link itself stays" || fail "the link was replaced"
  # The same link as a folder on the way.
  runuser -u nobody -- ln -s "$work" "$sticky/dir"
  "$kd" export KONYVTAR -o "$sticky/dir/victim" 2>err
  expect_refusal "root exporting through nobody's folder link" $? err "leads through $sticky/dir"
  no_temporaries "refused link" "$work"
  # A link of the user's own in the same folder is followed.
  ln -s "$work/victim" "$sticky/mine"
  if "$kd" export KONYVTAR -o "$sticky/mine" 2>err && head -c 5 victim | grep -q '^Szerz'; then
    ok "root's own link in the sticky folder is followed"
  else
    fail "root's own link was not followed: $(cat err)"
  fi
else
  echo "skip: the symbolic link case needs root and a user nobody to switch to"
fi

# ---- a link in the user's own folder (any owner) ---------------------------
printf 'old\n' > target.csv
ln -s target.csv link.csv
"$kd" export KONYVTAR -o link.csv 2>err && [ -L link.csv ] && head -c 5 target.csv | grep -q '^Szerz' \
  && ok "a link in one's own folder writes the file it names" || fail "own link: $(cat err)"

# ---- the file size limit ----------------------------------------------------
printf 'before\n' > limited.csv
(ulimit -f 4; "$kd" export KONYVTAR -o limited.csv) 2>err
expect_refusal "export past ulimit -f" $? err "limited.csv: file too large"
[ "$(cat limited.csv)" = before ] && ok "the old output stays" || fail "the old output was changed"
(ulimit -f 4; "$kd" export KONYVTAR -o limited.sqlite) 2>err
expect_refusal "SQLite export past ulimit -f" $? err "limited.sqlite:"
"$kd" export KONYVTAR -o big.csv 2>/dev/null
(ulimit -f 8; "$kd" import big.csv -o LIMITED) 2>err
expect_refusal "import past ulimit -f" $? err "LIMITED.KDT: file too large"
[ ! -e LIMITED.KDT ] && [ ! -e LIMITED.KFO ] && ok "no half database" || fail "the import left files"
no_temporaries "ulimit -f" "$work"

# ---- a signal in the middle of the write ------------------------------------
# strace holds the output's fsync for three seconds; the signal comes then.
if command -v strace >/dev/null; then
  # Job control: without it a background job starts with SIGINT ignored.
  set -m
  for sig in TERM INT HUP; do
    rm -f signalled.csv
    strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000 \
      "$kd" export KONYVTAR -o signalled.csv 2>/dev/null &
    tracer=$!
    pid=
    for _ in $(seq 100); do
      pid=$(pgrep -P "$tracer" -x korvalis-data || true)
      [ -n "$pid" ] && [ -n "$(find . -maxdepth 1 -name '.signalled.csv.tmp*')" ] && break
      sleep 0.05
    done
    if [ -z "$pid" ]; then fail "SIG$sig: the export did not start"; wait "$tracer"; continue; fi
    kill -s "$sig" "$pid"
    wait "$tracer"
    status=$?
    [ "$status" -eq $((128 + $(kill -l "$sig"))) ] && ok "SIG$sig ends the export as the signal does" \
      || fail "SIG$sig: status $status"
    no_temporaries "SIG$sig" "$work"
    [ ! -e signalled.csv ] && ok "SIG$sig: no output under the final name" || fail "SIG$sig left an output"
  done
  set +m
else
  echo "skip: strace is not installed (the signal cases also run in the unit tests)"
fi

[ "$failures" -eq 0 ] && echo PASS || { echo "$failures failures" >&2; exit 1; }
