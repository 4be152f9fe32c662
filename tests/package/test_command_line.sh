#!/usr/bin/env bash
# The command line of korvalis and magreader: --help and --version answer on
# standard output and exit 0 without a terminal (no escape byte reaches the
# output, and no TERM is needed); a start folder that does not exist is
# refused with a message and status 1; anything else is a usage error (2).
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
for program in korvalis magreader; do
    expect "$program" 0 "^Usage: $program \[FOLDER\]" '' --help
    expect "$program" 0 "^$program $version\$" '' --version
    expect "$program" 2 '' "unknown option: --frobnicate" --frobnicate
    expect "$program" 2 '' "only one folder" /tmp /tmp
    expect "$program" 1 '' "/no/such/folder: No such file or directory" /no/such/folder
    expect "$program" 2 '' "not a folder" "$2/CMakeLists.txt"
done

[ "$failures" = 0 ] && echo "command line: all cases passed"
exit $((failures > 0))
