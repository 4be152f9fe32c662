#!/usr/bin/env bash
# korvalis-print as a process, on what a careless or hostile user gives it:
# a 300 MB stream (peak memory measured: it stays below 64 MB, as the pages
# are written out one at a time), a run killed in the middle of a PDF (no
# half PDF under the output's name), a PDF asked for on a terminal
# (refused), a full disk and a file size limit (a message, status 1,
# nothing left behind), a runaway of millions of form feeds (refused past
# 100,000 pages, memory bounded, nothing left).
# The PDF of 300 MB takes minutes (about 55,000 pages through cairo), so
# the PDF is measured on 30 MB unless PDF_MEGABYTES says otherwise; its
# peak grows by about a hundred bytes a page (cairo's index of the pages).
# Usage: test_print_streams.sh BUILD_DIR [MEGABYTES [PDF_MEGABYTES]]
set -uo pipefail
build=$(cd "$1" && pwd)
megabytes=${2:-300}
pdf_megabytes=${3:-${PDF_MEGABYTES:-30}}
print=$build/korvalis-print
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One page of a list as korvalis prints it: the reset, 65 lines of 80
# characters (box-drawing separators and accented letters in the code
# page), a form feed.
page=$work/page.prn
{
    printf '\033@'
    for line in $(seq 1 65); do
        printf 'Sor %05d \263 K\202nyvt\240r \263 \217rp\240d \223r\226 \263 %-40s\r\n' "$line" "szerz" 
    done
    printf '\f'
} > "$page"

# ---- memory: peak resident size of a 300 MB stream, text and PDF ----------
if [ -x /usr/bin/time ]; then
    for format in text pdf; do
        size_mb=$megabytes
        [ "$format" = pdf ] && size_mb=$pdf_megabytes
        bytes=$((size_mb * 1024 * 1024))
        start=$(date +%s)
        # yes ends each copy with a line feed: the page without its form
        # feed fills the 66 lines of the form with it, one page a copy.
        yes "$(head -c -1 "$page")" | head -c "$bytes" \
            | /usr/bin/time -f '%M' -o "$work/peak" "$print" -f "$format" >"$work/out.$format" 2>"$work/err"
        status=${PIPESTATUS[2]}  # yes itself ends by SIGPIPE
        peak_kb=$(tail -1 "$work/peak")
        size=$(stat -c %s "$work/out.$format")
        echo "memory: $size_mb MB stream as $format: peak ${peak_kb} KB resident, $size bytes out," \
             "$(( $(date +%s) - start )) s, status $status"
        [ "$status" = 0 ] || fail "$format of the long stream: status $status: $(head -c 300 "$work/err")"
        [ "${PRINT_STREAMS_NO_MEMORY_BOUND:-0}" = 1 ] || [ "$peak_kb" -lt $((64 * 1024)) ] \
            || fail "$format of the long stream: peak $peak_kb KB, not below 64 MB"
        rm -f "$work/out.$format"
    done
else
    echo "SKIP (memory): /usr/bin/time is not installed (package time)"
fi

# ---- a runaway stream of form feeds ---------------------------------------
# 4 million form feeds would be 4 million pages: past 100,000 the stream is
# refused with a message and status 1, memory stays below 64 MB, and no
# PDF (nor half of one) is left.
for format in pdf text; do
    dir=$work/feeds-$format
    mkdir -p "$dir"
    start=$(date +%s)
    head -c 4000000 /dev/zero | tr '\0' '\f' \
        | if [ -x /usr/bin/time ]; then /usr/bin/time -f '%M' -o "$work/peak" "$print" -f "$format" -o "$dir/lista.$format"
          else "$print" -f "$format" -o "$dir/lista.$format"; fi 2>"$dir/err"
    status=${PIPESTATUS[2]}
    peak_kb=$( [ -x /usr/bin/time ] && tail -1 "$work/peak" || echo 0)
    echo "form feeds: 4,000,000 as $format: status $status, peak ${peak_kb} KB, $(( $(date +%s) - start )) s: $(cat "$dir/err")"
    [ "$status" = 1 ] || fail "form feeds as $format: status $status"
    grep -q "more than 100000 pages" "$dir/err" || fail "form feeds as $format: $(head -c 300 "$dir/err")"
    [ "${PRINT_STREAMS_NO_MEMORY_BOUND:-0}" = 1 ] || [ "$peak_kb" -lt $((64 * 1024)) ] \
        || fail "form feeds as $format: peak $peak_kb KB, not below 64 MB"
    leftover=$(ls -A "$dir" | grep -v '^err$' || true)
    [ -z "$leftover" ] || fail "form feeds as $format: left $leftover"
done

# ---- killed in the middle of a PDF ---------------------------------------
# The stream stays open (more pages may come), so the run is caught half
# way: pages already written into its temporary file (300 pages make a few
# hundred kilobytes of PDF), no trailer yet.
# (SIGINT is left out: a shell without job control starts a background
# command with SIGINT ignored, and an ignored signal stays ignored.)
for sig in KILL TERM HUP; do
    dir=$work/kill-$sig
    mkdir -p "$dir"
    mkfifo "$dir/in"
    "$print" -o "$dir/lista.pdf" <"$dir/in" 2>"$dir/err" &
    pid=$!
    exec 3>"$dir/in"
    for n in $(seq 1 300); do cat "$page" >&3; done
    temp=
    for _ in $(seq 1 100); do
        temp=$(ls -A "$dir" | grep '^\.lista\.pdf\.' | head -1)
        [ -n "$temp" ] && [ "$(stat -c %s "$dir/$temp")" -gt 0 ] && break
        sleep 0.1
    done
    [ -n "$temp" ] && [ "$(stat -c %s "$dir/$temp")" -gt 0 ] \
        || fail "$sig: no PDF begun in a temporary file beside lista.pdf: $(ls -A "$dir")"
    kill -s "$sig" "$pid"
    wait "$pid" 2>/dev/null
    status=$?
    exec 3>&-
    rm -f "$dir/in"
    [ -e "$dir/lista.pdf" ] && fail "$sig: a half PDF stands under lista.pdf"
    if [ "$sig" = KILL ]; then
        # Nothing runs on SIGKILL: only the hidden temporary may be left.
        leftover=$(ls -A "$dir" | grep -v '^err$' | grep -v '^\.lista\.pdf\.' || true)
    else
        leftover=$(ls -A "$dir" | grep -v '^err$' || true)
        [ "$status" = $((128 + $(kill -l "$sig"))) ] || fail "$sig: status $status, not the signal's"
    fi
    [ -z "$leftover" ] || fail "$sig: left $leftover behind"
    if [ "$sig" = KILL ]; then
        # The next run of the same output takes the killed run's file away.
        cat "$page" | "$print" -o "$dir/lista.pdf" 2>>"$dir/err" || fail "after KILL: $(cat "$dir/err")"
        [ "$(ls -A "$dir" | grep -c '^\.lista\.pdf\.')" = 0 ] || fail "after KILL: the next run left $(ls -A "$dir")"
    fi
    echo "killed with SIG$sig mid-PDF: status $status, no lista.pdf"
done

# ---- a complete run gives the whole PDF under the name -------------------
dir=$work/whole
mkdir -p "$dir"
cat "$page" "$page" | "$print" -o "$dir/lista.pdf" 2>"$dir/err"
[ "$?" = 0 ] || fail "whole PDF: $(cat "$dir/err")"
tail -c 8 "$dir/lista.pdf" | grep -q '%%EOF' || fail "whole PDF: no trailer"
[ "$(ls -A "$dir" | grep -c '^\.lista')" = 0 ] || fail "whole PDF: a temporary file stayed"
if command -v pdfinfo >/dev/null; then
    pdfinfo "$dir/lista.pdf" | grep -q '^Pages: *2$' || fail "whole PDF: not 2 pages"
fi

# ---- a PDF is not written to a terminal ------------------------------------
if command -v script >/dev/null; then
    script -qec "'$print' -f pdf '$page'" /dev/null </dev/null >"$work/tty" 2>&1
    status=$?
    [ "$status" = 1 ] || fail "PDF to a terminal: status $status"
    grep -q "is a terminal: a PDF is not written to one" "$work/tty" || fail "PDF to a terminal: $(head -c 200 "$work/tty")"
    grep -q '%PDF' "$work/tty" && fail "PDF to a terminal: PDF bytes reached it"
    # Text is for terminals.
    script -qec "'$print' '$page'" /dev/null </dev/null >"$work/tty" 2>&1
    grep -q "Sor 00065" "$work/tty" || fail "text to a terminal: $(head -c 200 "$work/tty")"
fi

# ---- a full disk, a file size limit --------------------------------------
"$print" -f text -o /dev/full "$page" 2>"$work/err"
status=$?
[ "$status" = 1 ] || fail "/dev/full: status $status"
grep -q "cannot write /dev/full: No space left on device" "$work/err" || fail "/dev/full: $(cat "$work/err")"
dir=$work/limit
mkdir -p "$dir"
(ulimit -f 16; for n in $(seq 1 20); do cat "$page"; done | "$print" -o "$dir/lista.txt" 2>"$dir/err")
status=$?
[ "$status" = 1 ] || fail "ulimit -f: status $status: $(cat "$dir/err")"
grep -q "File too large" "$dir/err" || fail "ulimit -f: $(cat "$dir/err")"
leftover=$(ls -A "$dir" | grep -v '^err$' || true)
[ -z "$leftover" ] || fail "ulimit -f: left $leftover"

# ---- outputs it must never replace ----------------------------------------
# A database's files (any letter case) and a file another program holds
# locked, as a running korvalis holds its data file: refused with status 1,
# the file as it was, even with --force.
printf 'DATA' > "$work/KONYV.KDT"
printf 'FORM' > "$work/konyv.kfo"
printf 'HELD' > "$work/held.txt"
for target in KONYV.KDT konyv.kfo; do
    "$print" -f text --force -o "$work/$target" "$page" >/dev/null 2>"$work/err"
    status=$?
    [ "$status" = 1 ] || fail "-o $target: status $status, not 1"
    grep -q "database" "$work/err" || fail "-o $target: the message does not say why: $(cat "$work/err")"
done
[ "$(cat "$work/KONYV.KDT")$(cat "$work/konyv.kfo")" = DATAFORM ] || fail "a database file was written over"
if command -v flock >/dev/null; then
    flock "$work/held.txt" sleep 5 &
    holder=$!
    sleep 0.5
    "$print" -f text --force -o "$work/held.txt" "$page" >/dev/null 2>"$work/err"
    status=$?
    kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null
    [ "$status" = 1 ] || fail "-o a held file: status $status, not 1"
    [ "$(cat "$work/held.txt")" = HELD ] || fail "a held file was written over"
fi

[ "$failures" = 0 ] && echo "korvalis-print streams: all cases passed"
exit $((failures > 0))
