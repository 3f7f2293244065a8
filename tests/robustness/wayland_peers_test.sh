#!/bin/bash
# What stands where the Wayland compositor should be never stops the start. A socket that takes
# the connection and then does not speak Wayland (tests/support/fake_wayland.py: it says
# nothing, sends random bytes, text, a byte every half second, or a message no client can read,
# or tells its globals and then falls silent before it has said what its output is like),
# or one that accepts nothing and whose queue is full, where a blocking connect would wait:
# with an X display the window opens there, as rendered, holds (tests/support/window_holds.sh)
# and keeps no descriptor to that socket, and one line says why it is not on the compositor;
# without one the program ends within the bound with status 1 and one line. A session whose
# compositor cannot even be named (no runtime directory, a relative one, a name too long for a
# socket path), where the client library would print a line of its own: the window on X11 with
# nothing on stderr, and without an X display the program's one line, which says why.
#   wayland_peers_test.sh PAGEWISE PAGES_TOOL BOUND_S
set -u
english=$1
pages_tool=$2
bound=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xserver.sh"
. "$here/../support/checks.sh"
. "$here/../support/window_holds.sh"

start_xserver
"$pages_tool" --edition en --page start-up --png "$work_dir/start-up.png"
"$pages_tool" --edition en --page "Interface 1" --png "$work_dir/interface.png"
runtime=$work_dir/runtime
mkdir -m 700 "$runtime"

# One line in the file, which matches the glob pattern.
# shellcheck disable=SC2053 # the pattern is meant as one
one_line() { [ "$(wc -l <"$1")" -eq 1 ] && [[ $(cat "$1") == $2 ]]; }
said() { head -c 400 "$1" | tr '\n' '|'; }

# The descriptors of process $1 whose other end is a connection that the socket at $2 took: ss
# lists the socket's side of each, its path and, as the peer, the inode of the client's end.
descriptors_to()
{
    local peers fd link
    peers=" $(ss -xn | awk -v path="$2" '$5 == path { print $8 }' | tr '\n' ' ') "
    for fd in /proc/"$1"/fd/*; do
        link=$(readlink "$fd" 2>/dev/null) || continue
        [[ $link == "socket:["*"]" ]] || continue
        link=${link#socket:[}
        [[ $peers == *" ${link%]} "* ]] && echo -n "${fd##*/} "
    done
}

# The program without an X display ends within the bound with status 1 and one line that
# matches the pattern, run with the environment given (env's options and settings).
ends_alone() { # what, pattern, environment...
    local what=$1 pattern=$2 started status took
    shift 2
    started=$(now_ms)
    run_within $((bound + 2)) "$what to end" env -u DBUS_SESSION_BUS_ADDRESS "$@" DISPLAY= "$english" \
        2>"$work_dir/alone-stderr"
    status=$?
    took=$(($(now_ms) - started))
    check "$what, no X display: status 1 (got $status)" [ "$status" -eq 1 ]
    check "$what, no X display: ended within $bound s (in $took ms)" [ "$took" -le $((bound * 1000)) ]
    check "$what, no X display: one line that says why ($(said "$work_dir/alone-stderr"))" \
        one_line "$work_dir/alone-stderr" "$pattern"
}

# What each peer's connection comes to: the client library waits for a whole message that never
# comes, or reads one it cannot make sense of and gives up; or there is no connection at all.
reason_of()
{
    case $1 in
    full) echo "the Wayland compositor \"fake-$1\" accepts no connections: its socket's queue is full" ;;
    malformed) echo "lost the connection to the Wayland compositor \"fake-$1\": interface 'wl_display' has no event 7" ;;
    *) echo "the Wayland compositor \"fake-$1\" did not answer within 1 s" ;;
    esac
}
for mode in silent garbage text trickle malformed full mute; do
    socket=$runtime/fake-$mode
    reason=$(reason_of "$mode")
    : >"$work_dir/fake-$mode.log"
    /usr/bin/python3 "$here/../support/fake_wayland.py" "$socket" "$mode" "$work_dir/fake-$mode.log" \
        2>"$work_dir/fake-$mode-stderr" &
    fake_pid=$!
    track_pid "$fake_pid"
    eventually grep -qx listening "$work_dir/fake-$mode.log"

    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=fake-$mode env -u DBUS_SESSION_BUS_ADDRESS "$english" \
        2>"$work_dir/$mode-stderr" &
    pid=$!
    track_pid "$pid"
    if holds_first_frame "$mode" "$pid" "$work_dir/start-up.png"; then
        [ "$mode" = full ] ||
            check "$mode: the program did connect to it" grep -qx "accepted 1" "$work_dir/fake-$mode.log"
        left=$(descriptors_to "$pid" "$socket")
        check "$mode: no descriptor to it stays open (${left:-none})" [ -z "$left" ]
        check "$mode: one line says why the window is on X11 ($(said "$work_dir/$mode-stderr"))" \
            one_line "$work_dir/$mode-stderr" "Pagewise: $reason; the window opens on X display \"$DISPLAY\" instead"
        holds_click_and_close "$mode" "$pid" "$work_dir/$mode-stderr" "$work_dir/interface.png" "$bound"
    else
        sed 's/^/    stderr: /' "$work_dir/$mode-stderr"
        stop_process "$pid"
    fi

    ends_alone "$mode" "Pagewise: $reason" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="fake-$mode"
    stop_process "$fake_pid"
done

# No socket to connect to, for reasons the client library would print itself.
long=$(printf 'w%.0s' $(seq 300))
cases=(
    "no runtime directory|wayland-1|-u XDG_RUNTIME_DIR|XDG_RUNTIME_DIR*"
    "a relative runtime directory|wayland-1|XDG_RUNTIME_DIR=runtime|XDG_RUNTIME_DIR*"
    "a 300-character compositor name|$long|XDG_RUNTIME_DIR=$runtime|*\"$runtime/$long\"*"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r what name runtime_setting cause <<<"$entry"
    # shellcheck disable=SC2086 # the setting is one or two words for env
    env $runtime_setting WAYLAND_DISPLAY="$name" env -u DBUS_SESSION_BUS_ADDRESS "$english" 2>"$work_dir/stderr" &
    pid=$!
    track_pid "$pid"
    check "$what: the window is on X11" [ -n "$(window_of "$pid")" ]
    check "$what: ... and nothing on stderr ($(said "$work_dir/stderr"))" [ ! -s "$work_dir/stderr" ]
    stop_process "$pid"
    # shellcheck disable=SC2086
    ends_alone "$what" "Pagewise: cannot connect to the Wayland compositor \"$name\": $cause" $runtime_setting \
        WAYLAND_DISPLAY="$name"
done

checks_summary
