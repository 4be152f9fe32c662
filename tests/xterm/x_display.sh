# Sourced by the scripts that run korvalis in xterm on a virtual X server
# (tests/xterm/test_xterm_mouse.sh, bench/mouse_idle_xterm.sh).
#
# start_xterm WORK XTERM_ARGUMENTS...: an Xvfb of our own and xterm on it,
# in folder WORK. Sets xvfb_pid, xterm_pid, window and DISPLAY. Returns 0
# with the window up, 77 where the X server cannot start at all, 1 when
# the attempts are used up.
#
# A display number that Xvfb has written is not yet a display that takes
# connections, and an X server started by someone else at the same moment
# can take the number between them: xterm then ends with "Can't open
# display". So the display is tried with a client first, and a start that
# fails anyway is made again on a new server, a few times.
start_display() {
    local work=$1
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || return 77
    export DISPLAY=":$(head -1 "$work/display")"
    for _ in $(seq 50); do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

stop_display() {
    [ -n "${xterm_pid:-}" ] && kill "$xterm_pid" 2>/dev/null && wait "$xterm_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xterm_pid="" xvfb_pid=""
}

start_xterm() {
    local work=$1 attempt status=1 started=0
    shift
    for attempt in 1 2 3 4 5; do
        start_display "$work"
        status=$?
        if [ "$status" = 0 ]; then
            started=1
            (cd "$work" && LC_ALL=C.UTF-8 exec xterm "$@") >"$work/xterm.log" 2>&1 &
            xterm_pid=$!
            window=""
            for _ in $(seq 50); do
                window=$(xdotool search --pid "$xterm_pid" 2>/dev/null | head -1)
                [ -n "$window" ] && return 0
                kill -0 "$xterm_pid" 2>/dev/null || break
                sleep 0.1
            done
            echo "xterm start $attempt on $DISPLAY failed: $(head -c 300 "$work/xterm.log")" >&2
        fi
        stop_display
        # Not in step with another starter that failed at the same moment.
        sleep "0.$((RANDOM % 9 + 1))"
    done
    [ "$started" = 0 ] && [ "$status" = 77 ] && return 77
    return 1
}
