#!/usr/bin/python3
"""Installs one Windows program with its installer under wine and removes it again, for the
current user and then for all users, and checks what the installer writes on the way:

- opened without arguments, the installer speaks the edition's language (its window title), and
  closed at once it has written nothing;
- installed silently (/S and /CurrentUser or /AllUsers), it adds the program as built, the
  licence and the uninstaller in the folder of that mode, one Start-menu entry and one
  Apps & features entry whose version and publisher are the program's own, and nothing else
  (the whole of drive C:, the registry's Software trees and its file operations pending for the
  next restart, compared before and after);
- the program started from the Start-menu entry's target shows its window and turns a page, and
  Alt+F4 ends it with status 0;
- removed silently through the registered UninstallString, it leaves nothing of its own but the
  copy of the uninstaller that NSIS runs in the temporary folder, and after a restart only that
  copy's empty folder.

The lists of what was added and what was left are printed as "# " lines.

Usage: installer.py SETUP.exe PROGRAM.exe PROBE.exe EDITION(english|german) SCREENSHOT_DIR
PROGRAM.exe is the program as built. DISPLAY, WINEPREFIX (a prefix of its own: the test installs
into it), WINEDEBUG and WINEDLLOVERRIDES come from the caller. Prints one "ok - ..." or
"not ok - ..." line per check; exits non-zero if any failed.
"""
import os
import re
import struct
import subprocess
import sys
import time

import pefile

import wine_window
from wine_window import WAIT, Checks, changed, close_with_alt_f4, ended, on_screen, probe, run, running

SETUP, BUILT, PROBE, EDITION, SHOTS = sys.argv[1:6]
NAME = os.path.splitext(os.path.basename(BUILT))[0]
# The installer's title in its language, as NSIS's own language files give it.
CAPTION = {"english": f"{NAME} Setup", "german": f"Installation von {NAME}"}[EDITION]
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
# mode: the registry root of its Apps & features entry, the folders it installs into (the
# program's folder goes in the first, its Start-menu entry in the second), in wine's variables.
MODES = {
    "CurrentUser": ("HKEY_CURRENT_USER", r"%LOCALAPPDATA%\Programs", r"%APPDATA%\Microsoft\Windows\Start Menu\Programs"),
    "AllUsers": ("HKEY_LOCAL_MACHINE", r"%ProgramFiles%", r"%ProgramData%\Microsoft\Windows\Start Menu\Programs"),
}
# The registry trees compared; wine keeps copies of the display's settings for each session under
# the last one, and renews them whenever a program starts.
TREES = [r"HKEY_LOCAL_MACHINE\Software", r"HKEY_CURRENT_USER\Software",
         r"HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager"]
SESSION_COPIES = r"HKEY_CURRENT_USER\Software\Wine\Temporary System Parameters".lower()
# Client-area rectangles at 96 dpi, as walk.py clicks and reads them.
INTERFACE = (218, 16, 299, 33)
NEXT = {"english": (528, 448, 609, 465), "german": (512, 448, 609, 465)}[EDITION]
HEADING = (32, 56, 601, 89)
# NSIS runs its uninstaller from a copy in the user's temporary folder, so that the uninstaller in
# the program's folder can be removed, and asks Windows to delete the copy and its folder at the
# next restart. It names the folder first, whose deletion then fails while the copy is still in
# it: the empty folder stays.
UNINSTALLER_COPY = re.compile(r"^C:\\users\\[^\\]+\\Temp\\~nsu[0-9A-Z]*\.tmp\\(Un\.exe)?$", re.IGNORECASE)
PENDING = r'HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager: "PendingFileRenameOperations"='

# Wine's menu builder copies every Start-menu entry into the desktop's menus in $HOME, outside the
# prefix: it is not the installer's doing, and a test writes nothing there.
os.environ["WINEDLLOVERRIDES"] = os.environ.get("WINEDLLOVERRIDES", "") + ";winemenubuilder.exe=d"
check = Checks(f"{NAME} installer")
started = time.monotonic()


def files():
    """Every file and folder on drive C:, as Windows names them (a folder ends in a backslash)."""
    root = os.path.join(os.environ["WINEPREFIX"], "drive_c")
    found = set()
    for folder, folders, names in os.walk(root):
        inside = os.path.relpath(folder, root).replace("/", "\\")
        prefix = "C:\\" if inside == "." else f"C:\\{inside}\\"
        found.update(prefix + name + "\\" for name in folders)
        found.update(prefix + name for name in names)
    return found


def registry():
    """Every key and value of the compared trees, as "KEY" and "KEY: VALUE-LINE", read from the
    prefix's registry files. The wine server saves them when it ends, which it does once every
    process of the prefix has: this waits for that, and so for a program's helpers too."""
    subprocess.run(["wineserver", "-w"], timeout=2 * WAIT)
    entries = set()
    for name, root in (("system.reg", "HKEY_LOCAL_MACHINE"), ("user.reg", "HKEY_CURRENT_USER")):
        with open(os.path.join(os.environ["WINEPREFIX"], name), encoding="latin-1") as saved:
            text = saved.read().replace("\\\n  ", "")
        key = None
        for line in text.splitlines():
            heading = re.match(r"^\[(.*)\] \d+$", line)
            if heading:
                key = root + "\\" + heading.group(1).replace("\\\\", "\\")
                if any(key.lower().startswith(tree.lower()) for tree in TREES):
                    # The file heads only the keys with values or without subkeys: the others
                    # are there as their subkeys' parents.
                    parts = key.split("\\")
                    entries.update("\\".join(parts[:n]) for n in range(3, len(parts) + 1))
                else:
                    key = None
            elif key and line and not line.startswith("#"):
                entries.add(f"{key}: {line}")
    return {e for e in entries if not e.lower().startswith(SESSION_COPIES)}


def snapshot():
    """The files and the registry once every process of the prefix has ended."""
    entries = registry()
    return files(), entries


def environment():
    """Wine's environment variables, as its command prompt has them."""
    _, lines = wine_window.wine_output("cmd", "/c", "set")
    return dict(line.partition("=")[::2] for line in lines if "=" in line)


def expand(text, variables):
    return re.sub(r"%(\w+)%", lambda m: variables[m.group(1).upper()], text)


def host_path(windows_path):
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *windows_path[3:].rstrip("\\").split("\\"))


def values(key):
    """The values of a registry key, {name: data} as reg query prints them ("0x1" for a DWORD)."""
    output = run("wine", "reg", "query", key).stdout
    found = {}
    for line in output.splitlines():
        parts = re.match(r"^ {4}(\S+) {4}(REG_\w+) {4}(.*)$", line.rstrip("\r"))
        if parts:
            found[parts.group(1)] = parts.group(3)
    return found


def shortcut_target(path):
    """The target of a shell link (.lnk): its LinkInfo's local base path and common path suffix."""
    with open(path, "rb") as link:
        data = link.read()
    flags = struct.unpack_from("<I", data, 20)[0]
    offset = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    if not flags & 0x2:  # HasLinkInfo
        return None
    base, suffix = struct.unpack_from("<I", data, offset + 16)[0], struct.unpack_from("<I", data, offset + 24)[0]

    def text_at(at):
        return data[at:data.index(b"\0", at)].decode("cp1252")
    return text_at(offset + base) + text_at(offset + suffix)


def identity():
    """The built program's ProductVersion and CompanyName, from its version resource."""
    strings = {}
    for group in pefile.PE(BUILT).FileInfo:
        for info in group:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings.get("ProductVersion"), strings.get("CompanyName")


def listed(title, entries):
    print(f"# {title}:" + ("" if entries else " none"))
    for entry in sorted(entries):
        print(f"#   {entry}")


def ancestors(paths):
    found = set()
    for path in paths:
        parts = path.rstrip("\\").split("\\")
        found.update("\\".join(parts[:n]) + "\\" for n in range(2, len(parts)))
    return found


def window_titled(title):
    end = time.monotonic() + WAIT
    while time.monotonic() < end:
        # NSIS ends its window titles with a space.
        found = run("xdotool", "search", "--name", f"^{re.escape(title)} ?$").stdout.split()
        if found:
            return found[0]
        time.sleep(0.2)
    return None


def opened_and_closed():
    """The installer without arguments shows its first page in the edition's language; closed
    there, it has written nothing."""
    before = snapshot()
    with running(SETUP) as process:
        window = window_titled(CAPTION)
        if check(f"opened, the installer's window is titled \"{CAPTION}\"", window is not None):
            time.sleep(1)  # the first page's text is drawn after the window appears
            run("import", "-window", window, os.path.join(SHOTS, f"{NAME}-installer.png"))
            close_with_alt_f4(window)
            ended(check, process, "closing its first page", 1)  # NSIS's status for cancelled by the user
    after = snapshot()
    check("closed on its first page, the installer has written nothing", after == before,
          f"{len(after[0] ^ before[0])} files and {len(after[1] ^ before[1])} registry entries differ")


def start_and_turn_a_page(target, mode):
    with running(target) as process:
        info = probe(PROBE)
        if not check(f"{mode}: the program started from the Start-menu entry shows its window", "origin" in info,
                     str(info)):
            return
        origin = tuple(int(v) for v in info["origin"].split())
        start = on_screen(origin, os.path.join(SHOTS, f"{NAME}-installed-{mode}-start.png"))
        wine_window.click(origin, INTERFACE)
        page = changed(origin, os.path.join(SHOTS, f"{NAME}-installed-{mode}-interface.png"), start)
        check(f"{mode}: a click on Interface turns to its first page, with Next shown",
              page.region(HEADING) != start.region(HEADING) and page.text_pixels(NEXT) >= 15,
              f"Next text pixels {page.text_pixels(NEXT)}")
        windows = run("xdotool", "search", "--name", "^Pagewise$").stdout.split()
        if windows:
            close_with_alt_f4(windows[0])
        ended(check, process, f"{mode}: Alt+F4", 0)


def install_and_remove(mode, variables, version, vendor):
    root, folder, menu = MODES[mode]
    folder = expand(folder, variables) + "\\" + NAME
    menu = expand(menu, variables)
    key = f"{root}\\{UNINSTALL}\\{NAME}"
    placed = {folder + "\\", f"{folder}\\{NAME}.exe", f"{folder}\\LICENSE.txt", f"{folder}\\Uninstall.exe",
              f"{menu}\\{NAME}.lnk"}

    before_files, before_registry = snapshot()
    status = subprocess.run(["wine", SETUP, "/S", f"/{mode}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            timeout=2 * WAIT).returncode
    check(f"{mode}: the silent install ends with status 0", status == 0, f"status {status}")
    files_now, registry_now = snapshot()
    added = files_now - before_files
    # Folders that Windows shares between programs, such as the per-user programs folder, are
    # made when they are missing; they are not the program's.
    shared = ancestors(placed) - placed - before_files
    listed(f"{mode}: files added", added)
    check(f"{mode}: it adds the program's folder, its three files and the Start-menu entry, and nothing else",
          added - shared == placed and not before_files - files_now,
          f"added {sorted((added - shared) ^ placed)}, removed {sorted(before_files - files_now)}")
    with open(BUILT, "rb") as built, open(host_path(f"{folder}\\{NAME}.exe"), "rb") as installed:
        check(f"{mode}: the installed program is the built one", built.read() == installed.read())

    written = registry_now - before_registry
    parent = f"{root}\\{UNINSTALL}"
    listed(f"{mode}: registry entries added", written)
    check(f"{mode}: it writes one Apps & features entry, {key}, and nothing else in the registry",
          all(e == parent or e == key or e.startswith(key + ": ") for e in written)
          and not before_registry - registry_now,
          f"added {sorted(e for e in written if not e.startswith(key))}, removed {sorted(before_registry - registry_now)}")
    entry = values(key)
    size_kb = sum(os.path.getsize(host_path(p)) for p in placed if not p.endswith(("\\", ".lnk"))) / 1024
    uninstaller = f'"{folder}\\Uninstall.exe" /{mode}'
    want = {"DisplayName": NAME, "DisplayVersion": version, "Publisher": vendor,
            "DisplayIcon": f"{folder}\\{NAME}.exe,0", "InstallLocation": folder,
            "UninstallString": uninstaller, "QuietUninstallString": uninstaller + " /S",
            "NoModify": "0x1", "NoRepair": "0x1"}
    got = {name: entry.get(name) for name in want}
    check(f"{mode}: the entry names the program, its version and publisher, its folder and its uninstaller",
          got == want, str({k: v for k, v in got.items() if v != want[k]}))
    estimated = int(entry.get("EstimatedSize", "0"), 16)
    check(f"{mode}: the entry's size is the installed files' ({size_kb:.0f} KiB)", abs(estimated - size_kb) <= 3,
          f"{estimated} KiB")

    target = shortcut_target(host_path(f"{menu}\\{NAME}.lnk"))
    check(f"{mode}: the Start-menu entry starts the installed program", target == f"{folder}\\{NAME}.exe", str(target))
    start_and_turn_a_page(target or f"{folder}\\{NAME}.exe", mode)

    command = re.match(r'^"([^"]+)"(.*)$', entry.get("UninstallString", ""))
    if not check(f"{mode}: the UninstallString is a quoted program and its arguments", command is not None):
        return
    status = subprocess.run(["wine", command.group(1), *command.group(2).split(), "/S"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, timeout=2 * WAIT).returncode
    check(f"{mode}: the silent removal ends with status 0", status == 0, f"status {status}")
    # The uninstaller hands over to its copy and ends at once; the snapshot waits for the copy.
    files_after, registry_after = snapshot()
    left_files = files_after - before_files
    left_registry = registry_after - before_registry
    listed(f"{mode}: files left after the removal", left_files)
    listed(f"{mode}: registry entries left after the removal", left_registry)
    copy = {p for p in left_files if UNINSTALLER_COPY.match(p)}
    check(f"{mode}: the removal leaves no file of its own but the uninstaller's copy",
          left_files - shared - copy == set() and not before_files - files_after, str(sorted(left_files - shared)))
    check(f"{mode}: the removal leaves no registry entry of its own but the copy's deletion at the next restart",
          all(e == parent or e.startswith(PENDING) for e in left_registry) and not before_registry - registry_after,
          str(sorted(left_registry)))

    subprocess.run(["wineboot", "-r"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=2 * WAIT)
    files_restarted, registry_restarted = snapshot()
    left_files = files_restarted - before_files
    listed(f"{mode}: files left after a restart", left_files)
    check(f"{mode}: after a restart only empty folders are left, the shared ones and the copy's",
          all(p.endswith("\\") and (p in shared or UNINSTALLER_COPY.match(p)) for p in left_files),
          str(sorted(left_files)))
    check(f"{mode}: after a restart no registry entry is left", registry_restarted - before_registry <= {parent},
          str(sorted(registry_restarted - before_registry)))


variables = {k.upper(): v for k, v in environment().items()}
version, vendor = identity()
opened_and_closed()
for mode in MODES:
    install_and_remove(mode, variables, version, vendor)
print(f"# {NAME}: opened, installed twice and removed twice in {time.monotonic() - started:.1f} s")
sys.exit(check.status())
