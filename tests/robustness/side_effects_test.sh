#!/bin/sh
# Each program, clicked through a few pages and closed with Alt+F4 under strace, may touch
# nothing but what it needs to run and to reach its X server: it opens no file for writing,
# changes nothing on the file system, reads no file but the allowed ones below, starts no other
# program and opens no socket but the X server's, and then only these:
#   no session bus:                 none
#   a session bus, accessibility    the session bus, to follow the accessibility status; not the
#   off (no screen reader):         accessibility bus, and no D-Bus library is loaded
#   accessibility on:               the session bus and the accessibility bus
# The session bus and the accessibility bus launcher are private to the test.
#   side_effects_test.sh LOCATOR PROGRAM...
# LOCATOR prints a control's centre ("failing_viewer en|de centre NAME").
set -u
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/common.sh"
. "$(dirname "$0")/../support/session_bus.sh"
. "$(dirname "$0")/../support/checks.sh"
locator=$1
shift

# LeakSanitizer cannot run under ptrace and would fail the run at exit; leaks are checked by
# the other tests of the sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Reads the strace log $1 of program $2 (pid $3) and prints one line per violation.
check_log()
{
    awk -v program="$2" -v pid="$3" -v xauthority="${XAUTHORITY:-$HOME/.Xauthority}" -v sockets="$4" \
        -v dbus_library="$5" '
    function violation(why) { print why ": " $0; bad = 1 }
    function allowed_read(path) {
        if (path == "") return 1
        # The dynamic loader: its cache and the preload list it checks for.
        if (path == "/etc/ld.so.cache" || path == "/etc/ld.so.preload") return 1
        # Shared libraries, the directories the loader searches for them, and the sanitizer
        # runtimes; nothing there is the user'"'"'s or changes between runs.
        if (path ~ /^\/(usr\/)?lib(64|32|x32)?\//) return 1
        # The X authority file: libxcb reads it to authenticate the one X connection.
        if (path == xauthority) return 1
        # The process'"'"'s own state (memory map, limits, environment), which the sanitizer
        # runtimes and the C library read about themselves; not a file of the system.
        if (path ~ /^\/proc\/self\// || index(path, "/proc/" pid "/") == 1 || path == "/proc/self") return 1
        return 0
    }
    {
        line = $0
        sub(/^[0-9]+ +/, "", line)
        if (line ~ /^(<\.\.\.|\+\+\+|---)/) next
        call = line
        sub(/\(.*$/, "", call)
        path = ""
        if (match(line, /"[^"]*"/)) path = substr(line, RSTART + 1, RLENGTH - 2)
    }
    call == "execve" || call == "execveat" {
        if (++execs > 1 || path != program) violation("started a program")
        next
    }
    call ~ /^(creat|mkdir|mkdirat|rmdir|unlink|unlinkat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|chmod|fchmod|fchmodat|chown|fchown|fchownat|lchown|truncate|ftruncate|utime|utimes|utimensat|futimesat|mknod|mknodat|setxattr|lsetxattr|fsetxattr|removexattr|lremovexattr|fremovexattr|memfd_create|mount|umount2)$/ {
        violation("changed the file system"); next
    }
    call ~ /^(open|openat|openat2)$/ {
        if (path ~ /libsystemd\.so/ && dbus_library == "no") { violation("loaded the D-Bus library with no screen reader"); next }
        if (line ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE/) { violation("opened for writing"); next }
        if (!allowed_read(path)) violation("read a file")
        next
    }
    call ~ /^(access|faccessat|faccessat2|stat|lstat|newfstatat|statx|readlink|readlinkat|statfs|getxattr|lgetxattr|listxattr|llistxattr|inotify_add_watch|chdir|chroot)$/ {
        if (!allowed_read(path)) violation("looked at a file")
        next
    }
    call == "socket" {
        if (line !~ /^socket\((AF_UNIX|AF_LOCAL|PF_UNIX|PF_LOCAL),/) violation("opened a socket that is not local")
        next
    }
    call == "connect" {
        if (line ~ /sun_path=@?"\/tmp\/\.X11-unix\/X[0-9]+"/) next
        if (match(line, /sun_path=@?"[^"]*"/)) {
            socket = substr(line, RSTART, RLENGTH)
            sub(/^sun_path=@?"/, "", socket)
            sub(/"$/, "", socket)
            if (index(" " sockets " ", " " socket " ")) next
        }
        violation("connected elsewhere than the X server and the allowed buses")
        next
    }
    call ~ /^(bind|listen|accept|accept4|sendto|sendmmsg)$/ {
        if (call == "sendto" && line ~ /NULL, 0\)/) next
        violation("used the network beyond the X connection")
        next
    }
    END { if (!execs) print "no execve in the log: strace saw nothing" }
    ' "$1"
}

# Each program without a session bus; the first also with one, accessibility off and on.
runs=""
for program in "$@"; do runs="$runs $program:none"; done
runs="$runs $1:off $1:on"
have_launcher=no
[ -x /usr/libexec/at-spi-bus-launcher ] && command -v dbus-daemon >/dev/null && have_launcher=yes

for run in $runs; do
    program=${run%:*}
    session=${run##*:}
    name="$(basename "$program") ($session)"
    edition=$(edition_of "$program")
    if [ "$session" != none ] && [ "$have_launcher" = no ]; then
        echo "skipped: $name: no dbus-daemon or at-spi2-core"
        continue
    fi
    start_xserver
    sockets="" dbus_library=no
    case $session in
    none) unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR ;;
    off) start_session_bus off; sockets="$session_socket" ;;
    on) start_session_bus on; sockets="$session_socket $a11y_socket"; dbus_library=yes ;;
    esac
    log="$work_dir/$(basename "$program")-$session.strace"
    strace -f -qq -e trace=file,network,desc -o "$log" "$program" </dev/null >/dev/null 2>"$work_dir/stderr" &
    tracer=$!
    track_pid "$tracer"
    # strace runs the program as its child; the window belongs to that child.
    pid=$(child_of "$tracer")
    window=$(window_of "$pid")
    if [ -z "$window" ]; then
        fail "$name: no window (program ${pid:-not started}, stderr: $(cat "$work_dir/stderr"))"
        stop_process "$tracer"
        stop_process "$xserver_pid"
        continue
    fi
    for control in Label3 nextp nextp prev Label5 nextp Label4 nextp Label6 Label2 Label1; do
        # shellcheck disable=SC2046 # the locator prints the centre as "X Y", two arguments
        xdotool mousemove --window "$window" $("$locator" "$edition" centre "$control") click 1 </dev/null 2>/dev/null
        sleep 0.6 # apart, so that no two clicks make a double-click
    done
    xdotool key --window "$window" alt+F4 </dev/null 2>/dev/null
    # Traced, and in a sanitizer build, on a loaded machine, the way out takes a while.
    if ! ends_within "$tracer" 60; then
        fail "$name: did not close"
        stop_process "$tracer"
    else
        wait "$tracer"
        status=$?
        [ "$status" -eq 0 ] || fail "$name: exit status $status"
    fi
    violations=$(check_log "$log" "$program" "$pid" "$sockets" "$dbus_library")
    if [ "$session" = on ] && ! grep -q "connect(.*$a11y_socket" "$log"; then
        violations="${violations:+$violations
}never joined the accessibility bus while it was on"
    fi
    if [ -n "$violations" ]; then
        fail "$name:"
        echo "$violations" | sed 's/^/    /' >&2
    else
        echo "ok: $name: $(grep -c . "$log") traced calls, none outside the allowed"
    fi
    [ "$session" = none ] || stop_session_bus
    stop_process "$xserver_pid"
done

checks_summary || exit 1
echo "side effects: none found"
