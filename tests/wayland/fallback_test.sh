#!/bin/bash
# The backend choice from outside: a compositor that cannot be reached leaves the program on X11
# where the session also names an X display, and ends it with one line and status 1 where it
# does not.
#   fallback_test.sh PAGEWISE
set -u
english=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xserver.sh"
. "$here/../support/checks.sh"
absent_compositor="pagewise-absent-$$"

start_xserver
XDG_RUNTIME_DIR=$work_dir WAYLAND_DISPLAY=$absent_compositor "$english" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
check "no compositor, an X display: the window is on X11" [ -n "$(window_of "$pid" 20)" ]
check "... and nothing on stderr" [ ! -s "$work_dir/stderr" ]
stop_process "$pid"

XDG_RUNTIME_DIR=$work_dir WAYLAND_DISPLAY=$absent_compositor DISPLAY= "$english" 2>"$work_dir/stderr"
status=$?
check "no compositor and no X display: status 1 (got $status)" [ "$status" -eq 1 ]
check "... with one line that names the compositor ($(head -c 200 "$work_dir/stderr"))" \
    [ "$(cat "$work_dir/stderr")" = "Pagewise: cannot connect to the Wayland compositor \"$absent_compositor\"" ]

checks_summary
