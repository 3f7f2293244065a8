#!/bin/bash
# The libraries the program loads only when it needs them, when they cannot be used: the JPEG
# decoder the program does not need, since its picture comes decoded by the build; without
# libxcb-shm the window is drawn without shared memory, as on a server without the extension, and
# one line says so; without pixman the program cannot scale its picture, without FreeType it
# cannot draw its text, and without libxcb it cannot use the display: each ends the start with
# one line that names the library, and status 1.
#   system_libraries_test.sh PAGEWISE PAGES_TOOL
set -u
english=$1
pages_tool=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/xserver.sh"
. "$here/../support/checks.sh"
. "$here/../support/libraries.sh"

start_xserver -screen 0 1600x1200x24

# Below 96 dpi the picture is reduced from the build's pixels, as it is enlarged above: without
# the JPEG decoder the window is the page as rendered at that density, and nothing is said.
unusable_library "$english" "$work_dir/no-decoder" libturbojpeg.so.0
echo "Xft.dpi: 72" | xrdb -load
LD_LIBRARY_PATH=$work_dir/no-decoder "$english" 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
window=$(window_of "$pid")
check "no JPEG decoder: the window opens at 72 dpi" [ -n "$window" ]
"$pages_tool" --edition en --page start-up --dpi 72 --png "$work_dir/rendered-72.png" || fail "the page tool renders at 72 dpi"
check "... and shows the start-up page as rendered at 72 dpi" window_shows "$window" "$work_dir/shown-72.png" "$work_dir/rendered-72.png"
check "... and says nothing ($(head -c 300 "$work_dir/stderr"))" [ ! -s "$work_dir/stderr" ]
stop_process "$pid"

# The window opens all the same, and one line says what the program does without the library.
# Leaves the program running as $pid, its window as $window.
opens_without() { # what, soname, the prefix of its functions' names, the density, what it does instead
    local what=$1 soname=$2 prefix=$3 dpi=$4 instead=$5
    unusable_library "$english" "$work_dir/no-$what" "$soname"
    echo "Xft.dpi: $dpi" | xrdb -load
    LD_LIBRARY_PATH=$work_dir/no-$what "$english" 2>"$work_dir/stderr" &
    pid=$!
    track_pid "$pid"
    window=$(window_of "$pid")
    check "no $what: the window opens at $dpi dpi" [ -n "$window" ]
    eventually grep -q "$soname" "$work_dir/stderr"
    says_instead()
    {
        [ "$(wc -l <"$work_dir/stderr")" -eq 1 ] &&
            [[ $(cat "$work_dir/stderr") == "$(basename "$english"): "*"$soname: undefined symbol: $prefix"*"; $instead" ]]
    }
    check "... and one line says what it does without ($(head -c 300 "$work_dir/stderr"))" says_instead
}

# Without libxcb-shm the server has the extension but the program cannot ask for it: every
# frame goes in plain requests, the same pixels.
shows_rendered() { # name, page
    "$pages_tool" --edition en --page "$2" --png "$work_dir/rendered-$1.png" &&
        window_shows "$window" "$work_dir/$1.png" "$work_dir/rendered-$1.png"
}
opens_without libxcb-shm libxcb-shm.so.0 xcb_shm_ 96 "the window is drawn without shared memory"
# Without a window a screenshot would wait for a click on the screen.
if [ -n "$window" ]; then
    check "... the start-up page as rendered" shows_rendered no-shm-start start-up
    check "... with no shared memory segment" sh -c "! grep -q SYSV /proc/$pid/maps"
    xdotool mousemove --window "$window" 258 24 click 1
    check "... a click on Interface shows its page as rendered" shows_rendered no-shm-interface "Interface 1"
    check "... and still one line on stderr" [ "$(wc -l <"$work_dir/stderr")" -eq 1 ]
fi
stop_process "$pid"

# The program ends at start, with status 1 and one line: "Pagewise: <the loader's words>".
ends_at_start_without() { # what, soname, the prefix of its functions' names
    local what=$1 soname=$2 prefix=$3
    unusable_library "$english" "$work_dir/no-$what" "$soname"
    LD_LIBRARY_PATH=$work_dir/no-$what "$english" 2>"$work_dir/stderr" &
    local pid=$! ended=no status=0
    track_pid "$pid"
    ends_within "$pid" 30 && ended=yes
    check "no $what: the program ends at start" [ "$ended" = yes ]
    [ "$ended" = yes ] && { wait "$pid"; status=$?; }
    forget_pid "$pid"
    check "... with status 1 (got $status)" [ "$status" -eq 1 ]
    says_without()
    {
        [ "$(wc -l <"$work_dir/stderr")" -eq 1 ] &&
            [[ $(cat "$work_dir/stderr") == "Pagewise: "*"$soname: undefined symbol: $prefix"* ]]
    }
    check "... and one line that names the library ($(head -c 300 "$work_dir/stderr"))" says_without
}
# pixman scales the picture at every density but 96 and 192 dpi (where the painter doubles it
# itself); the glyphs of 144 dpi are built in.
echo "Xft.dpi: 144" | xrdb -load
ends_at_start_without pixman libpixman-1.so.0 pixman_
# A density whose glyphs the program does not carry, so that FreeType draws them.
echo "Xft.dpi: 100" | xrdb -load
ends_at_start_without FreeType libfreetype.so.6 FT_
# The display's own library, loaded at connect.
ends_at_start_without libxcb libxcb.so.1 xcb_

checks_summary
