#!/bin/bash
# The backend choice from outside: a compositor that cannot be reached, or a Wayland client
# library that cannot be used, leaves the program on X11 where the session also names an X
# display, and ends it with one line and status 1 where it does not.
#   fallback_test.sh PAGEWISE
set -u
english=$1
. "$(dirname "$0")/../../support/wayland_test.sh"
. "$here/../../support/libraries.sh"
absent_compositor="pagewise-absent-$$"

start_xserver
XDG_RUNTIME_DIR=$work_dir WAYLAND_DISPLAY=$absent_compositor "$english" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
check "no compositor, an X display: the window is on X11" [ -n "$(window_of "$pid")" ]
check "... and nothing on stderr" [ ! -s "$work_dir/stderr" ]
stop_process "$pid"

# Bounded, as a program that hangs instead of ending would hold the test up.
run_within 30 "the program to end without a display" \
    env XDG_RUNTIME_DIR="$work_dir" WAYLAND_DISPLAY="$absent_compositor" DISPLAY= "$english" 2>"$work_dir/stderr"
status=$?
check "no compositor and no X display: status 1 (got $status)" [ "$status" -eq 1 ]
check "... with one line that names the compositor ($(head -c 200 "$work_dir/stderr"))" \
    [ "$(cat "$work_dir/stderr")" = "Pagewise: cannot connect to the Wayland compositor \"$absent_compositor\"" ]

# A library under the client library's name that has none of its functions, found first. The
# program is not linked against the client library, so only the loader meets it.
unusable_library "$english" "$work_dir/lib" libwayland-client.so.0
XDG_RUNTIME_DIR=$work_dir WAYLAND_DISPLAY=$absent_compositor LD_LIBRARY_PATH=$work_dir/lib "$english" \
    2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
check "an unusable client library, an X display: the window is on X11" [ -n "$(window_of "$pid" 20)" ]
stop_process "$pid"

run_within 30 "the program to end without a display" env XDG_RUNTIME_DIR="$work_dir" \
    WAYLAND_DISPLAY="$absent_compositor" LD_LIBRARY_PATH="$work_dir/lib" DISPLAY= "$english" 2>"$work_dir/stderr"
status=$?
check "an unusable client library and no X display: status 1 (got $status)" [ "$status" -eq 1 ]
names_the_library()
{
    [ "$(wc -l <"$work_dir/stderr")" -eq 1 ] &&
        [[ $(cat "$work_dir/stderr") == "Pagewise: "*"libwayland-client.so.0: undefined symbol: wl_"* ]]
}
check "... with one line that names the library and what it lacks ($(head -c 200 "$work_dir/stderr"))" \
    names_the_library

checks_summary
