#!/usr/bin/python3
"""pagewise-pages: its catalogue as JSON, its pictures of pages, its help and version, and its
refusals.

Usage: pages_tool_test.py PAGEWISE_PAGES WORK_DIR VERSION
"""
import json
import os
import struct
import subprocess
import sys

tool, work, version = sys.argv[1], sys.argv[2], sys.argv[3]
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
    # The error box's texts are the runtime's own, the same in both editions.
    if book.get("error_box") != {"heading": "Run-time error:", "button": "OK"}:
        failures.append(f"{edition}: error_box {book.get('error_box')!r}")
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
# The lowest and the highest density a screen can have are taken too.
for dpi, size in (("192", (1278, 956)), ("120", (799, 598)), ("110.4", (735, 550)), ("48", (320, 239)),
                  ("960", (6390, 4780))):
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

# --help: every option on a line of its own, on stdout, status 0; --version: the build's version.
options = ["--edition", "--page", "--png", "--dpi", "--sheet", "--json", "--po", "--check-fit", "--help", "--version"]
for args in (["--help"], ["--edition", "en", "--help"]):
    out = run(*args)
    listed = [line.split()[0] for line in out.stdout.decode().splitlines() if line.startswith("  --")]
    if out.returncode != 0 or out.stderr or listed != options:
        failures.append(f"{args}: status {out.returncode}, options {listed}, stderr {out.stderr[:80]!r}")
out = run("--version")
if out.returncode != 0 or out.stderr or out.stdout.decode() != f"pagewise-pages {version}\n":
    failures.append(f"--version: status {out.returncode}, {out.stdout!r}, stderr {out.stderr[:80]!r}")

# Bad arguments: status 2, nothing on stdout, nothing written, and one line on stderr that says
# what is wrong and what would do.
absent = os.path.join(work, "absent.png")
page = ["--edition", "en", "--page", "Welcome", "--png", absent]
all_pages = "start-up, Welcome, Installation, Interface 1, Interface 2, Interface 3, Interface 4, " \
    "Quick Tips 1, Quick Tips 2, History 1, History 2, History 3, History 4, Credits"
modes = "give one of --page NAME --png FILE, --sheet FILE, --json, --po, --check-fit"
densities = "give a density of 48 to 960 dpi with at most one decimal (110.4)"
for args, said in (
        ([], "no edition; give --edition with one of en, de"),
        (["--json"], "no edition; give --edition with one of en, de"),
        (["--edition", "fr", "--json"], 'unknown edition "fr"; editions: en, de'),
        (["--edition", "fr", "--help"], 'unknown edition "fr"; editions: en, de'),
        (["--edition"], "--edition needs a value: one of en, de"),
        (["--edition", "--json"], "--edition needs a value: one of en, de"),
        (["--edition", "", "--json"], "--edition needs a value: one of en, de"),
        (["--bogus"], 'unknown option "--bogus"; options: ' + ", ".join(options)),
        (["--edition", "en", "--json", "extra"], 'unknown option "extra"; options: ' + ", ".join(options)),
        (["--edition", "en"], "nothing to do; " + modes),
        (["--edition", "en", "--json", "--sheet", absent], "--sheet and --json cannot be combined; " + modes),
        (["--edition", "en", "--check-fit", "--json"], "--json and --check-fit cannot be combined; " + modes),
        (["--edition", "en", "--check-fit", "--sheet", absent], "--sheet and --check-fit cannot be combined"),
        (["--edition", "en", "--png", absent, "--json"], "--png and --json cannot be combined"),
        (["--edition", "en", "--edition", "de", "--json"], "--edition is given twice; give it once"),
        (["--edition", "en", "--check-fit", "--check-fit"], "--check-fit is given twice; give it once"),
        (["--edition", "en", "--page", "Welcome"], "--page needs --png FILE, the PNG file to write the page to"),
        (["--edition", "en", "--png", absent], "--png needs --page NAME, the name of a page: " + all_pages),
        (["--edition", "en", "--page", "--png", absent], "--page needs a value: the name of a page: " + all_pages),
        (["--edition", "en", "--page", "Welcome", "--png"], "--png needs a value: the PNG file to write the page to"),
        (["--edition", "en", "--sheet", ""], "--sheet needs a value: the PNG file to write the pages to"),
        (["--edition", "de", "--page", "Nowhere", "--png", absent], 'unknown page "Nowhere"; pages: ' + all_pages),
        (["--edition", "en", "--page", "welcome", "--png", absent], 'unknown page "welcome"'),
        (page + ["--dpi"], "--dpi needs a value: a density of 48 to 960 dpi with at most one decimal (110.4)"),
        (page + ["--dpi", "abc"], '--dpi: "abc" is not a number; ' + densities),
        (page + ["--dpi", "96x"], '--dpi: "96x" is not a number; ' + densities),
        (page + ["--dpi", "110."], '--dpi: "110." is not a number; ' + densities),
        (page + ["--dpi", "110.45"], '--dpi: "110.45" has more than one decimal; ' + densities),
        (page + ["--dpi", "47.9"], '--dpi: "47.9" is out of range; ' + densities),
        (page + ["--dpi", "960.1"], '--dpi: "960.1" is out of range; ' + densities),
        (page + ["--dpi", "-96"], '--dpi: "-96" is out of range; ' + densities),
        (page + ["--dpi", "99999999999"], '--dpi: "99999999999" is out of range; ' + densities),
        (page + ["--dpi", "96", "--dpi", "120"], "--dpi is given twice; give it once"),
        (["--edition", "en", "--json", "--dpi", "96"], "--dpi goes only with --page NAME --png FILE")):
    out = run(*args)
    lines = out.stderr.decode().splitlines()
    if out.returncode != 2 or len(lines) != 1 or not lines[0].startswith("pagewise-pages: " + said) \
            or out.stdout or os.path.exists(absent):
        failures.append(f"{args}: status {out.returncode}, stderr {lines}, stdout {out.stdout[:40]!r}; expected {said!r}")

print("\n".join(failures) or "pagewise-pages works")
sys.exit(1 if failures else 0)
