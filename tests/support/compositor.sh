# shellcheck shell=sh
# Wayland compositors for the tests, headless, beside the X servers of tests/support/xserver.sh
# (source that first: it keeps the list of processes that the exit trap ends). Source it from sh
# or bash:
#
#   . tests/support/compositor.sh
#   start_compositor sway [CONFIG-LINE...]
#       sway on its headless backend with the pixman renderer and no input devices, each line
#       added to its configuration. sway refuses to run as root, so it runs as the unprivileged
#       user 65534, in a runtime directory of its own (mode 0700, owned by that user); it picks
#       its socket's name there itself. Waits until it answers on its IPC socket.
#   start_compositor weston
#       weston's headless backend with the pixman renderer and its desktop shell: a compositor
#       that draws no window frames (no xdg-decoration). Its screenshooter works for any client.
#   start_compositor fractional PROGRAM SCALE
#       the tests' own compositor, PROGRAM (tests/support/fractional_compositor.c), which offers
#       fractional scaling at SCALE in 120ths (180 is 150 %), has no output and draws nothing.
#       Waits until it says it listens. Its commands are sent through compositor_says and
#       compositor_writes below.
#   Each sets compositor_pid, compositor_runtime (the runtime directory, writable by that user,
#       removed at exit) and wayland_user: the command prefix that runs a program as that user
#       in the compositor's session (XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK; no DISPLAY):
#           $wayland_user swaymsg -t get_tree
#           $wayland_user "$program" 2>"$log" & pid=$!     # pid is the program's own
#       When the compositor does not come up within 30 s it prints its log and exits 1. (These
#       waits, as all of xserver.sh's, end at the test's deadline too.)
#   compositor_says LINE...       sends the fractional compositor one command line each
#   compositor_writes FILE COMMAND [ARGUMENT...]
#       sends "COMMAND FILE ARGUMENT..." (shot, state) and waits up to 30 s for FILE, which the
#       compositor writes complete under another name and renames; false when it does not come
#   wayland_readable VARIABLE...
#       for each variable that names a file (a program, a script, a suppressions file), points
#       it to a copy that user may read and run where it may not read the file itself: a tree
#       under /root, which Debian keeps to root alone. Exits 1 when even the copy is out of its
#       reach.

: "${work_dir:?source tests/support/xserver.sh first}"

wayland_uid=65534

wayland_user_may()
{
    setpriv --reuid=$wayland_uid --regid=$wayland_uid --clear-groups test "$1" "$2"
}

wayland_readable()
{
    for variable in "$@"; do
        eval "file=\$$variable"
        wayland_user_may -r "$file" && { [ ! -x "$file" ] || wayland_user_may -x "$file"; } && continue
        if [ -z "${wayland_copies:-}" ]; then
            wayland_copies=$(mktemp -d "${TMPDIR:-/tmp}/pagewise-readable.XXXXXX")
            chmod 0755 "$wayland_copies"
            on_exit "rm -rf '$wayland_copies'"
        fi
        mkdir -p "$wayland_copies/$variable"
        cp "$file" "$wayland_copies/$variable/"
        chmod -R a+rX "$wayland_copies/$variable"
        file="$wayland_copies/$variable/$(basename "$file")"
        if ! wayland_user_may -r "$file"; then
            echo "FAIL: user $wayland_uid can read neither $(eval "echo \$$variable") nor a copy of it in $wayland_copies" >&2
            exit 1
        fi
        eval "$variable=\$file"
    done
}

start_compositor()
{
    kind=$1
    shift
    compositor_started=$(( ${compositor_started:-0} + 1 ))
    compositor_runtime=$(mktemp -d "${TMPDIR:-/tmp}/pagewise-wayland.XXXXXX")
    on_exit "rm -rf '$compositor_runtime'"
    chown $wayland_uid:$wayland_uid "$compositor_runtime"
    chmod 0700 "$compositor_runtime"
    compositor_log="$work_dir/$kind.$compositor_started.log"
    session="env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=$compositor_runtime XDG_RUNTIME_DIR=$compositor_runtime"
    as_user="setpriv --reuid=$wayland_uid --regid=$wayland_uid --clear-groups"
    case $kind in
    sway)
        config="$compositor_runtime/config"
        {
            echo "xwayland disable"
            for line in "$@"; do echo "$line"; done
        } >"$config"
        chown $wayland_uid:$wayland_uid "$config"
        $as_user $session WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
            sway --config "$config" >"$compositor_log" 2>&1 &
        ;;
    weston)
        $as_user $session weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
            --socket=wayland-pagewise --idle-time=0 --debug >"$compositor_log" 2>&1 &
        ;;
    fractional)
        # Commands reach its stdin through a pipe in the runtime directory, held open for
        # writing on descriptor 8 for as long as the test runs (or until the next one starts:
        # the end of its commands ends a compositor). Its end is opened before it runs as that
        # user, so the pipe needs no permissions of its own.
        mkfifo "$compositor_runtime/commands"
        $as_user $session "$1" "$2" <"$compositor_runtime/commands" >"$compositor_log" 2>&1 &
        ;;
    *) echo "FAIL: no such compositor: $kind" >&2; exit 1 ;;
    esac
    compositor_pid=$!
    [ "$kind" = fractional ] && exec 8>"$compositor_runtime/commands"
    track_pid "$compositor_pid"
    deadline=$(deadline_in 30)
    while :; do
        # The first Wayland socket (not its lock file) and sway's IPC socket, once there.
        socket="" ipc=""
        for runtime_entry in "$compositor_runtime"/*; do
            case ${runtime_entry##*/} in
            *.lock) ;;
            wayland-*) [ -n "$socket" ] || socket=${runtime_entry##*/} ;;
            sway-ipc.*) [ -n "$ipc" ] || ipc=${runtime_entry##*/} ;;
            esac
        done
        wayland_user="$as_user $session WAYLAND_DISPLAY=$socket"
        [ -n "$ipc" ] && wayland_user="$wayland_user SWAYSOCK=$compositor_runtime/$ipc"
        if [ -n "$socket" ]; then
            case $kind in
            fractional) grep -q '^ready' "$compositor_log" && break ;;
            sway) [ -n "$ipc" ] && $wayland_user swaymsg -t get_version >/dev/null 2>&1 && break ;;
            # The desktop shell's background and panel are the last things weston puts up, and
            # they fade in: ready once they are on the screen and two screenshots agree.
            weston) grep -q 'launching.*desktop-shell' "$compositor_log" && weston_screen_settled && break ;;
            esac
        fi
        if ! is_running "$compositor_pid" || [ "$(now_ms)" -ge "$deadline" ]; then
            gave_up "$kind to start"
            echo "FAIL: $kind did not start; its log:" >&2
            sed 's/^/    /' "$compositor_log" >&2
            exit 1
        fi
        sleep 0.05
    done
}

# True when two screenshots of weston's screen in a row are equal and show more than one colour
# (the desktop shell has drawn its background and panel, and its fade-in is over).
weston_screen_settled()
{
    settle_dir="$compositor_runtime/settle"
    $wayland_user mkdir -p "$settle_dir" || return 1
    previous=""
    for attempt in 1 2; do
        rm -f "$settle_dir"/*.png
        (cd "$settle_dir" && $wayland_user weston-screenshooter) >/dev/null 2>&1 || return 1
        set -- "$settle_dir"/wayland-screenshot-*.png
        [ -e "$1" ] || return 1
        [ "$(convert "$1" -alpha off -format '%k' info:)" -gt 1 ] || return 1
        current=$(convert "$1" -alpha off rgb:- | md5sum)
        [ "$attempt" = 1 ] || [ "$current" = "$previous" ] || return 1
        previous=$current
        sleep 0.1
    done
    rm -rf "$settle_dir"
}

# A headless wlroots compositor has no input devices, so its seat offers clients no pointer;
# PROGRAM (tests/support/virtual_pointer.c) gives it one for as long as the compositor runs.
# "swaymsg seat seat0 cursor set X Y" and "cursor press button1" then click for real.
give_seat_a_pointer()
{
    pointer_log="$work_dir/virtual-pointer.$compositor_started.log"
    $wayland_user "$1" >"$pointer_log" 2>&1 &
    pointer_pid=$!
    track_pid "$pointer_pid"
    deadline=$(deadline_in 10)
    until grep -q '^ready' "$pointer_log"; do
        if ! is_running "$pointer_pid" || [ "$(now_ms)" -ge "$deadline" ]; then
            gave_up "the virtual pointer"
            echo "FAIL: no virtual pointer:" >&2
            sed 's/^/    /' "$pointer_log" >&2
            exit 1
        fi
        sleep 0.02
    done
}

compositor_says()
{
    # A write to the pipe of a compositor that has ended would end the test without its exit
    # trap (SIGPIPE), leaving the program under test running.
    is_running "$compositor_pid" || return 1
    for says_line in "$@"; do echo "$says_line" >&8; done
}

compositor_writes()
{
    writes_file=$1
    writes_command=$2
    shift 2
    rm -f "$writes_file"
    compositor_says "$writes_command $writes_file${*:+ $*}"
    # Bounded for a loaded machine; the compositor answers at once when it is not.
    writes_deadline=$(deadline_in 30)
    until [ -e "$writes_file" ]; do
        is_running "$compositor_pid" || return 1
        [ "$(now_ms)" -lt "$writes_deadline" ] || { gave_up "the compositor to write $writes_file"; return 1; }
        sleep 0.02
    done
}
