#!/usr/bin/python3
"""The gettext catalogues of pagewise-pages --po, and the build's reader of them
(cmake/TextSetFromCatalogue.cmake): gettext's own tools read the catalogue as written, the
reader takes each text from its msgstr, or from its msgid where gettext would, and refuses a
catalogue that does not fit the window, naming what is wrong.

Usage: catalogue_test.py PAGEWISE_PAGES TEXT_SET_SCRIPT WORK_DIR
"""
import os
import shutil
import subprocess
import sys

tool, script, work = sys.argv[1:4]
os.makedirs(work, exist_ok=True)
failures = []

german = subprocess.run([tool, "--edition", "de", "--po"], capture_output=True, check=True).stdout.decode()
entries = german.split("\n\n")

# gettext's layout, unwrapped: msgcat reads it and writes it back unchanged.
if shutil.which("msgcat"):
    written = subprocess.run(["msgcat", "--no-wrap", "-"], input=german.encode(), capture_output=True)
    if written.returncode or written.stdout.decode() != german:
        failures.append("msgcat --no-wrap does not give the catalogue back unchanged:\n" + written.stderr.decode())


def entry_of(context):
    return next(e for e in entries if f'msgctxt "{context}"' in e)


def read(catalogue, language="de"):
    """The text set the build would write from the catalogue, or the reader's refusal."""
    path = os.path.join(work, "case.po")
    with open(path, "w", encoding="utf-8") as f:
        f.write(catalogue)
    out = subprocess.run(["cmake", f"-DCATALOGUE={path}", f"-DOUTPUT={work}/case.cpp", "-DSYMBOL=german",
                          f"-DLANGUAGE={language}", "-DPROGRAM=Zidudazo", "-DCOMPANY_NAME=No Company",
                          "-DPRODUCT_NAME=Pagewise", "-DFILE_VERSION=1.00", "-DPRODUCT_VERSION=1.00", "-P", script],
                         capture_output=True, text=True)
    if out.returncode:
        return None, " ".join(out.stderr.split())
    with open(f"{work}/case.cpp", encoding="utf-8") as f:
        return f.read(), ""


source, refusal = read(german)
if refusal or 'u"Nachste Seite >>"' not in source or "\\u201a" in source or "\u201a" not in source:
    failures.append(f"the German catalogue is not read as it is: {refusal}")

next_entry = entry_of("start-up|nextp")
# name, catalogue, what the text set holds or what the refusal says
cases = [
    ("a fuzzy translation is the English text, as gettext takes it", german.replace(next_entry, "#, fuzzy\n" + next_entry),
     'u"NEXT PAGE >>"'),
    ("an empty translation is the English text",
     german.replace(next_entry, next_entry.replace('msgstr "Nachste Seite >>"', 'msgstr ""')), 'u"NEXT PAGE >>"'),
    ("a semicolon and brackets stay in their text", german.replace('msgstr "Nachste Seite >>"', 'msgstr "[a;b] >>"'),
     'u"[a;b] >>"'),
    ("an obsolete entry is left out", german + '\n#~ msgctxt "start-up|nextp"\n#~ msgid "x"\n#~ msgstr "y"\n',
     'u"Nachste Seite >>"'),
    ("a place without an entry", german.replace("\n\n" + next_entry, ""), 'no entry for "start-up|nextp"'),
    ("a place with two entries", german + "\n" + next_entry + "\n", '"start-up|nextp" has a second entry'),
    ("an entry with no place on the window", german.replace('msgctxt "start-up|nextp"', 'msgctxt "start-up|next"'),
     'no place on the window is called "start-up|next"'),
    ("a plural", german.replace('msgstr "Nachste Seite >>"', 'msgid_plural "x"\nmsgstr[0] "y"'), "plural forms"),
    ("another language", german.replace('"Language: de\\n"', '"Language: fr\\n"'), 'its language is "fr"'),
    ("a rectangle that is not four numbers", german.replace('msgstr "7680, 6720, 1455, 255"', 'msgstr "7680, 6720"'),
     '"layout|nextp" is "7680, 6720"'),
]
for name, catalogue, expected in cases:
    source, refusal = read(catalogue)
    if expected not in (source or refusal):
        failures.append(f"{name}: expected {expected!r}, got {refusal or 'a text set without it'}")

print("\n".join(failures) or f"the catalogue reads as gettext's and the reader's {len(cases)} cases hold")
sys.exit(1 if failures else 0)
