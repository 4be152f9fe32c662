#!/usr/bin/env bash
# A pair save killed (SIGKILL) at each of its steps: `korvalis-data import
# --force` over an existing database, run as the test build's
# korvalis-data-cut, whose seam kills it at step N. Then `korvalis-data
# check` settles the pair, says on standard error whether it finished the
# save, and calls the pair sound; an export gives the whole old table or
# the whole new one, never one file of each. Last, korvalis in tmux loads a
# pair killed between its two renames: it says it finished the save, and
# the new rows are there.
# Usage: test_pair_save_cut.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
. "$source_dir/tests/e2e/lib.sh"
data="$build/korvalis-data"
cut="$build/korvalis-data-cut"
program="$build/korvalis"
for p in "$data" "$cut" "$program"; do [ -x "$p" ] || e2e_fail "$p is not built"; done

work=$(mktemp -d /tmp/korvalis_pair_cut.XXXXXX)
trap 'e2e_cleanup; rm -rf "$work"' EXIT
printf 'Nev,Varos\nAnna,Pecs\nBela,Gyor\nCili,Eger\n' > "$work/old.csv"
printf 'Cim,Szerzo,Ev\nEgri csillagok,Gardonyi Geza,1901\n' > "$work/new.csv"
for which in old new; do
    mkdir "$work/ref-$which"
    "$data" import "$work/$which.csv" -o "$work/ref-$which/TAB" 2>/dev/null || e2e_fail "import of $which.csv"
    "$data" export "$work/ref-$which/TAB" -o "$work/$which.expected.csv" 2>/dev/null || e2e_fail "export of $which"
done

# What the next look finds after a kill at each step (PairCut 0-8): the
# old pair until the journal is named, then the save finished.
expected=(old old old new new new new new new)
for n in 0 1 2 3 4 5 6 7 8; do
    db="$work/cut$n"
    mkdir "$db"
    "$data" import "$work/old.csv" -o "$db/TAB" 2>/dev/null || e2e_fail "step $n: first import"
    # (in braces, so that the shell's own "Killed" goes with the rest)
    { KORVALIS_TEST_PAIR_CUT=$n "$cut" import --force "$work/new.csv" -o "$db/TAB"; } 2>/dev/null
    rc=$?
    [ "$rc" = 137 ] || e2e_fail "step $n: the import was not killed (status $rc)"

    "$data" check "$db/TAB" > "$db/check.out" 2> "$db/check.err"
    rc=$?
    [ "$rc" = 0 ] || { cat "$db/check.out" "$db/check.err"; e2e_fail "step $n: check says $rc"; }
    grep -q "sound" "$db/check.out" || e2e_fail "step $n: check did not call the pair sound"
    if [ "$n" -ge 3 ] && [ "$n" -le 7 ]; then
        grep -q "a save cut off between the database's two files was finished" "$db/check.err" \
            || { cat "$db/check.err"; e2e_fail "step $n: check did not say it finished the save"; }
    elif [ -s "$db/check.err" ]; then
        cat "$db/check.err"; e2e_fail "step $n: check reported a save to settle where none was"
    fi
    "$data" export "$db/TAB" -o "$db/table.csv" 2>/dev/null || e2e_fail "step $n: export"
    cmp -s "$db/table.csv" "$work/${expected[$n]}.expected.csv" \
        || { cat "$db/table.csv"; e2e_fail "step $n: not the whole ${expected[$n]} table"; }
    ls -A "$db" | grep -q '\.journal$' && e2e_fail "step $n: a journal is left"
    echo "step $n: ${expected[$n]} pair"
done

# korvalis loads a pair killed between its renames (new data file, old
# form file on disk): the save is finished and said so; the new row loads.
db="$work/tmux"
mkdir "$db"
"$data" import "$work/old.csv" -o "$db/TAB" 2>/dev/null || e2e_fail "import for korvalis"
{ KORVALIS_TEST_PAIR_CUT=4 "$cut" import --force "$work/new.csv" -o "$db/TAB"; } 2>/dev/null
[ $? = 137 ] || e2e_fail "the import for korvalis was not killed"
e2e_start "cd '$db' && TERM=tmux-256color '$program'"
e2e_korvalis_past_title
e2e_keys s
e2e_wait_for "║ Adatbázis betöltés"
e2e_keys Enter
e2e_wait_for "│ TAB.KDT"
e2e_has "journal" && e2e_fail "the picker shows the journal"
e2e_keys Enter
e2e_wait_for "Egy félbeszakadt mentést befejeztem, az új állományok érvényesek!"
e2e_has "$db/TAB.KDT" || e2e_fail "the message does not name the data file"
e2e_keys Space
e2e_wait_gone "félbeszakadt"
e2e_wait_for "Adatszám:"
e2e_screen | grep -Eq "Adatszám: +1( |$)" || e2e_fail "the new pair's one row is not loaded"
e2e_stop
ls -A "$db" | grep -q '\.journal$' && e2e_fail "korvalis left the journal"
"$data" export "$db/TAB" -o "$db/table.csv" 2>/dev/null && cmp -s "$db/table.csv" "$work/new.expected.csv" \
    || e2e_fail "the pair korvalis settled is not the new one"
echo "korvalis: finished the cut-off save and loaded the new pair"
echo "PASS"
