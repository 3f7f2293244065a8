#!/usr/bin/python3
"""Finds a rendered page in a screenshot of a whole screen, pixel for pixel.

Usage: find_window.py SCREENSHOT.rgb WIDTH RENDERED.rgb RENDERED_WIDTH [--title-bar]
Both images are raw 8-bit RGB (convert X.png -alpha off rgb:X.rgb). Prints the left and top of
the one place where all of the rendered image appears; exits 1 when it appears nowhere. With
--title-bar it also checks that a title bar lies on the window's top edge: a band, at least 20
rows high, mostly of one colour, with text on it.
"""
import collections
import sys

screen = open(sys.argv[1], "rb").read()
width = int(sys.argv[2])
page = open(sys.argv[3], "rb").read()
page_width = int(sys.argv[4])
row = page_width * 3
page_height = len(page) // row
screen_row = width * 3

found = None
start = 0
while found is None:
    at = screen.find(page[:row], start)
    if at < 0:
        break
    start = at + 1
    if at % 3 or (at % screen_row) // 3 + page_width > width:
        continue
    left, top = (at % screen_row) // 3, at // screen_row
    if all(screen[(top + y) * screen_row + left * 3:(top + y) * screen_row + left * 3 + row]
           == page[y * row:(y + 1) * row] for y in range(page_height)):
        found = (left, top)
if found is None:
    print("the page is nowhere on the screen")
    sys.exit(1)
left, top = found
print(left, top)

if "--title-bar" in sys.argv:
    def pixel(x, y):
        i = y * screen_row + x * 3
        return screen[i:i + 3]
    # The bar's colour is the commonest one in the rows just above the window.
    band = [pixel(x, y) for y in range(max(0, top - 20), top) for x in range(left, left + page_width)]
    if top < 20:
        print("no room for a title bar above the window")
        sys.exit(1)
    colour, count = collections.Counter(band).most_common(1)[0]
    text = sum(1 for p in band if sum(p) > sum(colour) + 150)
    if count < len(band) // 2 or text < 40:
        print(f"no title bar above the window: bar colour {colour.hex()} on {count} of {len(band)} pixels, "
              f"{text} text pixels")
        sys.exit(1)
    print(f"title bar {colour.hex()}, {text} text pixels")
