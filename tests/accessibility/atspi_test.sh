#!/bin/sh
# Both programs as a screen reader sees them, on a private session bus with the accessibility
# bus launcher and a private X server.
#   atspi_test.sh PAGEWISE ZIDUDAZO PAGES_TOOL FAILING_VIEWER
# Each program starts while the session's accessibility is off, and must be found once it is
# switched on as a screen reader switches it. Then: the tree, clicks and events, bad requests
# (atspi_client.py); a failing access in a screen reader's click ends the program as a mouse
# click does; and an accessibility bus that goes away leaves the window working.
set -u
here=$(dirname "$0")
. "$here/../support/xserver.sh"
. "$here/../support/session_bus.sh"
. "$here/../support/checks.sh"
pages_tool=$3
viewer=$4
client() { /usr/bin/python3 "$here/atspi_client.py" "$@"; }
# Closes the window NAME of process PID as a user does (Alt+F4); it must end with status 0 and
# have written nothing on its stderr, work_dir/NAME.stderr.
closes_cleanly()
{
    xdotool mousemove --window "$3" 300 200 key alt+F4
    # A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
    ends_within "$2" 30 || fail "$1: did not close"
    wait "$2"
    [ $? -eq 0 ] || fail "$1: exit status"
    [ ! -s "$work_dir/$1.stderr" ] || { fail "$1: wrote to stderr"; cat "$work_dir/$1.stderr" >&2; }
}

start_xserver
start_session_bus off

for program in "$1" "$2"; do
    name=$(basename "$program")
    case "$name" in Zidudazo*) edition=de ;; *) edition=en ;; esac
    "$program" 2>"$work_dir/$name.stderr" &
    pid=$!
    track_pid "$pid"
    window=$(window_of "$pid")
    [ -n "$window" ] || { fail "$name: no window"; continue; }
    # Switched on after the program started: it follows the status and joins then. (It asks for
    # the status after it has subscribed to its changes, so no moment of switching is missed.)
    set_accessibility on
    client check "$name" "$edition" "$window" "$pages_tool" || fail "$name: the screen reader's checks"
    set_accessibility off
    closes_cleanly "$name" "$pid" "$window"
done

# A failing access in a click that a screen reader performs: reported on stderr, a message
# over the window, status 1 once it is dismissed. Access 3 is the Interface topic's third write.
set_accessibility on
"$viewer" en 3 2>"$work_dir/failing.stderr" >/dev/null &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
if [ -n "$window" ]; then
    client click Pagewise Label3 || fail "failing click: the client could not click"
    message=""
    message_deadline=$(deadline_in 30)
    while [ "$(now_ms)" -lt "$message_deadline" ]; do
        message=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -v "^$window\$" | head -n 1)
        [ -n "$message" ] && break
        sleep 0.1
    done
    [ -n "$message" ] || { gave_up "the message window"; fail "failing click: no message window"; }
    grep -qx "Pagewise: run-time error: property access 3 failed" "$work_dir/failing.stderr" ||
        { fail "failing click: the report on stderr"; cat "$work_dir/failing.stderr" >&2; }
    [ -n "$message" ] && xdotool mousemove --window "$message" 10 10 key Return
    ends_within "$pid" 30 || fail "failing click: the program did not end"
    wait "$pid"
    [ $? -eq 1 ] || fail "failing click: exit status not 1"
else
    fail "failing click: no window"
fi

# A flood of clicks waits in no queue longer than a few: the rest are refused, and the window
# then shows the page that the clicks asked for and closes as ever.
"$1" 2>"$work_dir/flood.stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
if [ -n "$window" ]; then
    client flood Pagewise "$pid" || fail "flood: the screen reader's checks"
    "$pages_tool" --edition en --page "Interface 1" --png "$work_dir/interface1.png"
    window_shows "$window" "$work_dir/flooded.png" "$work_dir/interface1.png" ||
        fail "flood: the window does not show Interface 1"
    closes_cleanly flood "$pid" "$window"
else
    fail "flood: no window"
fi

# The accessibility bus and its launcher go away under a running program: the window goes on
# working.
"$1" 2>"$work_dir/vanishing.stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
if [ -n "$window" ]; then
    client click Pagewise Label4 || fail "vanishing bus: the client could not click"
    sleep 0.5
    stop_process "$launcher_pid"
    stop_process "$a11y_bus_pid"
    sleep 0.5
    # shellcheck disable=SC2046 # the viewer prints the centre as "X Y", two arguments
    xdotool mousemove --window "$window" $("$viewer" en centre Label5) click 1
    "$pages_tool" --edition en --page "History 1" --png "$work_dir/history1.png"
    window_shows "$window" "$work_dir/vanished.png" "$work_dir/history1.png" ||
        fail "vanishing bus: a mouse click afterwards did not show History 1"
    is_running "$pid" || fail "vanishing bus: the program ended"
    xdotool mousemove --window "$window" 300 200 key alt+F4
    ends_within "$pid" 30 || fail "vanishing bus: did not close"
    wait "$pid"
    [ $? -eq 0 ] || fail "vanishing bus: exit status"
else
    fail "vanishing bus: no window"
fi

checks_summary || exit 1
echo "screen reader: all checks passed"
