#!/usr/bin/python3
"""Runs the failing viewer under wine: the English window whose third property access fails.
A click on Interface runs its handler, whose first write (Next shown) is made and whose third
(the heading) fails: the window must show Next, keep the Welcome heading, show a message box
titled with the program's name, and end with status 1 once the box is dismissed.

Usage: untrapped_error.py FAILING_VIEWER.exe PROBE.exe SCREENSHOT_DIR
DISPLAY, WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the caller.
Prints one "ok - ..." or "not ok - ..." line per check; exits non-zero if any failed.
"""
import os
import subprocess
import sys
import time

from wine_window import Checks, Screen, probe, run


PROGRAM, PROBE, SHOTS = sys.argv[1:4]
NEXT = (528, 448, 609, 465)
HEADING = (32, 56, 601, 89)
check = Checks("untrapped error")


process = subprocess.Popen(["wine", PROGRAM, "en", "3"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    info = probe(PROBE)
    if not check("the window appears", "origin" in info, str(info)):
        raise SystemExit(1)
    origin = tuple(int(v) for v in info["origin"].split())
    before = Screen(origin, os.path.join(SHOTS, "failing-1-start.png"))
    main_windows = run("xdotool", "search", "--name", "^Pagewise$").stdout.split()
    run("xdotool", "mousemove", str(origin[0] + 258), str(origin[1] + 24))
    time.sleep(0.1)
    run("xdotool", "click", "1")
    box = []
    for _ in range(50):
        time.sleep(0.1)
        box = [w for w in run("xdotool", "search", "--name", "^Pagewise$").stdout.split() if w not in main_windows]
        if box:
            break
    check("a message box titled Pagewise appears", bool(box))
    after = Screen(origin, os.path.join(SHOTS, "failing-2-message.png"))
    run("import", "-window", "root", os.path.join(SHOTS, "failing-3-screen.png"))
    check("the write before the failure stays: Next is shown", after.text_pixels(NEXT) >= 15)
    check("the failed write was not made: the heading is still Welcome Page",
          after.region(HEADING) == before.region(HEADING))
    if box:
        run("xdotool", "windowfocus", "--sync", box[0])
        run("xdotool", "key", "Return")
    try:
        status = process.wait(timeout=10)
        check("dismissing the message ends the program with status 1", status == 1, f"status {status}")
    except subprocess.TimeoutExpired:
        check("dismissing the message ends the program", False, "still running after 10 s")
finally:
    if process.poll() is None:
        process.kill()
        process.wait()

sys.exit(check.status())
