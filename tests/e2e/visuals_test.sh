#!/bin/bash
# Shows the program on private virtual X servers of every colour depth and visual class it must
# serve, and on the second screen of a display, through the real window: what each screen shows,
# at start and after a click, is the page renderer's picture with each channel rounded to the
# screen's levels. Where no visual fits (8-bit, palette only) the program says so in one line
# and ends with a non-zero status, without a window.
#   visuals_test.sh PAGEWISE PAGEWISE-PAGES
set -u
program=$1
pages_tool=$2
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/checks.sh"

# Xvfb's arguments | bits of red, green and blue in the default visual, or "refused".
# -cc 5 makes DirectColor the default visual class.
servers=(
    "-screen 0 800x600x24|8 8 8"
    "-screen 0 800x600x24 -cc 5|8 8 8"
    "-screen 0 800x600x16|5 6 5"
    "-screen 0 800x600x16 -cc 5|5 6 5"
    "-screen 0 800x600x16 -extension MIT-SHM|5 6 5"
    "-screen 0 800x600x15|5 5 5"
    "-screen 0 800x600x30|10 10 10"
    "-screen 0 800x600x30 -cc 5|10 10 10"
    "-screen 0 800x600x8|refused"
)

for page in start-up "Interface 1"; do
    "$pages_tool" --edition en --page "$page" --png "$work_dir/$page.png" || exit 1
done
# The page as a screen with these channel widths shows it, in 16-bit channels as captured.
expected() { # page, bits of red, green, blue
    local out="$work_dir/$1-$2-$3-$4.png"
    [ -e "$out" ] || convert "$work_dir/$1.png" +dither -depth 16 -separate \
        \( -clone 0 -posterize $((1 << $2)) \) \( -clone 1 -posterize $((1 << $3)) \) \
        \( -clone 2 -posterize $((1 << $4)) \) -delete 0-2 -combine "$out"
    echo "$out"
}
# Equal but for the last bit of a 16-bit channel, where capture and expectation round apart; a
# capture of DirectColor goes through the colormap, which the server keeps at 8 bits a channel.
looks_like() { # screenshot, expected
    local error tolerance=1
    [[ $arguments == *"-cc 5"* ]] && tolerance=257
    error=$(compare -metric PAE "$1" "$2" null: 2>&1 | cut -d' ' -f1)
    [ "${error%.*}" -le "$tolerance" ] 2>/dev/null || { echo "    largest channel error ${error}/65535" >&2; return 1; }
}

shot_looks_like() { shot "$window" "$work_dir/shot.png" && looks_like "$work_dir/shot.png" "$1" 2>/dev/null; }

run_on() { # what, expected bits or "refused"
    local what=$1 bits=$2
    "$program" 2>"$work_dir/stderr" &
    local pid=$!
    track_pid "$pid"
    if [ "$bits" = refused ]; then
        if ends_within "$pid" 20; then
            wait "$pid"
            local status=$?
            check "$what: refused with a non-zero status (got $status)" [ "$status" -ne 0 ] && [ "$status" -lt 128 ]
            check "$what: says so in one line ($(cat "$work_dir/stderr"))" [ "$(grep -c . "$work_dir/stderr")" -eq 1 ]
        else
            check "$what: refused" false
        fi
        check "$what: no window" [ -z "$(xdotool search --pid "$pid" 2>/dev/null)" ]
        stop_process "$pid"
        return
    fi
    window=$(window_of "$pid")
    if [ -z "$window" ]; then
        check "$what: a window appears ($(cat "$work_dir/stderr"))" false
        stop_process "$pid"
        return
    fi
    local start
    start=$(expected start-up $bits)
    check "$what: the start-up page at $bits bits" eventually shot_looks_like "$start"
    xdotool mousemove --window "$window" 258 24 click 1
    local interface
    interface=$(expected "Interface 1" $bits)
    check "$what: Interface after a click at $bits bits" eventually shot_looks_like "$interface"
    stop_process "$pid"
}

for entry in "${servers[@]}"; do
    arguments=${entry%|*}
    # shellcheck disable=SC2086 # Xvfb's arguments, a word each
    start_xserver $arguments
    run_on "Xvfb $arguments" "${entry#*|}"
    stop_process "$xserver_pid"
done

# The second screen of a display: the resources (Xft.dpi) are read from the first screen's root
# window, where xrdb writes them; the visual is the second screen's own.
start_xserver -screen 0 800x600x24 -screen 1 1024x768x16
xprop -display "$xserver_display.0" -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	120"
export DISPLAY="$xserver_display.1"
"$program" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
if [ -z "$window" ]; then
    check "screen 1: a window appears ($(cat "$work_dir/stderr"))" false
else
    geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    check "screen 1 of a display whose first screen says 120 dpi: 799x598 (got $geometry)" [ "$geometry" = 799x598 ]
    check "screen 1: the window is on that screen" \
        [ "$(xwininfo -tree -id "$window" | awk '/Root window id/ { print $4 }')" = "$(xwininfo -root | awk '/Window id/ { print $4 }')" ]
fi
stop_process "$pid"

if [ -n "${PAGEWISE_SCREENSHOTS:-}" ]; then
    mkdir -p "$PAGEWISE_SCREENSHOTS" && cp "$work_dir"/*.png "$PAGEWISE_SCREENSHOTS"/
fi
checks_summary
