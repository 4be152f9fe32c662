#!/usr/bin/env python3
"""Draws the browser site's icons as PNG files: a blue PC text screen with a
double frame and the program's letter (K, M), at the sizes the web app
manifests and the pages name. Plain Python (zlib), so the site builds
without an image library.

Usage: make-web-icons.py OUTPUT_DIR
Writes PROGRAM-192.png, PROGRAM-512.png, PROGRAM-maskable-512.png (the
drawing inside the middle 80 %, the safe zone of a maskable icon) and
PROGRAM-32.png (the pages' icon) for korvalis and magreader.
"""
import os
import struct
import sys
import zlib

BLUE = (0x00, 0x00, 0xAA)
CYAN = (0x55, 0xFF, 0xFF)
WHITE = (0xFF, 0xFF, 0xFF)

# Each program's letter on a 5x7 grid of cells.
LETTERS = {
    "korvalis": ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    "magreader": ["X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"],
}


def draw(size, letter):
    """Rows of RGB tuples."""
    pixels = [[BLUE] * size for _ in range(size)]
    lo, hi = 0, size
    span = size
    line = max(1, span // 40)
    # The double frame of a dialog box.
    for k in (span // 16, span // 16 + 2 * line):
        a, b = lo + k, hi - k
        for t in range(line):
            for x in range(a, b):
                pixels[a + t][x] = pixels[b - 1 - t][x] = CYAN
            for y in range(a, b):
                pixels[y][a + t] = pixels[y][b - 1 - t] = CYAN
    # The K in the middle.
    cell = max(1, span // 11)
    left = lo + (span - 5 * cell) // 2
    top = lo + (span - 7 * cell) // 2
    for r, row in enumerate(letter):
        for c, mark in enumerate(row):
            if mark == "X":
                for y in range(top + r * cell, top + (r + 1) * cell):
                    for x in range(left + c * cell, left + (c + 1) * cell):
                        pixels[y][x] = WHITE
    return pixels


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for program, letter in LETTERS.items():
        for suffix, size in (("192", 192), ("512", 512), ("maskable-512", 512), ("32", 32)):
            if suffix.startswith("maskable"):
                # The whole square blue, the drawing kept in the safe zone.
                pixels = [[BLUE] * size for _ in range(size)]
                margin = size // 10
                for y, row in enumerate(draw(size - 2 * margin, letter)):
                    pixels[y + margin][margin:margin + len(row)] = row
            else:
                pixels = draw(size, letter)
            with open(os.path.join(out, "%s-%s.png" % (program, suffix)), "wb") as f:
                f.write(png(pixels))


if __name__ == "__main__":
    main()
