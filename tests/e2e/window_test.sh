#!/bin/bash
# Starts each program in a real window on a private virtual X server, checks the window's
# title, size, fixed-size hints and class, clicks through a topic with xdotool, checks what the
# screen shows, and closes it with Alt+F4.
# Then it walks both programs through all thirteen pages and compares every page on the screen,
# pixel for pixel, with the page renderer's picture of it.
#   window_test.sh PAGEWISE ZIDUDAZO PAGEWISE-PAGES
set -u
english=$1
german=$2
pages_tool=$3
. "$(dirname "$0")/../support/xserver.sh"
. "$(dirname "$0")/../support/checks.sh"
work=$work_dir

start_xserver -screen 0 800x600x24
display=$DISPLAY

# Fraction of pixels in a window area that are light orange label text (FFC080 and its blends
# that are nearly there).
text_in() { # image x y width height
    convert "$1" -crop "$4x$5+$2+$3" +repage -fx '(r>0.8 && g>0.55 && b>0.3) ? 1 : 0' -format '%[fx:mean]' info:
}
has_text() { awk -v v="$(text_in "$@")" 'BEGIN { exit !(v > 0.002) }'; }
no_text() { awk -v v="$(text_in "$@")" 'BEGIN { exit !(v == 0) }'; }

# PNG without time stamps, so that two captures of the same screen compare equal byte for byte.
shot_png() { shot "$window" "$work/$1.png"; echo "$work/$1.png"; }
# Two clicks at one place within half a second are a double-click, whose second click runs
# nothing; repeated clicks on one button wait longer than that.
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.6; }

run_program() { # binary, class, edition
    local binary=$1 class=$2 edition=$3
    # No session bus: the accessibility bridge is tried only where there is one.
    env -u DBUS_SESSION_BUS_ADDRESS "$binary" 2>"$work/stderr" &
    local pid=$!
    track_pid "$pid"
    window=$(window_of "$pid")
    if [ -z "$window" ]; then
        check "$class: a window appears" false
        kill "$pid" 2>/dev/null
        return
    fi
    # Every property below is set before the window is mapped; the first frame is waited for
    # by the first comparison with the page renderer's picture.
    check "$class: title" [ "$(xdotool getwindowname "$window")" = "Pagewise" ]
    local geometry
    geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    check "$class: client area 639x478 (got $geometry)" [ "$geometry" = "639x478" ]
    local hints
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    check "$class: minimum size is the client size" grep -q "minimum size: 639 by 478" <<<"$hints"
    check "$class: maximum size is the client size" grep -q "maximum size: 639 by 478" <<<"$hints"
    check "$class: window class" grep -q "\"${class,,}\", \"$class\"" <<<"$(xprop -id "$window" WM_CLASS)"
    check "$class: client machine beside the process id" grep -qx "WM_CLIENT_MACHINE(STRING) = \"$(hostname)\"" \
        <<<"$(xprop -id "$window" WM_CLIENT_MACHINE)"
    check "$class: window icon" grep -q "Icon (48 x 48)" <<<"$(xprop -id "$window" _NET_WM_ICON | head -n 3)"

    check "$class: start-up as rendered" shows_rendered "$class-start" "$edition" start-up
    # The server offers shared memory, and the program found the extension (its id is taken
    # from libxcb-shm, loaded at connect): the frame's scratch is a System V segment.
    check "$class: the frame goes through shared memory" grep -q SYSV "/proc/$pid/maps"
    local start="$work/$class-start.png"
    for x in 16 117 218 318 419 520; do
        check "$class: topic caption at $x" has_text "$start" "$x" 16 81 17
    done
    check "$class: heading" has_text "$start" 32 56 569 33
    check "$class: footer" has_text "$start" 239 440 160 25
    check "$class: Previous hidden at start" no_text "$start" 24 448 113 17
    check "$class: Next hidden at start" no_text "$start" 512 448 97 17
    # The German body label starts eight pixels higher than the English one.
    if [ "$edition" = de ]; then
        check "$class: body starts at y 88" has_text "$start" 32 88 577 8
    else
        check "$class: body starts at y 96" no_text "$start" 32 88 577 8
    fi

    click_at 258 24 # Interface
    check "$class: Interface 1 as rendered" shows_rendered "$class-interface1" "$edition" "Interface 1"
    local interface1="$work/$class-interface1.png"
    check "$class: Interface shows Next" has_text "$interface1" 528 448 81 17
    check "$class: Interface hides Previous" no_text "$interface1" 24 448 113 17
    if [ "$edition" = de ]; then
        check "$class: German Next caption starts at x 512" has_text "$interface1" 512 448 16 17
    else
        check "$class: English Next caption starts at x 528" no_text "$interface1" 512 448 16 17
    fi
    click_at 560 456 # Next: Interface 2
    click_at 560 456 # Interface 3
    click_at 560 456 # Interface 4
    check "$class: Interface 4 as rendered" shows_rendered "$class-interface4" "$edition" "Interface 4"
    local interface4="$work/$class-interface4.png"
    check "$class: Interface 4 hides Next" no_text "$interface4" 512 448 97 17
    check "$class: Interface 4 shows Previous" has_text "$interface4" 24 448 113 17
    click_at 560 456 # where Next was: nothing happens
    check "$class: a click on the hidden Next does nothing" cmp -s "$interface4" "$(shot_png "$class-after-hidden")"
    click_at 60 456 # Previous: Interface 3
    click_at 60 456 # Interface 2
    click_at 60 456 # Interface 1
    check "$class: back on Interface 1" window_shows "$window" "$work/$class-back.png" "$interface1"
    click_at 56 24 # Welcome
    if [ "$edition" = en ]; then
        check "$class: the Welcome page is the start-up screen" window_shows "$window" "$work/$class-welcome.png" "$start"
    fi

    walk_all_pages "$edition"
    # Through every page at 96 dpi the program needs none of the libraries it loads only on
    # demand: not the Wayland ones on X11, not the accessibility bus's without a screen reader,
    # not pixman without scaling, not FreeType for glyphs that are built in, not the JPEG
    # decoder for a picture decoded at build time.
    local library
    for library in libwayland libdecor libsystemd libpixman libfreetype libturbojpeg; do
        check "$class: $library is not mapped after every page" not_mapped "$pid" "$library"
    done

    xdotool mousemove --window "$window" 300 200 key alt+F4
    local status=0
    # A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
    if ! ends_within "$pid" 30; then
        check "$class: Alt+F4 ends the program" false
        stop_process "$pid"
    else
        wait "$pid"
        status=$?
        check "$class: Alt+F4 ends with status 0 (got $status)" [ "$status" -eq 0 ]
        check "$class: nothing on stderr" [ ! -s "$work/stderr" ]
    fi
}

# The process has no file of that name mapped.
not_mapped() { # pid, library name
    [ -r "/proc/$1/maps" ] && ! grep -q "/$2[^/]*\.so" "/proc/$1/maps"
}
# The window shows the page as the page renderer draws it (waiting for a busy machine to
# repaint), its screenshot in $work/NAME.png.
shows_rendered() { # name, edition, page [, dpi]
    local rendered="$work/rendered-$2-${3// /-}-${4:-96}.png"
    [ -e "$rendered" ] || "$pages_tool" --edition "$2" --page "$3" --dpi "${4:-96}" --png "$rendered" || return 1
    window_shows "$window" "$work/$1.png" "$rendered"
}
# Every page, reached as a user reaches it: its topic label, then Next as often as needed.
walk_all_pages() { # edition
    local topic_x=(56 157 258 358 459 560)
    local pages=("Welcome:0:0" "Installation:1:0" "Interface 1:2:0" "Interface 2:2:1" "Interface 3:2:2"
        "Interface 4:2:3" "Quick Tips 1:3:0" "Quick Tips 2:3:1" "History 1:4:0" "History 2:4:1"
        "History 3:4:2" "History 4:4:3" "Credits:5:0")
    local entry page topic nexts
    for entry in "${pages[@]}"; do
        IFS=: read -r page topic nexts <<<"$entry"
        click_at "${topic_x[$topic]}" 24
        for _ in $(seq "$nexts"); do click_at 560 456; done
        check "$class: $page on the screen is the page as rendered" shows_rendered "$class-page-${page// /-}" "$1" "$page"
    done
}

run_program "$english" Pagewise en
run_program "$german" Zidudazo de

# Other servers: one without shared memory, where the frame goes out in strips of plain
# requests, and one whose resources ask for 120 dpi, where everything scales by 1.25.
other_server() { # extra Xvfb arguments...
    start_xserver "$@"
}
end_other_server() {
    stop_process "$xserver_pid"
    export DISPLAY=$display
}
start_on_this_server() { # binary
    "$1" 2>"$work/stderr" &
    other_pid=$!
    track_pid "$other_pid"
    window=$(window_of "$other_pid")
    # Without a window the screenshots below would wait for a click on the screen. Its first
    # frame is waited for by the first comparison.
    [ -n "$window" ] || window=root
}

other_server -extension MIT-SHM
check "the test server really lacks shared memory" sh -c '! xdpyinfo | grep -q MIT-SHM'
start_on_this_server "$english"
check "without shared memory: the start-up screen as rendered" shows_rendered no-shm-start en start-up
click_at 258 24
check "without shared memory: a click repaints as rendered" shows_rendered no-shm-interface en "Interface 1"
stop_process "$other_pid"
end_other_server

other_server
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	120"
start_on_this_server "$german"
geometry=$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
check "at 120 dpi the client area is 799x598 (got $geometry)" [ "$geometry" = "799x598" ]
check "at 120 dpi the start-up page as rendered at 120 dpi" shows_rendered dpi120-start de start-up 120
check "at 120 dpi Next is hidden at start" no_text "$work/dpi120-start.png" 640 560 121 21
click_at 322 30 # Interface, at 1.25 times its place
check "at 120 dpi a click on Interface shows its page" shows_rendered dpi120-interface de "Interface 1" 120
check "at 120 dpi a click on Interface shows Next" has_text "$work/dpi120-interface.png" 640 560 121 21
stop_process "$other_pid"
end_other_server

if [ -n "${PAGEWISE_SCREENSHOTS:-}" ]; then
    mkdir -p "$PAGEWISE_SCREENSHOTS" && cp "$work"/*.png "$PAGEWISE_SCREENSHOTS"/
fi
checks_summary
