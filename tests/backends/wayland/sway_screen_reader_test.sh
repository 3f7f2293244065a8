#!/bin/bash
# The English program as a native Wayland client of a headless sway, seen by a screen reader: on
# a private session bus with the accessibility launcher, both run as the compositor's user, the
# client finds the application and its frame, performs "click" on Label3 and reads the new
# heading; the window then shows that page as the renderer draws it. A failing access in a click
# the screen reader performs is reported as after a pointer click: stderr, a message box, status 1.
#   sway_screen_reader_test.sh PAGEWISE PAGEWISE-PAGES FAILING-VIEWER
set -u
program=$1
pages_tool=$2
failing_viewer=$3
. "$(dirname "$0")/../../support/wayland_test.sh"
. "$here/../../support/session_bus.sh"

atspi_client="$here/../../accessibility/atspi_client.py"
wayland_readable program failing_viewer atspi_client pages_tool

start_compositor sway "output HEADLESS-1 resolution 1024x768 position 0 0"
session_bus_user="setpriv --reuid=$wayland_uid --regid=$wayland_uid --clear-groups"
session_bus_dir=$compositor_runtime
start_session_bus on

client() { $session_bus_user /usr/bin/python3 "$atspi_client" "$@"; }
$wayland_user DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" "$program" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
check "the screen reader finds the window, clicks Label3 and reads the new heading" \
    client wayland Pagewise en "$pages_tool"

window_line() { $wayland_user swaymsg -t get_tree | /usr/bin/python3 "$here/window_in_tree.py" "$pid"; }
shown_as_rendered() {
    local line left top width height
    line=$(window_line)
    [ -n "$line" ] || return 1
    IFS=$'\t' read -r _ _ left top width height <<<"$line"
    rm -f "$compositor_runtime/screen.png"
    $wayland_user grim "$compositor_runtime/screen.png" &&
        convert "$compositor_runtime/screen.png" -crop "${width}x$height+$left+$top" +repage "$work_dir/shot.png" &&
        same_picture "$work_dir/shot.png" "$work_dir/rendered.png"
}
"$pages_tool" --edition en --page "Interface 1" --png "$work_dir/rendered.png"
# The repaint comes on the program's own schedule: up to 30 s on a loaded machine.
shows_interface() {
    local deadline
    deadline=$(deadline_in 30)
    until shown_as_rendered; do
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "the window to show Interface 1"; return 1; }
        sleep 0.2
    done
}
check "the window shows the page the screen reader's click chose" shows_interface

$wayland_user swaymsg -q "[pid=$pid]" kill
# A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
check "the compositor's close ends the program" ends_within "$pid" 30
wait "$pid"
check "exit status 0" [ $? -eq 0 ]
check "nothing on stderr ($(head -c 200 "$work_dir/stderr"))" [ ! -s "$work_dir/stderr" ]
forget_pid "$pid"

# Access 3 is the Interface topic's third write.
$wayland_user DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" "$failing_viewer" en 3 2>"$work_dir/stderr" >/dev/null &
pid=$!
track_pid "$pid"
check "failing click: the client clicks Label3" client click Pagewise Label3
box_shown() { [ "$($wayland_user swaymsg -t get_tree | grep -c '"pid": '"$pid")" -eq 2 ]; }
check "failing click: a message box appears" eventually box_shown
check "failing click: the failure on stderr ($(head -c 200 "$work_dir/stderr"))" \
    [ "$(cat "$work_dir/stderr")" = "Pagewise: run-time error: property access 3 failed" ]
$wayland_user swaymsg -q "[pid=$pid]" kill
check "failing click: the program ends" ends_within "$pid" 30
wait "$pid"
check "failing click: exit status 1" [ $? -eq 1 ]
checks_summary
