#!/usr/bin/python3
"""A screen reader's view of a running program, through Debian's AT-SPI client library.

    atspi_client.py check APP EDITION WINDOW PAGES_TOOL
        The application APP on the desktop: its frame and eleven labels (roles, names, states,
        extents against the designed geometry and the window's place), then "click" on Label3
        and on Next: the tree, the change events in order and the screen afterwards (against
        the page renderer's picture), then bad requests answered with errors.
    atspi_client.py click APP CONTROL
        Performs "click" on one control and returns at once.
    atspi_client.py flood APP PID
        A flood of "click" requests, sent while the program (process PID) is stopped so that
        they all wait for it at once: each is answered, true or refused as over the limit, some
        are refused, and the program answers on.
    atspi_client.py storm APP SECONDS
        "click" requests on Label5 as fast as one client sends them, for SECONDS, without
        waiting for their answers: each is answered all the same, true or refused as over the
        limit, and the program answers on. Prints how many were sent and how they were answered.
    atspi_client.py find APP [SECONDS]
        Waits until APP is on the desktop, for up to SECONDS (60).
    atspi_client.py wayland APP EDITION PAGES_TOOL
        The application APP as a native Wayland client shows it: its frame at the origin (Wayland
        tells clients no global position), "click" on Label3 and the heading and its events after.
Prints one line per failed check and exits 1 if there was any. Every wait ends by the test's
deadline too (PAGEWISE_TEST_DEADLINE_MS, from tests/support/xserver.sh): one that reaches it
says what it waited for and ends the client.
"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

import dbus
import pyatspi
from gi.repository import GLib

failures = []
checks = 0
test_deadline_ms = os.environ.get("PAGEWISE_TEST_DEADLINE_MS")


def seconds_for(bound):
    """bound, or the seconds left to the test's deadline if fewer."""
    if test_deadline_ms is None:
        return bound
    return max(0.0, min(bound, int(test_deadline_ms) / 1000 - time.time()))


def gave_up(what):
    """What a wait does when its time is over: false; but once the test's time is spent nothing
    after could finish in it, so the client ends there, saying why."""
    if test_deadline_ms is not None and time.time() * 1000 >= int(test_deadline_ms):
        print("FAILED: out of time while waiting for %s" % what, flush=True)
        sys.exit(1)
    return False


def check(what, condition):
    global checks
    checks += 1
    if not condition:
        failures.append(what)
        print("FAILED: " + what, flush=True)


def pump(seconds):
    """Lets the client library deliver what arrived; events come through the main loop."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def pump_until(condition, what, timeout=30):
    """Pumps until condition() holds, for up to timeout seconds (a loaded machine, a sanitizer
    build); true when it did. Costs nothing when the program is quick. what names the condition
    for the report of a test out of time."""
    end = time.monotonic() + seconds_for(timeout)
    while not condition():
        if time.monotonic() >= end:
            return gave_up(what)
        pump(0.05)
    return True


def find_application(name, timeout=60):
    end = time.monotonic() + seconds_for(timeout)
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        pump(0.2)
    gave_up("the application %s on the desktop" % name)
    return None


def by_id(frame):
    return {child.accessibleId: child for child in frame}


# The designed rectangles in layout units (1/1440 inch; 15 to a pixel at 96 dpi): name, English,
# German, role, shown at start. Children come in reading order, top to bottom, left to right.
DESIGN = [
    ("Label1", (240, 240, 1215, 255), None, "push button", True),
    ("Label2", (1752, 240, 1215, 255), None, "push button", True),
    ("Label3", (3264, 240, 1215, 255), None, "push button", True),
    ("Label4", (4776, 240, 1215, 255), None, "push button", True),
    ("Label5", (6288, 240, 1215, 255), None, "push button", True),
    ("Label6", (7800, 240, 1215, 255), None, "push button", True),
    ("WelcomeUp", (480, 840, 8535, 495), None, "heading", True),
    ("welcome", (480, 1440, 8655, 4815), (480, 1320, 8655, 4935), "text", True),
    ("Foot", (3592, 6600, 2400, 375), None, "text", True),
    ("prev", (360, 6720, 1695, 255), None, "push button", False),
    ("nextp", (7920, 6720, 1215, 255), (7680, 6720, 1455, 255), "push button", False),
]


def pixels(units):
    left, top, width, height = units
    edge = lambda u: (u * 96 + 720) // 1440
    return edge(left), edge(top), edge(left + width) - edge(left), edge(top + height) - edge(top)


def extents(obj):
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def window_origin(window):
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    values = dict(line.strip().split(": ", 1) for line in out.splitlines() if ": " in line)
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


def same_as_rendered(window, pages_tool, edition, page, timeout=30):
    """The window shows the page as the renderer draws it, within timeout seconds: the repaint
    after a change comes on the program's own schedule."""
    with tempfile.TemporaryDirectory() as work:
        shot, rendered = work + "/shot.png", work + "/rendered.png"
        subprocess.run([pages_tool, "--edition", edition, "--page", page, "--png", rendered], check=True)
        end = time.monotonic() + seconds_for(timeout)
        while True:
            subprocess.run(["import", "-window", window, shot], check=True)
            diff = subprocess.run(["compare", "-metric", "AE", shot, rendered, "null:"], capture_output=True,
                                  text=True)
            if diff.stderr.strip() == "0":
                return True
            if time.monotonic() >= end:
                return gave_up("the window to show %s" % page)
            time.sleep(0.1)


def check_tree(app, edition, window, pages_tool):
    check("the application has one child, the frame", app.childCount == 1)
    frame = app[0]
    check("the frame is a frame named Pagewise", frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Pagewise")
    x, y = window_origin(window)
    check("frame extents %s are the window's client area at %d,%d" % (extents(frame), x, y),
          extents(frame) == (x, y, 639, 478))
    children = list(frame)
    check("eleven labels under the frame, the picture not among them (%d)" % len(children), len(children) == 11)
    pages = json.loads(subprocess.run([pages_tool, "--edition", edition, "--json"], capture_output=True,
                                      text=True, check=True).stdout)
    for child, (name, english, german, role, shown) in zip(children, DESIGN):
        units = german if edition == "de" and german else english
        left, top, width, height = pixels(units)
        check("%s: its designed id (%s)" % (name, child.accessibleId), child.accessibleId == name)
        check("%s: role %s (%s)" % (name, role, child.getRoleName()), child.getRoleName() == role)
        check("%s: extents %s" % (name, extents(child)), extents(child) == (x + left, y + top, width, height))
        check("%s: showing is %s" % (name, shown), showing(child) == shown)
        if role == "push button":
            actions = child.queryAction()
            check("%s: %d action(s) while %s" % (name, actions.nActions, "shown" if shown else "hidden"),
                  actions.nActions == (1 if shown else 0))
            if shown:
                check("%s: the action is click" % name, actions.getName(0) == "click")
    ids = by_id(frame)
    check("the heading is level 1", ids["WelcomeUp"].getAttributes() == ["level:1"])
    body = ids["welcome"].queryText()
    check("the body reads whole as the start-up text",
          body.getText(0, -1) == pages["startup_body"])
    first_line = body.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
    second_line = body.getTextAtOffset(first_line[2], pyatspi.TEXT_BOUNDARY_LINE_START)
    check("the body's first lines are lines of the window (%r, %r)" % (first_line[0], second_line[0]),
          0 < first_line[2] < len(pages["startup_body"]) and second_line[1] == first_line[2]
          and len(second_line[0]) > 20)
    word = body.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START)
    check("the body's first word (%r)" % (word,), word[0].strip() == pages["startup_body"].split()[0])
    return frame, pages


def settle(events, expected):
    """Lets the events of one click arrive: until there are as many as expected (for up to 30 s on
    a loaded machine), then a second more, in which any that should not come would show."""
    pump_until(lambda: len(events) >= expected, "%d events" % expected)
    pump(1.0)


def page_record(pages, page):
    return next(p for p in pages["pages"] if p["page"] == page)


def check_clicks(frame, pages, edition, window, pages_tool):
    ids = by_id(frame)
    events = []

    def listen(event):
        events.append((event.type, event.source.accessibleId, event.detail1))

    kinds = ["object:property-change:accessible-name", "object:state-changed:showing", "object:text-changed:insert"]
    pyatspi.Registry.registerEventListener(listen, *kinds)
    pump(0.3)

    def click(name, page, expected_events):
        events.clear()
        check("click on %s is accepted" % name, ids[name].queryAction().doAction(0))
        settle(events, len(expected_events))
        record = page_record(pages, page)
        check("after %s: the heading is named %r (%r)" % (name, record["heading"], ids["WelcomeUp"].name),
              ids["WelcomeUp"].name == record["heading"])
        check("after %s: Next showing is %s" % (name, record["next"]), showing(ids["nextp"]) == record["next"])
        check("after %s: Previous showing is %s" % (name, record["previous"]),
              showing(ids["prev"]) == record["previous"])
        check("after %s: the body reads as the page" % name, ids["welcome"].queryText().getText(0, -1) == record["body"])
        check("after %s: events in order %s (got %s)" % (name, expected_events, events), events == expected_events)
        check("after %s: the screen shows %s as the renderer draws it" % (name, page),
              same_as_rendered(window, pages_tool, edition, page))

    # The Interface topic writes Next shown, Previous hidden (no change), the heading, the body.
    click("Label3", "Interface 1", [("object:state-changed:showing", "nextp", 1),
                                    ("object:text-changed:insert", "WelcomeUp", 0),
                                    ("object:property-change:accessible-name", "WelcomeUp", 0),
                                    ("object:text-changed:insert", "welcome", 0),
                                    ("object:property-change:accessible-name", "welcome", 0)])
    events.clear()
    check("click on nextp is accepted", ids["nextp"].queryAction().doAction(0))
    # The heading's text and name and Previous shown, at the least.
    settle(events, 3)
    record = page_record(pages, "Interface 2")
    check("after Next: the heading is %r (%r)" % (record["heading"], ids["WelcomeUp"].name),
          ids["WelcomeUp"].name == record["heading"])
    check("after Next: Previous is showing and has its action",
          showing(ids["prev"]) and ids["prev"].queryAction().nActions == 1)
    heading_events = [e for e in events if e[1] == "WelcomeUp"]
    check("after Next: one new text and name of the heading (%s)" % heading_events,
          heading_events == [("object:text-changed:insert", "WelcomeUp", 0),
                             ("object:property-change:accessible-name", "WelcomeUp", 0)])
    check("after Next: Previous announced as showing (%s)" % events,
          ("object:state-changed:showing", "prev", 1) in events)
    check("after Next: the screen shows Interface 2", same_as_rendered(window, pages_tool, edition, "Interface 2"))
    pyatspi.Registry.deregisterEventListener(listen, *kinds)


def answer_within(what):
    """The bound of one call that a program stuck in a fault would never answer: five seconds,
    fewer at the end of the test's time, none after."""
    seconds = seconds_for(5)
    if seconds <= 0:
        gave_up("an answer to " + what)
    return max(seconds, 0.1)


def application_connection(app, mainloop=None):
    """The accessibility bus, and the application's connection on it as the registry lists it."""
    address = dbus.SessionBus().call_blocking("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", "", [])
    bus = dbus.bus.BusConnection(str(address), mainloop=mainloop)
    name = None
    for owner, path in bus.call_blocking("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                         "org.a11y.atspi.Accessible", "GetChildren", "", []):
        label = bus.call_blocking(owner, path, "org.freedesktop.DBus.Properties", "Get", "ss",
                                  ["org.a11y.atspi.Accessible", "Name"])
        if label == app.name:
            name = owner
    check("the registry lists the application", name is not None)
    return bus, name


def check_bad_requests(app):
    """Requests no object can answer get the protocol's error; the program answers on."""
    bus, name = application_connection(app)
    base = "/org/a11y/atspi/accessible/"
    invalid = "org.freedesktop.DBus.Error.InvalidArgs"
    # path, interface, method, signature, arguments, expected error
    cases = [
        (base + "12", "org.a11y.atspi.Accessible", "GetRole", "", [], "org.freedesktop.DBus.Error.UnknownObject"),
        (base + "_1", "org.a11y.atspi.Accessible", "GetRole", "", [], "org.freedesktop.DBus.Error.UnknownObject"),
        (base + "01", "org.a11y.atspi.Accessible", "GetRole", "", [], "org.freedesktop.DBus.Error.UnknownObject"),
        (base + "99999999999", "org.a11y.atspi.Accessible", "GetRole", "", [], "org.freedesktop.DBus.Error.UnknownObject"),
        ("/org/a11y/atspi/else", "org.a11y.atspi.Accessible", "GetRole", "", [], "org.freedesktop.DBus.Error.UnknownObject"),
        (base + "0", "org.a11y.atspi.Accessible", "GetChildAtIndex", "i", [11], invalid),
        (base + "0", "org.a11y.atspi.Accessible", "GetChildAtIndex", "i", [-1], invalid),
        (base + "root", "org.a11y.atspi.Accessible", "GetChildAtIndex", "i", [1], invalid),
        (base + "0", "org.a11y.atspi.Accessible", "GetChildAtIndex", "s", ["x"], invalid),
        (base + "0", "org.a11y.atspi.Action", "DoAction", "i", [0], "org.freedesktop.DBus.Error.UnknownMethod"),
        (base + "3", "org.a11y.atspi.Action", "DoAction", "i", [1], invalid),
        (base + "3", "org.a11y.atspi.Action", "DoAction", "i", [-2147483648], invalid),
        (base + "3", "org.a11y.atspi.Action", "GetName", "i", [5], invalid),
        (base + "8", "org.a11y.atspi.Text", "GetText", "ii", [-1, 3], invalid),
        (base + "8", "org.a11y.atspi.Text", "GetText", "ii", [5, 2], invalid),
        (base + "8", "org.a11y.atspi.Text", "GetText", "ii", [0, 100000], invalid),
        (base + "8", "org.a11y.atspi.Text", "GetTextAtOffset", "iu", [100000, 5], invalid),
        (base + "8", "org.a11y.atspi.Text", "GetTextAtOffset", "iu", [0, 7], invalid),
        (base + "8", "org.a11y.atspi.Text", "GetStringAtOffset", "iu", [-5, 1], invalid),
        (base + "8", "org.a11y.atspi.Text", "GetCharacterAtOffset", "i", [2147483647], invalid),
        (base + "8", "org.a11y.atspi.Component", "GetExtents", "u", [7], invalid),
        (base + "8", "org.freedesktop.DBus.Properties", "Get", "ss", ["org.a11y.atspi.Accessible", "Nope"],
         "org.freedesktop.DBus.Error.UnknownProperty"),
        (base + "8", "org.freedesktop.DBus.Properties", "Get", "ss", ["org.a11y.atspi.Action", "NActions"],
         "org.freedesktop.DBus.Error.UnknownInterface"),
        (base + "8", "org.freedesktop.DBus.Properties", "Set", "ssv", ["org.a11y.atspi.Accessible", "Name", "x"],
         "org.freedesktop.DBus.Error.PropertyReadOnly"),
        (base + "8", "org.a11y.atspi.Accessible", "NoSuchMethod", "", [], "org.freedesktop.DBus.Error.UnknownMethod"),
    ]
    for path, interface, method, signature, args, expected in cases:
        what = "%s %s.%s%r" % (path, interface, method, tuple(args))
        try:
            bus.call_blocking(name, path, interface, method, signature, args, timeout=answer_within(what))
            check(what + ": answered with an error", False)
        except dbus.exceptions.DBusException as error:
            check("%s: error %s (got %s)" % (what, expected, error.get_dbus_name()), error.get_dbus_name() == expected)
    role = bus.call_blocking(name, base + "8", "org.a11y.atspi.Accessible", "GetRole", "", [],
                             timeout=answer_within("the role after the bad requests"))
    check("the program answers after the bad requests", int(role) == pyatspi.ROLE_TEXT)


def check_flood(app, pid):
    from dbus.mainloop.glib import DBusGMainLoop
    bus, name = application_connection(app, DBusGMainLoop())
    path = "/org/a11y/atspi/accessible/" + str(by_id(app[0])["Label3"].getIndexInParent() + 1)
    count = 40
    answers = []
    os.kill(pid, signal.SIGSTOP)
    try:
        for _ in range(count):
            bus.call_async(name, path, "org.a11y.atspi.Action", "DoAction", "i", [0],
                           lambda accepted: answers.append(bool(accepted)),
                           lambda error: answers.append(error.get_dbus_name()), timeout=answer_within("a click"))
        # Answered only once the bus daemon has taken all of them.
        bus.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", "", [])
    finally:
        os.kill(pid, signal.SIGCONT)
    pump_until(lambda: len(answers) >= count, "%d answers to the clicks" % count)
    limited = answers.count("org.freedesktop.DBus.Error.LimitsExceeded")
    accepted = answers.count(True)
    check("every click answered, accepted or over the limit (%s)" % answers,
          len(answers) == count and accepted + limited == count)
    check("some clicks accepted (%d) and some refused (%d)" % (accepted, limited), accepted >= 1 and limited >= 1)
    role = bus.call_blocking(name, path, "org.a11y.atspi.Accessible", "GetRole", "", [],
                             timeout=answer_within("the role after the flood"))
    check("the program answers after the flood", int(role) == pyatspi.ROLE_PUSH_BUTTON)


def check_storm(app, seconds):
    from dbus.mainloop.glib import DBusGMainLoop
    bus, name = application_connection(app, DBusGMainLoop())
    path = "/org/a11y/atspi/accessible/" + str(by_id(app[0])["Label5"].getIndexInParent() + 1)
    answers = {}
    sent = 0
    context = GLib.MainContext.default()

    def answered(kind):
        answers[kind] = answers.get(kind, 0) + 1

    start = time.monotonic()
    while time.monotonic() - start < seconds:
        for _ in range(50):
            bus.call_async(name, path, "org.a11y.atspi.Action", "DoAction", "i", [0],
                           lambda accepted: answered(bool(accepted)),
                           lambda error: answered(error.get_dbus_name()), timeout=60)
        sent += 50
        # What has come back is read as it comes, as a client that does not wait still does.
        while context.iteration(False):
            pass
    pump_until(lambda: sum(answers.values()) >= sent, "answers to %d clicks" % sent)
    print("storm: %d clicks sent in %.0f s, answered %s" % (sent, seconds, answers), flush=True)
    accepted = answers.get(True, 0)
    limited = answers.get("org.freedesktop.DBus.Error.LimitsExceeded", 0)
    check("every click answered, accepted or over the limit (%d sent, %s)" % (sent, answers),
          accepted + limited == sent)
    role = bus.call_blocking(name, path, "org.a11y.atspi.Accessible", "GetRole", "", [],
                             timeout=answer_within("the role after the storm"))
    check("the program answers after the storm", int(role) == pyatspi.ROLE_PUSH_BUTTON)


def check_wayland(app, edition, pages_tool):
    check("the application has one child, the frame", app.childCount == 1)
    frame = app[0]
    check("the frame is a frame named Pagewise", frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Pagewise")
    check("frame extents %s are the client area at the origin" % (extents(frame),),
          extents(frame) == (0, 0, 639, 478))
    pages = json.loads(subprocess.run([pages_tool, "--edition", edition, "--json"], capture_output=True,
                                      text=True, check=True).stdout)
    ids = by_id(frame)
    events = []

    def listen(event):
        events.append((event.type, event.source.accessibleId))

    pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-name")
    pump(0.3)
    check("click on Label3 is accepted", ids["Label3"].queryAction().doAction(0))
    settle(events, 1)
    heading = page_record(pages, "Interface 1")["heading"]
    check("after Label3: the heading is named %r (%r)" % (heading, ids["WelcomeUp"].name),
          ids["WelcomeUp"].name == heading)
    check("after Label3: the heading's new name announced (%s)" % events,
          ("object:property-change:accessible-name", "WelcomeUp") in events)
    pyatspi.Registry.deregisterEventListener(listen, "object:property-change:accessible-name")


def main():
    if len(sys.argv) in (3, 4) and sys.argv[1] == "find":
        timeout = float(sys.argv[3]) if len(sys.argv) == 4 else 60
        return 0 if find_application(sys.argv[2], timeout) is not None else 1
    # The modes that work one application on the desktop: the words they take after its name,
    # and what they do with it.
    one_application = {
        "click": (1, lambda app, control: by_id(app[0])[control].queryAction().doAction(0)),
        "flood": (1, lambda app, pid: check_flood(app, int(pid))),
        "storm": (1, lambda app, seconds: check_storm(app, float(seconds))),
        "wayland": (2, lambda app, edition, pages_tool: check_wayland(app, edition, pages_tool)),
    }
    if len(sys.argv) >= 3 and sys.argv[1] in one_application:
        count, run = one_application[sys.argv[1]]
        if len(sys.argv) == 3 + count:
            app = find_application(sys.argv[2])
            if app is None:
                print("FAILED: no application %s on the desktop" % sys.argv[2])
                return 1
            run(app, *sys.argv[3:])
            return 1 if failures else 0
    if len(sys.argv) != 6 or sys.argv[1] != "check":
        print(__doc__, file=sys.stderr)
        return 2
    _, _, name, edition, window, pages_tool = sys.argv
    app = find_application(name)
    if app is None:
        apps = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
        print("FAILED: no application %s on the desktop (found %s)" % (name, apps))
        return 1
    frame, pages = check_tree(app, edition, window, pages_tool)
    check_clicks(frame, pages, edition, window, pages_tool)
    check_bad_requests(app)
    print("%s: %d checks, %d failed" % (name, checks, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
