#!/usr/bin/env bash
# The terminal comes back on every way out of a program: its normal end, the
# signals that end it from outside (SIGTERM, SIGHUP, SIGINT) and a crash
# signal; a stop from outside (SIGTSTP) gives it back until SIGCONT. While
# the program runs the terminal is in raw mode. The probe runs from a shell
# command that prints a marker before and after it, and the modes of the
# pane's terminal are read from outside with stty.
# Usage: test_terminal_restore.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
. "$2/tests/e2e/lib.sh"
probe="$build/keyprobe"
[ -x "$probe" ] || e2e_fail "$probe is not built"

# Runs the probe (with extra arguments) between two markers; after it, the
# exit status and the terminal modes the shell finds.
start_probe() {
    e2e_start "ulimit -c 0; TERM=tmux-256color; export TERM; echo BEFORE-PROBE; '$probe' $1; \
echo AFTER-PROBE rc=\$?; stty -a | tr ' ' '\n' | grep -E '^-?(icanon|echo|isig|ixon)$' | sort | tr '\n' ' '; echo"
    e2e_wait_for "keyprobe  pid"
    pid=$(e2e_probe_pid)
    [ -n "$pid" ] || e2e_fail "no pid on the probe's title"
}

expect_raw_mode() {
    local modes
    modes=$(e2e_tty_modes)
    for m in -icanon -echo -isig -ixon -iexten -icrnl; do
        grep -qw -- "$m" <<<"$modes" || e2e_fail "$1: the running probe's terminal lacks $m"
    done
}

# The shell's view after the probe: status, cooked modes, cursor shown,
# mouse reporting off, alternate screen left (the marker printed before the
# probe is on the screen again and the probe's page is not).
expect_restored() {
    local what=$1 rc=$2 alternate=$3
    e2e_wait_for "AFTER-PROBE rc=$rc"
    e2e_wait_for "echo icanon isig ixon"
    e2e_flag_is alternate_on 0 || e2e_fail "$what: still on the alternate screen"
    e2e_flag_is cursor_flag 1 || e2e_fail "$what: cursor left hidden"
    e2e_flag_is mouse_any_flag 0 || e2e_fail "$what: mouse reporting left on"
    e2e_flag_is mouse_standard_flag 0 || e2e_fail "$what: mouse reporting left on"
    if [ "$alternate" = yes ]; then
        e2e_has "BEFORE-PROBE" || e2e_fail "$what: the screen from before is not back"
        e2e_lacks "keyprobe  pid" || e2e_fail "$what: the probe's page is still showing"
    else
        # The page stays; the shell goes on right below its last line.
        e2e_screen | grep -A1 -F "Each key shows its PC code" | tail -1 | grep -q "^AFTER-PROBE" \
            || e2e_fail "$what: the shell did not continue below the page"
        e2e_has "1  key: 0,72" || e2e_fail "$what: the page did not stay"
    fi
    e2e_stop
    echo "ok: $what"
}

# way out | how | exit status the shell sees
cases=(
    "normal end|keys q q|0"
    "SIGTERM|signal TERM|143"
    "SIGHUP|signal HUP|129"
    "SIGINT from outside|signal INT|130"
    "SIGUSR1|signal USR1|138"
    "SIGUSR2|signal USR2|140"
    "SIGALRM|signal ALRM|142"
    "SIGXCPU|signal XCPU|152"
    "SIGPROF|signal PROF|155"
    "SIGVTALRM|signal VTALRM|154"
    "a real-time signal|signal RTMIN+2|$((128 + $(kill -l RTMIN+2)))"
    "SIGPIPE, ignored|ignored PIPE|0"
    "SIGXFSZ, ignored|ignored XFSZ|0"
    "crash (SIGSEGV)|signal SEGV|139"
    "abort (SIGABRT)|signal ABRT|134"
)
for c in "${cases[@]}"; do
    IFS='|' read -r what how rc <<<"$c"
    start_probe --mouse
    e2e_flag_is alternate_on 1 || e2e_fail "$what: the probe is not on the alternate screen"
    e2e_flag_is mouse_standard_flag 1 || e2e_fail "$what: mouse reporting did not come on"
    expect_raw_mode "$what"
    case $how in
        keys*) e2e_keys ${how#keys } ;;
        signal*) kill -s "${how#signal }" "$pid" ;;
        ignored*)
            # The probe goes on: a key still shows, then it ends normally.
            kill -s "${how#ignored }" "$pid"
            e2e_keys -H 62
            e2e_wait_for "key: 98"
            expect_raw_mode "$what"
            e2e_keys q q ;;
    esac
    expect_restored "$what" "$rc" yes
done

# On the normal screen (as magreader) the page stays and the shell goes on
# below it.
start_probe --normal
e2e_flag_is alternate_on 0 || e2e_fail "--normal: the probe went to the alternate screen"
e2e_keys -H 1b 5b 41
e2e_wait_for "key: 0,72"
e2e_keys q q
expect_restored "normal screen" 0 no

# Stopped from outside, under an interactive shell with job control: the
# terminal is the shell's until `fg`, then the page comes back whole and
# keys work again.
e2e_start "env PS1='SHELL> ' TERM=tmux-256color bash --norc --noprofile -i"
e2e_wait_for 'SHELL>'
e2e_keys "'$probe'" Enter
e2e_wait_for "keyprobe  pid"
pid=$(e2e_probe_pid)
e2e_keys -H 61
e2e_wait_for "key: 97"
kill -s TSTP "$pid"
e2e_wait_flag alternate_on 0
e2e_wait_for "Stopped"
e2e_wait_gone "keyprobe  pid"
e2e_flag_is cursor_flag 1 || e2e_fail "SIGTSTP: cursor left hidden"
e2e_keys fg Enter
e2e_wait_flag alternate_on 1
e2e_wait_for "keyprobe  pid"
e2e_wait_for "key: 97"
expect_raw_mode "after fg"
e2e_keys -H 62
e2e_wait_for "key: 98"
e2e_keys q q
e2e_wait_flag alternate_on 0
e2e_wait_gone "keyprobe  pid"
e2e_stop
echo "ok: SIGTSTP, then fg"

echo PASS
