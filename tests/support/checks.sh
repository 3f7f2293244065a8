# Counted checks for the window tests, and the screen captures they compare. Source it after
# tests/support/xserver.sh:
#
#   check DESCRIPTION COMMAND...   counts COMMAND's success; prints "FAILED: DESCRIPTION" if not
#   checks_summary                 prints "N passed, M failed"; true when none failed
#   shot WINDOW FILE               the window's contents as PNG, without time stamps, so that two
#                                  captures of the same screen compare equal byte for byte
#   same_picture A B               true when two pictures have no pixel that differs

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
    fi
}

checks_summary()
{
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

shot() { import -window "$1" -define png:exclude-chunks=date,time "$2"; }

same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
