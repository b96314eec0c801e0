#!/usr/bin/env python3
"""Prints the folder include graph of the source tree.

A folder is Platform/<part>, Chordwell/<folder>, Brevant/<folder> (a model
folder) or Brevant/<folder>/ui (its screens); Brevant/main.cpp is its own
node. An edge A -> B counts the include lines of files in A that name a file
in B (quoted includes written from the tree's root). The report lists the
edges between different folders with their counts, then every pair of folders
that include each other, then the totals.

Usage: tools/architecture/folder_graph.py [--root DIR] [--top Brevant] [--detail A B]
  --top     only edges whose both ends lie under this top folder
  --detail  the include lines of one edge, A -> B, with their files
"""
import argparse
import os
import re
import sys
from collections import Counter, defaultdict

SOURCE_EXTENSIONS = {".h", ".hpp", ".cpp", ".cc", ".cxx"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TOPS = ("Platform", "Chordwell", "Brevant")


def folder_of(path):
    parts = path.split("/")
    if not parts or parts[0] not in TOPS:
        return None
    if len(parts) == 2:
        return path  # a file directly in a top folder (Brevant/main.cpp)
    if parts[0] == "Brevant" and len(parts) >= 4 and parts[2] == "ui":
        return "/".join(parts[:3])
    return "/".join(parts[:2])


def read_edges(root):
    edges = Counter()
    lines = defaultdict(list)
    for top in TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if os.path.splitext(name)[1] not in SOURCE_EXTENSIONS:
                    continue
                full = os.path.join(folder, name)
                relative = os.path.relpath(full, root).replace(os.sep, "/")
                source = folder_of(relative)
                with open(full, encoding="utf-8", errors="replace") as handle:
                    for number, line in enumerate(handle, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = folder_of(match.group(1))
                        if target is None or target == source:
                            continue
                        edges[(source, target)] += 1
                        lines[(source, target)].append("%s:%d: %s" % (relative, number, match.group(1)))
    return edges, lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--top", default="Brevant")
    parser.add_argument("--detail", nargs=2, metavar=("FROM", "TO"))
    args = parser.parse_args()
    edges, lines = read_edges(os.path.abspath(args.root))
    if args.detail:
        for line in lines.get(tuple(args.detail), []):
            print(line)
        return 0
    prefix = args.top.rstrip("/") + "/" if args.top else ""
    shown = {e: n for e, n in edges.items() if e[0].startswith(prefix) and e[1].startswith(prefix)}
    print("edges (%s):" % (args.top or "all"))
    for (a, b), n in sorted(shown.items()):
        print("  %-24s -> %-24s %4d" % (a, b, n))
    both = sorted((a, b) for (a, b) in shown if a < b and (b, a) in shown)
    print("pairs both ways:")
    for a, b in both:
        print("  %-24s <-> %-24s %4d / %d" % (a, b, shown[(a, b)], shown[(b, a)]))
    def kind(folder):
        return "screens" if folder.endswith("/ui") else "model"
    model = {e: n for e, n in shown.items() if kind(e[0]) == "model" and kind(e[1]) == "model"}
    screens = {e: n for e, n in shown.items() if kind(e[0]) == "screens" and kind(e[1]) == "screens"}
    print("totals: %d folder edges (%d include lines); model -> model %d edges; screens -> screens %d edges "
          "(%d include lines); %d pairs both ways"
          % (len(shown), sum(shown.values()), len(model), len(screens), sum(screens.values()), len(both)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
