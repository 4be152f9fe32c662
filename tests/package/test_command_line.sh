#!/usr/bin/env bash
# The shared command line of the commands: --help/-h and --version/-V answer
# on standard output and exit 0 without a terminal (no escape byte reaches
# the output, and no TERM is needed), 1 when that output cannot be written;
# a usage error is one line and "Try '... --help'" with status 2; "--" ends
# the options. korvalis and magreader: a start folder that does not exist is
# refused with a message and status 1, and without a terminal on standard
# input and output they refuse to start (one line, status 1).
# Usage: test_command_line.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect PROGRAM STATUS STDOUT_PATTERN STDERR_PATTERN ARGS... (an empty
# pattern: that stream is not looked at)
expect() {
    local program=$1 want=$2 out_pattern=$3 err_pattern=$4
    shift 4
    local out err status
    out=$(mktemp) err=$(mktemp)
    env -u TERM "$build/$program" "$@" </dev/null >"$out" 2>"$err"
    status=$?
    [ "$status" = "$want" ] || fail "$program $*: status $status, wanted $want"
    [ -z "$out_pattern" ] || grep -qE -- "$out_pattern" "$out" || fail "$program $*: stdout lacks /$out_pattern/: $(head -c 300 "$out")"
    [ -z "$err_pattern" ] || grep -qE -- "$err_pattern" "$err" || fail "$program $*: stderr lacks /$err_pattern/: $(head -c 300 "$err")"
    if grep -q $'\e' "$out" "$err"; then fail "$program $*: an escape sequence was written"; fi
    rm -f "$out" "$err"
}

version=$(sed -n 's/^project(korvalis VERSION \([0-9.]*\).*/\1/p' "$2/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
try_line="^Try '[a-z-]+ --help' for more information\.\$"
# one_line_error PROGRAM ARGS...: status 2, exactly two lines on stderr.
one_line_error() {
    local program=$1 err
    shift
    err=$(env -u TERM "$build/$program" "$@" </dev/null 2>&1 >/dev/null)
    [ "$?" = 2 ] || fail "$program $*: status not 2"
    [ "$(printf '%s\n' "$err" | wc -l)" = 2 ] || fail "$program $*: not one line and the hint: $err"
    printf '%s\n' "$err" | tail -1 | grep -qE "$try_line" || fail "$program $*: no hint: $err"
}

for program in korvalis magreader korvalis-print korvalis-data; do
    [ -x "$build/$program" ] || continue
    usage="^Usage: $program \[OPTION\]\.\.\."
    [ "$program" = korvalis-data ] && usage="^Usage: korvalis-data info +DB\$"
    for help in --help -h; do expect "$program" 0 "$usage" '' $help; done
    # At most one list of options (the full-screen programs: exactly one, below).
    headings=$(env -u TERM "$build/$program" --help </dev/null | grep -c '^Options:')
    [ "$headings" -le 1 ] || fail "$program --help: $headings 'Options:' headings"
    for flag in --version -V; do expect "$program" 0 "^$program $version\$" '' $flag; done
    expect "$program" 2 '' "^$program: unknown option '--frobnicate'\$" --frobnicate
    expect "$program" 2 '' "^$program: option '--help' takes no value\$" --help=foo
    for args in --frobnicate --help=foo -Z; do one_line_error "$program" $args; done
    "$build/$program" --help >/dev/full 2>/dev/null
    [ "$?" = 1 ] || fail "$program --help >/dev/full: status not 1"
done

for program in korvalis magreader; do
    expect "$program" 0 "^  --no-mouse +leave the mouse to the terminal\$" '' --help
    headings=$(env -u TERM "$build/$program" --help </dev/null | grep -c '^Options:')
    [ "$headings" = 1 ] || fail "$program --help: $headings 'Options:' headings, wanted 1"
    expect "$program" 2 '' "only one folder" /tmp /tmp
    expect "$program" 1 '' "/no/such/folder: No such file or directory" /no/such/folder
    expect "$program" 1 '' "/no/such/folder: No such file or directory" -- /no/such/folder
    expect "$program" 2 '' "not a folder" "$2/CMakeLists.txt"
    # No terminal: one line, status 1, and nothing written to the output.
    expect "$program" 1 '' "^$program: standard input is not a terminal" /tmp
    if command -v script >/dev/null; then
        out=$(mktemp)
        TERM=xterm script -qec "'$build/$program' /tmp >'$out' 2>&1" /dev/null </dev/null >/dev/null
        status=$?
        [ "$status" = 1 ] || fail "$program >file: status $status, wanted 1"
        grep -q "^$program: standard output is not a terminal" "$out" \
            || fail "$program >file: $(head -c 300 "$out")"
        [ "$(wc -l <"$out")" = 1 ] || fail "$program >file: more than the one line"
        rm -f "$out"
    fi
done

[ "$failures" = 0 ] && echo "command line: all cases passed"
exit $((failures > 0))
