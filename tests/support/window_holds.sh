# shellcheck shell=bash
# Whether a window stays the user's while something else misbehaves (a peer on a socket other
# than the display, a flood of requests): for the tests that start the program beside such a
# peer. Source it after tests/support/xserver.sh and tests/support/checks.sh; the caller has
# started the program (its stderr in a file) and renders the pictures it expects with the page
# tool.
#
#   holds_first_frame NAME PID START_PNG
#       the window of PID appears and shows START_PNG (its start-up page); notes its resident
#       memory then. Sets held_window
#   holds_click NAME PID AFTER_PNG [BOUND_S]
#       clicks the Interface topic caption and checks that the window shows AFTER_PNG within
#       BOUND_S seconds (2 by default; the sanitizer builds pass 3): for a click while the peer
#       misbehaves, before the one that holds_click_and_close begins with. Sets held_drawn_ms
#   holds_click_and_close NAME PID STDERR AFTER_PNG [BOUND_S]
#       clicks the Interface topic caption and checks that the window shows AFTER_PNG within
#       BOUND_S seconds (2 by default; the sanitizer builds pass 3), that the resident memory
#       is then within 2 MiB of what it was at the first frame, that Alt+F4 ends the program
#       with status 0 within the same bound, and that it wrote at most one line on stderr.
#       Prints the figures: "NAME: click drawn in N ms, closed in M ms, RSS A -> B KiB,
#       K line(s) on stderr"
# Both count through check, so a test is a list of such cases and checks_summary.

: "${work_dir:?source tests/support/xserver.sh first}"

held_rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

holds_first_frame()
{
    held_window=$(window_of "$2")
    check "$1: a window appears" [ -n "$held_window" ]
    [ -n "$held_window" ] || return 1
    check "$1: the first frame is the start-up page" window_shows "$held_window" "$work_dir/$1-start.png" "$3"
    held_rss_start=$(held_rss_kib "$2")
}

holds_click()
{
    local name=$1 after=$3 bound=${4:-2}
    [ -n "${held_window:-}" ] || return 1
    local clicked drawn=false
    clicked=$(now_ms)
    xdotool mousemove --window "$held_window" 258 24 click 1
    if window_shows "$held_window" "$work_dir/$name-clicked.png" "$after" "$bound"; then
        drawn=true
        held_drawn_ms=$(($(now_ms) - clicked))
    else
        held_drawn_ms="more than $((bound * 1000))"
    fi
    check "$name: the click is drawn within $bound s (in $held_drawn_ms ms)" $drawn
}

holds_click_and_close()
{
    local name=$1 pid=$2 stderr=$3 after=$4 bound=${5:-2}
    [ -n "${held_window:-}" ] || return 1
    local clicked drawn_ms closed_ms rss lines status=0
    holds_click "$name" "$pid" "$after" "$bound"
    drawn_ms=$held_drawn_ms
    rss=$(held_rss_kib "$pid")
    check "$name: memory within 2 MiB of the first frame's (${held_rss_start:-?} -> ${rss:-?} KiB)" \
        [ "${rss:-999999}" -le $((${held_rss_start:-0} + 2048)) ]
    clicked=$(now_ms)
    xdotool mousemove --window "$held_window" 300 200 key alt+F4
    if ended_by "$pid" "$(deadline_in "$bound")"; then
        closed_ms=$(($(now_ms) - clicked))
        wait "$pid"
        status=$?
    else
        closed_ms="more than $((bound * 1000))"
        stop_process "$pid"
        status=-1
    fi
    check "$name: Alt+F4 ends it within $bound s with status 0 (in $closed_ms ms, status $status)" [ "$status" -eq 0 ]
    lines=$(wc -l <"$stderr")
    check "$name: at most one line on stderr ($lines)" [ "$lines" -le 1 ]
    [ "$lines" -eq 0 ] || sed 's/^/    stderr: /' "$stderr"
    echo "$name: click drawn in $drawn_ms ms, closed in $closed_ms ms, RSS ${held_rss_start:-?} -> ${rss:-?} KiB, $lines line(s) on stderr"
}
