# shellcheck shell=sh
# A private session bus with the accessibility bus launcher on it, for the tests and scripts that
# look at the programs as a screen reader does. Source it after tests/support/xserver.sh:
#
#   start_session_bus on|off
#       Starts a dbus-daemon of its own on a socket in work_dir and at-spi-bus-launcher on it,
#       sets the session's accessibility status (IsEnabled) as a screen reader sets it, and
#       exports DBUS_SESSION_BUS_ADDRESS. Sets session_socket, a11y_socket (the accessibility
#       bus's socket), session_pid, launcher_pid and a11y_bus_pid (the accessibility bus's
#       daemon). Exits 1 when either does not come up within 30 s (or the test's time).
#   set_accessibility on|off    switches the status of the current session bus
#   stop_session_bus            ends the launcher and both buses by process id
# For programs that run as another user (the Wayland tests' compositor user), set before
# start_session_bus: session_bus_user, the command prefix that runs as that user (setpriv, which
# keeps the environment), and session_bus_dir, a directory that user may write (work_dir by
# default); the buses, the launcher and set_accessibility then run as that user.
# Everything started here is also ended at exit, through xserver.sh's trap. The bus and the
# launcher keep their settings in memory and their sockets in work_dir: the launcher would
# otherwise store the status in the user's settings database, which every other session (and
# every other test running at the same time) reads.

: "${work_dir:?source tests/support/xserver.sh first}"

session_count=0
launcher=/usr/libexec/at-spi-bus-launcher

set_accessibility()
{
    value=false
    [ "$1" = on ] && value=true
    ${session_bus_user:-} dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled "variant:boolean:$value" >/dev/null
}

start_session_bus()
{
    session_count=$((session_count + 1))
    bus_dir=${session_bus_dir:-$work_dir}
    session_socket="$bus_dir/session-bus-$session_count"
    session_runtime="$bus_dir/runtime-$session_count"
    ${session_bus_user:-} mkdir -m 700 -p "$session_runtime"
    GSETTINGS_BACKEND=memory XDG_RUNTIME_DIR="$session_runtime" ${session_bus_user:-} \
        dbus-daemon --session --nofork --nopidfile --address="unix:path=$session_socket" \
        >"$work_dir/session-bus-$session_count.log" 2>&1 &
    session_pid=$!
    track_pid "$session_pid"
    # A loaded machine may take seconds to start either; the bounds cost nothing when it is quick.
    bus_deadline=$(deadline_in 30)
    until [ -S "$session_socket" ] || [ "$(now_ms)" -ge "$bus_deadline" ]; do sleep 0.05; done
    [ -S "$session_socket" ] || { gave_up "dbus-daemon to start"; echo "FAIL: dbus-daemon did not start" >&2; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$session_socket"
    GSETTINGS_BACKEND=memory XDG_RUNTIME_DIR="$session_runtime" ${session_bus_user:-} "$launcher" \
        >"$work_dir/launcher-$session_count.log" 2>&1 &
    launcher_pid=$!
    track_pid "$launcher_pid"
    a11y_address=""
    bus_deadline=$(deadline_in 30)
    while [ "$(now_ms)" -lt "$bus_deadline" ]; do
        a11y_address=$(${session_bus_user:-} dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress 2>/dev/null) && [ -n "$a11y_address" ] && break
        sleep 0.05
    done
    a11y_socket=$(echo "$a11y_address" | sed -n 's/.*unix:path=\([^,]*\).*/\1/p')
    [ -n "$a11y_socket" ] || { gave_up "at-spi-bus-launcher to start"; echo "FAIL: at-spi-bus-launcher did not start" >&2; exit 1; }
    # The launcher's own bus daemon outlives it when it is stopped: it is ended by its id too.
    a11y_bus_pid=$(ps -o pid= --ppid "$launcher_pid" | tr -d ' ' | head -n 1)
    [ -z "$a11y_bus_pid" ] || track_pid "$a11y_bus_pid"
    set_accessibility "$1"
}

stop_session_bus()
{
    stop_process "$launcher_pid"
    [ -z "$a11y_bus_pid" ] || stop_process "$a11y_bus_pid"
    stop_process "$session_pid"
    unset DBUS_SESSION_BUS_ADDRESS
}
