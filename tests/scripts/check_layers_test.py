#!/usr/bin/python3
"""scripts/check-layers passes this tree's src/ and, in a tree of its own with one include in each
file, refuses exactly the includes that cross the layers, naming their file and line.

Usage: check_layers_test.py CHECK_LAYERS
"""
import os
import subprocess
import sys
import tempfile

check_layers = sys.argv[1]
failures = []

# file (in src/)                  include                                       refused
CASES = [
    ("form/a.h",                  '#include "form/geometry.h"',                 False),
    ("form/b.h",                  "#include <vector>",                          False),
    ("form/c.h",                  '#include "backends/software/pixel_buffer.h"', True),
    ("form/d.h",                  '#include "viewer/form1.h"',                  True),
    ("form/e.h",                  "#include <xcb/xcb.h>",                       True),
    ("form/f.cpp",                "  #  include <unistd.h>",                    True),
    ("editions/a.cpp",            '#include "form/form.h"',                     True),
    ("manual/a.h",                '#include "form/label.h"',                    False),
    ("manual/b.h",                '#include "backends/headless/screen.h"',      True),
    ("viewer/main.cpp",           '#include "form/backend.h"',                  False),
    ("viewer/b.cpp",              '#include "backends/linux/run.h"',            True),
    ("viewer/c.cpp",              '#include "xdg-shell-client-protocol.h"',     True),
    ("viewer/d.cpp.in",           '#include "viewer/selected_edition.h"',       False),
    ("backends/posix/a.cpp",      "#include <dlfcn.h>",                         False),
    ("backends/posix/b.cpp",      '#include "form/form.h"',                     True),
    ("backends/software/a.cpp",   '#include "backends/posix/system_library.h"', False),
    ("backends/software/b.cpp",   "#include <pixman.h>",                        False),
    ("backends/software/c.cpp",   '#include "backends/x11/window.h"',           True),
    ("backends/headless/a.h",     '#include "backends/software/raster_painter.h"', False),
    ("backends/headless/b.h",     "#include <turbojpeg.h>",                     True),
    ("backends/x11/a.cpp",        '#include "backends/atspi/bridge.h"',         False),
    ("backends/x11/b.cpp",        '#include "backends/wayland/run.h"',          True),
    ("backends/x11/c.cpp",        "#include <wayland-client.h>",                True),
    ("backends/wayland/a.cpp",    '#include "xdg-shell-client-protocol.h"',     False),
    ("backends/wayland/b.cpp",    "#include <libdecor.h>",                      False),
    ("backends/wayland/c.cpp",    "#include <systemd/sd-bus.h>",                True),
    ("backends/linux/a.cpp",      '#include "backends/x11/run.h"',              False),
    ("backends/linux/b.cpp",      '#include "backends/headless/screen.h"',      True),
    ("backends/win32/a.cpp",      "#include <windows.h>",                       False),
    ("backends/win32/b.cpp",      "#include <sys/mman.h>",                      True),
    ("backends/win32/c.cpp",      '#include "backends/software/raster_painter.h"', True),
    ("backends/other/a.h",        "#include <vector>",                          True),
    ("backends/atspi/a.cpp",      '#include "backends/other/a.h"',              True),
]


def run(src):
    return subprocess.run([check_layers, src], capture_output=True, text=True)


real = run(os.path.join(os.path.dirname(os.path.abspath(check_layers)), "..", "src"))
if real.returncode != 0:
    failures.append("this tree's src/ crosses its layers:\n" + real.stdout)

with tempfile.TemporaryDirectory() as src:
    for path, include, _ in CASES:
        os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(src, path), "w") as out:
            out.write("// one include, on the second line\n" + include + "\n")
    result = run(src)
    reported = result.stdout.splitlines()
    for path, include, refused in CASES:
        # A file the table has no folder for is named without a line.
        named = [line for line in reported if line.startswith(f"src/{path}:")]
        if refused and not named:
            failures.append(f"{path}: {include.strip()} is not refused")
        if not refused and named:
            failures.append(f"{path}: {include.strip()} is refused: {named}")
        if refused and named and not path.startswith("backends/other/") and not named[0].startswith(f"src/{path}:2: "):
            failures.append(f"{path}: the refusal does not name line 2: {named[0]}")
    if result.returncode == 0:
        failures.append("the check exits 0 although includes cross the layers")

with tempfile.TemporaryDirectory() as empty:
    if run(empty).returncode == 0:
        failures.append("the check passes a folder with no sources")

for failure in failures:
    print("FAILED:", failure)
print(f"{len(failures)} failed" if failures else f"this tree and all {len(CASES)} planted includes as they should be")
sys.exit(1 if failures else 0)
