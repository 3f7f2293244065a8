#!/bin/sh
# A handler whose property access fails ends the running program: one line on stderr naming a
# run-time error, a message over the window as the failed click left it, and once that is
# dismissed (or the display goes away) exit status 1 with no window left. The program under
# test is the real window and event loop with a failure planted at the Nth access of the run.
#   untrapped_error_test.sh FAILING_VIEWER
set -u
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/checks.sh"
viewer=$1

# edition, failing access, controls clicked in turn, and how the run ends: the message
# dismissed with Return or Escape, the X server killed under it, or (no failure) Alt+F4.
# The Interface topic makes four writes, Next on Interface 1 seven reads and three writes, so
# 3 fails a write of the topic, 6 the second read of Next and 14 Next's last write.
cases="en 3 Label3 Return
de 3 Label3 Escape
en 6 Label3,nextp Return
de 6 Label3,nextp Return
en 14 Label3,nextp Escape
de 1 Label6 Return
en 4 Label3 server-killed
en 1000000 Label3,nextp,prev closed
de 1000000 Label3,nextp,prev closed"

click()
{
    # shellcheck disable=SC2046 # the viewer prints the centre as "X Y", two arguments
    xdotool mousemove --window "$1" $("$viewer" "$edition" centre "$2") click 1 </dev/null 2>/dev/null
    # Apart in time, so that no two clicks make a double-click.
    sleep 0.6
}

# The window of process $1 other than $2, within 30 s (a loaded machine, a sanitizer build).
other_window()
{
    other_deadline=$(deadline_in 30)
    while [ "$(now_ms)" -lt "$other_deadline" ]; do
        for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null </dev/null); do
            [ "$w" != "$2" ] && { echo "$w"; return; }
        done
        sleep 0.1
    done
    gave_up "a second window of process $1"
}

while read -r edition fail_at clicks ending; do
    what="$edition, failing access $fail_at, clicks $clicks, ending $ending"
    start_xserver
    err="$work_dir/stderr"
    "$viewer" "$edition" "$fail_at" 2>"$err" >/dev/null </dev/null &
    pid=$!
    track_pid "$pid"
    window=$(window_of "$pid")
    if [ -z "$window" ]; then
        fail "$what: no window"
        stop_process "$pid"
        continue
    fi
    for control in $(echo "$clicks" | tr ',' ' '); do
        click "$window" "$control"
    done
    expected_status=1
    case "$ending" in
    closed)
        expected_status=0
        xdotool key --window "$window" alt+F4 </dev/null 2>/dev/null
        ;;
    *)
        dialog=$(other_window "$pid" "$window")
        if [ -z "$dialog" ]; then
            fail "$what: no message appeared"
        else
            # While the message is up the failed window takes no more clicks.
            click "$window" Label1
            if [ "$ending" = server-killed ]; then
                kill -9 "$xserver_pid"
            else
                xdotool key --window "$dialog" "$ending" </dev/null 2>/dev/null
            fi
        fi
        ;;
    esac
    # A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
    if ! ends_within "$pid" 30; then
        fail "$what: still running"
        stop_process "$pid"
        stop_process "$xserver_pid"
        continue
    fi
    wait "$pid"
    status=$?
    [ "$status" -eq "$expected_status" ] || fail "$what: exit status $status, expected $expected_status"
    if [ "$ending" = closed ]; then
        [ -s "$err" ] && fail "$what: wrote to stderr"
    elif [ "$(head -n 1 "$err" | grep -c '^[^:]*: run-time error: property access')" -ne 1 ]; then
        fail "$what: the first line on stderr names no run-time error"
    elif [ "$ending" != server-killed ] && [ "$(wc -l <"$err")" -ne 1 ]; then
        fail "$what: more than one line on stderr"
    fi
    if [ "$ending" != server-killed ] && [ -n "$(xdotool search --pid "$pid" 2>/dev/null </dev/null)" ]; then
        fail "$what: a window is still there"
    fi
    echo "done: $what: status $status: $(tr '\n' '|' <"$err")"
    stop_process "$xserver_pid"
done <<CASES
$cases
CASES
checks_summary || exit 1
echo "untrapped errors: all cases passed"
