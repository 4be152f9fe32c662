#!/usr/bin/env python3
"""Makes the browser site's font: DejaVu Sans Mono (regular and bold) cut
down to the glyphs the programs can show, the code page table's 256
(console's cp437_table.h: box drawing, shading, the Hungarian letters),
as WOFF2, a fifth of the TrueType files' size.

Usage: make-web-font.py FONT_DIR OUTPUT_DIR
Needs fontTools and brotli (Debian: python3-fonttools, python3-brotli).
"""
import glob
import os
import re
import sys

from fontTools import subset


def code_page_glyphs(source_dir):
    tables = glob.glob(os.path.join(source_dir, "console", "**", "cp437_table.h"), recursive=True)
    if not tables:
        sys.exit("make-web-font: no cp437_table.h under console/")
    text = open(tables[0], encoding="utf-8").read()
    body = text[text.index("cp437_glyphs[256]"):]
    body = body[body.index("{") + 1:body.index("};")]
    points = [int(h, 16) for h in re.findall(r"0x([0-9A-Fa-f]+)", re.sub(r"//[^\n]*", "", body))]
    if len(points) != 256:
        sys.exit("make-web-font: %d glyphs in the table, not 256" % len(points))
    return sorted(set(points))


def main():
    fonts, out = sys.argv[1], sys.argv[2]
    here = os.path.dirname(os.path.abspath(__file__))
    points = code_page_glyphs(os.path.dirname(here))
    os.makedirs(out, exist_ok=True)
    for name in ("DejaVuSansMono", "DejaVuSansMono-Bold"):
        options = subset.Options()
        options.flavor = "woff2"
        options.layout_features = []   # a grid of cells: no ligatures, no kerning
        options.hinting = True
        options.name_IDs = ["*"]      # the names and the licence notice stay
        options.notdef_outline = True
        options.drop_tables += ["FFTM"]  # FontForge's timestamps
        font = subset.load_font(os.path.join(fonts, name + ".ttf"), options)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=points)
        cutter.subset(font)
        subset.save_font(font, os.path.join(out, name + ".woff2"), options)


if __name__ == "__main__":
    main()
