#!/usr/bin/python3
"""Runs one Windows program under wine on a virtual X server and walks a topic with the mouse:
Interface, Next three times, Previous three times, then a double-click on Next, then Alt+F4.
Checks the window (title, client size, frame styles, icon), that the Next and Previous buttons
appear and disappear as the pages require, that walking back restores each page exactly, that
a double-click turns one page only, and that closing ends the program with status 0.

Usage: walk.py PROGRAM.exe PROBE.exe EDITION(english|german) SCREENSHOT_DIR
DISPLAY, WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the caller.
Prints one "ok - ..." or "not ok - ..." line per check; exits non-zero if any failed.
"""
import os
import sys

import wine_window
from wine_window import (HEIGHT, WIDTH, Checks, Screen, changed, close_with_alt_f4, ended, on_screen, probe, run,
                         running, showing)

PROGRAM, PROBE, EDITION, SHOTS = sys.argv[1:5]
NAME = os.path.splitext(os.path.basename(PROGRAM))[0]

# Client-area rectangles in pixels at 96 dpi (left, top, right, bottom).
LABEL3 = (218, 16, 299, 33)  # "Interface"
PREV = (24, 448, 137, 465)
NEXT = {"english": (528, 448, 609, 465), "german": (512, 448, 609, 465)}[EDITION]
HEADING = (32, 56, 601, 89)

check = Checks(NAME)


with running(PROGRAM) as process:
    info = probe(PROBE)
    if not check("window appears", "client" in info, str(info)):
        sys.exit(1)
    check("title is Pagewise", info.get("title") == "Pagewise", info.get("title"))
    check(f"client area {WIDTH}x{HEIGHT}", info.get("client") == f"{WIDTH}x{HEIGHT}", info.get("client"))
    styles = {k: info.get(k) for k in ("caption", "sysmenu", "minimizebox", "maximizebox", "thickframe")}
    check("caption, system menu and minimise box; no maximise box, no sizing frame",
          styles == {"caption": "1", "sysmenu": "1", "minimizebox": "1", "maximizebox": "0", "thickframe": "0"},
          str(styles))
    check("class takes double-clicks", info.get("dblclks") == "1")
    origin = tuple(int(v) for v in info["origin"].split())
    start = on_screen(origin, os.path.join(SHOTS, f"{NAME}-01-welcome.png"))

    windows = run("xdotool", "search", "--name", "^Pagewise$").stdout.split()
    check("one X window titled Pagewise", len(windows) == 1, str(windows))
    window = windows[0]
    # The window's icon as wine hands it to X: the program icon's blue lettering on black.
    icon = run("xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON").stdout
    numbers = [int(v) for v in icon.partition("=")[2].replace(",", " ").split()]
    argb = numbers[2:2 + numbers[0] * numbers[1]] if len(numbers) > 2 else []
    blue = sum(1 for p in argb if (p & 0xFF) > 96 and (p & 0xFF) > ((p >> 16) & 0xFF) + 32)
    check("window icon is the program icon", blue > len(argb) // 20 if argb else False,
          f"{len(argb)} pixels, {blue} blue")

    def click(rect, repeat=1):
        wine_window.click(origin, rect, repeat)

    shot_number = 1  # the start-up screen is the first

    def shot_path(label):
        global shot_number
        shot_number += 1
        return os.path.join(SHOTS, f"{NAME}-{shot_number:02d}-{label}.png")

    # The repaint after a click comes on the program's schedule, later on a loaded machine: each
    # capture waits for what the click must lead to (a new page, or the one expected), up to
    # wine_window.WAIT seconds.
    def shot_of_new_page(label, before, gap=0.1):
        return changed(origin, shot_path(label), before, gap=gap)

    def shot_of(label, expected):
        return showing(origin, shot_path(label), expected)

    def shot(label):
        return Screen(origin, shot_path(label))

    def buttons(screen, step, next_shown, prev_shown):
        n, p = screen.text_pixels(NEXT), screen.text_pixels(PREV)
        check(f"{step}: Next {'shown' if next_shown else 'hidden'}, Previous {'shown' if prev_shown else 'hidden'}",
              (n >= 15) == next_shown and (p >= 15) == prev_shown and (n >= 15 or n < 3) and (p >= 15 or p < 3),
              f"text pixels: Next {n}, Previous {p}")

    check("start: heading and body are drawn", start.text_pixels(HEADING) >= 50 and
          start.text_pixels((32, 96, 609, 417)) >= 500)
    buttons(start, "start", False, False)

    click(LABEL3)
    page = [shot_of_new_page("interface-1", start)]
    buttons(page[0], "Interface", True, False)
    check("Interface: the heading changed", page[0].region(HEADING) != start.region(HEADING))
    expected = [(True, True), (True, True), (False, True)]
    for i in range(3):
        click(NEXT)
        page.append(shot_of_new_page(f"interface-{i + 2}", page[-1]))
        buttons(page[-1], f"Next to page {i + 2}", *expected[i])
        check(f"Next to page {i + 2}: the heading changed", page[-1].region(HEADING) != page[-2].region(HEADING))
    for i in (3, 2, 1):
        click(PREV)
        back = shot_of(f"back-to-{i}", page[i - 1])
        check(f"Previous back to page {i}: the same screen as before", back.pixels == page[i - 1].pixels)
    click(NEXT, repeat=2)
    # Once the page has changed, the capture is taken when it has stayed the same for half a
    # second (as long as the pause after a click), so that a second page turn from
    # the double-click's second press shows.
    check("a double-click on Next turns one page", shot_of_new_page("double-click", page[0], gap=0.5).pixels
          == page[1].pixels)

    click((300, 200, 301, 201))  # the body: clicking it changes nothing (captured after click's pause)
    check("a click on the body changes nothing", shot("body-click").pixels == page[1].pixels)

    close_with_alt_f4(window)
    ended(check, process, "Alt+F4", 0)

sys.exit(check.status())
