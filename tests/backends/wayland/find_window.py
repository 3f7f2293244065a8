#!/usr/bin/python3
"""Finds a rendered page in a screenshot of a whole screen, pixel for pixel.

Usage: find_window.py SCREENSHOT.rgba WIDTH RENDERED.rgb RENDERED_WIDTH [--title-bar]
The screenshot is raw 8-bit RGBA (convert X.png rgba:X.rgba), the rendered page raw RGB.
Prints the left and top of the place where the rendered page appears; exits 1 when it appears
nowhere. Screenshots that take the buffer's unused fourth byte for alpha lose the colour of
what it leaves clear (the text): those pixels are skipped, but may be no more than a tenth.
With --title-bar it also checks that a title bar lies on the window's top edge: the 20 rows
above it mostly of one colour, with text on it.
"""
import collections
import sys

screen = open(sys.argv[1], "rb").read()
width = int(sys.argv[2])
page = open(sys.argv[3], "rb").read()
page_width = int(sys.argv[4])
page_height = len(page) // (page_width * 3)
height = len(screen) // (width * 4)


def rgb(x, y):
    i = (y * width + x) * 4
    return screen[i:i + 3], screen[i + 3]


def matches(left, top):
    skipped = 0
    for y in range(page_height):
        for x in range(page_width):
            colour, alpha = rgb(left + x, top + y)
            if alpha != 255:
                skipped += 1
            elif colour != page[(y * page_width + x) * 3:(y * page_width + x) * 3 + 3]:
                return False
    return skipped * 10 <= page_width * page_height


# Candidates: where the page's first pixels (the picture's edge, never text) lie.
first = page[:8 * 3]
found = None
for top in range(height - page_height + 1):
    for left in range(width - page_width + 1):
        if all(rgb(left + x, top)[0] == first[x * 3:x * 3 + 3] for x in range(8)) and matches(left, top):
            found = (left, top)
            break
    if found:
        break
if found is None:
    print("the page is nowhere on the screen")
    sys.exit(1)
left, top = found
print(left, top)

if "--title-bar" in sys.argv:
    if top < 20:
        print("no room for a title bar above the window")
        sys.exit(1)
    band = [rgb(x, y)[0] for y in range(top - 20, top) for x in range(left, left + page_width)]
    colour, count = collections.Counter(band).most_common(1)[0]
    text = sum(1 for p in band if sum(p) > sum(colour) + 150)
    if count < len(band) // 2 or text < 40:
        print(f"no title bar above the window: bar colour {colour.hex()} on {count} of {len(band)} pixels, "
              f"{text} text pixels")
        sys.exit(1)
    print(f"title bar {colour.hex()}, {text} text pixels")
