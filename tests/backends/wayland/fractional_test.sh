#!/bin/bash
# Both programs at fractional output scales, shown to the tests' own compositor (Debian's offer
# no fractional scaling): at 115, 125, 150, 175 and 200 % the committed buffer is the logical
# size times the scale, rounded halfway away from zero as the fractional scaling protocol says,
# mapped by the viewport onto 639x478, and pixel for pixel the page renderer's picture at that
# density (0.8 dpi per 120th: 110.4 dpi at 115 %); clicks through the pointer turn the pages;
# a new scale while the window is open redraws it at the new density; the compositor's close
# request ends the program with status 0; a failing handler's message box is drawn at the scale
# too, and its OK, clicked there, ends the program with status 1.
#   fractional_test.sh PAGEWISE ZIDUDAZO PAGEWISE-PAGES FRACTIONAL-COMPOSITOR FAILING-VIEWER
set -u
english=$1
german=$2
pages_tool=$3
fractional_compositor=$4
failing_viewer=$5
. "$(dirname "$0")/../../support/wayland_test.sh"

# The menu entries the build made, beside the programs' folder: taken before the programs may be
# copied where the compositor's user can read them.
desktop_files="$(dirname "$english")/../packaging"
wayland_readable english german fractional_compositor failing_viewer

# The buffer's side at a scale in 120ths: the logical side times the scale, halfway rounded up.
scaled() { echo $(( (2 * $1 * $2 + 120) / 240 )); }
# The density of a scale in 120ths, as the page renderer takes it: 96 dpi times the scale.
density() { echo "$(( 8 * $1 / 10 )).$(( 8 * $1 % 10 ))"; }

state_file() { echo "$compositor_runtime/state"; }
# Reads the state of the program's window (or its N-th toplevel) into title, app_id, min_size,
# max_size, buffer, buffer_scale and destination ("W H" each); false when the compositor did not
# answer.
read_state() { # [N]
    compositor_writes "$(state_file)" state "$@" || return 1
    local key value
    title="" app_id="" min_size="" max_size="" buffer="" buffer_scale="" destination=""
    while read -r key value; do
        case $key in
        title | app_id | min_size | max_size | buffer | buffer_scale | destination)
            printf -v "$key" %s "$value" ;;
        esac
    done <"$(state_file)"
}
buffer_is() { read_state && [ "$buffer" = "$1" ]; }
# Until the window's buffer has the size, for up to 30 s (a loaded machine, a sanitizer build).
wait_for_buffer() {
    local deadline
    deadline=$(deadline_in 30)
    until buffer_is "$1"; do
        is_running "$pid" || return 1
        [ "$(now_ms)" -lt "$deadline" ] || { gave_up "a ${1/ /x} buffer"; return 1; }
        sleep 0.05
    done
}

# The last buffer shows the page as the renderer draws it at the scale's density (a repaint may
# still be on its way after a click, so a difference is looked at again, for up to 30 s on a
# loaded machine).
shows() { # name, edition, page, scale in 120ths
    "$pages_tool" --edition "$2" --page "$3" --dpi "$(density "$4")" --png "$work_dir/rendered.png" || return 1
    local shot="$compositor_runtime/$1.ppm" deadline
    deadline=$(deadline_in 30)
    until compositor_writes "$shot" shot && same_picture "$shot" "$work_dir/rendered.png"; do
        if [ "$(now_ms)" -ge "$deadline" ]; then
            gave_up "the window to show $3 at $4/120"
            if [ -n "${PAGEWISE_SCREENSHOTS:-}" ]; then
                convert "$shot" "$PAGEWISE_SCREENSHOTS/fractional-$1-shown.png"
                cp "$work_dir/rendered.png" "$PAGEWISE_SCREENSHOTS/fractional-$1-rendered.png"
            fi
            return 1
        fi
        sleep 0.1
    done
}

start_program() { # binary
    $wayland_user "$1" 2>"$work_dir/stderr" &
    pid=$!
    track_pid "$pid"
}

close_program() { # name
    compositor_says close
    # A sanitizer build checks for leaks on its way out, which takes a while on a loaded machine.
    if ends_within "$pid" 30; then
        wait "$pid"
        local status=$?
        check "$1: the compositor's close request ends it with status 0 (got $status)" [ "$status" -eq 0 ]
        check "$1: nothing on stderr ($(head -c 200 "$work_dir/stderr"))" [ ! -s "$work_dir/stderr" ]
    else
        check "$1: the compositor's close request ends it" false
    fi
    forget_pid "$pid"
}

# One window at each scale, from its first frame: size, pixels, and pages turned by clicks (a
# caption above, Next at the bottom right corner: the pointer's place is mapped at the scale).
for scale in 138 150 180 210 240; do
    percent="$(( scale * 100 / 120 )) %"
    size="$(scaled 639 $scale) $(scaled 478 $scale)"
    start_compositor fractional "$fractional_compositor" "$scale"
    start_program "$english"
    if ! wait_for_buffer "$size"; then
        check "at $percent: a ${size/ /x} buffer is committed (got ${buffer/ /x})" false
        sed 's/^/    /' "$work_dir/stderr" "$compositor_log"
        stop_process "$pid"
        continue
    fi
    check "at $percent: a ${size/ /x} buffer, at buffer scale 1, shown as 639x478 (got ${destination/ /x}, scale $buffer_scale)" \
        [ "$destination $buffer_scale" = "639 478 1" ]
    if [ "$scale" = 138 ]; then
        check "title (got $title)" [ "$title" = Pagewise ]
        check "app id is the desktop file's id (got $app_id)" [ -f "$desktop_files/$app_id.desktop" ]
        check "fixed at 639x478 (got ${min_size/ /x} to ${max_size/ /x})" [ "$min_size $max_size" = "639 478 639 478" ]
    fi
    check "at $percent: the start-up screen as rendered at $(density $scale) dpi" \
        shows "start-$scale" en start-up $scale
    compositor_says "click 258 24"
    check "at $percent: Interface clicked, its first page as rendered" shows "interface-$scale" en "Interface 1" $scale
    compositor_says "click 548 456"
    check "at $percent: Next clicked, the second page as rendered" shows "next-$scale" en "Interface 2" $scale
    close_program "at $percent"
done

# A new scale while the window is open: drawn anew at each density, still 639x478 logical
# pixels, still turning pages where the user clicks. The German edition, so both are seen.
start_compositor fractional "$fractional_compositor" 180
start_program "$german"
wait_for_buffer "$(scaled 639 180) $(scaled 478 180)"
compositor_says "click 157 24"
check "German at 150 %: Installation as rendered" shows "de-installation-180" de Installation 180
for scale in 210 138 120; do
    compositor_says "scale $scale"
    size="$(scaled 639 $scale) $(scaled 478 $scale)"
    check "scale changed to $scale/120: a ${size/ /x} buffer" wait_for_buffer "$size"
    check "... shown as 639x478 (got ${destination/ /x})" [ "$destination" = "639 478" ]
    check "... Installation drawn anew at $(density $scale) dpi" shows "de-rescaled-$scale" de Installation $scale
done
compositor_says "click 459 24"
check "... and a click there shows History 1" shows "de-history-120" de "History 1" 120
close_program Zidudazo

# A handler that fails: the first property access of a click on Interface. Its message box is
# the program's second toplevel, of a fixed size, drawn at 150 % like the window; its OK lies
# at (180, 105).
start_compositor fractional "$fractional_compositor" 180
$wayland_user "$failing_viewer" en 1 2>"$work_dir/stderr" &
pid=$!
track_pid "$pid"
wait_for_buffer "$(scaled 639 180) $(scaled 478 180)"
compositor_says "click 258 24"
box_shown() { read_state 2 && [ -n "$buffer" ] && [ "$buffer" != "0 0" ]; }
check "a failing handler: a message box appears" eventually box_shown
read -r box_width box_height <<<"$min_size"
check "... titled with the program's name (got $title)" [ "$title" = Pagewise ]
check "... of a fixed size (got ${min_size/ /x} to ${max_size/ /x})" [ -n "$box_width" -a "$min_size" = "$max_size" ]
check "... a $(scaled "$box_width" 180)x$(scaled "$box_height" 180) buffer shown as ${min_size/ /x} (got ${buffer/ /x} as ${destination/ /x})" \
    [ "$buffer $destination" = "$(scaled "$box_width" 180) $(scaled "$box_height" 180) $min_size" ]
[ -n "${PAGEWISE_SCREENSHOTS:-}" ] && compositor_writes "$compositor_runtime/box.ppm" shot 2 &&
    convert "$compositor_runtime/box.ppm" "$PAGEWISE_SCREENSHOTS/fractional-message-box.png"
compositor_says "click 180 105 2"
if ends_within "$pid" 30; then
    wait "$pid"
    status=$?
    check "... its OK ends the program with status 1 (got $status)" [ "$status" -eq 1 ]
    check "... the failure on stderr ($(head -c 200 "$work_dir/stderr"))" \
        [ "$(cat "$work_dir/stderr")" = "Pagewise: run-time error: property access 1 failed" ]
else
    check "... its OK ends the program" false
fi
forget_pid "$pid"

checks_summary
