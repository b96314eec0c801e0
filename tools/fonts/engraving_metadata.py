#!/usr/bin/env python3
"""Writes the parts of a SMuFL font's metadata that the staff reads.

The font's metadata is about 1.5 MB, mostly anchors, ligatures and optional
glyphs the program never draws; the staff needs only the engraving defaults
and the glyph boxes. The build writes those two objects, unchanged, so that
start-up parses a fifth of the text with the ordinary JSON reader.

usage: engraving_metadata.py METADATA.json OUTPUT.json
"""
import json
import sys

KEPT = ("engravingDefaults", "glyphBBoxes")


def main(source, target):
    with open(source, encoding="utf-8") as f:
        metadata = json.load(f)
    if not isinstance(metadata, dict):
        sys.exit(f"{source}: not a font metadata object")
    kept = {key: metadata[key] for key in KEPT if key in metadata}
    with open(target, "w", encoding="utf-8") as f:
        json.dump(kept, f, separators=(",", ":"), ensure_ascii=False)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
