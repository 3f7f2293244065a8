#!/usr/bin/python3
"""Runs the failing viewer under wine: the English window whose third property access fails.
A click on Interface runs its handler, whose first write (Next shown) is made and whose third
(the heading) fails: the window must show Next, keep the Welcome heading, show a message box
titled with the program's name, and end with status 1 once the box is dismissed. With the
accessible client, the same again with the click coming from assistive technology's "click"
action instead of the mouse.

Usage: untrapped_error.py FAILING_VIEWER.exe PROBE.exe SCREENSHOT_DIR [ACCESSIBLE_CLIENT.exe]
DISPLAY, WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the caller.
Prints one "ok - ..." or "not ok - ..." line per check; exits non-zero if any failed.
"""
import os
import sys
import tempfile
import time

from wine_window import WAIT, Checks, capture_until, ended, on_screen, probe, run, running, wine_output


PROGRAM, PROBE, SHOTS = sys.argv[1:4]
CLIENT = sys.argv[4] if len(sys.argv) > 4 else None
NEXT = (528, 448, 609, 465)
HEADING = (32, 56, 601, 89)
LABEL3 = 3  # Interface's child id: the third label in reading order


def by_mouse(origin, _):
    run("xdotool", "mousemove", str(origin[0] + 258), str(origin[1] + 24))
    time.sleep(0.1)
    run("xdotool", "click", "1")


def by_click_action(_, check):
    # The call returns at once; the handler runs, and fails, after it.
    status, lines = wine_output(CLIENT, "Pagewise", "press", str(LABEL3))
    check("the click action is taken", status == 0 and "result\t0x00000000" in lines, str(lines))


def again_by_click_action(check):
    # The window behind the report takes no more clicks, from the mouse or from the click action.
    status, lines = wine_output(CLIENT, "Pagewise", "press", str(LABEL3))
    check("a click action while the report is shown is taken", status == 0 and "result\t0x00000000" in lines,
          str(lines))


def failing_click(how, shots, check, while_reported=None):
    errors = tempfile.TemporaryFile("w+")
    with running(PROGRAM, "en", "3", stderr=errors) as process:
        info = probe(PROBE)
        if not check("the window appears", "origin" in info, str(info)):
            return
        origin = tuple(int(v) for v in info["origin"].split())
        before = on_screen(origin, os.path.join(SHOTS, f"{shots}-1-start.png"))
        main_windows = run("xdotool", "search", "--name", "^Pagewise$").stdout.split()
        how(origin, check)
        box = []
        end = time.monotonic() + WAIT
        while not box and time.monotonic() < end:
            time.sleep(0.1)
            box = [w for w in run("xdotool", "search", "--name", "^Pagewise$").stdout.split() if w not in main_windows]
        check("a message box titled Pagewise appears", bool(box))
        # The window's repaint after the failed click may come after the box is up: the capture
        # waits for Next (the write made before the failure), up to WAIT seconds.
        after = capture_until(origin, os.path.join(SHOTS, f"{shots}-2-message.png"),
                              lambda screen: screen.text_pixels(NEXT) >= 15)
        run("import", "-window", "root", os.path.join(SHOTS, f"{shots}-3-screen.png"))
        check("the write before the failure stays: Next is shown", after.text_pixels(NEXT) >= 15)
        check("the failed write was not made: the heading is still Welcome Page",
              after.region(HEADING) == before.region(HEADING))
        if box and while_reported:
            while_reported(check)
        if box:
            run("xdotool", "windowfocus", "--sync", box[0])
            run("xdotool", "key", "Return")
        if ended(check, process, "dismissing the message", 1):
            errors.seek(0)
            check("no handler ran after the failure", "after the failure" not in errors.read())


runs = [(by_mouse, "failing", Checks("untrapped error"), None)]
if CLIENT:
    runs.append((by_click_action, "failing-accessible", Checks("untrapped error by the click action"),
                 again_by_click_action))
for how, shots, check, while_reported in runs:
    failing_click(how, shots, check, while_reported)
sys.exit(max(check.status() for _, _, check, _ in runs))
