"""What the wine tests share: the TAP-like check lines, commands with a time limit, the window
probe, clicks at a client rectangle's centre, and captures of a window's client area as RGB bytes,
taken once the screen shows what a test waits for.

The program paints on its own schedule, and on a loaded machine a repaint may come seconds after
the click: every wait here is for a condition, bounded by WAIT seconds, which a passing test
never waits out."""
import contextlib
import subprocess
import tempfile
import time

WIDTH, HEIGHT = 639, 478
WAIT = 30


class Checks:
    """Prints one "ok - ..." or "not ok - ..." line per check and counts the failures."""

    def __init__(self, prefix=""):
        self.prefix = prefix
        self.failures = 0

    def __call__(self, name, condition, detail=""):
        label = f"{self.prefix}: {name}" if self.prefix else name
        if condition:
            print(f"ok - {label}")
        else:
            self.failures += 1
            print(f"not ok - {label}" + (f": {detail}" if detail else ""))
        return condition

    def status(self):
        return 1 if self.failures else 0


def run(*command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, timeout=30, **kwargs)


@contextlib.contextmanager
def running(program, *arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL):
    """A Windows program started under wine for the length of the block, killed if it outlives it."""
    process = subprocess.Popen(["wine", program, *arguments], stdout=stdout, stderr=stderr)
    try:
        yield process
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def ended(check, process, how, status):
    """Checks that the program ends, with the status, within WAIT seconds of what was done to it."""
    try:
        got = process.wait(timeout=WAIT)
        return check(f"{how} ends the program with status {status}", got == status, f"status {got}")
    except subprocess.TimeoutExpired:
        return check(f"{how} ends the program", False, f"still running after {WAIT} s")


def close_with_alt_f4(window):
    """Closes the X window the way a user does (xdotool windowclose does not close a wine window)."""
    run("xdotool", "windowfocus", "--sync", window)
    run("xdotool", "key", "alt+F4")


def wine_output(program, *arguments):
    """Runs a Windows program to its end: its status and the lines it printed."""
    # Through a file, not a pipe: the wine processes that start with the first program inherit
    # its handles and would hold a pipe open long after the program ends.
    with tempfile.TemporaryFile("w+", encoding="utf-8") as output:
        # The probe and the client wait up to WAIT seconds for the window themselves.
        status = subprocess.run(["wine", program, *arguments], stdout=output, stderr=subprocess.DEVNULL,
                                timeout=2 * WAIT).returncode
        output.seek(0)
        return status, output.read().splitlines()


def probe(probe_exe, title="Pagewise"):
    """The probe's report on the window with the title: "key value" lines as a dict."""
    return dict(line.partition(" ")[::2] for line in wine_output(probe_exe, title)[1])


def click(origin, rect, repeat=1):
    """Clicks the middle of rect (client pixels) of the window whose client area is at origin."""
    x = origin[0] + (rect[0] + rect[2]) // 2
    y = origin[1] + (rect[1] + rect[3]) // 2
    # No --sync: it waits for a movement that never comes when the pointer is already there.
    run("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.1)
    run("xdotool", "click", "--repeat", str(repeat), "--delay", "80", "1")
    time.sleep(0.5)


def capture_until(origin, path, condition, width=WIDTH, height=HEIGHT):
    """Captures the client area until condition(capture) holds, for up to WAIT seconds; the last
    capture either way, for the caller's check to judge."""
    end = time.monotonic() + WAIT
    while True:
        screen = Screen(origin, path, width, height)
        if condition(screen) or time.monotonic() >= end:
            return screen
        time.sleep(0.1)


def steady(origin, path, screen, width=WIDTH, height=HEIGHT, gap=0.1):
    """The first capture from screen on that equals the one taken gap seconds before it: the
    repaint under way when screen was taken is over."""
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        time.sleep(gap)
        later = Screen(origin, path, width, height)
        if later.pixels == screen.pixels:
            return later
        screen = later
    return screen


def on_screen(origin, path, heading=(32, 56, 601, 89), width=WIDTH, height=HEIGHT):
    """The client area once the window is on the screen: a window exists, and is found, before its
    first frame is shown. Waits for the heading's text and then for the rest of the frame."""
    shown = capture_until(origin, path, lambda screen: screen.text_pixels(heading) >= 50, width, height)
    return steady(origin, path, shown, width, height)


def changed(origin, path, before, width=WIDTH, height=HEIGHT, gap=0.1):
    """The client area once something done to the window has changed it from the capture before
    and the repaint is over (two captures gap seconds apart agree)."""
    shown = capture_until(origin, path, lambda screen: screen.pixels != before.pixels, width, height)
    return steady(origin, path, shown, width, height, gap)


def showing(origin, path, expected, width=WIDTH, height=HEIGHT):
    """The client area once it equals the capture expected (or the last capture after WAIT s)."""
    return capture_until(origin, path, lambda screen: screen.pixels == expected.pixels, width, height)


class Screen:
    """The client area as RGB bytes, taken from the X server's root window."""

    def __init__(self, origin, path, width=WIDTH, height=HEIGHT):
        x, y = origin
        self.width = width
        run("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", path)
        self.pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                                     timeout=30).stdout

    def text_pixels(self, rect):
        """Pixels of the labels' light orange (FFC080, blended at glyph edges) in rect; the picture
        under the labels is far darker."""
        left, top, right, bottom = rect
        count = 0
        for y in range(top, bottom):
            row = y * self.width * 3
            for x in range(left, right):
                r, g, b = self.pixels[row + x * 3:row + x * 3 + 3]
                if r >= 160 and g >= 96 and r - b >= 48:
                    count += 1
        return count

    def region(self, rect):
        left, top, right, bottom = rect
        return b"".join(self.pixels[(y * self.width + left) * 3:(y * self.width + right) * 3]
                        for y in range(top, bottom))
