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

# True while the process exists and has not ended (a zombie has ended).
is_running()
{
    [ -r "/proc/$1/stat" ] || return 1
    state=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

# Waits up to $2 seconds for process $1 to end; true if it did.
ends_within()
{
    deadline=$(( $(now_ms) + $2 * 1000 ))
    while is_running "$1"; do
        [ "$(now_ms)" -ge "$deadline" ] && return 1
        sleep 0.01
    done
    return 0
}

stop_process()
{
    kill "$1" 2>/dev/null || true
    ends_within "$1" 3 || kill -9 "$1" 2>/dev/null || true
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
        ends_within "$pid" 3 || kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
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
    deadline=$(( $(now_ms) + 30000 ))
    while [ ! -s "$fd_file" ] && is_running "$xserver_pid" && [ "$(now_ms)" -lt "$deadline" ]; do
        sleep 0.02
    done
    number=$(head -n 1 "$fd_file")
    if [ -z "$number" ]; then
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
    deadline=$(( $(now_ms) + 30000 ))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! is_running "$wm_pid" || [ "$(now_ms)" -ge "$deadline" ]; then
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
    until wm_manages_a_probe "$probe_wait_ms"; do
        probe_wait_ms=$((probe_wait_ms * 2))
        if ! is_running "$wm_pid" || [ "$(now_ms)" -ge "$deadline" ]; then
            echo "FAIL: $1 manages no window on $DISPLAY; its log:" >&2
            sed 's/^/    /' "$wm_log" >&2
            exit 1
        fi
    done
}

wm_manages_a_probe()
{
    xmessage -name pagewise-test-probe -timeout 20 probe >/dev/null 2>&1 &
    probe_pid=$!
    track_pid "$probe_pid"
    managed=1
    probe_deadline=$(( $(now_ms) + $1 ))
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
    deadline=$(( $(now_ms) + ${2:-30} * 1000 ))
    while [ -n "$1" ]; do
        found=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null </dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        is_running "$1" && [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
    return 1
}

# The first child of process $1 (a program that a tracer or launcher started), within 30 s.
child_of()
{
    deadline=$(( $(now_ms) + 30000 ))
    while is_running "$1" && [ "$(now_ms)" -lt "$deadline" ]; do
        child=$(ps -o pid= --ppid "$1" | tr -d ' ' | head -n 1)
        [ -n "$child" ] && { echo "$child"; return 0; }
        sleep 0.02
    done
    return 1
}
