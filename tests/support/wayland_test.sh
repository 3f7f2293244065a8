# shellcheck shell=bash
# The start that the Wayland tests share, in bash: the harness of tests/support/xserver.sh (the
# deadline, work_dir, the exit trap, an X server for a test that wants one), the compositors of
# compositor.sh and the counted checks of checks.sh, each sourced from beside this file. Source
# it first, after set -u and the test's arguments:
#
#   . "$(dirname "$0")/../../support/wayland_test.sh"
#
# It sets here, the test's own folder (absolute, so that a program run as the compositor's user
# from another folder still finds what is in it).
#   check_compositor_loss PID
#       kills the compositor under the program PID and checks that the program ends within
#       end_limit_s with status 1; true once it has ended (the caller then checks what it said on
#       stderr), false when it did not end

wayland_test_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/support/xserver.sh
. "$wayland_test_support/xserver.sh"
# shellcheck source=tests/support/compositor.sh
. "$wayland_test_support/compositor.sh"
# shellcheck source=tests/support/checks.sh
. "$wayland_test_support/checks.sh"
# shellcheck disable=SC2034 # for the test that sources this file
here=$(cd "$(dirname "$0")" && pwd)

check_compositor_loss()
{
    kill -KILL "$compositor_pid"
    local killed_at took status
    killed_at=$(now_ms)
    if ! ends_within "$1" $((end_limit_s + 4)); then
        check "a killed compositor ends the program" false
        return 1
    fi
    took=$(( $(now_ms) - killed_at ))
    wait "$1"
    status=$?
    check "a killed compositor ends the program within $end_limit_s s (took $took ms)" [ "$took" -lt $((end_limit_s * 1000)) ]
    check "... with status 1 (got $status)" [ "$status" -eq 1 ]
}
