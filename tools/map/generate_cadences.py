#!/usr/bin/env python3
"""Writes the cadence arrows "cadences.xml" from cadences.tsv and the label positions of "brvmastermap.xml".

Every arrow runs from just beside the label of its first function to just beside the label of the function it
resolves to, bowed by the table's bend; a bracket runs straight under both labels. The points are fractions of
the map image's width and height, as the map reads them.

    generate_cadences.py [--map FILE] [--out DIR] [--check]

With --check nothing is written: the file the table gives today is compared with the one in DIR, and the exit
status is 1 when it differs.
"""
import argparse
import math
import os
import sys
import xml.etree.ElementTree as ET

from generate_maps import read_table

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
RESOURCES = os.path.join(ROOT, "Brevant", "resources")

# The map picture is 1680 x 640 (QRVMapImages::defaultMapSize); distances are measured in pixels of it.
PICTURE_W, PICTURE_H = 1680.0, 640.0
ASPECT_X, ASPECT_Y = PICTURE_W / PICTURE_H, 1.0
# An arrow starts and ends just outside the box around a label's text: half the box's width and height plus a
# small gap (60 and 30 pixels). A label's text stands a quarter of its height above the label's place, so the
# arrows aim 10 pixels higher; a bracket runs 21 pixels below its labels' places.
CLEARANCE_X = 60.0 / PICTURE_H
CLEARANCE_Y = 30.0 / PICTURE_H
TEXT_RAISE = 10.2 / PICTURE_H
BRACKET_DROP = 21.0 / PICTURE_H


def label_positions(map_path):
    positions = {}
    for function in ET.parse(map_path).getroot().iter("function"):
        positions[int(function.findtext("id"))] = (float(function.findtext("x")), float(function.findtext("y")))
    return positions


def parse_pairs(text):
    pairs = []
    for item in text.split(";"):
        ids, group = item.split(":")
        f0, f1 = ids.split(">")
        pairs.append((int(f0), int(f1), int(group)))
    return pairs


def number(value):
    """The shortest decimal text of a value rounded to four places, as the map reads it back."""
    text = repr(round(value, 4))
    return text


def geometry(row, positions):
    f0, f1, _ = parse_pairs(row["pairs"])[0]
    if f0 not in positions or f1 not in positions:
        sys.exit(f"cadences.tsv: {row['pairs']} names a function that is not on the map")
    (x0, y0), (x1, y1) = positions[f0], positions[f1]
    if row["kind"] == "bracket":
        return (x0, y0 + BRACKET_DROP), (x1, y1 + BRACKET_DROP), ((x0 + x1) / 2, y0 + BRACKET_DROP), False
    # Work in the picture's proportions; the arrow leaves and reaches the box around each text where the line
    # between the two texts crosses the box's edge.
    y0, y1 = y0 - TEXT_RAISE, y1 - TEXT_RAISE
    ax, ay, bx, by = x0 * ASPECT_X, y0 * ASPECT_Y, x1 * ASPECT_X, y1 * ASPECT_Y
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    gap = min(CLEARANCE_X / abs(ux) if ux else math.inf, CLEARANCE_Y / abs(uy) if uy else math.inf)
    gap = min(gap, 0.4 * length)
    sx, sy = ax + ux * gap, ay + uy * gap
    ex, ey = bx - ux * gap, by - uy * gap
    bend = float(row["bend"]) * length
    # The normal that points down the image (right for a vertical arrow), so that a positive bend bows
    # downwards whichever way the arrow runs.
    nx, ny = -uy, ux
    if ny < 0 or (ny == 0 and nx < 0):
        nx, ny = -nx, -ny
    cx, cy = (sx + ex) / 2 + nx * bend, (sy + ey) / 2 + ny * bend
    return (sx / ASPECT_X, sy / ASPECT_Y), (ex / ASPECT_X, ey / ASPECT_Y), (cx / ASPECT_X, cy / ASPECT_Y), True


def clamp(point):
    return (min(max(point[0], 0.0), 1.0), min(max(point[1], 0.0), 1.0))


def cadences_xml(rows, positions):
    lines = ["<cadences>"]
    for row in rows:
        p0, pf, cp, arrow = geometry(row, positions)
        p0, pf, cp = clamp(p0), clamp(pf), clamp(cp)
        lines.append("<cadence>")
        for name, point in (("p0", p0), ("pf", pf), ("cp", cp)):
            lines.append(f"<{name}>{number(point[0])},{number(point[1])}</{name}>")
        lines.append(f"<d>{int(row['dash'])}</d>")
        lines.append(f"<a>{1 if arrow else 0}</a>")
        lines.append("<pairs>")
        for f0, f1, group in parse_pairs(row["pairs"]):
            if f0 not in positions or f1 not in positions or group not in (0, 1, 2):
                sys.exit(f"cadences.tsv: bad pair {f0}>{f1}:{group}")
            lines.append(f"<pair>\n<f0>{f0}</f0>\n<f1>{f1}</f1>\n<colorGroup>{group}</colorGroup>\n</pair>")
        lines.append("</pairs>")
        lines.append("</cadence>")
    lines.append("</cadences>")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", default=os.path.join(RESOURCES, "brvmastermap.xml"))
    parser.add_argument("--out", default=RESOURCES)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    text = cadences_xml(read_table("cadences.tsv"), label_positions(args.map))
    target = os.path.join(args.out, "cadences.xml")
    if args.check:
        try:
            with open(target, encoding="utf-8") as committed:
                same = committed.read() == text
        except OSError:
            same = False
        if not same:
            print(f"{target} is not what generate_cadences.py writes today", file=sys.stderr)
            return 1
        return 0
    with open(target, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
