"""What the wine tests share: the TAP-like check lines, commands with a time limit, the window
probe, and captures of a window's client area as RGB bytes."""
import subprocess
import tempfile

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


def probe(probe_exe, title="Pagewise"):
    """The probe's report on the window with the title: "key value" lines as a dict."""
    # Through a file, not a pipe: the wine processes that start with the first program inherit
    # its handles and would hold a pipe open long after the probe ends.
    with tempfile.TemporaryFile("w+") as output:
        subprocess.run(["wine", probe_exe, title], stdout=output, stderr=subprocess.DEVNULL, timeout=30)
        output.seek(0)
        return dict(line.partition(" ")[::2] for line in output.read().splitlines())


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
