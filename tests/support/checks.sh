# shellcheck shell=sh
# Counted checks for the tests, and the screen captures the window tests compare. Source it after
# tests/support/xserver.sh: check and the waits keep its deadline. A test that starts no X server
# and waits for nothing (the packages' test) may source it alone and count its failures with
# fail and checks_summary:
#
#   check DESCRIPTION COMMAND...   counts COMMAND's success; a failure (fail DESCRIPTION) if not,
#                                  and once the test's time is spent ends it there (gave_up)
#   fail MESSAGE...                counts a failure and prints "FAIL: MESSAGE" on stderr: for what
#                                  a test finds wrong in its own way rather than through check
#   checks_summary                 prints "N passed, M failed", N the checks that passed and M
#                                  the failures of check and fail together; where no check
#                                  passed, only "M failed", or nothing for none. True when none
#                                  failed
#   shot WINDOW FILE               the window's contents as PNG, without time stamps, so that two
#                                  captures of the same screen compare equal byte for byte
#   same_picture A B               true when two pictures have no pixel that differs
#   window_shows WINDOW FILE EXPECTED [S]
#                                  captures WINDOW into FILE until it equals the picture EXPECTED,
#                                  for up to S seconds (default 30): a busy machine may take a
#                                  while to show its first frame or to repaint after a click, and
#                                  a sanitizer build on two loaded cores longer still. True when
#                                  it did
#   eventually COMMAND...          runs COMMAND until it succeeds, for up to 30 s
# The bounds are for a machine that is slow, not for a fault: a test that passes waits only as
# long as the program takes. They end at the test's deadline too (tests/support/xserver.sh).

passed=0
failed=0

check()
{
    check_what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        fail "$check_what"
        gave_up "$check_what"
    fi
    return 0
}

fail()
{
    failed=$((failed + 1))
    echo "FAIL: $*" >&2
}

checks_summary()
{
    if [ "$passed" -gt 0 ]; then
        echo "$passed passed, $failed failed"
    elif [ "$failed" -gt 0 ]; then
        echo "$failed failed"
    fi
    [ "$failed" -eq 0 ]
}

shot() { import -window "$1" -define png:exclude-chunks=date,time "$2"; }

same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

window_shows()
{
    shows_deadline=$(deadline_in "${4:-30}")
    until shot "$1" "$2" && same_picture "$2" "$3"; do
        [ "$(now_ms)" -lt "$shows_deadline" ] || { gave_up "window $1 to show $3"; return 1; }
        sleep 0.1
    done
}

eventually()
{
    eventually_deadline=$(deadline_in 30)
    until "$@"; do
        [ "$(now_ms)" -lt "$eventually_deadline" ] || { gave_up "$*"; return 1; }
        sleep 0.1
    done
}
