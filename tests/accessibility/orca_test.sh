#!/bin/sh
# Debian's screen reader, Orca, reading the program: with no speech server here, its debug log
# holds what it would say. Once the window has the focus it must say the frame, and after each
# page turn (a click through the accessibility bus) the new heading.
#   orca_test.sh PAGEWISE PAGES_TOOL
set -u
here=$(dirname "$0")
. "$here/../support/xserver.sh"
. "$here/../support/session_bus.sh"
pages_tool=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
client() { /usr/bin/python3 "$here/atspi_client.py" "$@"; }

start_xserver
start_session_bus off

"$1" 2>"$work_dir/orca-app.stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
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
HOME="$work_dir/orca-home" GSETTINGS_BACKEND=memory $isolated orca --debug-file="$work_dir/orca.debug" \
    >"$work_dir/orca.out" 2>&1 &
orca_pid=$!
track_pid "$orca_pid"
# Orca writes its debug log in blocks, so a line shows there some time after it was said.
said() { grep -q "SPEECH OUTPUT: '$1'" "$work_dir/orca.debug" 2>/dev/null; }
# Waits up to $1 seconds for Orca to say $2; true once it has. The bounds are for a loaded
# machine, on which Orca is slow, and cost nothing when it is quick.
said_within() {
    said_deadline=$(( $(now_ms) + $1 * 1000 ))
    until said "$2"; do
        [ "$(now_ms)" -lt "$said_deadline" ] || return 1
        sleep 0.1
    done
}
# The focus is given once Orca is on the accessibility bus and the program has joined. Orca may
# still be setting up its listeners then and miss the focus: as long as it has not said the
# frame, the focus goes to the root window and back, for up to a minute.
if ! client find orca; then
    state="has ended"
    is_running "$orca_pid" && state="is running"
    fail "orca: it did not come up on the accessibility bus (it $state); its output:"
    tail -n 20 "$work_dir/orca.out" | sed 's/^/    /' >&2
fi
client find Pagewise || fail "orca: the program did not join"
root=$(xwininfo -root | awk '/Window id/ { print $4 }')
xdotool windowfocus "$window"
frame_deadline=$(( $(now_ms) + 60000 ))
until said_within 5 "Pagewise frame." || [ "$(now_ms)" -ge "$frame_deadline" ]; do
    xdotool windowfocus "$root"
    xdotool windowfocus "$window"
done
said "Pagewise frame." || { fail "orca: did not say the frame once it had the focus"; grep -E "SPEECH OUTPUT|window:activate|locusOfFocus" "$work_dir/orca.debug" | tail -n 20 >&2; }
headings=$("$pages_tool" --edition en --json | /usr/bin/python3 -c '
import json, sys
pages = {p["page"]: p["heading"] for p in json.load(sys.stdin)["pages"]}
print(pages["Interface 1"]); print(pages["Interface 2"])')
control=Label3
while read -r heading; do
    client click Pagewise "$control" || fail "orca: the client could not click $control"
    said_within 30 "$heading" || { fail "orca: did not say the heading \"$heading\""; grep "SPEECH OUTPUT" "$work_dir/orca.debug" >&2; }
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

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "orca: said the frame and both headings"
