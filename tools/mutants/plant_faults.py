#!/usr/bin/env python3
"""Plants one fault at a time in source files and counts the faults the tests catch.

    tools/mutants/plant_faults.py [--seed N] [--count N] [--build DIR] [--jobs N]
        [--programs N] [--timeout S] [--skip N] [--only N,...] [--list] [--plant] FILE...

A fault is one small change to one line: a comparison flipped (== and !=,
< and <=, > and >=), && and || swapped, + and - swapped, an integer constant
raised by one, true and false swapped, a condition negated (the other branch
taken) or a statement dropped. Comments, preprocessor lines, string literals,
log lines and assertions are left alone.

The sites are drawn with a fixed seed: a file at random from the files
named, then a site at random in it, so that every file gets its share however
long it is. With the same files and seed the same faults are planted.

For each fault: the file is changed; the test programs that cover it (those
of the file's own test folder and of its ui/ subfolder, then those whose
tests name the file's class most often: --programs of them, 3 by default)
are built and run side by side with --gtest_fail_fast; the file is then put
back, whatever happened. A fault is caught when a program fails, crashes or
runs past its time limit; one that does not compile is not counted (the next
draw takes its place). One line per fault goes to stdout, tab-separated:
number, outcome (caught, survived, stillborn, untested: no program covers the
file), file:line, the change, and the program that caught it.

--list prints the faults and their programs without running anything.
--only runs the faults of those numbers alone; with --plant it leaves them in
the files and runs nothing, to see a new test fail on a fault (git checkout
takes them out). --skip N leaves out the first N faults drawn, counting them
as not caught (a run picked up where an earlier one stopped).
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Lines that hold no behaviour a test could pin, or only diagnostics.
SKIPPED_LINE = re.compile(
    r"^\s*(#|//|/\*|\*)|\b(qDebug|qWarning|qInfo|qCritical|Q_ASSERT|Q_ASSERT_X|assert|static_assert|"
    r"Q_OBJECT|Q_PROPERTY|Q_DECLARE|Q_UNUSED)\b")

REPLACEMENTS = [
    (" == ", " != "), (" != ", " == "),
    (" < ", " <= "), (" <= ", " < "), (" > ", " >= "), (" >= ", " > "),
    (" && ", " || "), (" || ", " && "),
    (" + ", " - "), (" - ", " + "),
    ("true", "false"), ("false", "true"),
]
INTEGER = re.compile(r"(?<![\w.])(\d+)(?![\w.])")
CONDITION = re.compile(r"\b(if|while) \(")
STATEMENT_START = re.compile(r"^\s*(this->|\*|[A-Za-z_][\w:]*(\.|->|\(|\s*[-+*/|&]?=[^=]|\+\+|--))")
DECLARATION = re.compile(r"^\s*(const |auto |static |return\b|break\b|continue\b|case\b|default\b|else\b|"
                         r"[A-Za-z_][\w:<>,\s*&]*\s[*&]?[A-Za-z_]\w*\s*(=|\(|\{|;))")


def code_spans(line):
    """The parts of a line outside string and character literals and comments."""
    spans, start, i, quote = [], 0, 0, None
    while i < len(line):
        c = line[i]
        if quote:
            if c == "\\":
                i += 2
                continue
            if c == quote:
                quote, start = None, i + 1
        elif c in "\"'":
            spans.append((start, i))
            quote = c
        elif line.startswith("//", i):
            spans.append((start, i))
            return spans
        i += 1
    if not quote:
        spans.append((start, len(line)))
    return spans


def matching_paren(line, open_at):
    depth = 0
    for i in range(open_at, len(line)):
        if line[i] == "(":
            depth += 1
        elif line[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def sites_of(lines):
    """Every (line index, column, old text, new text) a fault can be planted at."""
    sites, in_block_comment = [], False
    for n, line in enumerate(lines):
        stripped = line.strip()
        if in_block_comment:
            in_block_comment = "*/" not in line
            continue
        if stripped.startswith("/*") and "*/" not in stripped:
            in_block_comment = True
            continue
        if not stripped or SKIPPED_LINE.search(line):
            continue
        for a, b in code_spans(line):
            part = line[a:b]
            for old, new in REPLACEMENTS:
                for m in re.finditer(re.escape(old) if old[0] == " " else r"\b" + old + r"\b", part):
                    sites.append((n, a + m.start(), old, new))
            for m in INTEGER.finditer(part):
                sites.append((n, a + m.start(), m.group(1), str(int(m.group(1)) + 1)))
            for m in CONDITION.finditer(part):
                open_at = a + m.end() - 1
                close_at = matching_paren(line, open_at)
                if close_at > 0:
                    cond = line[open_at + 1:close_at]
                    sites.append((n, open_at, "(" + cond + ")", "(!(" + cond + "))"))
        prev = lines[n - 1].rstrip() if n else "{"
        if (stripped.endswith(";") and prev.endswith((";", "{", "}", ":")) and
                STATEMENT_START.match(line) and not DECLARATION.match(line)):
            sites.append((n, 0, line, "\n"))
    return sites


def apply(lines, site):
    n, col, old, new = site
    changed = list(lines)
    if new == "\n":
        changed[n] = "\n"
    else:
        line = lines[n]
        assert line[col:col + len(old)] == old
        changed[n] = line[:col] + new + line[col + len(old):]
    return changed


def test_dirs_to_programs(build):
    """Maps a test folder (relative to tests/) to the program built from it."""
    listed = os.path.join(build, "test-programs.txt")
    programs = {os.path.basename(p.strip()): p.strip() for p in open(listed) if p.strip()}
    mapping = {}
    for dirpath, _, files in os.walk(os.path.join(ROOT, "tests")):
        rel = os.path.relpath(dirpath, os.path.join(ROOT, "tests"))
        parts = rel.split(os.sep)
        if parts[0] == "tools" and len(parts) == 2:
            name = parts[1] + "_tool_tests"
        elif parts[0] in ("program", "architecture"):
            name = parts[0] + "_tests"
        else:
            name = "_".join(parts) + "_tests"
        if name in programs and any(f.endswith(".cpp") for f in files):
            mapping[rel] = name
    return mapping, programs


def covering_programs(path, mapping, most):
    """The programs of the file's own test folder (and of its ui/ subfolder), then
    those whose tests name its class most often: `most` programs at most."""
    rel = os.path.relpath(path, ROOT)
    parts = rel.split(os.sep)
    own = os.path.join(parts[0].lower(), *parts[1:-1])
    # A folder's screens test its model too: brevant/x/ui after brevant/x.
    names = [mapping[d] for d in (own, os.path.join(own, "ui")) if d in mapping]
    cls = os.path.splitext(parts[-1])[0]
    found = subprocess.run(["grep", "-rlw", cls, os.path.join(ROOT, "tests"), "--include=*.cpp", "--include=*.h"],
                           capture_output=True, text=True).stdout.split()
    mentions = {}
    for f in found:
        d = os.path.relpath(os.path.dirname(f), os.path.join(ROOT, "tests"))
        if d in mapping and mapping[d] not in names:
            mentions[mapping[d]] = mentions.get(mapping[d], 0) + 1
    names += sorted(mentions, key=lambda name: (-mentions[name], name))
    return names[:most]


def draw(files, seed, count):
    rng = random.Random(seed)
    per_file = {f: sites_of(open(f).readlines()) for f in files}
    files = [f for f in files if per_file[f]]
    drawn, seen = [], set()
    while len(drawn) < count and len(seen) < sum(len(s) for s in per_file.values()):
        f = rng.choice(files)
        site = rng.choice(per_file[f])
        if (f, site) not in seen:
            seen.add((f, site))
            drawn.append((f, site))
    return drawn


def run_programs(paths, env, timeout):
    """Runs the programs side by side; the first to fail (or to pass its time
    limit) stops the others. Returns the path of that program, or None."""
    homes = [tempfile.TemporaryDirectory() for _ in paths]
    running = {subprocess.Popen([path, "--gtest_fail_fast", "--gtest_brief=1"], cwd=os.path.dirname(path),
                                env=dict(env, BREVANT_HOME=home.name), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True): path
               for path, home in zip(paths, homes)}
    deadline = time.monotonic() + timeout
    failed = None
    while running and not failed:
        time.sleep(0.5)
        for process in list(running):
            if process.poll() is not None:
                if process.returncode != 0:
                    failed = running[process]
                del running[process]
        if time.monotonic() > deadline and running:
            failed = next(iter(running.values()))
    for process in running:
        os.killpg(process.pid, 9)
        process.wait()
    for home in homes:
        home.cleanup()
    return failed


def run(args):
    files = [os.path.abspath(f) for f in args.files]
    mapping, programs = test_dirs_to_programs(args.build)
    # Faults that do not compile are replaced by later draws: draw plenty.
    drawn = draw(files, args.seed, args.count * 3)
    only = {int(x) for x in args.only.split(",")} if args.only else None
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", OMP_WAIT_POLICY="PASSIVE",
               FONTCONFIG_FILE=os.path.join(ROOT, "tests/common/fonts.conf"))
    counted = caught = 0
    for number, (path, site) in enumerate(drawn, 1):
        if only is None and counted >= args.count:
            break
        if only is not None and number not in only:
            continue
        if number <= args.skip:
            counted += 1
            continue
        rel = os.path.relpath(path, ROOT)
        n, _, old, new = site
        change = "drop: " + old.strip() if new == "\n" else f"{old.strip()} -> {new.strip()}"
        names = covering_programs(path, mapping, args.programs)
        if args.list:
            print(f"{number}\t-\t{rel}:{n + 1}\t{change}\t{' '.join(names)}", flush=True)
            continue
        if args.plant:
            with open(path) as f:
                changed = apply(f.read().splitlines(keepends=True), site)
            with open(path, "w") as out:
                out.writelines(changed)
            print(f"{number}\tplanted\t{rel}:{n + 1}\t{change}\t{' '.join(names)}", flush=True)
            continue
        if not names:
            print(f"{number}\tuntested\t{rel}:{n + 1}\t{change}\t-", flush=True)
            counted += 1
            continue
        original = open(path).read()
        try:
            with open(path, "w") as out:
                out.writelines(apply(original.splitlines(keepends=True), site))
            targets = sum((["--target", p] for p in names), [])
            built = subprocess.run(["cmake", "--build", args.build, "-j", str(args.jobs)] + targets,
                                   capture_output=True, text=True)
            if built.returncode != 0:
                print(f"{number}\tstillborn\t{rel}:{n + 1}\t{change}\t-", flush=True)
                continue
            counted += 1
            outcome, by = "survived", "-"
            failed = run_programs([programs[name] for name in names], env, args.timeout)
            if failed:
                outcome, by = "caught", os.path.basename(failed)
                caught += 1
            print(f"{number}\t{outcome}\t{rel}:{n + 1}\t{change}\t{by}", flush=True)
        finally:
            with open(path, "w") as out:
                out.write(original)
    if not args.list and not args.plant:
        # The build is left as the sources are.
        subprocess.run(["cmake", "--build", args.build, "-j", str(args.jobs)], capture_output=True)
        print(f"# caught {caught} of {counted}", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=63)
    parser.add_argument("--count", type=int, default=40)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--timeout", type=int, default=900, help="seconds a test program may take")
    parser.add_argument("--programs", type=int, default=3, help="test programs run for a fault, at most")
    parser.add_argument("--only", help="comma-separated fault numbers")
    parser.add_argument("--skip", type=int, default=0)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--plant", action="store_true",
                        help="with --only: leave those faults in the files and run nothing (git checkout undoes them)")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    run(args)


if __name__ == "__main__":
    sys.exit(main())
