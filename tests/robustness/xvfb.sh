# Helpers for the window tests, sourced by them: a private virtual X server, programs started
# and watched by process id, and clean-up of exactly what the test started.

# Everything a test starts goes into this list, so the exit trap can end it and nothing else.
started_pids=""
work_dir=$(mktemp -d "${TMPDIR:-/tmp}/pagewise-robustness.XXXXXX")

cleanup()
{
    for pid in $started_pids; do
        kill -9 "$pid" 2>/dev/null || true
    done
    for pid in $started_pids; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work_dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The edition a program shows, from its file name: the German one is Zidudazo.
edition_of()
{
    case "$(basename "$1")" in
    [Zz]idudazo*) echo de ;;
    *) echo en ;;
    esac
}

# Starts Xvfb on a display it picks itself (-displayfd), so parallel tests never clash over a
# number; sets xvfb_pid and xvfb_display. The 24-bit depth is what the program paints in.
start_xvfb()
{
    fd_file="$work_dir/displayfd.$$.$(date +%s%N)"
    : >"$fd_file"
    Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp -noreset 9>"$fd_file" 2>>"$work_dir/xvfb.log" &
    xvfb_pid=$!
    started_pids="$started_pids $xvfb_pid"
    for _ in $(seq 200); do
        [ -s "$fd_file" ] && break
        sleep 0.05
    done
    number=$(head -n 1 "$fd_file")
    if [ -z "$number" ]; then
        echo "FAIL: Xvfb did not start" >&2
        cat "$work_dir/xvfb.log" >&2
        exit 1
    fi
    xvfb_display=":$number"
}

stop_process()
{
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# True while the process exists and has not ended (a zombie has ended).
is_running()
{
    [ -r "/proc/$1/stat" ] || return 1
    state=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
    [ -n "$state" ] && [ "$state" != Z ]
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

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

# The window of process $1 once it is mapped, or nothing within 20 s.
window_of()
{
    timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null </dev/null | head -n 1
}
