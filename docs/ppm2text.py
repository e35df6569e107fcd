#!/usr/bin/env python3
"""Draws a framepeek picture (binary PPM, maxval 255) in characters, for the
manual page: docs/ppm2text.py gear.ppm [COLUMNS ROWS] (64 by 24 by default).

Each character stands for one cell of the picture: "#" where the cell holds
two or more pixels of a front face edge or a vertex marker (slate or blue),
"+" where it holds one, "." where it holds only grey grid lines (those at
-50, 0 and 50), a space elsewhere. Silver is left out: the other grid lines
and the back faces would fill the picture. A line that would begin with "."
starts with \\& instead, so that troff does not take it for a request."""
import sys

from ppm2png import readppm

MODEL = (b"\x40\x40\x40", b"\x00\x00\xff")
GREY = b"\x80\x80\x80"


def cell(width, pixels, left, right, top, bottom):
    model = grey = 0
    for y in range(top, bottom):
        for x in range(left, right):
            at = (y * width + x) * 3
            colour = pixels[at:at + 3]
            model += colour in MODEL
            grey += colour == GREY
    if model:
        return "#" if model >= 2 else "+"
    return "." if grey else " "


def main():
    width, height, pixels = readppm(sys.argv[1])
    columns, rows = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (64, 24)
    for r in range(rows):
        top, bottom = r * height // rows, (r + 1) * height // rows
        line = "".join(cell(width, pixels, c * width // columns, (c + 1) * width // columns, top, bottom)
                       for c in range(columns)).rstrip()
        print("\\&" + line if line.startswith(".") else line)


if __name__ == "__main__":
    main()
