#!/bin/bash
# The client-side frame: on weston, which offers no xdg-decoration, the program draws its title
# bar with libdecor (loaded only there). The screen shows the start-up page as rendered with a
# title bar on its top edge; a killed compositor ends the program within a second.
#   weston_test.sh PAGEWISE PAGEWISE-PAGES
set -u
english=$1
pages_tool=$2
. "$(dirname "$0")/../../support/wayland_test.sh"

suppressions="$here/libdecor.supp"
wayland_readable english suppressions
start_compositor weston
"$pages_tool" --edition en --page start-up --png "$work_dir/rendered.png"
convert "$work_dir/rendered.png" -alpha off "rgb:$work_dir/rendered.rgb"

# (In a sanitizer build the plugin's font caches would count as leaks: see libdecor.supp.)
$wayland_user env LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" "$english" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"

# weston's screenshooter writes the whole screen into the directory it runs in. The buffer's
# unused fourth byte comes out as alpha there: only the colours count.
screen_shows_window() {
    rm -f "$compositor_runtime"/wayland-screenshot-*.png
    (cd "$compositor_runtime" && $wayland_user weston-screenshooter) >/dev/null 2>&1 || return 1
    convert "$compositor_runtime"/wayland-screenshot-*.png "rgba:$work_dir/screen.rgba" || return 1
    /usr/bin/python3 "$here/find_window.py" "$work_dir/screen.rgba" 1024 "$work_dir/rendered.rgb" 639 --title-bar \
        >"$work_dir/found" 2>&1
}
deadline=$(deadline_in 30)
until screen_shows_window; do
    [ "$(now_ms)" -lt "$deadline" ] || { gave_up "the window on weston's screen"; break; }
    sleep 0.2
done
check "the start-up page as rendered, under a title bar ($(tr '\n' ' ' <"$work_dir/found"))" screen_shows_window
[ -n "${PAGEWISE_SCREENSHOTS:-}" ] && convert "$compositor_runtime"/wayland-screenshot-*.png -alpha off \
    "$PAGEWISE_SCREENSHOTS/wayland-client-side-frame.png"
check "libdecor is loaded" grep -q libdecor "/proc/$pid/maps"
check "its plugin is loaded" grep -q "libdecor/plugins" "/proc/$pid/maps"

if check_compositor_loss "$pid"; then
    check "... saying so in one line ($(head -c 200 "$work_dir/stderr"))" \
        [ "$(cat "$work_dir/stderr")" = "Pagewise: lost the connection to the Wayland compositor \"wayland-pagewise\"" ]
fi

checks_summary
