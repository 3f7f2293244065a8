# shellcheck shell=sh
# The one way tests and scripts start X servers and window managers. Source it from sh or bash:
#
#   . tests/support/xserver.sh
#   start_xserver [XVFB-ARGUMENTS...]
#       Starts a private Xvfb on a display number it picks itself (-displayfd), so that it never
#       meets another program's server, with its own authority (a random cookie). Exports DISPLAY
#       and XAUTHORITY and sets xserver_pid, xserver_display and xserver_log. The arguments go to
#       Xvfb as they are: "-screen 0 800x600x16", "-cc 5" (the default visual class of the screen
#       given before it, DirectColor here), several "-screen N ..." for several screens,
#       "-extension MIT-SHM". Without a -screen the screen is 1024x768x24. When the server does
#       not come up it prints Xvfb's own log and exits 1: call it in the script itself, not in
#       $(...) or a pipe. Every server of one script shares one authority file, so switching
#       servers is setting DISPLAY.
#   start_window_manager fluxbox|icewm|openbox
#       Starts that window manager on $DISPLAY, with a home of its own for its settings, and
#       waits until it manages the screen (it has announced itself on the root window). Sets
#       wm_pid. Exits 1 with the manager's log when it does not come up.
#   track_pid PID       the exit trap ends PID (a program the script started in the background)
#   stop_process PID    ends PID now (TERM, KILL after 3 s), reaps it and forgets it
#   on_exit COMMAND     runs COMMAND (a string for eval) at exit, before the processes end
#   window_of PID [S]   the id of PID's mapped window, or nothing after S seconds (default 30)
#   child_of PID        the first child process of PID, once it has one (within 30 s)
#   is_running PID / ends_within PID S / now_ms
#   work_dir            a private directory, removed at exit
#   end_limit_s         the seconds a program may take to end once its display or compositor
#                       has gone: PAGEWISE_END_LIMIT_S (tests/CMakeLists.txt gives a sanitizer
#                       build more, as its exit alone may take longer), else 1
#
# One deadline for the whole test. CTest ends a test at its TIMEOUT without a word, cutting its
# log; so tests/CMakeLists.txt gives each test that waits the same number of seconds in
# PAGEWISE_TEST_TIMEOUT_S, and every wait here, in checks.sh, compositor.sh and session_bus.sh
# and in the tests gives up by then, less test_report_s for the report: the wait that runs out
# says what it waited for, and the exit trap shows the logs in work_dir. Run by hand, without
# the variable, each wait has only its own bound. The deadline is exported, in now_ms's
# milliseconds since the epoch, as PAGEWISE_TEST_DEADLINE_MS for the helpers a test runs (and a
# script that sources this file again keeps it).
#   deadline_in S       now_ms S seconds from now, or the test's deadline if that comes first:
#                       where every wait takes its deadline
#   time_left S         S, or the seconds left to the test's deadline if fewer (rounded up, at
#                       least 1): the bound for a command that takes one (timeout, a helper's)
#   gave_up WHAT        what a wait calls when its deadline has passed, and a check when it
#                       fails: false; but once the test's time is spent it ends the test, whose
#                       exit trap then says that it ran out while waiting for WHAT (in $(...) it
#                       ends only that subshell: the test ends at its next wait or check)
#   run_within S WHAT COMMAND...
#                       runs COMMAND in the foreground, ended (TERM) after S seconds or at the
#                       test's deadline; its status, or 124 when it was ended (then gave_up WHAT)
#
# At exit (normal, error, INT or TERM) everything started through here or tracked is ended by
# its process id, never by name, and work_dir goes away.

started_pids=""
exit_commands=""
work_dir=$(mktemp -d "${TMPDIR:-/tmp}/pagewise-test.XXXXXX")
export XAUTHORITY="$work_dir/Xauthority"
: >"$XAUTHORITY"
xserver_cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server loads every entry of its authority file whatever display it names; this one names
# no real host, so no client ever picks it, and each server's own entry is added once it is up.
xauth -q -f "$XAUTHORITY" add "pagewise-test/unix:0" MIT-MAGIC-COOKIE-1 "$xserver_cookie"

track_pid() { started_pids="$started_pids $1"; }
on_exit() { exit_commands="$exit_commands
$1"; }

forget_pid()
{
    remaining=""
    for p in $started_pids; do
        [ "$p" = "$1" ] || remaining="$remaining $p"
    done
    started_pids=$remaining
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Generous against a loaded machine, yet far below anything a person would call a hang.
# shellcheck disable=SC2034 # for the tests that source this file
end_limit_s=${PAGEWISE_END_LIMIT_S:-1}

# The wait that notices the deadline may be half way through a screenshot; the exit trap ends
# each process with 3 s to go on TERM, and prints the logs.
test_report_s=20
if [ -z "${PAGEWISE_TEST_DEADLINE_MS:-}" ] && [ -n "${PAGEWISE_TEST_TIMEOUT_S:-}" ]; then
    PAGEWISE_TEST_DEADLINE_MS=$(( $(now_ms) + (PAGEWISE_TEST_TIMEOUT_S - test_report_s) * 1000 ))
    export PAGEWISE_TEST_DEADLINE_MS
fi

deadline_in()
{
    deadline_ms=$(( $(now_ms) + $1 * 1000 ))
    if [ -n "${PAGEWISE_TEST_DEADLINE_MS:-}" ] && [ "$PAGEWISE_TEST_DEADLINE_MS" -lt "$deadline_ms" ]; then
        deadline_ms=$PAGEWISE_TEST_DEADLINE_MS
    fi
    echo "$deadline_ms"
}

time_left()
{
    left_ms=$(( $(deadline_in "$1") - $(now_ms) ))
    # Rounded up, so that a command ended at its bound finds the test's time spent; and never 0,
    # which timeout takes for no bound at all.
    [ "$left_ms" -ge 1 ] || left_ms=1
    echo $(( (left_ms + 999) / 1000 ))
}

# What ran out is said by the exit trap, beside the logs, from a marker in work_dir: a wait in a
# subshell, or with its stderr sent to a file, ends the test all the same and is said once. The
# trap writes to the test's own stderr, kept on descriptor 7: it runs with the redirections of
# the command that exited.
exec 7>&2
gave_up()
{
    [ -n "${PAGEWISE_TEST_DEADLINE_MS:-}" ] && [ "$(now_ms)" -ge "$PAGEWISE_TEST_DEADLINE_MS" ] || return 1
    [ -e "$work_dir/out-of-time" ] || echo "$1" >"$work_dir/out-of-time"
    exit 1
}

run_within()
{
    run_bound=$(time_left "$1")
    run_what=$2
    shift 2
    timeout "$run_bound" "$@"
    run_status=$?
    [ "$run_status" -ne 124 ] || gave_up "$run_what"
    return "$run_status"
}

# True while the process exists and has not ended (a zombie has ended).
is_running()
{
    [ -r "/proc/$1/stat" ] || return 1
    state=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# True once process $1 has ended, false at the time $2 (in now_ms's milliseconds).
ended_by()
{
    while is_running "$1"; do
        [ "$(now_ms)" -ge "$2" ] && return 1
        sleep 0.01
    done
    return 0
}

# Waits up to $2 seconds for process $1 to end; true if it did.
ends_within() { ended_by "$1" "$(deadline_in "$2")" || gave_up "process $1 to end"; }

# The ends of the processes have bounds of their own: they are the cleaning up after a test
# whose time may be spent.
stop_process()
{
    kill "$1" 2>/dev/null || true
    ended_by "$1" $(( $(now_ms) + 3000 )) || kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    forget_pid "$1"
}

harness_exit()
{
    set +e
    eval "$exit_commands"
    # TERM first, so that servers remove their sockets and lock files; KILL what stays.
    for pid in $started_pids; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $started_pids; do
        ended_by "$pid" $(( $(now_ms) + 3000 )) || kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    # Which of them tells why is not known here: each, from its end, complete now that what
    # wrote it has ended; without Xvfb's notes on the display numbers it found taken, which is
    # how it picks one (-displayfd).
    if [ -e "$work_dir/out-of-time" ]; then
        {
            echo "FAIL: out of time while waiting for $(cat "$work_dir/out-of-time"): the test may take" \
                "${PAGEWISE_TEST_TIMEOUT_S:-?} s (its TIMEOUT), and its waits end $test_report_s s before"
            for log in "$work_dir"/*.log "$work_dir"/*stderr; do
                lines=$(grep -v '^_XSERVTrans' "$log" 2>/dev/null | tail -n 40)
                [ -n "$lines" ] || continue
                echo "the last lines of $(basename "$log"):"
                echo "$lines" | sed 's/^/    /'
            done
        } >&7
    fi
    rm -rf "$work_dir"
}
trap harness_exit EXIT
trap 'exit 130' INT TERM

start_xserver()
{
    screen_given=no
    for argument in "$@"; do
        [ "$argument" = -screen ] && screen_given=yes
    done
    [ "$screen_given" = yes ] || set -- -screen 0 1024x768x24 "$@"
    xserver_started=$(( ${xserver_started:-0} + 1 ))
    fd_file="$work_dir/displayfd.$xserver_started"
    xserver_log="$work_dir/xvfb.$xserver_started.log"
    : >"$fd_file"
    # -noreset: a server that resets when its last client leaves drops the resources a test
    # has set and refuses connections for a moment.
    Xvfb -displayfd 9 -auth "$XAUTHORITY" -nolisten tcp -noreset "$@" 9>"$fd_file" 2>"$xserver_log" &
    xserver_pid=$!
    track_pid "$xserver_pid"
    # Xvfb writes its number once it accepts connections; a busy machine may take seconds.
    deadline=$(deadline_in 30)
    while [ ! -s "$fd_file" ] && is_running "$xserver_pid" && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.02
    done
    number=$(head -n 1 "$fd_file")
    if [ -z "$number" ]; then
        gave_up "Xvfb $* to start"
        echo "FAIL: Xvfb $* did not start; its log:" >&2
        sed 's/^/    /' "$xserver_log" >&2
        exit 1
    fi
    xserver_display=":$number"
    xauth -q -f "$XAUTHORITY" add "$xserver_display" MIT-MAGIC-COOKIE-1 "$xserver_cookie"
    export DISPLAY="$xserver_display"
}

start_window_manager()
{
    wm_home="$work_dir/home-$1"
    mkdir -p "$wm_home"
    wm_log="$work_dir/$1.log"
    # No panels, no wallpaper programs: nothing but the frames, so that a screenshot shows only
    # what the program painted and the manager starts no process of its own.
    case $1 in
    fluxbox)
        mkdir -p "$wm_home/.fluxbox"
        printf '%s\n' "session.configVersion: 13" "session.screen0.toolbar.visible: false" \
            "session.screen0.slit.autoHide: true" "session.styleOverlay: $wm_home/.fluxbox/overlay" \
            >"$wm_home/.fluxbox/init"
        echo "background: none" >"$wm_home/.fluxbox/overlay"
        HOME=$wm_home fluxbox -rc "$wm_home/.fluxbox/init" >"$wm_log" 2>&1 &
        ;;
    icewm)
        mkdir -p "$wm_home/.icewm"
        echo "ShowTaskBar=0" >"$wm_home/.icewm/preferences"
        HOME=$wm_home icewm >"$wm_log" 2>&1 &
        ;;
    openbox) HOME=$wm_home openbox >"$wm_log" 2>&1 & ;;
    *) echo "FAIL: no such window manager: $1" >&2; exit 1 ;;
    esac
    wm_pid=$!
    track_pid "$wm_pid"
    # A window manager names itself on the root window (_NET_SUPPORTING_WM_CHECK) once it
    # manages the screen; windows mapped before that are not framed.
    deadline=$(deadline_in 30)
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! is_running "$wm_pid" || [ "$(now_ms)" -ge "$deadline" ]; then
            gave_up "$1 to start"
            echo "FAIL: $1 did not start on $DISPLAY; its log:" >&2
            sed 's/^/    /' "$wm_log" >&2
            exit 1
        fi
        sleep 0.05
    done
    # Some (openbox) announce themselves before they are ready and never map a window asked for
    # in between: ready is when a probe window gets mapped and managed (WM_STATE set). Each new
    # probe is given twice the time of the one before, so that on a loaded machine, where the
    # probe itself takes seconds to come up, one of them lives long enough to be managed.
    probe_wait_ms=2000
    until wm_manages_a_probe "$probe_wait_ms" "$deadline"; do
        probe_wait_ms=$((probe_wait_ms * 2))
        if ! is_running "$wm_pid" || [ "$(now_ms)" -ge "$deadline" ]; then
            gave_up "$1 to manage a window"
            echo "FAIL: $1 manages no window on $DISPLAY; its log:" >&2
            sed 's/^/    /' "$wm_log" >&2
            exit 1
        fi
    done
}

# True when a probe window is managed within $1 ms, or by the time $2 if that comes first.
wm_manages_a_probe()
{
    xmessage -name pagewise-test-probe -timeout 20 probe >/dev/null 2>&1 &
    probe_pid=$!
    track_pid "$probe_pid"
    managed=1
    probe_deadline=$(( $(now_ms) + $1 ))
    [ "$2" -ge "$probe_deadline" ] || probe_deadline=$2
    while [ "$(now_ms)" -lt "$probe_deadline" ]; do
        for probe in $(xdotool search --classname pagewise-test-probe 2>/dev/null); do
            xprop -id "$probe" WM_STATE 2>/dev/null | grep -q 'window state: Normal' && managed=0
        done
        [ "$managed" -eq 0 ] && break
        sleep 0.05
    done
    stop_process "$probe_pid"
    return $managed
}

# The window of process $1 once it is mapped, or nothing within $2 seconds (default 30) or once
# the process has ended. Asked afresh each time: one xdotool that dies of an X error (a window
# that went away while it looked at it) does not end the wait.
window_of()
{
    deadline=$(deadline_in "${2:-30}")
    while [ -n "$1" ]; do
        found=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null </dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        is_running "$1" || return 1
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "a window of process $1"; return 1; }
        sleep 0.05
    done
    return 1
}

# The first child of process $1 (a program that a tracer or launcher started), within 30 s.
child_of()
{
    deadline=$(deadline_in 30)
    while is_running "$1" && [ "$(now_ms)" -lt "$deadline" ]; do
        child=$(ps -o pid= --ppid "$1" | tr -d ' ' | head -n 1)
        [ -n "$child" ] && { echo "$child"; return 0; }
        sleep 0.02
    done
    gave_up "a child of process $1"
}
