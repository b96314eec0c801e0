#!/usr/bin/env python3
"""Writes the reharmonisation's substitution tables "Brevant/analysis/QRVReharmTables.cpp" from
reharm-tables.tsv (the tables by role) and function-roles.tsv (the map functions of each role).

Each table becomes one string of rows "original,substitute" separated by ":", the originals that share a
substitute joined by "-" (the reharmonisation engine parses them); the resolution filter becomes its list of
leading functions and the function each following chord allows before it. The roles of the register are
written too, in register order, so that the program names them as the register does.

    generate_reharm_tables.py [--out FILE] [--check]

With --check nothing is written: the file the tables give today is compared with FILE, and the exit status is
1 when it differs.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "Brevant", "analysis", "QRVReharmTables.cpp")

# Table number of reharm-tables.tsv -> the engine's field name, in the engine's order.
FIELDS = [
    (1, "subvArray"),
    (2, "interpolationIIArray"),
    (3, "interpolationSus4Array"),
    (4, "interpolationMinorSus4Array"),
    (5, "secondaryVNormalArray"),
    (6, "secondaryVIIDimNormalArray"),
    (7, "modalInterchangeArray"),
]


def rows(path):
    """The data rows of a tab-separated table (comments and the header skipped)."""
    out = []
    header = True
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if header:
                header = False
                continue
            out.append((number, line.split("\t")))
    return out


def read_roles(path):
    roles = {}
    order = []
    for _, fields in rows(path):
        role, fid = fields[0], int(fields[1])
        roles.setdefault(role, []).append(fid)
        order.append((role, fid))
    return roles, order


def table_strings(tables_path, roles):
    errors = []
    tables = {n: [] for n, _ in FIELDS}
    leading = []
    for number, fields in rows(tables_path):
        if len(fields) != 3:
            errors.append("reharm-tables.tsv:%d: needs table, original and substitute" % number)
            continue
        table, original, substitute = fields
        for role in (original, substitute):
            if role not in roles:
                errors.append("reharm-tables.tsv:%d: no role \"%s\" in function-roles.tsv" % (number, role))
        if original not in roles or substitute not in roles:
            continue
        if len(roles[substitute]) != 1:
            errors.append("reharm-tables.tsv:%d: substitute role \"%s\" has %d functions, needs one"
                          % (number, substitute, len(roles[substitute])))
            continue
        sub = roles[substitute][0]
        if table == "leading":
            leading.extend((o, sub) for o in roles[original])
        elif table.isdigit() and int(table) in tables:
            tables[int(table)].append((roles[original], sub))
        else:
            errors.append("reharm-tables.tsv:%d: unknown table \"%s\"" % (number, table))
    for n, entries in tables.items():
        seen = set()
        for originals, _ in entries:
            for o in originals:
                if o in seen:
                    errors.append("table %d lists function %d twice" % (n, o))
                seen.add(o)
    strings = {}
    for n, name in FIELDS:
        strings[name] = ":".join("-".join(str(o) for o in originals) + "," + str(sub)
                                 for originals, sub in tables[n])
    return strings, leading, errors


def source(strings, leading, order):
    lines = [
        "// Written by tools/map/generate_reharm_tables.py from tools/map/reharm-tables.tsv and",
        "// tools/map/function-roles.tsv; do not edit (the test reharm_tables_are_current compares).",
        "// clang-format off",
        '#include "Brevant/analysis/QRVReharmTables.h"',
        "",
        "namespace QRVReharmTables {",
        "",
    ]
    for _, name in FIELDS:
        lines.append('const char* const %s = "%s";' % (name, strings[name]))
    lines.append("")
    lines.append("const std::vector<qint64>& leadingFunctions()")
    lines.append("{")
    seen = []
    for _, sub in leading:
        if sub not in seen:
            seen.append(sub)
    lines.append("    static const std::vector<qint64> ids{%s};" % ", ".join(str(s) for s in seen))
    lines.append("    return ids;")
    lines.append("}")
    lines.append("")
    lines.append("const std::map<qint64, qint64>& resolutions()")
    lines.append("{")
    lines.append("    static const std::map<qint64, qint64> following{")
    for o, sub in leading:
        lines.append("        {%d, %d}," % (o, sub))
    lines.append("    };")
    lines.append("    return following;")
    lines.append("}")
    lines.append("")
    lines.append("const std::vector<std::pair<const char*, qint64>>& roles()")
    lines.append("{")
    lines.append("    static const std::vector<std::pair<const char*, qint64>> register_{")
    for role, fid in order:
        lines.append('        {"%s", %d},' % (role, fid))
    lines.append("    };")
    lines.append("    return register_;")
    lines.append("}")
    lines.append("")
    lines.append("} // namespace QRVReharmTables")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=OUT)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    roles, order = read_roles(os.path.join(HERE, "function-roles.tsv"))
    strings, leading, errors = table_strings(os.path.join(HERE, "reharm-tables.tsv"), roles)
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        return 1
    text = source(strings, leading, order)
    if args.check:
        try:
            with open(args.out, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("%s differs from what the tables give; run tools/map/generate_reharm_tables.py" % args.out,
                  file=sys.stderr)
            return 1
        return 0
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
