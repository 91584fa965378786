#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Converts Hershey fonts (.jhf, as shipped in hershey-fonts-data) into the
stroke tables of platform/fonts/hershey_data.cpp.

    tools/hershey2cpp.py [--dir /usr/share/hershey-fonts] [-o platform/fonts/hershey_data.cpp]

A .jhf record is a 5-column glyph number, a 3-column vertex count and that
many coordinate pairs, each coordinate being a character minus 'R'; the first
pair is the left and right bearing, " R" lifts the pen. A record may be wrapped
over several lines. The files hold the characters 32..127 in order; we keep
32..126.

Output coordinates: x from the left edge of the glyph's advance box, y as in
the source (y grows downwards, the cap line is about -12, the baseline 9).

The Small font is made fixed-pitch: the page writer places characters on a
grid whose pitch is the width of one character, so every glyph gets the same
advance (except a narrower "i"), wide glyphs are narrowed to fit and every
glyph is centred in its box.
"""

import argparse
import os
import sys

FIRST, LAST = 32, 126
PEN_UP = -128

SMALL_ADVANCE = 20   # units; the Small font's pitch
SMALL_ADVANCE_I = 17  # "i": five sixths of the pitch
SMALL_MAX_INK = 14   # widest ink a Small glyph may keep, leaving a gap

# (C++ name, source file, fixed pitch)
FONTS = [
    ("kTriplexStrokes", "rowmant.jhf", False),
    ("kSmallStrokes", "rowmans.jhf", True),
    ("kSansSerifStrokes", "futural.jhf", False),
    ("kGothicStrokes", "gothiceng.jhf", False),
]

ACKNOWLEDGEMENTS = """\
- The Hershey Fonts were originally created by Dr.
	A. V. Hershey while working at the U. S.
	National Bureau of Standards.
- The format of the Font data in this distribution
	was originally created by
		James Hurt
		Cognition, Inc.
		900 Technology Park Drive
		Billerica, MA 01821
		(mit-eddie!ci-dandelion!hurt)"""


def read_records(path):
    """Returns the glyph records of a .jhf file as (left, right, strokes),
    strokes being lists of (x, y) points."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    records = []
    i = 0
    while i < len(lines):
        line = lines[i].rstrip("\r")
        i += 1
        if not line.strip():
            continue
        count = int(line[5:8])
        body = line[8:]
        while len(body) < 2 * count and i < len(lines):
            body += lines[i].rstrip("\r")  # wrapped record
            i += 1
        if len(body) < 2 * count:
            sys.exit(f"{path}: record {line[:5].strip()} is truncated")
        body = body[: 2 * count]
        left, right = ord(body[0]) - 82, ord(body[1]) - 82
        strokes, current = [], []
        for j in range(2, len(body), 2):
            pair = body[j : j + 2]
            if pair == " R":
                if current:
                    strokes.append(current)
                current = []
            else:
                current.append((ord(pair[0]) - 82, ord(pair[1]) - 82))
        if current:
            strokes.append(current)
        records.append((left, right, strokes))
    return records


def place_proportional(left, right, strokes):
    if right <= left:  # a bearing pair without width (rowmant's "J"): mirror the left one
        right = -left
    return right - left, [[(x - left, y) for x, y in s] for s in strokes]


def place_fixed(code, strokes):
    advance = SMALL_ADVANCE_I if chr(code) == "i" else SMALL_ADVANCE
    xs = [x for s in strokes for x, _ in s]
    if not xs:
        return advance, []
    lo, hi = min(xs), max(xs)
    centre = (lo + hi) / 2
    squeeze = min(1.0, SMALL_MAX_INK / (hi - lo)) if hi > lo else 1.0
    mid = advance / 2

    def fx(x):
        v = mid + (x - centre) * squeeze
        return int(v + 0.5) if v >= 0 else -int(-v + 0.5)

    return advance, [[(fx(x), y) for x, y in s] for s in strokes]


def convert(path, fixed):
    records = read_records(path)
    if len(records) < LAST - FIRST + 1:
        sys.exit(f"{path}: {len(records)} glyphs, expected at least {LAST - FIRST + 1}")
    glyphs = []
    for code in range(FIRST, LAST + 1):
        left, right, strokes = records[code - FIRST]
        if fixed:
            glyphs.append(place_fixed(code, strokes))
        else:
            glyphs.append(place_proportional(left, right, strokes))
    return glyphs


def emit_font(name, source, glyphs, out):
    advances, starts, data = [], [], []
    for advance, strokes in glyphs:
        advances.append(advance)
        starts.append(len(data) // 2)
        for k, stroke in enumerate(strokes):
            if k:
                data += [PEN_UP, PEN_UP]
            for x, y in stroke:
                if not -127 <= x <= 127 or not -127 <= y <= 127:
                    sys.exit(f"{source}: coordinate out of range")
                data += [x, y]
    starts.append(len(data) // 2)
    out.append(f"// {source}")
    out.append(f"constexpr std::int8_t {name}Advance[] = {{")
    out += wrap(advances)
    out.append("};")
    out.append(f"constexpr std::uint16_t {name}Start[] = {{")
    out += wrap(starts)
    out.append("};")
    out.append(f"constexpr std::int8_t {name}Points[] = {{")
    out += wrap(data)
    out.append("};")
    out.append("")


def wrap(values, width=96):
    lines, line = [], "   "
    for v in values:
        item = f" {v},"
        if len(line) + len(item) > width:
            lines.append(line)
            line = "   "
        line += item
    if line.strip():
        lines.append(line)
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--dir", default="/usr/share/hershey-fonts")
    ap.add_argument("-o", "--output", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "platform", "fonts", "hershey_data.cpp"))
    args = ap.parse_args()

    out = ["// SPDX-License-Identifier: LicenseRef-Hershey",
           "// Stroke tables of the Triplex, Small, SansSerif and Gothic fonts.",
           "// Generated by tools/hershey2cpp.py from Debian's hershey-fonts-data",
           "// (rowmant, rowmans, futural, gothiceng); do not edit by hand.",
           "//",
           "// The licence of the font data asks for these acknowledgements:",
           "//"]
    out += ["//   " + line.replace("\t", "    ") if line else "//" for line in ACKNOWLEDGEMENTS.split("\n")]
    out += ["",
            '#include "platform/fonts/fonts.h"',
            "",
            "namespace qm::fonts {",
            "namespace {",
            ""]
    for name, source, fixed in FONTS:
        emit_font(name, source, convert(os.path.join(args.dir, source), fixed), out)
    out.append("}  // namespace")
    out.append("")
    for name, source, fixed in FONTS:
        font = name[1:].replace("Strokes", "")
        out.append(f"const StrokeFont k{font}Font = {{{name}Advance, {name}Start, {name}Points}};")
    out.append("")
    out.append("}  // namespace qm::fonts")
    with open(args.output, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
