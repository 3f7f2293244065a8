#!/bin/bash
# The pseudo-translated edition, which the build makes from the English catalogue and a row of the
# table of editions alone: its page tool names the labels that its longer texts overflow, and its
# program opens in a window on a private virtual X server, shows its first frame as the page tool
# draws it, turns to a topic's page on a click and ends on Alt+F4.
#   pseudo_edition_test.sh PSEUDOWISE PAGEWISE-PAGES-PSEUDO
set -u
program=$1
pages_tool=$2
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/checks.sh"
work=$work_dir

# What does not fit, one line a text: "96 dpi, start-up, Foot (...): ...".
"$pages_tool" --edition qps --check-fit >"$work/fit"
status=$?
cat "$work/fit"
check "check-fit ends with status 1, some text not fitting (got $status)" [ "$status" -eq 1 ]
overflows=$(grep -c ' dpi, ' "$work/fit")
check "check-fit lists texts that overflow (got $overflows)" [ "$overflows" -gt 0 ]
labels=$(sed -n 's/^[0-9]* dpi, [^,]*, \([A-Za-z0-9]*\) (.*$/\1/p' "$work/fit")
check "each line names a label of the window" [ "$(printf '%s\n' "$labels" | grep -cxE \
    'Label[1-6]|nextp|prev|Foot|welcome|WelcomeUp')" -eq "$overflows" ]
check "the longer Next caption is one of them" grep -qx nextp <<<"$labels"

start_xserver -screen 0 800x600x24
# No session bus: the accessibility bridge is tried only where there is one.
env -u DBUS_SESSION_BUS_ADDRESS "$program" 2>"$work/stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
if [ -z "$window" ]; then
    check "a window appears" false
    cat "$work/stderr"
    checks_summary
    exit 1
fi
check "the title is the edition's own (got $(xdotool getwindowname "$window"))" \
    [ "$(xdotool getwindowname "$window")" = "[Påĝéŵîšé öñé]" ]
"$pages_tool" --edition qps --page start-up --png "$work/rendered-start.png"
check "the first frame as the page tool draws it" window_shows "$window" "$work/start.png" "$work/rendered-start.png"
xdotool mousemove --window "$window" 258 24 click 1 # Interface
"$pages_tool" --edition qps --page "Interface 1" --png "$work/rendered-interface1.png"
check "a click on Interface turns to its first page" \
    window_shows "$window" "$work/interface1.png" "$work/rendered-interface1.png"
if [ -n "${PAGEWISE_SCREENSHOTS:-}" ]; then
    mkdir -p "$PAGEWISE_SCREENSHOTS" && cp "$work/start.png" "$work/interface1.png" "$PAGEWISE_SCREENSHOTS"/
fi

xdotool mousemove --window "$window" 300 200 key alt+F4
# A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
if ! ends_within "$pid" 30; then
    check "Alt+F4 ends the program" false
    stop_process "$pid"
else
    wait "$pid"
    status=$?
    check "Alt+F4 ends it with status 0 (got $status)" [ "$status" -eq 0 ]
    check "nothing on stderr" [ ! -s "$work/stderr" ]
fi
checks_summary
