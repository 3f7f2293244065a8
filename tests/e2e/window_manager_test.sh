#!/bin/bash
# Runs the program under a real window manager on a private virtual X server, as on a desktop:
# the window has a title bar and offers no resizing; when the manager enlarges it anyway
# (maximise, full screen, a forced size) the form stays at the top left as rendered and the rest
# is black, with none of the wallpaper that lay there before; it minimises and comes back,
# repaints after another window covered it, takes clicks through the frame, and its close button
# ends it with status 0.
#   window_manager_test.sh fluxbox|icewm|openbox PAGEWISE PAGEWISE-PAGES
set -u
wm=$1
program=$2
pages_tool=$3
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/checks.sh"

start_xserver -screen 0 1280x1024x24
start_window_manager "$wm"
# The wallpaper: any of it that shows inside the window is a stale pixel.
xsetroot -solid '#ff00ff'
for page in start-up "Interface 1"; do
    "$pages_tool" --edition en --page "$page" --png "$work_dir/$page.png" || exit 1
done

"$program" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
if [ -z "$window" ]; then
    echo "FAILED: $wm: no window appears; the program's windows:"
    for id in $(xdotool search --pid "$pid" 2>/dev/null); do xwininfo -id "$id" | grep -E 'Window id|Map State'; done
    cat "$work_dir/stderr"
    exit 1
fi

size_of() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
has_state() { xprop -id "$window" _NET_WM_STATE | grep -q "_NET_WM_STATE_$1"; }
# Returns once the window manager has handled every request sent to it before: it handles them
# in order, and a state toggled now shows on the window only after those (a manager that carries
# out a request does so at once, with the requests to the server that resize the window coming
# before the one that sets the state). Bounded for a manager that would ignore the toggle.
wm_has_caught_up() {
    local above=no deadline
    deadline=$(deadline_in 30)
    has_state ABOVE && above=yes
    wmctrl -i -r "$window" -b toggle,above
    while { [ "$above" = no ] && ! has_state ABOVE; } || { [ "$above" = yes ] && has_state ABOVE; }; do
        [ "$(now_ms)" -lt "$deadline" ] || {
            gave_up "$wm to toggle the above state"
            echo "    $wm did not toggle the above state" >&2
            break
        }
        sleep 0.05
    done
    wmctrl -i -r "$window" -b toggle,above
    deadline=$(deadline_in 30)
    while { [ "$above" = no ] && has_state ABOVE; } || { [ "$above" = yes ] && ! has_state ABOVE; }; do
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "$wm to toggle the above state back"; break; }
        sleep 0.05
    done
}
# Waits up to 30 s for the window's size to equal $1.
size_becomes() {
    local deadline
    deadline=$(deadline_in 30)
    until [ "$(size_of)" = "$1" ]; do
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "the window to be $1"; return 1; }
        sleep 0.05
    done
}
form_as_rendered() { # screenshot, page
    convert "$1" -crop 639x478+0+0 +repage "$work_dir/form.png" && same_picture "$work_dir/form.png" "$work_dir/$2.png"
}
# A fresh capture into FILE, then CHECK FILE ARGUMENTS...
shot_then() { # check, file, arguments...
    local what=$1 file=$2
    shift 2
    shot "$window" "$file" && "$what" "$file" "$@"
}
# Everything right of and below the form is black: with the form blacked out, one colour is left.
outside_is_black() { # screenshot
    [ "$(convert "$1" -fill black -draw 'rectangle 0,0,638,477' -format '%k %[fx:p{0,0}.r+p{0,0}.g+p{0,0}.b]' info:)" = "1 0" ]
}
# Waits up to 30 s for the window manager to put the window in that state (WM_STATE).
state_becomes() {
    local deadline
    deadline=$(deadline_in 30)
    until xprop -id "$window" WM_STATE | grep -q "window state: $1"; do
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "the window's state to be $1"; return 1; }
        sleep 0.05
    done
}

extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
top=$(echo "$extents" | cut -d, -f3 | tr -d ' ')
check "$wm: a title bar above the window (frame extents $extents)" [ "${top:-0}" -ge 10 ]
check "$wm: the manager offers no resizing and no maximising" \
    sh -c "! xprop -id $window _NET_WM_ALLOWED_ACTIONS | grep -Eq 'ACTION_(RESIZE|MAXIMIZE)'"
check "$wm: the window shows the start-up page" window_shows "$window" "$work_dir/start.png" "$work_dir/start-up.png"

# Each way a manager may enlarge a window despite its hints; the one it honours must look right.
enlarged=0
for way in maximise fullscreen forced-size; do
    case $way in
    maximise) wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz ;;
    fullscreen) wmctrl -i -r "$window" -b add,fullscreen ;;
    forced-size) xdotool windowsize "$window" 1000 800 ;;
    esac
    # Whether the manager honours the request is known once it has handled it.
    wm_has_caught_up
    size=$(size_of)
    if [ "$size" != 639x478 ]; then
        enlarged=$((enlarged + 1))
        check "$wm: $way to $size: the form as rendered at the top left" \
            eventually shot_then form_as_rendered "$work_dir/$way.png" start-up
        check "$wm: $way to $size: black beyond the form, nothing stale" \
            eventually shot_then outside_is_black "$work_dir/$way.png"
    fi
    case $way in
    maximise) wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz ;;
    fullscreen) wmctrl -i -r "$window" -b remove,fullscreen ;;
    forced-size) xdotool windowsize "$window" 639 478 ;;
    esac
    size_becomes 639x478
done
echo "$wm enlarged the window $enlarged of 3 ways"
case $wm in
fluxbox | icewm) check "$wm: enlarges the window despite its hints, as it is known to" [ "$enlarged" -gt 0 ] ;;
esac
check "$wm: back to 639x478 (got $(size_of))" [ "$(size_of)" = 639x478 ]

xdotool windowminimize "$window"
check "$wm: minimised" state_becomes Iconic
wmctrl -i -a "$window"
check "$wm: restored" state_becomes Normal
check "$wm: restored as rendered" window_shows "$window" "$work_dir/restored.png" "$work_dir/start-up.png"

# Another window over it, then gone again.
origin=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "+" y }')
xmessage -geometry "500x400+${origin%+*}+${origin#*+}" -bg '#00ff00' cover >/dev/null 2>&1 &
cover=$!
track_pid "$cover"
# The cover is up once the window's capture shows something else than the page.
covered() { shot "$window" "$work_dir/covered.png" && ! same_picture "$work_dir/covered.png" "$work_dir/start-up.png"; }
check "$wm: another window covers it" eventually covered
stop_process "$cover"
check "$wm: uncovered, it is repainted as rendered" \
    window_shows "$window" "$work_dir/uncovered.png" "$work_dir/start-up.png"

xdotool mousemove --window "$window" 258 24 click 1
check "$wm: a click on Interface through the frame shows its page" \
    window_shows "$window" "$work_dir/interface.png" "$work_dir/Interface 1.png"

wmctrl -i -c "$window"
# A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
if ends_within "$pid" 30; then
    wait "$pid"
    status=$?
    check "$wm: the close button ends it with status 0 (got $status)" [ "$status" -eq 0 ]
    check "$wm: nothing on stderr" [ ! -s "$work_dir/stderr" ]
else
    check "$wm: the close button ends it" false
fi

if [ -n "${PAGEWISE_SCREENSHOTS:-}" ]; then
    mkdir -p "$PAGEWISE_SCREENSHOTS" && for f in "$work_dir"/*.png; do cp "$f" "$PAGEWISE_SCREENSHOTS/$wm-$(basename "$f")"; done
fi
checks_summary
