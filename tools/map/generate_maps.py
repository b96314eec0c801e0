#!/usr/bin/env python3
"""Writes the function map "brvmastermap.xml" and the ten style maps "mapa1.xml" ... "mapa10.xml".

The map comes from functions.tsv; the style maps from styles.tsv and stylenames.tsv, with every pair
named there ("Scale:chord") resolved to its (scale, chord) global indexes in the pair catalogue
"cucamonga.xml" (the first pair of the catalogue with that scale name and plain chord text).

    generate_maps.py [--catalogue FILE] [--out DIR] [--check]

With --check nothing is written: the files the tables give today are compared with those in DIR,
and the exit status is 1 when one differs.
"""
import argparse
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# Label grid of the map picture (1680 x 640, QRVMapImages::defaultMapSize), in fractions of its width and
# height: 13 columns of 129 px and 9 rows of 66 px, the first row 58 px below the top edge, so that a label of
# the smallest size keeps clear of the labels of the rows above and below it, and the top row's boxes stand
# as far from the top edge as the bottom row's from the bottom edge (a label's text stands in the upper part
# of its layer).
PICTURE_H = 640.0
GRID_COLUMNS = 13
GRID_X0, GRID_DX = 0.5 / GRID_COLUMNS, 1.0 / GRID_COLUMNS
GRID_Y0, GRID_DY = 58.0 / PICTURE_H, 66.0 / PICTURE_H


def read_table(name):
    rows = []
    header = None
    with open(os.path.join(HERE, name), encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            if len(cells) != len(header):
                sys.exit(f"{name}: {len(cells)} cells where {len(header)} are expected: {line}")
            rows.append(dict(zip(header, cells)))
    return rows


def read_catalogue(path):
    """(scale name, plain chord text) -> (scale index, chord index), first pair wins."""
    pairs = {}
    for data in ET.parse(path).getroot().iter("data"):
        fields = (data.text or "").replace("amp;", "&").split(",")
        if len(fields) < 10:
            continue
        key = (fields[2], fields[9])
        pairs.setdefault(key, (int(fields[1]), int(fields[3])))
    return pairs


def dash(text):
    return "" if text == "-" else text


def map_xml(functions):
    lines = ["<brvmap>", "<mapa>"]
    cells = set()
    for index, fn in enumerate(functions):
        if int(fn["id"]) != index:
            sys.exit(f"functions.tsv: id {fn['id']} on line {index}: ids run 0..N-1 in file order")
        cell = (float(fn["col"]), float(fn["row"]))
        if cell in cells:
            sys.exit(f"functions.tsv: two labels on grid cell {cell}")
        cells.add(cell)
        x = GRID_X0 + cell[0] * GRID_DX
        y = GRID_Y0 + cell[1] * GRID_DY
        lines += ["<function>",
                  f"<id>{fn['id']}</id>",
                  f"<f>{fn['f']}</f>",
                  f"<f2>{dash(fn['f2'])}</f2>",
                  f"<inversionPermited>{dash(fn['inv'])}</inversionPermited>",
                  f"<x>{x:.4f}</x>",
                  f"<y>{y:.4f}</y>",
                  f"<level>{fn['level']}</level>",
                  f"<fontsize>{fn['size']}</fontsize>",
                  f"<textAlignment>{fn['align']}</textAlignment>",
                  f"<color>{fn['inside']}</color>",
                  f"<colorGroup>{fn['group']}</colorGroup>",
                  "</function>"]
    lines += ["</mapa>", "</brvmap>"]
    return "\n".join(lines) + "\n"


def parse_pairs(text):
    """[(name, include, default)] of a pairs cell."""
    result = []
    # Scale names hold spaces: a pair ends at the ":" and the chord text that follows it.
    items = []
    rest = text
    while rest:
        colon = rest.index(":")
        space = rest.find(" ", colon)
        item = rest if space < 0 else rest[:space]
        rest = "" if space < 0 else rest[space + 1:]
        items.append(item)
    for item in items:
        include = not item.startswith("!")
        item = item.lstrip("!")
        default = item.endswith("*")
        result.append((item.rstrip("*"), include, default))
    return result


def style_tables(styles):
    """{style number: {class: [(name, include, default)]}}, with style 10 the union."""
    table = {}
    for row in styles:
        table.setdefault(int(row["style"]), {})[row["class"]] = parse_pairs(row["pairs"])
    union = {}
    for number in sorted(table):
        for cls, pairs in table[number].items():
            merged = union.setdefault(cls, [])
            for name, include, default in pairs:
                if all(name != seen for seen, _, _ in merged):
                    merged.append((name, True, default and number == 1))
    table[10] = union
    return table


def style_xml(info, families, functions, catalogue):
    lines = ["<custommap>", f"<title>{info['title']}</title>", f"<descripcion>{info['description']}</descripcion>",
             "<mapa>"]
    for fn in functions:
        pairs = families.get(fn["class"])
        if not pairs:
            sys.exit(f"{info['file']}: no pairs for family {fn['class']} (function {fn['id']})")
        if sum(1 for _, _, d in pairs if d) != 1 or not any(inc for _, inc, _ in pairs):
            sys.exit(f"{info['file']}: family {fn['class']} needs one default and an offered pair")
        lines += ["<function>", f"<id>{fn['id']}</id>"]
        for name, include, default in pairs:
            scale, chord = name.split(":", 1)
            if (scale, chord) not in catalogue:
                sys.exit(f"{info['file']}: the pair catalogue has no pair {name!r}")
            st, ch = catalogue[(scale, chord)]
            lines += ["<ccs>", f"<scale>{st}</scale>", f"<chord>{ch}</chord>",
                      f"<include>{int(include)}</include>", f"<isDefault>{int(default)}</isDefault>", "</ccs>"]
        lines.append("</function>")
    lines += ["</mapa>", "</custommap>"]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--catalogue", default=os.path.join(ROOT, "Chordwell", "resources", "cucamonga.xml"))
    parser.add_argument("--out", default=os.path.join(ROOT, "Brevant", "resources"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    functions = read_table("functions.tsv")
    catalogue = read_catalogue(args.catalogue)
    tables = style_tables(read_table("styles.tsv"))
    files = {"brvmastermap.xml": map_xml(functions)}
    for number, info in enumerate(read_table("stylenames.tsv"), start=1):
        files[info["file"] + ".xml"] = style_xml(info, tables.get(number, {}), functions, catalogue)

    stale = []
    for name, text in files.items():
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, encoding="utf-8") as committed:
                    if committed.read() != text:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
    if stale:
        print("Not what the tables give today (run tools/map/generate_maps.py and commit): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
