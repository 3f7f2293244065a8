#!/usr/bin/python3
"""The menu entries and software-centre files: valid to the desktop's own validators, and
agreeing with the programs they describe (command, icon, window class, desktop id).

Usage: desktop_files_test.py PACKAGING_BUILD_DIR PAGEWISE ZIDUDAZO
(the files as the build makes them from packaging/ for each edition)
"""
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

packaging = sys.argv[1]
programs = {"io.github.pagewise.Pagewise": sys.argv[2], "io.github.pagewise.Zidudazo": sys.argv[3]}
failures = []

for app_id, program in programs.items():
    desktop = os.path.join(packaging, app_id + ".desktop")
    metainfo = os.path.join(packaging, app_id + ".metainfo.xml")

    # desktop-file-validate passes files with warnings and hints; this project keeps none.
    out = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
    if out.returncode or out.stdout.strip() or out.stderr.strip():
        failures.append(f"desktop-file-validate {desktop}:\n{out.stdout}{out.stderr}")
    out = subprocess.run(["appstreamcli", "validate", "--pedantic", "--no-net", "--no-color", metainfo],
                         capture_output=True, text=True)
    if out.returncode:
        failures.append(f"appstreamcli validate {metainfo}:\n{out.stdout}{out.stderr}")

    with open(desktop, encoding="utf-8") as f:
        entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    command = os.path.basename(program).lower()  # installed as the lower-case command
    notes = subprocess.run(["readelf", "--notes", program], capture_output=True, text=True).stdout
    found = re.search(r"Packaging Metadata: (\{.*\})", notes)
    identity = json.loads(found.group(1)) if found else {}
    # The window's WM_CLASS class is the program's internal name; launchers match on it.
    wanted = {"Exec": command, "Icon": command, "StartupWMClass": identity.get("InternalName"),
              "Terminal": "false", "Type": "Application"}
    for key, value in wanted.items():
        if entry.get(key) != value:
            failures.append(f"{desktop}: {key}={entry.get(key)}, expected {value}")

    component = ElementTree.parse(metainfo).getroot()
    checks = {"id": app_id, "launchable": app_id + ".desktop", "provides/binary": command,
              "releases/release[@version]": None}
    for path, value in checks.items():
        element = component.find(path)
        if element is None:
            failures.append(f"{metainfo}: no {path}")
        elif path.startswith("releases"):
            if element.get("version") != identity.get("version"):
                failures.append(f"{metainfo}: release {element.get('version')}, program {identity.get('version')}")
        elif element.text != value:
            failures.append(f"{metainfo}: {path} is {element.text!r}, expected {value!r}")

print("\n".join(failures) or "the desktop files are valid and match the programs")
sys.exit(1 if failures else 0)
