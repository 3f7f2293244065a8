#!/bin/sh
# Without a usable display each program must end at once with a non-zero status and one line
# on stderr: when DISPLAY is unset or empty, names no server, names a screen the server lacks,
# and when the server dies under a running window. A hang or a death by signal is a fault.
#   display_loss_test.sh PROGRAM...
set -u
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/checks.sh"

# Checks how process $2 (started for case $1, stderr in $3) ended, counting from now.
expect_clean_failure()
{
    what=$1 pid=$2 err=$3
    if ! ends_within "$pid" "$end_limit_s"; then
        fail "$what: still running $end_limit_s s later"
        stop_process "$pid"
        return
    fi
    wait "$pid"
    status=$?
    lines=$(wc -l <"$err")
    if [ "$status" -eq 0 ]; then
        fail "$what: exit status 0"
    elif [ "$status" -ge 128 ]; then
        fail "$what: exit status $status (killed by a signal?)"
    fi
    if [ "$lines" -ne 1 ] || [ -z "$(tr -d '[:space:]' <"$err")" ]; then
        fail "$what: expected one line on stderr, got $lines:"
        sed 's/^/    /' "$err" >&2
    else
        echo "ok: $what: status $status: $(cat "$err")"
    fi
}

# Runs the program with the given environment changes and checks that it fails cleanly.
run_without_display()
{
    what=$1 program=$2
    shift 2
    err="$work_dir/stderr"
    env "$@" "$program" 2>"$err" >/dev/null &
    pid=$!
    track_pid "$pid"
    expect_clean_failure "$what" "$pid" "$err"
}

# A display number that no server answers on.
absent=999
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do
    absent=$((absent + 1))
done

start_xserver
for program in "$@"; do
    name=$(basename "$program")
    run_without_display "$name, DISPLAY unset" "$program" -u DISPLAY
    run_without_display "$name, DISPLAY empty" "$program" DISPLAY=
    run_without_display "$name, DISPLAY=:$absent (no server)" "$program" DISPLAY=":$absent"
    run_without_display "$name, DISPLAY=nonsense" "$program" DISPLAY="no such display"
    run_without_display "$name, DISPLAY=$xserver_display.7 (no such screen)" "$program" DISPLAY="$xserver_display.7"
done
stop_process "$xserver_pid"

# The server goes away under a running window, without a word to its clients.
for program in "$@"; do
    name=$(basename "$program")
    start_xserver
    err="$work_dir/stderr"
    DISPLAY=$xserver_display "$program" 2>"$err" >/dev/null &
    pid=$!
    track_pid "$pid"
    if [ -z "$(DISPLAY=$xserver_display window_of "$pid")" ]; then
        fail "$name: no window appeared"
        stop_process "$pid"
    else
        kill -9 "$xserver_pid"
        expect_clean_failure "$name, X server killed" "$pid" "$err"
    fi
    stop_process "$xserver_pid"
done

# The server dies in the middle of a burst of clicks, while the program reads, paints and
# writes; wherever the loss meets it, it must end the same way.
for program in "$@"; do
    name=$(basename "$program")
    start_xserver
    err="$work_dir/stderr"
    DISPLAY=$xserver_display "$program" 2>"$err" >/dev/null &
    pid=$!
    track_pid "$pid"
    window=$(DISPLAY=$xserver_display window_of "$pid")
    if [ -z "$window" ]; then
        fail "$name: no window appeared"
        stop_process "$pid"
    else
        # Two topic labels in turn, so that every click repaints.
        for _ in $(seq 200); do
            echo "mousemove --window $window 56 24 click 1 mousemove --window $window 258 24 click 1"
        done >"$work_dir/burst"
        DISPLAY=$xserver_display xdotool - <"$work_dir/burst" >/dev/null 2>&1 &
        burst=$!
        track_pid "$burst"
        sleep 0.2
        kill -9 "$xserver_pid"
        expect_clean_failure "$name, X server killed during clicks" "$pid" "$err"
        stop_process "$burst"
    fi
    stop_process "$xserver_pid"
done

checks_summary || exit 1
echo "display loss: all cases passed"
