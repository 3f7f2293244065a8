#!/usr/bin/python3
"""The window of one process in sway's tree (swaymsg -t get_tree on stdin).

Usage: window_in_tree.py PID [second]
Prints one line: title, app id, the content's left and top on the screen and its width and
height (logical pixels), tab-separated; nothing when the process has no window (yet). With
"second", the same of its second window (a dialog).
"""
import json
import sys


def windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)


pid = int(sys.argv[1])
wanted = 2 if sys.argv[2:] == ["second"] else 1
found = [node for node in windows(json.load(sys.stdin))
         if node.get("pid") == pid and node.get("type") in ("con", "floating_con")]
if len(found) >= wanted:
    node = found[wanted - 1]
    rect, inner = node["rect"], node["window_rect"]
    print("\t".join(str(v) for v in (node.get("name"), node.get("app_id"), rect["x"] + inner["x"],
                                     rect["y"] + inner["y"], inner["width"], inner["height"])))
