#!/usr/bin/env bash
# The key probe in tmux at 80x25 shows the PC code of each key: cursor and
# function keys in the forms terminals send, Ctrl and Alt combinations, a
# lone Esc, a UTF-8 letter, and Ctrl+C, which is a key and stops nothing.
# Usage: test_keyprobe_keys.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
. "$2/tests/e2e/lib.sh"
probe="$build/keyprobe"
[ -x "$probe" ] || e2e_fail "$probe is not built"

# name | send-keys arguments | the code the probe must show
cases=(
    "Up (CSI)|-H 1b 5b 41|0,72"
    "Up (tmux's own)|Up|0,72"
    "Ctrl+Left|-H 1b 5b 31 3b 35 44|0,115"
    "Ctrl+End|-H 1b 5b 31 3b 35 46|0,117"
    "F1 (SS3)|-H 1b 4f 50|0,59"
    "F1 (tmux's own)|F1|0,59"
    "F10|-H 1b 5b 32 31 7e|0,68"
    "Alt+U|-H 1b 75|0,22"
    "Ins|-H 1b 5b 32 7e|0,82"
    "Del|-H 1b 5b 33 7e|0,83"
    "PgDn|-H 1b 5b 36 7e|0,81"
    "lone Esc|-H 1b|27"
    "Backspace|-H 7f|8"
    "Enter|-H 0d|13"
    "Ctrl+C|-H 03|3"
    "o with double acute|-H c5 91|147"
    "a plain letter after Ctrl+C|-H 61|97"
)

for term in tmux-256color screen; do
    e2e_start "TERM=$term '$probe'"
    e2e_wait_for "keyprobe  pid"
    n=0
    for c in "${cases[@]}"; do
        IFS='|' read -r name keys code <<<"$c"
        n=$((n + 1))
        # shellcheck disable=SC2086  # keys are several send-keys words
        e2e_keys $keys
        line=$(printf '%4d  key: %s' "$n" "$code")
        e2e_poll e2e_has "$line" || e2e_fail "$term: $name: expected \"$line\""
    done
    # Still running after Ctrl+C; q twice ends it.
    e2e_keys q q
    e2e_wait_gone "keyprobe  pid"
    e2e_stop
    echo "ok: $term, ${#cases[@]} keys"
done
# Mouse reports (SGR form) while reporting is on: a click pressed and
# released within one read still counts once; keys go on working.
e2e_start "TERM=tmux-256color '$probe' --mouse"
e2e_wait_for "keyprobe  pid"
e2e_flag_is mouse_sgr_flag 1 || e2e_fail "mouse: SGR reporting is not on"
e2e_keys -H 1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d
e2e_wait_for "   1  mouse: left 10,5"
e2e_keys -H 1b 5b 3c 32 3b 37 39 3b 32 35 4d
e2e_wait_for "   2  mouse: right 79,25"
e2e_keys -H 61
e2e_wait_for "   3  key: 97"
e2e_stop
echo "ok: mouse"

# Text mode and colours: mode 3 in colour; mode 7 without colours (NO_COLOR
# set, or a terminal with none), where 1Fh shows bold reverse, no colour.
# environment | mode | what the title bar (1Fh) must look like (capture -e)
modes=(
    "TERM=tmux-256color|3|\[97m.\[44m|"
    "TERM=screen|3|\[1m.\[37m.\[44m|"
    "NO_COLOR=1 TERM=tmux-256color|7|\[1;7m|"
    "TERM=vt100|7|\[1;7m|"
)
for c in "${modes[@]}"; do
    IFS='|' read -r env mode look _ <<<"$c"
    e2e_start "$env '$probe'"
    e2e_wait_for "keyprobe  pid"
    e2e_has "mode $mode " || e2e_fail "$env: not text mode $mode"
    title=$(e2e_tmux capture-pane -p -e -t "$e2e_session" | head -1)
    grep -q "$look" <<<"$title" || e2e_fail "$env: title bar is not $look: $(cat -v <<<"$title")"
    if [ "$mode" = 7 ] && grep -qE '\[([0-9]+;)*(3[0-7]|4[0-7]|9[0-7]|38|48)(;|m)' <<<"$title"; then
        e2e_fail "$env: colours in monochrome: $(cat -v <<<"$title")"
    fi
    e2e_stop
done
echo "ok: colour and monochrome"
echo PASS
