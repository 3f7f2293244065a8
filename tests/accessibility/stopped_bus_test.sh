#!/bin/bash
# An accessibility bus that accepts the program's connection and answers nothing (its daemon
# stopped) holds nothing up: the window draws its first frame, draws a click within the bound and
# closes within it, its memory stays put, and it writes at most one line on stderr. Once the
# daemon goes on again the program joins the registry, and a screen reader reads and works it.
#   stopped_bus_test.sh PAGEWISE PAGES_TOOL BOUND_S
# BOUND_S is the bound of a click and of a close: 2 s, 3 s in a sanitizer build.
set -u
here=$(dirname "$0")
. "$here/../support/xserver.sh"
. "$here/../support/session_bus.sh"
. "$here/../support/checks.sh"
. "$here/../support/window_holds.sh"
program=$1
pages_tool=$2
bound=$3
client() { /usr/bin/python3 "$here/atspi_client.py" "$@"; }
# The program loads the D-Bus library only to join the accessibility bus, and connects right
# after: once it is mapped, the program is on its way to the stopped daemon.
joined() { grep -q '/libsystemd\.so' "/proc/$1/maps" 2>/dev/null; }

start_xserver
start_session_bus on
"$pages_tool" --edition en --page start-up --png "$work_dir/start-up.png"
"$pages_tool" --edition en --page "Interface 1" --png "$work_dir/interface1.png"
"$pages_tool" --edition en --page "History 1" --png "$work_dir/history1.png"

# Stopped before the program starts: its first frame comes before it asks for the status.
kill -STOP "$a11y_bus_pid"
# Going on at the end, so that it ends on TERM as everything else does.
on_exit 'kill -CONT "$a11y_bus_pid"'
"$program" 2>"$work_dir/stopped.stderr" &
pid=$!
track_pid "$pid"
holds_first_frame stopped "$pid" "$work_dir/start-up.png"
check "stopped: the program joins the accessibility bus" eventually joined "$pid"
holds_click_and_close stopped "$pid" "$work_dir/stopped.stderr" "$work_dir/interface1.png" "$bound"
forget_pid "$pid"

# Going on while the program waits for it: the program is on the desktop then, a screen reader
# finds the control it asks for among the frame's children and clicks it, and the window is the
# user's as before.
"$program" 2>"$work_dir/resumed.stderr" &
pid=$!
track_pid "$pid"
holds_first_frame resumed "$pid" "$work_dir/start-up.png"
check "resumed: the program joins the accessibility bus" eventually joined "$pid"
kill -CONT "$a11y_bus_pid"
check "resumed: the screen reader finds History and clicks it" client click Pagewise Label5
check "resumed: the window shows the page the screen reader's click chose" \
    window_shows "$held_window" "$work_dir/resumed-history.png" "$work_dir/history1.png"
holds_click_and_close resumed "$pid" "$work_dir/resumed.stderr" "$work_dir/interface1.png" "$bound"
forget_pid "$pid"

checks_summary
