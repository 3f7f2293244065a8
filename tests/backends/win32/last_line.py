#!/usr/bin/python3
"""Runs the German program under wine with the system set to a density (the caller has set the
prefix's LogPixels) at which the last line of the Interface 3 page starts inside the body label
but reaches below its bottom edge, walks there with the mouse (Interface, Next, Next) and checks
that the line is drawn, cut off at the edge: glyph pixels in the label's last rows.

Usage: last_line.py PROGRAM.exe PROBE.exe DPI SCREENSHOT
DISPLAY, WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the caller.
Prints one "ok - ..." or "not ok - ..." line per check; exits non-zero if any failed.
"""
import subprocess
import sys

from wine_window import Checks, capture_until, click, on_screen, probe, running

PROGRAM, PROBE, DPI, SHOT = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
check = Checks(f"last line at {DPI} dpi")


def pixels(units):
    """Layout units (1/1440 inch) to pixels, with the program's rounding of edges."""
    return (units * DPI + 720) // 1440


def rect(left, top, width, height):
    return (pixels(left), pixels(top), pixels(left + width), pixels(top + height))


# The German design's rectangles, in layout units.
LABEL3 = rect(3264, 240, 1215, 255)
NEXT = rect(7680, 6720, 1455, 255)
BODY = rect(480, 1320, 8655, 4935)
HEADING = rect(480, 840, 8535, 495)
LAST_ROWS = 3

with running(PROGRAM):
    info = probe(PROBE)
    if not check("the window appears", "origin" in info and "client" in info, str(info)):
        raise SystemExit(1)
    origin = tuple(int(v) for v in info["origin"].split())
    width, height = (int(v) for v in info["client"].split("x"))
    check("the client area is at the density", (width, height) == (pixels(9585), pixels(7170)), info["client"])

    # The window is found before its first frame is shown: a click before it may be lost.
    on_screen(origin, SHOT, HEADING, width, height)
    for target in (LABEL3, NEXT, NEXT):
        click(origin, target)
    left, _, right, bottom = BODY
    # The last page's body is the only one on the walk that fills the label to its bottom; under
    # load the third click's repaint can come after the capture, so it is waited for.
    screen = capture_until(origin, SHOT, lambda shown: shown.text_pixels((left, bottom - 60, right, bottom)) >= 500,
                           width, height)
    filled = screen.text_pixels((left, bottom - 60, right, bottom))
    check("Interface 3 is shown: its body fills the label", filled >= 500, f"{filled} text pixels")
    cut = screen.text_pixels((left, bottom - LAST_ROWS, right, bottom))
    check(f"the cut-off last line shows in the body's last {LAST_ROWS} rows", cut >= 30, f"{cut} text pixels")
    below = screen.text_pixels((left, bottom, right, bottom + 4))
    check("nothing of it below the label's bottom edge", below == 0, f"{below} text pixels")
subprocess.run(["wineserver", "-w"], timeout=60)

sys.exit(check.status())
