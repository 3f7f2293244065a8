#!/usr/bin/python3
"""Each built program holds its own edition's texts and none of the other's, and shows its own
identity to readelf.

Usage: separation_test.py PAGEWISE_PAGES PAGEWISE ZIDUDAZO

The texts come from the page tool's catalogue, so every page of both editions is checked, not
only a few sample phrases. A program's texts are UTF-16 in its machine's byte order, which the
ELF header gives and `strings -el` or `-eb` reads.
"""
import json
import re
import subprocess
import sys

pages_tool, programs = sys.argv[1], {"en": sys.argv[2], "de": sys.argv[3]}
other = {"en": "de", "de": "en"}
internal_name = {"en": "Pagewise", "de": "Zidudazo"}
failures = []


def catalogue(edition):
    out = subprocess.run([pages_tool, "--edition", edition, "--json"], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def pieces(book):
    """Runs of text that strings(1) keeps whole: split at line breaks and at what is not Latin-1."""
    texts = [book["startup_body"]] + [t for p in book["pages"] for t in (p["heading"], p["body"])]
    for text in texts:
        for piece in re.split(r"[\r\n]+|[^\t\x20-\x7e\xa0-\xff]", text):
            if len(piece.strip()) >= 12:
                yield piece


def utf16_strings(path):
    with open(path, "rb") as program:
        order = program.read(6)[5]  # EI_DATA: 1 little-endian, 2 big-endian
    return subprocess.run(["strings", "-eb" if order == 2 else "-el", path], check=True, capture_output=True,
                          text=True, encoding="latin-1").stdout


books = {e: catalogue(e) for e in programs}
dumps = {e: utf16_strings(path) for e, path in programs.items()}

for edition in programs:
    shared = {p for p in pieces(books[other[edition]])}
    own = [p for p in pieces(books[edition]) if not any(p in s or s in p for s in shared)]
    if len(own) < 40:
        failures.append(f"{edition}: only {len(own)} pieces of text of its own; is the catalogue complete?")
    for piece in own:
        if piece not in dumps[edition]:
            failures.append(f"{programs[edition]} lacks its own text {piece[:60]!r}")
        if piece in dumps[other[edition]]:
            failures.append(f"{programs[other[edition]]} holds the other edition's text {piece[:60]!r}")

# The headings that tell the editions apart at a glance, in case the catalogue itself were wrong.
samples = {"en": ["Interface Description Page Two", "Thank you for reading this manual"],
           "de": ["Beschreibung des Interface - Seite 2", "Vokalo Geschichte Seite 3"]}
for edition, texts in samples.items():
    for text in texts:
        if text not in dumps[edition]:
            failures.append(f"{programs[edition]} lacks {text!r}")
        if text in dumps[other[edition]]:
            failures.append(f"{programs[other[edition]]} holds {text!r}")

for edition, path in programs.items():
    notes = subprocess.run(["readelf", "--notes", path], check=True, capture_output=True, text=True).stdout
    found = re.search(r"Packaging Metadata: (\{.*\})", notes)
    if not found:
        failures.append(f"readelf shows no package metadata in {path}")
        continue
    identity = json.loads(found.group(1))
    if identity.get("InternalName") != internal_name[edition]:
        failures.append(f"{path}: InternalName is {identity.get('InternalName')!r}")

print("\n".join(failures) or "each program holds only its own edition")
sys.exit(1 if failures else 0)
