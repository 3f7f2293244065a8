#!/usr/bin/python3
"""Reads the Windows zips back: one per program, unpacking into a folder of its name with the
program exactly as built, a readme in its edition's language and the licence, as Windows'
own editor reads them (CR LF).

Usage: check_zips.py BUILD_DIR
Prints one "ok - ..." or "not ok - ..." line per check and exits non-zero if any failed.
"""
import os
import sys
import zipfile

from wine_window import Checks

BUILD = sys.argv[1]
# The project's licence, which each zip carries with Windows' line breaks.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "LICENSE"), "rb") as f:
    LICENCE = f.read().replace(b"\n", b"\r\n")
VERSION = "1.0.0.0"
# program, a phrase its readme has in its language
PROGRAMS = [("Pagewise", "Start Pagewise.exe."), ("Zidudazo", "Starten Sie Zidudazo.exe.")]

check = Checks()
for program, phrase in PROGRAMS:
    path = os.path.join(BUILD, "packages", f"{program}-{VERSION}-win32.zip")
    if not check(f"{program}: the zip {os.path.basename(path)} is made", os.path.exists(path)):
        continue
    with zipfile.ZipFile(path) as archive:
        names = sorted(n for n in archive.namelist() if not n.endswith("/"))
        want = sorted(f"{program}/{n}" for n in (f"{program}.exe", "README.txt", "LICENSE.txt"))
        check(f"{program}: the zip holds the program, a readme and the licence", names == want, str(names))
        if names != want:
            continue
        with open(os.path.join(BUILD, "src", f"{program}.exe"), "rb") as built:
            check(f"{program}: the zipped program is the built one",
                  archive.read(f"{program}/{program}.exe") == built.read())
        readme = archive.read(f"{program}/README.txt")
        licence = archive.read(f"{program}/LICENSE.txt")
        for name, text in (("readme", readme), ("licence", licence)):
            check(f"{program}: the {name} is ASCII with CR LF line breaks",
                  text.isascii() and b"\r\n" in text and b"\n" not in text.replace(b"\r\n", b""))
        check(f"{program}: the licence is the project's", licence == LICENCE)
        check(f"{program}: the readme is in its edition's language", phrase.encode() in readme)
        check(f"{program}: the readme names the version", VERSION.encode() in readme)

sys.exit(check.status())
