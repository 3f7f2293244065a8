#!/usr/bin/python3
"""pagewise-pages: its catalogue as JSON, its pictures of pages, and its refusals.

Usage: pages_tool_test.py PAGEWISE_PAGES WORK_DIR
"""
import json
import os
import struct
import subprocess
import sys

tool, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
failures = []
page_names = ["Welcome", "Installation", "Interface 1", "Interface 2", "Interface 3", "Interface 4",
              "Quick Tips 1", "Quick Tips 2", "History 1", "History 2", "History 3", "History 4", "Credits"]


def run(*args):
    return subprocess.run([tool, *args], capture_output=True)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


# The catalogue: valid JSON, thirteen pages in catalogue order, texts decoded from UTF-16.
# Each edition has a few characters beyond ASCII that only a correct conversion keeps.
beyond_ascii = {"en": ("Welcome", "\u2019"), "de": ("Interface 4", "\u201a")}
for edition in ("en", "de"):
    out = run("--edition", edition, "--json")
    try:
        book = json.loads(out.stdout.decode("utf-8"))
    except ValueError as error:
        failures.append(f"{edition}: the JSON does not parse: {error}")
        continue
    names = [p["page"] for p in book["pages"]]
    if book["edition"] != edition or names != page_names:
        failures.append(f"{edition}: edition {book['edition']!r}, pages {names}")
    for p in book["pages"]:
        topic, _, number = p["page"].rpartition(" ")
        expected = (topic, int(number)) if number.isdigit() else (p["page"], 1)
        if (p["topic"], p["number"]) != expected or not p["heading"] or not p["body"]:
            failures.append(f"{edition} {p['page']}: topic {p['topic']!r} number {p['number']}")
    texts = "".join([book["startup_body"]] + [p["body"] for p in book["pages"]])
    if "\r\n" not in texts or "\n" in texts.replace("\r\n", "") or "\r" in texts.replace("\r\n", ""):
        failures.append(f"{edition}: line breaks are not CR LF")
    # Every text the window shows, not only the pages.
    shown = {"window_title": "Pagewise", "next": {"en": "NEXT PAGE >>", "de": "Nachste Seite >>"}[edition],
             "previous": {"en": "<< PREVIOUS PAGE", "de": "<< Nachste Seite"}[edition]}
    for key, value in shown.items():
        if book.get(key) != value:
            failures.append(f"{edition}: {key} is {book.get(key)!r}, expected {value!r}")
    if len(book.get("topics", [])) != 6 or book["topics"][1:4] != ["Installation", "Interface", "Quick Tips"]:
        failures.append(f"{edition}: topics {book.get('topics')}")
    if not book.get("footer", "").startswith("Vokalo designed by Stormwalker.\r\n "):
        failures.append(f"{edition}: footer {book.get('footer')!r}")
    page, character = beyond_ascii[edition]
    if character not in next(p["body"] for p in book["pages"] if p["page"] == page):
        failures.append(f"{edition}: {page} lost U+{ord(character):04X}")

# Pictures. The English Welcome page is the start-up screen itself, so the two must come out
# the same; a page further on must not.
pictures = {}
for edition, page in (("en", "start-up"), ("en", "Welcome"), ("en", "History 3"), ("de", "start-up")):
    path = os.path.join(work, f"{edition}-{page}.png")
    out = run("--edition", edition, "--page", page, "--png", path)
    if out.returncode != 0 or png_size(path) != (639, 478):
        failures.append(f"{edition} {page}: status {out.returncode}, PNG size {png_size(path) if os.path.exists(path) else None}")
        continue
    with open(path, "rb") as f:
        pictures[(edition, page)] = f.read()
if len(pictures) == 4:
    if pictures[("en", "start-up")] != pictures[("en", "Welcome")]:
        failures.append("en: the Welcome page differs from the start-up screen")
    if pictures[("en", "start-up")] in (pictures[("en", "History 3")], pictures[("de", "start-up")]):
        failures.append("a page or the other edition renders like the English start-up screen")

# At another density the page is drawn at that resolution, as a scaled window shows it; a
# fractional output scale's density has tenths (115 % is 110.4 dpi).
for dpi, size in (("192", (1278, 956)), ("120", (799, 598)), ("110.4", (735, 550))):
    path = os.path.join(work, f"en-{dpi}.png")
    out = run("--edition", "en", "--page", "Credits", "--png", path, "--dpi", dpi)
    if out.returncode != 0 or png_size(path) != size:
        failures.append(f"--dpi {dpi}: status {out.returncode}, PNG size {png_size(path) if os.path.exists(path) else None}")

sheet = os.path.join(work, "sheet.png")
out = run("--edition", "de", "--sheet", sheet)
size = png_size(sheet) if os.path.exists(sheet) else None
if out.returncode != 0 or not size or size[0] < 4 * 319 or size[1] < 4 * 239:
    failures.append(f"sheet: status {out.returncode}, size {size}")

# The fit check of the editions as they are: everything fits, said in one line, status 0.
for edition in ("en", "de"):
    out = run("--edition", edition, "--check-fit")
    lines = out.stdout.decode().splitlines()
    if out.returncode != 0 or len(lines) != 1 or not lines[0].endswith("dpi: all fit"):
        failures.append(f"{edition} --check-fit: status {out.returncode}, {lines}")

# Bad arguments: one line on stderr, status 2, nothing written.
absent = os.path.join(work, "absent.png")
for args in ([], ["--json"], ["--edition", "fr", "--json"], ["--edition", "en"], ["--edition"],
             ["--edition", "en", "--json", "--sheet", absent], ["--edition", "en", "--page", "Welcome"],
             ["--edition", "en", "--png", absent], ["--edition", "en", "--page", "Nowhere", "--png", absent],
             ["--edition", "en", "--edition", "de", "--json"], ["--edition", "en", "--json", "extra"],
             ["--edition", "en", "--check-fit", "--json"], ["--edition", "en", "--check-fit", "--check-fit"],
             ["--edition", "en", "--check-fit", "--sheet", absent],
             ["--edition", "en", "--page", "Welcome", "--png", absent, "--dpi", "47"],
             ["--edition", "en", "--page", "Welcome", "--png", absent, "--dpi", "96x"],
             ["--edition", "en", "--page", "Welcome", "--png", absent, "--dpi", "110.45"],
             ["--edition", "en", "--page", "Welcome", "--png", absent, "--dpi", "110."],
             ["--edition", "en", "--page", "Welcome", "--png", absent, "--dpi", "960.1"],
             ["--edition", "en", "--json", "--dpi", "96"]):
    out = run(*args)
    lines = out.stderr.decode().splitlines()
    if out.returncode != 2 or len(lines) != 1 or out.stdout or os.path.exists(absent):
        failures.append(f"{args}: status {out.returncode}, stderr {lines}, stdout {out.stdout[:40]!r}")

print("\n".join(failures) or "pagewise-pages works")
sys.exit(1 if failures else 0)
