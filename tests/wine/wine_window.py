"""What the wine tests share: the TAP-like check lines, commands with a time limit, the window
probe, clicks at a client rectangle's centre, and captures of a window's client area as RGB bytes."""
import contextlib
import subprocess
import tempfile
import time

WIDTH, HEIGHT = 639, 478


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
    """Checks that the program ends, with the status, within ten seconds of what was done to it."""
    try:
        got = process.wait(timeout=10)
        return check(f"{how} ends the program with status {status}", got == status, f"status {got}")
    except subprocess.TimeoutExpired:
        return check(f"{how} ends the program", False, "still running after 10 s")


def close_with_alt_f4(window):
    """Closes the X window the way a user does (xdotool windowclose does not close a wine window)."""
    run("xdotool", "windowfocus", "--sync", window)
    run("xdotool", "key", "alt+F4")


def wine_output(program, *arguments):
    """Runs a Windows program to its end: its status and the lines it printed."""
    # Through a file, not a pipe: the wine processes that start with the first program inherit
    # its handles and would hold a pipe open long after the program ends.
    with tempfile.TemporaryFile("w+", encoding="utf-8") as output:
        status = subprocess.run(["wine", program, *arguments], stdout=output, stderr=subprocess.DEVNULL,
                                timeout=30).returncode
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


def on_screen(origin, path, heading=(32, 56, 601, 89), width=WIDTH, height=HEIGHT):
    """The client area once the window is on the screen: a window exists, and is found, before its
    first frame is shown. Waits up to five seconds for the heading's text."""
    for _ in range(50):
        screen = Screen(origin, path, width, height)
        if screen.text_pixels(heading) >= 50:
            break
        time.sleep(0.1)
    return screen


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
