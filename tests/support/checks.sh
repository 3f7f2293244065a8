# shellcheck shell=sh
# Counted checks for the window tests, and the screen captures they compare. Source it after
# tests/support/xserver.sh:
#
#   check DESCRIPTION COMMAND...   counts COMMAND's success; prints "FAILED: DESCRIPTION" if not,
#                                  and once the test's time is spent ends it there (gave_up)
#   checks_summary                 prints "N passed, M failed"; true when none failed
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

: "${work_dir:?source tests/support/xserver.sh first}"

passed=0
failed=0

check()
{
    check_what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $check_what"
        gave_up "$check_what"
    fi
    return 0
}

checks_summary()
{
    echo "$passed passed, $failed failed"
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
