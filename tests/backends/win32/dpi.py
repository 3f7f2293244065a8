#!/usr/bin/python3
"""Runs a Windows program under wine with the system set to 120 dots per inch (the caller has
set the prefix's LogPixels) and checks that the window scales: a client area of 799 x 598, the
design's 9585 x 7170 layout units at 120 dpi, with the whole picture and the labels in it. With
the accessible client, also that a screen reader finds the labels where they are at that density.

Usage: dpi.py PROGRAM.exe PROBE.exe SCREENSHOT [ACCESSIBLE_CLIENT.exe]
DISPLAY, WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the caller.
Prints one "ok - ..." or "not ok - ..." line per check; exits non-zero if any failed.
"""
import subprocess
import sys
import time

from wine_window import Checks, on_screen, probe, wine_output

PROGRAM, PROBE, SHOT = sys.argv[1:4]
CLIENT = sys.argv[4] if len(sys.argv) > 4 else None
check = Checks("120 dpi")

process = subprocess.Popen(["wine", PROGRAM], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    info = {}
    for _ in range(3):
        info = probe(PROBE)
        if "client" in info:
            break
        time.sleep(0.5)
    check("the client area is 799x598", info.get("client") == "799x598", info.get("client", "no window"))
    if "origin" in info:
        x, y = (int(v) for v in info["origin"].split())
        # The screenshot once the first frame is on the screen (the heading at 120 dpi lies at
        # 40, 70 to 751, 111): the window is found before it is shown.
        on_screen((x, y), SHOT, (40, 70, 751, 111), 799, 598)
        if CLIENT:
            # Label3 (child 3): 3264, 240, 1215 x 255 units, its edges rounded to pixels at 120 dpi.
            _, lines = wine_output(CLIENT, "Pagewise", "tree")
            label3 = next((line.split("\t")[4] for line in lines if line.startswith("object\t3\t")), None)
            check("a screen reader finds Interface at its place at 120 dpi", label3 == f"{x + 272} {y + 20} 101 21",
                  str(label3))
finally:
    process.kill()
    process.wait()
    subprocess.run(["wineserver", "-w"], timeout=60)

sys.exit(check.status())
