#!/bin/bash
# Both programs as native Wayland clients of a headless sway: the toplevel's title, desktop id
# and fixed size; every page of both editions, reached by clicks, compared pixel for pixel with
# the page renderer's picture at output scale 1 and at scale 2 (at 192 dpi); the compositor's
# close request ends the program with status 0; a handler's failure is said on stderr and in a
# box of its own, whose OK ends the program with status 1; a killed compositor ends it within a
# second with one line on stderr. A native client maps no X library, and one whose libxcb and
# libxcb-shm cannot be used works all the same.
#   sway_test.sh PAGEWISE ZIDUDAZO PAGEWISE-PAGES VIRTUAL-POINTER FAILING-VIEWER
set -u
english=$1
german=$2
pages_tool=$3
virtual_pointer=$4
failing_viewer=$5
. "$(dirname "$0")/../../support/wayland_test.sh"
. "$here/../../support/libraries.sh"

# The menu entries the build made, beside the programs' folder: taken before the programs may be
# copied where the compositor's user can read them.
desktop_files="$(dirname "$english")/../packaging"
wayland_readable english german virtual_pointer failing_viewer

# Large enough for the window and its title bar also at scale 2, where it is 1278x956 pixels.
start_compositor sway "output HEADLESS-1 resolution 1344x1064 position 0 0"
give_seat_a_pointer "$virtual_pointer"
shots="$compositor_runtime" # grim runs as the compositor's user

window_line() { $wayland_user swaymsg -t get_tree | /usr/bin/python3 "$here/window_in_tree.py" "$1"; }
# Sets title, app_id, left, top, width and height of the program's window; false without one.
read_window() {
    local line
    line=$(window_line "$1")
    [ -n "$line" ] || return 1
    IFS=$'\t' read -r title app_id left top width height <<<"$line"
}

scale=1
click_at() { # x y in the window's logical pixels
    $wayland_user swaymsg -q seat seat0 cursor set $((left + $1)) $((top + $2))
    $wayland_user swaymsg -q seat seat0 cursor press button1
    $wayland_user swaymsg -q seat seat0 cursor release button1
    # Out of the way of the screenshots, which show the cursor.
    $wayland_user swaymsg -q seat seat0 cursor set 0 0
}
# The window as the compositor shows it, at the output's resolution. (grim's own -g region comes
# out shifted on sway 1.7's headless output, so the whole output is taken and cut.)
grab() { # name
    rm -f "$shots/screen.png"
    $wayland_user grim "$shots/screen.png" &&
        convert "$shots/screen.png" -crop "$((width * scale))x$((height * scale))+$((left * scale))+$((top * scale))" \
            +repage "$work_dir/$1.png" && echo "$work_dir/$1.png"
}
same_as_rendered() { # name, edition, page: the screen shows the page as rendered (a repaint may
    # still be on its way to the screen, so a difference is looked at again, for up to 30 s on a
    # loaded machine)
    "$pages_tool" --edition "$2" --page "$3" --dpi $((96 * scale)) --png "$work_dir/rendered.png" || return 1
    local deadline
    deadline=$(deadline_in 30)
    while :; do
        same_picture "$(grab "$1")" "$work_dir/rendered.png" && return 0
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "the window to show $3 at scale $scale"; break; }
        sleep 0.1
    done
    # Kept for a look where screenshots are asked for: what the screen showed, and the page.
    if [ -n "${PAGEWISE_SCREENSHOTS:-}" ]; then
        cp "$work_dir/$1.png" "$PAGEWISE_SCREENSHOTS/$1-on-screen.png"
        cp "$work_dir/rendered.png" "$PAGEWISE_SCREENSHOTS/$1-rendered.png"
    fi
    return 1
}

# Every page as a user reaches it: its topic's caption, then Next as often as needed. Next is
# clicked a few pixels further along each time, so that two clicks are never a double-click.
walk_all_pages() { # program name, edition
    local topic_x=(56 157 258 358 459 560)
    local pages=("Welcome:0:0" "Installation:1:0" "Interface 1:2:0" "Interface 2:2:1" "Interface 3:2:2"
        "Interface 4:2:3" "Quick Tips 1:3:0" "Quick Tips 2:3:1" "History 1:4:0" "History 2:4:1"
        "History 3:4:2" "History 4:4:3" "Credits:5:0")
    local entry page topic nexts step
    if [ "$scale" = 1 ]; then
        check "$1: start-up screen as rendered" same_as_rendered "$1-start" "$2" start-up
    else
        # Still the last page of the walk before, drawn anew at the new density.
        check "$1: at scale $scale Credits is drawn anew at $((96 * scale)) dpi" \
            same_as_rendered "$1-rescaled-$scale" "$2" Credits
    fi
    for entry in "${pages[@]}"; do
        IFS=: read -r page topic nexts <<<"$entry"
        click_at "${topic_x[$topic]}" 24
        for step in $(seq "$nexts"); do click_at $((540 + 8 * step)) 456; done
        check "$1: $page at scale $scale as rendered" same_as_rendered "$1-${page// /-}-$scale" "$2" "$page"
    done
}

set_scale() {
    $wayland_user swaymsg -q output HEADLESS-1 scale "$1"
    scale=$1
}

# sway places a new floating window once it has its first frame (before that it has no size),
# and again when the output's scale changes: the place is known when the window has a size and
# two looks agree.
has_size() { # window line
    local width height
    IFS=$'\t' read -r _ _ _ _ width height <<<"$1"
    [ "${width:-0}" -gt 0 ] && [ "${height:-0}" -gt 0 ]
}
wait_until_placed() { # pid
    local deadline before=none now
    deadline=$(deadline_in 30)
    while now=$(window_line "$1"); ! has_size "$now" || [ "$now" != "$before" ]; do
        before=$now
        is_running "$1" || return 1
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "sway to place the window of process $1"; return 1; }
        sleep 0.2
    done
}

run_program() { # binary, name, edition
    local binary=$1 name=$2 edition=$3
    $wayland_user "$binary" 2>"$work_dir/stderr" &
    local pid=$!
    track_pid "$pid"
    if ! wait_until_placed "$pid"; then
        check "$name: a window appears" false
        cat "$work_dir/stderr"
        return
    fi
    read_window "$pid"
    check "$name: title (got $title)" [ "$title" = Pagewise ]
    check "$name: app id is the desktop file's id (got $app_id)" [ -f "$desktop_files/$app_id.desktop" ]
    check "$name: app id names the program (got $app_id)" [ "${app_id##*.}" = "$name" ]
    check "$name: 639x478 (got ${width}x$height)" [ "${width}x$height" = 639x478 ]
    check "$name: sway frames the window, so libdecor stays unloaded" eval '! grep -q libdecor "/proc/$pid/maps"'

    set_scale 1
    walk_all_pages "$name" "$edition"
    set_scale 2
    # sway keeps the window's place in logical pixels, by now half off the smaller screen.
    $wayland_user swaymsg -q "[pid=$pid]" move position center
    wait_until_placed "$pid"
    read_window "$pid"
    check "$name: at scale 2 still 639x478 logical pixels (got ${width}x$height)" [ "${width}x$height" = 639x478 ]
    walk_all_pages "$name" "$edition"
    # The X11 backend's libraries are loaded only when it connects to a display. (sway frames
    # the window: libdecor's plugin, which draws with a library that is linked against libxcb,
    # stays unloaded.)
    local library
    for library in libxcb libXau libXdmcp; do
        check "$name: after every page at both scales, $library is not mapped" \
            eval '! grep -q "/$library[^/]*\.so" "/proc/$pid/maps"'
    done
    if [ "$edition" = en ] && [ -n "${PAGEWISE_SCREENSHOTS:-}" ]; then
        # The window with sway's frame around it (a 2-pixel border, a title bar of 25 above).
        click_at 258 24
        same_as_rendered "$name-framed" "$edition" "Interface 1" >/dev/null
        $wayland_user grim "$shots/screen.png" && convert "$shots/screen.png" -crop \
            "$(((width + 4) * 2))x$(((height + 29) * 2))+$(((left - 2) * 2))+$(((top - 27) * 2))" +repage \
            "$PAGEWISE_SCREENSHOTS/wayland-scale-2.png"
    fi
    set_scale 1

    $wayland_user swaymsg -q "[pid=$pid]" kill
    # A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
    if ends_within "$pid" 30; then
        wait "$pid"
        local status=$?
        check "$name: the compositor's close request ends it with status 0 (got $status)" [ "$status" -eq 0 ]
        check "$name: nothing on stderr" [ ! -s "$work_dir/stderr" ]
    else
        check "$name: the compositor's close request ends it" false
    fi
    forget_pid "$pid"
}

run_program "$english" Pagewise en
run_program "$german" Zidudazo de

# Two outputs of different scales: moved onto the one at scale 2 the window is drawn anew at
# 192 dpi, moved back at 96 dpi again. The program finds a libxcb and a libxcb-shm that it could
# not use first, which a Wayland start never loads.
$wayland_user swaymsg -q create_output
$wayland_user swaymsg -q output HEADLESS-2 resolution 1344x1064 position 1344 0 scale 2
no_xcb=$compositor_runtime/no-xcb
unusable_library "$english" "$no_xcb" libxcb.so.1
unusable_library "$english" "$no_xcb" libxcb-shm.so.0
$wayland_user LD_LIBRARY_PATH="$no_xcb" "$english" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
wait_until_placed "$pid"
read_window "$pid"
click_at 157 24 # Installation
on_output() { # output, its left edge, its scale, page: the window there shows the page as rendered
    read_window "$pid"
    $wayland_user grim -o "$1" "$shots/output.png" &&
        convert "$shots/output.png" -crop "$((width * $3))x$((height * $3))+$(((left - $2) * $3))+$((top * $3))" \
            +repage "$work_dir/on-output.png" &&
        "$pages_tool" --edition en --page "$4" --dpi $((96 * $3)) --png "$work_dir/rendered.png" &&
        same_picture "$work_dir/on-output.png" "$work_dir/rendered.png"
}
moved_to() { # output, left edge, scale
    $wayland_user swaymsg -q "[pid=$pid]" move absolute position $(($2 + 10)) 0
    wait_until_placed "$pid"
    local deadline
    deadline=$(deadline_in 30)
    until on_output "$1" "$2" "$3" Installation; do
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "the window on $1 to show Installation"; return 1; }
        sleep 0.2
    done
}
check "moved to an output at scale 2, drawn at 192 dpi" moved_to HEADLESS-2 1344 2
check "moved back to the output at scale 1, drawn at 96 dpi" moved_to HEADLESS-1 0 1
check "... with an unusable libxcb and libxcb-shm found first, nothing on stderr" [ ! -s "$work_dir/stderr" ]
stop_process "$pid"

# A handler that fails: the first property access of a click on Interface. The failure is said
# on stderr and in a second toplevel over the window; its OK ends the program with status 1.
$wayland_user "$failing_viewer" en 1 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
wait_until_placed "$pid"
read_window "$pid"
click_at 258 24
box_shown() { [ "$($wayland_user swaymsg -t get_tree | grep -c '"pid": '"$pid")" -eq 2 ]; }
check "a failing handler: a message box appears" eventually box_shown
check "... the failure on stderr ($(head -c 200 "$work_dir/stderr"))" \
    [ "$(cat "$work_dir/stderr")" = "Pagewise: run-time error: property access 1 failed" ]
# The box is the program's second window; its OK button lies at (180, 105).
box_line() { $wayland_user swaymsg -t get_tree | /usr/bin/python3 "$here/window_in_tree.py" "$pid" second; }
# Placed, as the window above, once it has a size and two looks agree.
before=none
deadline=$(deadline_in 30)
while now=$(box_line); ! has_size "$now" || [ "$now" != "$before" ]; do
    before=$now
    [ "$(now_ms)" -lt "$deadline" ] || { gave_up "sway to place the message box"; break; }
    sleep 0.2
done
IFS=$'\t' read -r title app_id left top width height <<<"$before"
check "... titled with the program's name (got $title)" [ "$title" = Pagewise ]
[ -n "${PAGEWISE_SCREENSHOTS:-}" ] && cp "$(grab message-box)" "$PAGEWISE_SCREENSHOTS/wayland-message-box.png"
click_at 180 105
if ends_within "$pid" 30; then
    wait "$pid"
    status=$?
    check "... its OK ends the program with status 1 (got $status)" [ "$status" -eq 1 ]
else
    check "... its OK ends the program" false
fi
forget_pid "$pid"

# The compositor killed under the program: it ends within a second, saying so in one line.
$wayland_user "$english" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
wait_until_placed "$pid"
if check_compositor_loss "$pid"; then
    one_line_said() { [ "$(wc -l <"$work_dir/stderr")" -eq 1 ] && grep -q "^Pagewise: lost the connection" "$work_dir/stderr"; }
    check "... and one line on stderr ($(head -c 200 "$work_dir/stderr"))" one_line_said
fi

checks_summary
