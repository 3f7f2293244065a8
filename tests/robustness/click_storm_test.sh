#!/bin/sh
# A seeded storm of clicks, double-clicks and drags through each program's real window, checked
# against headless renders of the pages by the driver; then the program must still close
# normally. PAGEWISE_STORM_SEED and PAGEWISE_STORM_EVENTS change the storm.
#   click_storm_test.sh DRIVER PROGRAM...
set -u
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/common.sh"
. "$(dirname "$0")/../support/checks.sh"
driver=$1
shift
seed=${PAGEWISE_STORM_SEED:-4242}
events=${PAGEWISE_STORM_EVENTS:-4000}

for program in "$@"; do
    name=$(basename "$program")
    edition=$(edition_of "$program")
    start_xserver
    err="$work_dir/stderr"
    "$program" 2>"$err" >/dev/null </dev/null &
    pid=$!
    track_pid "$pid"
    window=$(window_of "$pid")
    if [ -z "$window" ]; then
        fail "$name: no window"
    else
        mkdir -p "$work_dir/$name"
        # The bound is for a hang only; the storm itself takes a few seconds, a minute in a
        # sanitizer build on two loaded cores.
        run_within 300 "the storm through $name's window (seed $seed)" \
            "$driver" "$edition" "$window" "$seed" "$events" 25 "$work_dir/$name" </dev/null
        storm_status=$?
        if [ "$storm_status" -ne 0 ]; then
            fail "$name: the storm failed (seed $seed, status $storm_status)"
            for f in "$work_dir/$name"/*.ppm; do
                [ -e "$f" ] && cp "$f" "${TMPDIR:-/tmp}/click-storm-$name-$(basename "$f")" \
                    && echo "    kept ${TMPDIR:-/tmp}/click-storm-$name-$(basename "$f")" >&2
            done
        fi
        if is_running "$pid"; then
            xdotool key --window "$window" alt+F4 </dev/null 2>/dev/null
        fi
    fi
    # A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
    if ! ends_within "$pid" 30; then
        fail "$name: did not close"
        stop_process "$pid"
    else
        wait "$pid"
        status=$?
        [ "$status" -eq 0 ] || fail "$name: exit status $status after the storm"
        [ -s "$err" ] && { fail "$name: wrote to stderr:"; sed 's/^/    /' "$err" >&2; }
    fi
    stop_process "$xserver_pid"
done

checks_summary || exit 1
echo "click storm: all programs passed"
