#!/bin/sh
# Debian's screen reader, Orca, reading the program. Orca's speech is on, but its speech server
# is one that is known to be absent (an address in this test's own directory, and a spawn
# command that refuses), so Orca logs what it would say whether or not a speech server is
# installed on the machine: a real one would take the words, and with no sound device here it
# may never answer. Once the window has the focus Orca must say the frame, and after each page
# turn (a click through the accessibility bus) the new heading.
#   orca_test.sh PAGEWISE PAGES_TOOL
set -u
here=$(dirname "$0")
. "$here/../support/xserver.sh"
. "$here/../support/session_bus.sh"
. "$here/../support/checks.sh"
pages_tool=$2
client() { /usr/bin/python3 "$here/atspi_client.py" "$@"; }
# What Orca logged of its speech, and of the focus, for a failure's report.
orca_log()
{
    grep -E "SPEECH( OUTPUT)?:|window:activate|locusOfFocus" "$work_dir/orca.debug" 2>/dev/null | tail -n "$1" |
        sed 's/^/    /' >&2
}

start_xserver
start_session_bus off

"$1" 2>"$work_dir/orca-app.stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
[ -n "$window" ] || { echo "FAIL: the program showed no window; its stderr:" >&2; cat "$work_dir/orca-app.stderr" >&2; exit 1; }
# Orca switches accessibility on through the desktop's settings, which this private
# session keeps in memory: the status is set here as those settings would set it.
set_accessibility on
mkdir -p "$work_dir/orca-home"
# Orca refuses to start while any other process of its user is named orca, as it names itself:
# another test's, run at the same time on a shared machine, or a user's own. In a process-id
# namespace of its own it sees none of them (where there is no privilege for one, it runs as it
# is, and the test must run alone).
isolated=""
if unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    isolated="unshare --pid --fork --mount-proc --kill-child"
fi
SPEECHD_ADDRESS="unix_socket:$work_dir/no-speech-server" SPEECHD_CMD=/bin/false \
    HOME="$work_dir/orca-home" GSETTINGS_BACKEND=memory $isolated orca --debug-file="$work_dir/orca.debug" \
    >"$work_dir/orca.out" 2>&1 &
orca_pid=$!
track_pid "$orca_pid"
# Orca writes its debug log in blocks, so a line shows there some time after it was said.
said() { grep -q "SPEECH OUTPUT: '$1'" "$work_dir/orca.debug" 2>/dev/null; }
# Waits up to $1 seconds for Orca to say $2; true once it has. The bounds are for a loaded
# machine, on which Orca is slow, and cost nothing when it is quick.
said_within() {
    said_deadline=$(deadline_in "$1")
    until said "$2"; do
        [ "$(now_ms)" -lt "$said_deadline" ] || { gave_up "Orca to say \"$2\""; return 1; }
        sleep 0.1
    done
}
# The focus is given once Orca is on the accessibility bus and the program has joined. Orca may
# still be setting up its listeners then and miss the focus: as long as it has not said the
# frame, the focus goes to the root window and back.
# Without either on the bus nothing after could pass: the test ends there with the reason.
if ! client find orca 40; then
    state="has ended"
    is_running "$orca_pid" && state="is running"
    echo "FAIL: orca: it did not come up on the accessibility bus (it $state); its output:" >&2
    tail -n 20 "$work_dir/orca.out" | sed 's/^/    /' >&2
    exit 1
fi
client find Pagewise 20 || { echo "FAIL: orca: the program did not join" >&2; exit 1; }
root=$(xwininfo -root | awk '/Window id/ { print $4 }')
xdotool windowfocus "$window"
frame_deadline=$(deadline_in 40)
until said_within 5 "Pagewise frame." || [ "$(now_ms)" -ge "$frame_deadline" ]; do
    xdotool windowfocus "$root"
    xdotool windowfocus "$window"
done
said "Pagewise frame." || { fail "orca: did not say the frame once it had the focus; what it logged:"; orca_log 20; }
headings=$("$pages_tool" --edition en --json | /usr/bin/python3 -c '
import json, sys
pages = {p["page"]: p["heading"] for p in json.load(sys.stdin)["pages"]}
print(pages["Interface 1"]); print(pages["Interface 2"])')
control=Label3
while read -r heading; do
    client click Pagewise "$control" || fail "orca: the client could not click $control"
    said_within 20 "$heading" || { fail "orca: did not say the heading \"$heading\"; what it logged:"; orca_log 10; }
    control=nextp
done <<HEADINGS
$headings
HEADINGS
# In its namespace Orca is the child of unshare, which ends once Orca has.
if [ -n "$isolated" ]; then
    orca_itself=$(child_of "$orca_pid")
    [ -z "$orca_itself" ] || stop_process "$orca_itself"
fi
stop_process "$orca_pid"
stop_process "$pid"

checks_summary || exit 1
echo "orca: said the frame and both headings"
