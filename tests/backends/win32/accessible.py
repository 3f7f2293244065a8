#!/usr/bin/python3
"""Runs one Windows program under wine and reads it as a screen reader does, through the client
program's IAccessible from another process: oleacc mapped only once asked for; the eleven labels
with their names, roles, states and screen rectangles against the design, in reading order, hit
testing, the bad requests' errors; a client that is killed while it holds the object. Then it
turns pages through the "click" action (Interface, then Next) and checks the events that follow,
the tree after them, and that the screen equals the one the mouse gives for those pages.

Usage: accessible.py PROGRAM.exe CLIENT.exe PROBE.exe EDITION(english|german) SCREENSHOT_DIR
DISPLAY, WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the caller.
Prints one "ok - ..." or "not ok - ..." line per check; exits non-zero if any failed.
"""
import os
import re
import sys
import tempfile
import time

from wine_window import (WAIT, Checks, changed, click, close_with_alt_f4, ended, on_screen, probe, run, running,
                         showing, wine_output)

PROGRAM, CLIENT, PROBE, EDITION, SHOTS = sys.argv[1:6]
NAME = os.path.splitext(os.path.basename(PROGRAM))[0]
PUSH_BUTTON, STATIC_TEXT, CLIENT_ROLE, HEADING_ROLE = "43", "41", "10", "s:h1"
INVISIBLE, READONLY, FOCUSABLE = 0x8000, 0x40, 0x100000
CRLF = "\r\n"

# The labels in reading order, with the designed rectangle in layout units; two rectangles are
# the edition's (German / English).
#   control      left                top                 width               height  role
DESIGN = [
    ("Label1",    240,                240,                1215,               255,   PUSH_BUTTON),
    ("Label2",    1752,               240,                1215,               255,   PUSH_BUTTON),
    ("Label3",    3264,               240,                1215,               255,   PUSH_BUTTON),
    ("Label4",    4776,               240,                1215,               255,   PUSH_BUTTON),
    ("Label5",    6288,               240,                1215,               255,   PUSH_BUTTON),
    ("Label6",    7800,               240,                1215,               255,   PUSH_BUTTON),
    ("WelcomeUp", 480,                840,                8535,               495,   HEADING_ROLE),
    ("welcome",   480,                (1320, 1440),       8655,               (4935, 4815), STATIC_TEXT),
    ("Foot",      3592,               6600,               2400,               375,   STATIC_TEXT),
    ("prev",      360,                6720,               1695,               255,   PUSH_BUTTON),
    ("nextp",     (7680, 7920),       6720,               (1455, 1215),       255,   PUSH_BUTTON),
]
# The captions at start; the body by its beginning and length.
CAPTIONS = {
    "english": {"Label1": "Welcome", "Label2": "Installation", "Label3": "Interface", "Label4": "Quick Tips",
                "Label5": "Vokalo History", "Label6": "Credits", "WelcomeUp": "Welcome Page",
                "welcome": ("Thank you for reading this manual, and welcome to Vokalo", 779),
                "Foot": "Vokalo designed by Stormwalker." + CRLF + " Released Octomber 2002 " + CRLF,
                "prev": "<< PREVIOUS PAGE", "nextp": "NEXT PAGE >>"},
    "german": {"Label1": "Willkommen", "Label2": "Installation", "Label3": "Interface", "Label4": "Quick Tips",
               "Label5": "Vok Geschichte", "Label6": "Credits", "WelcomeUp": "Willkommen",
               "welcome": ("Danke, da? du dir die Zeit nimmst, dieses Handbuch zu lesen.", 954),
               "Foot": "Vokalo designed by Stormwalker." + CRLF + " Veroffentlicht im Oktober 2002" + CRLF,
               "prev": "<< Nachste Seite", "nextp": "Nachste Seite >>"},
}[EDITION]
INTERFACE_HEADINGS = {"english": ("Interface Description", "Interface Description Page Two"),
                      "german": ("Beschreibung des Interface", "Beschreibung des Interface - Seite 2")}[EDITION]
ID = {row[0]: number for number, row in enumerate(DESIGN, start=1)}

check = Checks(f"{NAME} accessible")


def edition(value):
    return value if isinstance(value, int) else value[0 if EDITION == "german" else 1]


def pixels(units):
    """Layout units to pixels at 96 dpi, rounding edges as the window does."""
    return (units * 96 + 720) // 1440


def designed_location(row, origin):
    left, top = edition(row[1]), edition(row[2])
    right, bottom = left + edition(row[3]), top + edition(row[4])
    return (origin[0] + pixels(left), origin[1] + pixels(top), pixels(right) - pixels(left),
            pixels(bottom) - pixels(top))


def unescaped(text):
    return re.sub(r"\\(.)", lambda m: {"r": "\r", "n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def tree():
    """{id: (role, state, location, action, hit, name)} and the other lines, by key."""
    status, lines = wine_output(CLIENT, "Pagewise", "tree")
    objects, other = {}, {"status": status}
    for line in lines:
        fields = line.split("\t")
        if fields[0] == "object" and len(fields) == 8:
            objects[int(fields[1])] = (fields[2], int(fields[3], 16), tuple(int(v) for v in fields[4].split()),
                                       fields[5], int(fields[6]), unescaped(fields[7]))
        elif len(fields) == 2:
            other[fields[0]] = fields[1]
    return objects, other


def press(control):
    """The control's "click" through the client: the call's result and the events that followed."""
    _, lines = wine_output(CLIENT, "Pagewise", "press", str(ID[control]))
    result = next((line.split("\t")[1] for line in lines if line.startswith("result\t")), None)
    events = [(kind, int(child)) for _, kind, child in (line.split("\t") for line in lines if line.startswith("event\t"))]
    return result, events


with running(PROGRAM) as process:
    info = probe(PROBE)
    if not check("window appears", "origin" in info, str(info)):
        sys.exit(1)
    origin = tuple(int(v) for v in info["origin"].split())

    _, lines = wine_output(CLIENT, "Pagewise", "loaded", "oleacc.dll")
    check("oleacc is not loaded before a screen reader asks", lines == ["loaded\tno"], str(lines))
    objects, other = tree()
    _, lines = wine_output(CLIENT, "Pagewise", "loaded", "oleacc.dll")
    check("oleacc is loaded once a screen reader has asked", lines == ["loaded\tyes"], str(lines))
    if not check("the client object answers from another process", other.get("status") == 0 and objects,
                 str(other)):
        sys.exit(1)
    check("eleven children: the labels, not the picture", other.get("count") == "11", other.get("count"))
    client = objects.get(0)
    check("the client is named by the window's caption", client and client[0] == CLIENT_ROLE
          and client[5] == "Pagewise" and client[1] & FOCUSABLE, str(client))
    check("the client lies over the window's client area", client and client[2] == (*origin, 639, 478),
          str(client and client[2]))
    check("the client's parent is the window's own object", other.get("parent") == "yes", other.get("parent"))
    for number, row in enumerate(DESIGN, start=1):
        control, role = row[0], row[5]
        got = objects.get(number)
        if not check(f"child {number} is {control}", got is not None):
            continue
        hidden = control in ("prev", "nextp")
        want = CAPTIONS[control]
        # what is wrong: (the label's name, a check) for each way it can be
        wrong = [name for name, good in [
            ("name", got[5].startswith(want[0]) and len(got[5]) == want[1] if isinstance(want, tuple)
             else got[5] == want),
            ("role", got[0] == role),
            ("location", got[2] == designed_location(row, origin)),
            ("state", got[1] == (INVISIBLE if hidden else 0 if role == PUSH_BUTTON else READONLY)),
            ("action", got[3] == ("click" if role == PUSH_BUTTON and not hidden else "-")),
            # a hidden label is never hit: the point belongs to the client behind it
            ("hit test", got[4] == (0 if hidden else number)),
        ] if not good]
        kind = {PUSH_BUTTON: "a push button", HEADING_ROLE: "a level-1 heading", STATIC_TEXT: "read-only text"}[role]
        check(f"{control}: {kind} named by its caption at its designed place"
              + (", invisible, no action" if hidden else ", action click" if role == PUSH_BUTTON else ""),
              not wrong, f"wrong {', '.join(wrong)}: {got}, designed at {designed_location(row, origin)}")
    reading_order = " ".join(map(str, ID.values()))
    check("navigation visits the children in reading order", other.get("navigation") == reading_order,
          other.get("navigation"))
    check("oleacc lists the children in reading order", other.get("children") == reading_order, other.get("children"))

    status, lines = wine_output(CLIENT, "Pagewise", "bad", str(ID["WelcomeUp"]), str(ID["prev"]))
    for line in lines:
        if line.startswith(("ok - ", "not ok - ")):
            ok, _, name = line.partition(" - ")
            check(f"bad request: {name}", ok == "ok")
    check("the bad requests ran to their end", status == 0 and any(line.startswith("ok") for line in lines),
          f"status {status}")

    # A screen reader that dies holding the object leaves the window working: the rest goes on.
    with tempfile.TemporaryFile("w+") as said, running(CLIENT, "Pagewise", "hold", stdout=said):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            said.seek(0)
            if said.read().startswith("held"):
                break
            time.sleep(0.1)
        said.seek(0)
        check("a client holds the object", said.read().startswith("held\t11"))

    # The screen before the first press, to tell its repaint from it: the program repaints on its
    # own schedule, after the call and its events, later still on a loaded machine.
    start = on_screen(origin, os.path.join(SHOTS, f"{NAME}-accessible-0-start.png"))
    result, events = press("Label3")
    check("Interface: the click action is taken", result == "0x00000000", str(result))
    # The Interface handler shows Next and then hides Previous (already hidden: no change).
    check("Interface: events for Next shown, the heading and the body, in order",
          events == [("show", ID["nextp"]), ("name", ID["WelcomeUp"]), ("name", ID["welcome"])], str(events))
    objects, _ = tree()
    check("Interface: the heading reads the Interface heading", objects[ID["WelcomeUp"]][5] == INTERFACE_HEADINGS[0],
          objects[ID["WelcomeUp"]][5])
    check("Interface: Next shown with its action, Previous still invisible",
          (objects[ID["nextp"]][1], objects[ID["nextp"]][3], objects[ID["prev"]][1]) == (0, "click", INVISIBLE))
    interface_1 = changed(origin, os.path.join(SHOTS, f"{NAME}-accessible-1-interface.png"), start)

    result, events = press("nextp")
    check("Next: the click action is taken", result == "0x00000000", str(result))
    check("Next: events for the heading, the body and Previous shown, in order",
          events == [("name", ID["WelcomeUp"]), ("name", ID["welcome"]), ("show", ID["prev"])], str(events))
    objects, _ = tree()
    check("Next: the heading reads page two's", objects[ID["WelcomeUp"]][5] == INTERFACE_HEADINGS[1],
          objects[ID["WelcomeUp"]][5])
    check("Next: Previous shown with its action", (objects[ID["prev"]][1], objects[ID["prev"]][3]) == (0, "click"))
    interface_2 = changed(origin, os.path.join(SHOTS, f"{NAME}-accessible-2-next.png"), interface_1)

    # The same pages reached with the mouse look the same, pixel for pixel.
    def rect(control):
        left, top, width, height = designed_location(DESIGN[ID[control] - 1], (0, 0))
        return (left, top, left + width, top + height)

    click(origin, rect("prev"))
    check("Previous by mouse: the screen the click action gave for Interface",
          showing(origin, os.path.join(SHOTS, f"{NAME}-accessible-3-mouse-previous.png"), interface_1).pixels
          == interface_1.pixels)
    click(origin, rect("nextp"))
    check("Next by mouse: the screen the click action gave for page two",
          showing(origin, os.path.join(SHOTS, f"{NAME}-accessible-4-mouse-next.png"), interface_2).pixels
          == interface_2.pixels)

    for window in run("xdotool", "search", "--name", "^Pagewise$").stdout.split()[:1]:
        close_with_alt_f4(window)
    ended(check, process, "Alt+F4 after being read", 0)

sys.exit(check.status())
