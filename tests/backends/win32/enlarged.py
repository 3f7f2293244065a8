#!/usr/bin/python3
"""Runs a Windows program under wine on a server whose window manager enlarges windows whatever
their frame style says (fluxbox's Maximize, asked for through _NET_WM_STATE) and checks what the
enlarged client area shows: the form at the top left as before, exactly black everywhere else,
and the same again after another window has covered part of it and gone. A magenta window lies
under the program's from the start, so a pixel that nobody paints shows magenta.

Usage: enlarged.py PROGRAM.exe PROBE.exe SCREENSHOT_DIR
DISPLAY (with the window manager running), WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from
the caller. Prints one "ok - ..." or "not ok - ..." line per check; exits non-zero if any failed.
"""
import os
import subprocess
import sys
import time

from wine_window import HEIGHT, WAIT, WIDTH, Checks, capture_until, on_screen, probe, run, running

PROGRAM, PROBE, SHOTS = sys.argv[1:4]
FORM = (0, 0, WIDTH, HEIGHT)
check = Checks("enlarged window")


def magenta_window(name, geometry):
    """An X window of one known colour, up and on the screen when this returns (its middle pixel
    is magenta there, up to WAIT seconds)."""
    window = subprocess.Popen(["xmessage", "-name", name, "-geometry", geometry, "-bg", "magenta", "-fg", "magenta",
                               "-bw", "0", "stale"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    size, x, y = geometry.split("+")
    width, height = (int(v) for v in size.split("x"))
    middle = f"1x1+{int(x) + width // 2}+{int(y) + height // 2}"
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        pixel = subprocess.run(["import", "-window", "root", "-crop", middle, "-depth", "8", "rgb:-"],
                               capture_output=True, timeout=WAIT).stdout
        if pixel == b"\xff\x00\xff":
            break
        time.sleep(0.1)
    return window


def not_black(screen, rect):
    left, top, right, bottom = rect
    region = screen.region(rect)
    return sum(1 for i in range(0, len(region), 3) if region[i:i + 3] != b"\0\0\0") if right > left and bottom > top else 0


def client_area():
    """The program window's client origin and size once the probe sees them."""
    info = probe(PROBE)
    if "origin" not in info or "client" not in info:
        return None, None, info
    return (tuple(int(v) for v in info["origin"].split()), tuple(int(v) for v in info["client"].split("x")), info)


def settled(origin, path, size, form):
    """The enlarged client area once its form shows what it showed before and all beyond it is
    black, or the last capture after WAIT seconds: a repaint after a change of size or an
    uncovering takes its time on a busy machine."""
    return capture_until(origin, path, lambda screen: screen.region(FORM) == form and not stale_pixels(screen, size),
                         *size)


def stale_pixels(screen, size):
    width, height = size
    return not_black(screen, (WIDTH, 0, width, height)) + not_black(screen, (0, HEIGHT, WIDTH, height))


def beyond_the_form_is_black(screen, size, when):
    stale = stale_pixels(screen, size)
    check(f"{when}: the client area beyond the form is black", stale == 0, f"{stale} pixels are not")


underneath = magenta_window("underneath", "1024x768+0+0")
try:
    with running(PROGRAM):
        origin, size, info = client_area()
        if not check("the window appears at its designed size", size == (WIDTH, HEIGHT), str(info)):
            raise SystemExit(1)
        # The window is found before its first frame is shown.
        before = on_screen(origin, os.path.join(SHOTS, "enlarged-1-designed.png"))
        window = run("xdotool", "search", "--name", "^Pagewise$").stdout.split()[0]

        run("wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz")
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            origin, size, info = client_area()
            if size and size != (WIDTH, HEIGHT):
                break
            time.sleep(0.1)
        if not check("the window manager enlarged the window", size and size[0] > WIDTH and size[1] > HEIGHT,
                     str(info)):
            raise SystemExit(1)
        styles = {k: info.get(k) for k in ("maximizebox", "thickframe")}
        check("the frame still has no maximise box and no sizing frame",
              styles == {"maximizebox": "0", "thickframe": "0"}, str(styles))
        enlarged = settled(origin, os.path.join(SHOTS, "enlarged-2-maximised.png"), size, before.region(FORM))
        check("maximised: the form is at the top left as designed", enlarged.region(FORM) == before.region(FORM))
        beyond_the_form_is_black(enlarged, size, "maximised")

        # Another window over part of the form and part of what lies beyond, then gone again.
        cover = magenta_window("cover", f"400x300+{origin[0] + WIDTH - 200}+{origin[1] + HEIGHT - 150}")
        cover.kill()
        cover.wait()
        uncovered = settled(origin, os.path.join(SHOTS, "enlarged-3-uncovered.png"), size, before.region(FORM))
        check("uncovered: the form is repainted", uncovered.region(FORM) == before.region(FORM))
        beyond_the_form_is_black(uncovered, size, "uncovered")
finally:
    underneath.kill()
    underneath.wait()
subprocess.run(["wineserver", "-w"], timeout=60)

sys.exit(check.status())
