#!/bin/bash
# A screen reader's client that sends "click" requests as fast as it can, for seconds on end,
# without waiting for their answers, costs the program no memory: each request is answered,
# accepted or refused as over the limit, the program answers on, and afterwards a click of the
# mouse is drawn and Alt+F4 honoured within the bound, with the memory where it was once the
# program had joined the accessibility bus and at most one line on stderr.
#   action_storm_test.sh PAGEWISE PAGES_TOOL BOUND_S [SECONDS]
set -u
here=$(dirname "$0")
. "$here/../support/xserver.sh"
. "$here/../support/session_bus.sh"
. "$here/../support/checks.sh"
. "$here/../support/window_holds.sh"
program=$1
pages_tool=$2
bound=$3
seconds=${4:-5}
client() { /usr/bin/python3 "$here/atspi_client.py" "$@"; }

start_xserver
start_session_bus on
"$pages_tool" --edition en --page start-up --png "$work_dir/start-up.png"
"$pages_tool" --edition en --page "Interface 1" --png "$work_dir/interface1.png"

"$program" 2>"$work_dir/storm.stderr" &
pid=$!
track_pid "$pid"
holds_first_frame storm "$pid" "$work_dir/start-up.png"
check "storm: the program is on the desktop" client find Pagewise
# Joining the accessibility bus loads the D-Bus library: the memory counts from there.
held_rss_start=$(held_rss_kib "$pid")
client storm Pagewise "$seconds" >"$work_dir/storm.out" 2>&1 &
storm=$!
track_pid "$storm"
most=$held_rss_start
while is_running "$storm"; do
    rss=$(held_rss_kib "$pid")
    [ "${rss:-0}" -le "$most" ] || most=$rss
    sleep 0.2
done
wait "$storm"
status=$?
forget_pid "$storm"
cat "$work_dir/storm.out"
echo "storm: memory at most $most KiB while it lasted, $held_rss_start KiB before"
check "storm: the screen reader's checks" [ "$status" -eq 0 ]
check "storm: memory within 2 MiB while it lasts (${held_rss_start:-?} -> at most $most KiB)" \
    [ "$most" -le $((held_rss_start + 2048)) ]
holds_click_and_close storm "$pid" "$work_dir/storm.stderr" "$work_dir/interface1.png" "$bound"
forget_pid "$pid"

checks_summary
