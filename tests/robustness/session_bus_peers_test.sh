#!/bin/bash
# The window stays the user's beside a session bus that misbehaves: one that trickles its
# handshake, one that never answers, one whose queue of connections is full, one that floods the
# program with status signals, one that answers in big-endian, and a real bus stopped for 2 s as
# the program starts. In each case the first frame is drawn, a click is drawn and Alt+F4 honoured
# within the bound, memory stays within 2 MiB and at most one line reaches stderr
# (tests/support/window_holds.sh, which prints the figures); and the program still follows the
# status of a bus that answers, slowly or in the other byte order.
#   session_bus_peers_test.sh PAGEWISE PAGES_TOOL [BOUND_S]
set -u
here=$(dirname "$0")
. "$here/../support/xserver.sh"
. "$here/../support/session_bus.sh"
. "$here/../support/checks.sh"
. "$here/../support/window_holds.sh"
program=$1
pages_tool=$2
bound=${3:-2}

"$pages_tool" --edition en --page Welcome --png "$work_dir/welcome.png"
"$pages_tool" --edition en --page "Interface 1" --png "$work_dir/interface1.png"
start_xserver

# Starts tests/support/fake_session_bus.py in mode $1 and waits until it takes connections.
# Sets fake_pid, fake_log and fake_address.
start_fake_bus()
{
    fake_log="$work_dir/fake-$1.log"
    : >"$fake_log"
    /usr/bin/python3 "$here/../support/fake_session_bus.py" "$1" "$work_dir/fake-$1.socket" "$fake_log" \
        2>"$work_dir/fake-$1.stderr" &
    fake_pid=$!
    track_pid "$fake_pid"
    fake_address="unix:path=$work_dir/fake-$1.socket"
    check "$1: the fake bus is ready" eventually grep -q '^ready' "$fake_log"
}

# The program beside the bus at $1, for case $2; sets pid.
start_beside()
{
    DBUS_SESSION_BUS_ADDRESS=$1 "$program" 2>"$work_dir/$2.stderr" &
    pid=$!
    track_pid "$pid"
}

in_log() { grep -q "$1" "$fake_log"; }

for mode in trickle silent backlog flood big-endian; do
    start_fake_bus "$mode"
    start_beside "$fake_address" "$mode"
    if holds_first_frame "$mode" "$pid" "$work_dir/welcome.png"; then
        case $mode in
        flood)
            # The flood has begun once the first status query is in; it runs for a second
            # before the click.
            check "flood: the status is asked" eventually in_log '^outstanding 1'
            sleep 1
            ;;
        big-endian)
            # Off, then the launcher came, off, then a change to on: the address is asked.
            check "big-endian: the status is followed to on, and the address asked" eventually in_log '^call GetAddress'
            ;;
        esac
        holds_click_and_close "$mode" "$pid" "$work_dir/$mode.stderr" "$work_dir/interface1.png" "$bound"
    fi
    case $mode in
    backlog) check "backlog: the bus that takes no connections is said" grep -q 'session bus' "$work_dir/$mode.stderr" ;;
    flood)
        check "flood: the program's end closes the connection" eventually in_log '^closed after'
        check "flood: one status query at a time ($(grep -c '^outstanding' "$fake_log") maxima noted)" \
            eval '! in_log "^outstanding 2"'
        echo "flood: $(grep '^closed after' "$fake_log")"
        ;;
    esac
    stop_process "$pid"
    stop_process "$fake_pid"
done

# A real session bus stopped before the program starts and for 2 s after: the window does not
# wait for it, and once it goes on the program follows it, and joins the accessibility bus when
# the status turns on.
start_session_bus off
kill -STOP "$session_pid"
stopped_at=$(now_ms)
start_beside "$DBUS_SESSION_BUS_ADDRESS" stopped-bus
if holds_first_frame stopped-bus "$pid" "$work_dir/welcome.png"; then
    first_rss=$held_rss_start
    holds_click stopped-bus "$pid" "$work_dir/interface1.png" "$bound"
    left_ms=$((stopped_at + 2000 - $(now_ms)))
    [ "$left_ms" -le 0 ] || sleep "$((left_ms / 1000)).$(printf '%03d' $((left_ms % 1000)))"
    kill -CONT "$session_pid"
    set_accessibility on
    check "stopped-bus: once it goes on, the status is followed and the window is on the accessibility bus" \
        run_within 60 "a screen reader to find the program" /usr/bin/python3 "$here/../accessibility/atspi_client.py" \
        find Pagewise 45
    # Joining loads the D-Bus library and builds the tree, more than the bound in a sanitizer
    # build: what follows is held to it from there.
    holds_first_frame stopped-bus-joined "$pid" "$work_dir/interface1.png"
    echo "stopped-bus: click drawn in $held_drawn_ms ms while stopped; on the accessibility bus, RSS $first_rss -> $held_rss_start KiB"
    holds_click_and_close stopped-bus-joined "$pid" "$work_dir/stopped-bus.stderr" "$work_dir/interface1.png" "$bound"
fi
kill -CONT "$session_pid" 2>/dev/null
stop_session_bus

checks_summary
