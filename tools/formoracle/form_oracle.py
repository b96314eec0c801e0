#!/usr/bin/env python3
"""Form oracle: random forms played by MuseScore 3 and by us.

Generates random forms (repeats of 2 to 4 passes, endings with one or several
numbers, segno, coda, To Coda, D.S. and D.C. al Coda and al Fine, Fine inside
and outside endings, jumps written at the end of their bar or at the start of
the next one, several sections), writes each as a MusicXML lead sheet with one
chord and one distinct pitch per bar, converts them all to MIDI with MuseScore 3
(Debian package musescore3, run offscreen, one batch job) and reads the bar
order back from the pitches. Then asks our form_order program for our order of
the same files and compares.

Writes the forms with MuseScore's orders to a file the form tests replay
(tests/fixtures/forms/musescore_orders.txt).

Usage: tools/formoracle/form_oracle.py [--count N] [--seed S] [--build DIR]
                                       [--forms "form;form..."] [--keep DIR]
A form is written one bar after another, separated by "|", each bar a list of
marks separated by spaces:
  [      start repeat          ]N   end repeat, the passage played N times
  e1,2   an ending bracket for passes 1 and 2 begins (it ends at the next
         end repeat, or after this bar when no repeat follows)
  S      segno               C      coda sign
  T      To Coda             F      Fine
  DSC DSF DCC DCF   D.S./D.C. al Coda / al Fine, at the end of the bar
  <DSC ...          the same jump written at the start of the next bar
  -      a bar without marks
"""
import argparse, json, os, random, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STEPS = ["C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"]
ALTERS = [0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0]
JUMP_WORDS = {"DSC": ("D.S. al Coda", "dalsegno"), "DSF": ("D.S. al Fine", "dalsegno"),
              "DCC": ("D.C. al Coda", "dacapo"), "DCF": ("D.C. al Fine", "dacapo")}


def parse_form(text):
    return [bar.split() for bar in text.split("|")]


def pitch(i):
    return 48 + i


def direction(words, sound_attr=None, segno=False, coda=False):
    out = ['<direction placement="above"><direction-type>']
    if segno:
        out.append("<segno/>")
    elif coda:
        out.append("<coda/>")
    else:
        out.append("<words>%s</words>" % words)
    out.append("</direction-type>")
    if sound_attr:
        out.append('<sound %s/>' % sound_attr)
    out.append("</direction>")
    return "".join(out)


def musicxml(form):
    bars = parse_form(form)
    n = len(bars)
    # Where every ending bracket stops.
    stops = {}
    for i, marks in enumerate(bars):
        for m in marks:
            if m.startswith("e"):
                # A bracket runs to the end repeat that closes it; one that
                # no end repeat closes (the last ending) is one bar long.
                j = i
                while j < n and not any(x.startswith("]") for x in bars[j]):
                    if j > i and any(x.startswith("e") or x == "[" for x in bars[j]):
                        break
                    j += 1
                if j < n and any(x.startswith("]") for x in bars[j]) and (j == i or "[" not in bars[j]):
                    stops[j] = (m[1:], "stop")
                else:
                    stops[i] = (m[1:], "discontinue")
    segno_seen = any("S" in b for b in bars)
    fine_seen = any("F" in b for b in bars)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<score-partwise version="3.1"><part-list><score-part id="P1"><part-name>Lead</part-name>'
           '</score-part></part-list><part id="P1">']
    for i, marks in enumerate(bars):
        out.append('<measure number="%d">' % (i + 1))
        left = []
        if "[" in marks:
            left.append('<repeat direction="forward"/>')
        for m in marks:
            if m.startswith("e"):
                left.append('<ending number="%s" type="start"/>' % m[1:])
        if left:
            out.append('<barline location="left">%s</barline>' % "".join(left))
        if i == 0:
            out.append("<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
                       "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
                       "<line>2</line></clef></attributes>")
        if "S" in marks:
            out.append(direction(None, 'segno="s%d"' % i, segno=True))
        if "C" in marks:
            out.append(direction(None, 'coda="c%d"' % i, coda=True))
        # Jumps that belong to the bar before, written at this bar's start.
        if i > 0:
            for m in bars[i - 1]:
                if m.startswith("<"):
                    out.append(jump_direction(m[1:], segno_seen, fine_seen))
        p = pitch(i)
        out.append('<harmony><root><root-step>C</root-step></root><kind>major</kind></harmony>')
        out.append('<note><pitch><step>%s</step>%s<octave>%d</octave></pitch><duration>4</duration>'
                   '<type>whole</type></note>' % (STEPS[p % 12], "<alter>1</alter>" if ALTERS[p % 12] else "",
                                                 p // 12 - 1))
        if "T" in marks:
            out.append(direction("To Coda", 'tocoda="c"'))
        if "F" in marks:
            out.append(direction("Fine", 'fine="yes"'))
        for m in marks:
            if m in JUMP_WORDS:
                out.append(jump_direction(m, segno_seen, fine_seen))
        right = []
        if i in stops:
            right.append('<ending number="%s" type="%s"/>' % stops[i])
        for m in marks:
            if m.startswith("]"):
                right.append('<repeat direction="backward" times="%s"/>' % m[1:])
        if right:
            out.append('<barline location="right">%s</barline>' % "".join(right))
        out.append("</measure>")
    out.append("</part></score-partwise>")
    return "\n".join(out)


def jump_direction(m, segno_seen, fine_seen):
    words, kind = JUMP_WORDS[m]
    attrs = 'dacapo="yes"' if kind == "dacapo" else 'dalsegno="s"'
    return direction(words, attrs)


def varlen(chunk, k):
    """A MIDI variable-length number at chunk[k]: its value and where it ends."""
    value = 0
    while True:
        b = chunk[k]; k += 1
        value = (value << 7) | (b & 0x7F)
        if b < 0x80:
            return value, k


def midi_pitches(path):
    """Note-on pitches of a standard MIDI file, in time order."""
    data = open(path, "rb").read()
    events = []
    pos = 14
    while pos + 8 <= len(data):
        kind, length = data[pos:pos + 4], int.from_bytes(data[pos + 4:pos + 8], "big")
        chunk = data[pos + 8:pos + 8 + length]
        pos += 8 + length
        if kind != b"MTrk":
            continue
        t, k, status = 0, 0, 0
        while k < len(chunk):
            delta, k = varlen(chunk, k)
            t += delta
            b = chunk[k]
            if b >= 0x80:
                status = b; k += 1
            if status == 0xFF:
                # Meta event: its type, then its length and data.
                ln, k = varlen(chunk, k + 1)
                k += ln
            elif status in (0xF0, 0xF7):
                ln, k = varlen(chunk, k)
                k += ln
            else:
                hi = status & 0xF0
                size = 1 if hi in (0xC0, 0xD0) else 2
                args = chunk[k:k + size]; k += size
                if hi == 0x90 and args[1] > 0:
                    events.append((t, args[0]))
    events.sort()
    return [p for _, p in events]


def musescore_orders(forms, work):
    job = []
    for k, form in enumerate(forms):
        src = os.path.join(work, "f%04d.musicxml" % k)
        with open(src, "w") as f:
            f.write(musicxml(form))
        job.append({"in": src, "out": os.path.join(work, "f%04d.mid" % k)})
    with open(os.path.join(work, "job.json"), "w") as f:
        json.dump(job, f)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["mscore3", "-j", os.path.join(work, "job.json")], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    orders = []
    for k in range(len(forms)):
        mid = os.path.join(work, "f%04d.mid" % k)
        if not os.path.exists(mid):
            orders.append(None)
            continue
        # One pitch a bar; the harmony's own playback (if any) is not a note.
        orders.append([p - 48 for p in midi_pitches(mid) if 48 <= p < 48 + 64])
    return orders


def random_form(rng):
    """One random form as the notation above: sections of plain bars and of
    repeats (2 to 4 passes, with or without endings), then perhaps a jump
    back (D.S. or D.C., al Coda or al Fine) with its segno, To Coda, coda or
    Fine."""
    bars = []
    repeats = []  # (start, first ending or None, end) of every repeat
    for s in range(rng.randint(1, 3)):
        if rng.random() < 0.45:
            for _ in range(rng.randint(1, 3)):
                bars.append([])
            continue
        start = len(bars)
        passes = rng.choice([2, 2, 2, 3, 4])
        body = rng.randint(1, 3)
        for _ in range(body):
            bars.append([])
        if start > 0 or rng.random() < 0.6:
            bars[start].append("[")
        style = rng.random()
        if style < 0.4 or passes == 2 and style < 0.5:
            bars[-1].append("]%d" % passes)
            repeats.append((start, None, len(bars) - 1))
        elif style < 0.75 or passes == 2:
            # One bracket for the passes but the last, then the last ending.
            first = len(bars)
            for _ in range(rng.randint(1, 2)):
                bars.append([])
            bars[first].append("e" + ",".join(str(k) for k in range(1, passes)))
            bars[-1].append("]%d" % passes)
            repeats.append((start, first, len(bars) - 1))
            bars.append(["e%d" % passes])
        else:
            # One ending a pass, each but the last with its end repeat.
            first = len(bars)
            for k in range(1, passes):
                bars.append(["e%d" % k, "]%d" % (k + 1 if k == passes - 1 else 2)])
            bars[first + passes - 2] = ["e%d" % (passes - 1), "]%d" % passes]
            for k in range(passes - 2):
                bars[first + k] = ["e%d" % (k + 1), "]%d" % passes]
            repeats.append((start, first, first + passes - 2))
            bars.append(["e%d" % passes])
    main_end = len(bars) - 1
    roll = rng.random()
    if roll < 0.75:
        kind = rng.choice(["DSC", "DSF", "DCC", "DCF"])
        segno = 0
        if kind.startswith("DS"):
            segno = rng.randint(0, main_end)
            bars[segno].append("S")
        # The jump: at the end of the main part, now and then inside a first
        # ending.
        jump = main_end
        endings = [r for r in repeats if r[1] is not None and r[1] >= segno]
        if endings and rng.random() < 0.15:
            jump = rng.choice(endings)[2]
        if jump < segno:
            jump = main_end
        if kind.endswith("C"):
            tocoda = rng.randint(segno, jump)
            bars[tocoda].append("T")
            coda = len(bars)
            for _ in range(rng.randint(1, 2)):
                bars.append([])
            bars[coda].append("C")
        else:
            fine = rng.randint(segno, jump)
            if fine < jump or rng.random() < 0.2:
                bars[fine].append("F")
            else:
                bars[max(segno, jump - 1)].append("F")
        left = jump + 1 < len(bars) and rng.random() < 0.2
        bars[jump].append(("<" if left else "") + kind)
    elif roll < 0.85:
        bars[rng.randint(0, len(bars) - 1)].append("F")
    return "|".join(" ".join(b) if b else "-" for b in bars)


def our_orders(build, work, count, once_after_jump=False):
    files = [os.path.join(work, "f%04d.musicxml" % k) for k in range(count)]
    tool = os.path.join(build, "bin", "form_order")
    out = subprocess.run([tool] + (["--once-after-jump"] if once_after_jump else []) + files, capture_output=True, text=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    orders = {}
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) >= 2:
            orders[parts[0]] = (None if parts[1] == "error" else [int(x) for x in parts[1].split()],
                                parts[2] if len(parts) > 2 else "")
    return [orders.get(f, (None, "")) for f in files]


def convention(form, theirs, ours_once):
    """The convention of ours (README, "How a form is played") that explains
    a difference from MuseScore's order, or None."""
    bars = parse_form(form)
    for i, marks in enumerate(bars):
        if any(m.startswith("<") for m in marks) and i + 1 < len(bars) and "C" in bars[i + 1]:
            return "a jump on the coda's left barline is taken at the end of the bar before"
    segno = next((i for i, marks in enumerate(bars) if "S" in marks), 0)
    if ours_once == theirs or any(m.startswith("]") for m in bars[segno]):
        return "the repeats after a D.S. or D.C. are played again"
    fine = next((i for i, marks in enumerate(bars) if "F" in marks), -1)
    al_fine = any(m.lstrip("<") in ("DSF", "DCF") for marks in bars for m in marks)
    if al_fine and any(any(m.startswith("e") for m in bars[i]) for i in range(segno, max(segno, fine))):
        return "after the jump the last ending of a repeat before the Fine is played on to the Fine"
    repeated = repeated_bars(bars)
    if any(("F" in marks or "T" in marks) and i in repeated for i, marks in enumerate(bars)):
        return "after the jump a Fine or To Coda in a repeated passage or an ending is taken where it stands"
    return None


def repeated_bars(bars):
    """The bars of repeated passages (start repeat, or the form's start, to
    the end repeat) and of endings."""
    inside = set()
    start = 0
    for i, marks in enumerate(bars):
        if "[" in marks:
            start = i
        if any(m.startswith("e") for m in marks):
            inside.add(i)
        if any(m.startswith("]") for m in marks):
            inside.update(range(start, i + 1))
            # A chained ending goes back to the same start.
            if not (i + 1 < len(bars) and any(m.startswith("e") for m in bars[i + 1])):
                start = i + 1
    return inside


def order_text(order):
    return "none" if order is None else " ".join(str(b) for b in order)


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=56)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--forms", help="forms to try, separated by ';' (instead of random ones)")
    ap.add_argument("--keep", help="folder for the MusicXML and MIDI files (kept)")
    ap.add_argument("--fixture", default=os.path.join(ROOT, "tests", "fixtures", "forms", "musescore_orders.txt"))
    ap.add_argument("--reuse", action="store_true", help="take MuseScore's orders from the fixture file")
    ap.add_argument("--verbose", action="store_true", help="list the differences a convention explains too")
    args = ap.parse_args()
    if args.forms:
        forms = args.forms.split(";")
    else:
        rng = random.Random(args.seed)
        forms = [random_form(rng) for _ in range(args.count)]
    work = args.keep or tempfile.mkdtemp()
    os.makedirs(work, exist_ok=True)
    if args.reuse:
        known = dict(line.rstrip("\n").split("\t")[:2] for line in open(args.fixture) if "\t" in line)
        for k, form in enumerate(forms):
            with open(os.path.join(work, "f%04d.musicxml" % k), "w") as f:
                f.write(musicxml(form))
        theirs = [None if known.get(f, "none") == "none" else [int(x) for x in known[f].split()] for f in forms]
    else:
        if subprocess.run(["sh", "-c", "command -v mscore3"], capture_output=True).returncode != 0:
            sys.exit("mscore3 is not installed (Debian package musescore3)")
        theirs = musescore_orders(forms, work)
    if not args.forms and not args.reuse:
        os.makedirs(os.path.dirname(args.fixture), exist_ok=True)
        with open(args.fixture, "w") as f:
            f.write("# Random forms (tools/formoracle/form_oracle.py --seed %d --count %d) and the bar order\n"
                    "# MuseScore 3 plays them in its MIDI export: form, a tab, the bars from 0.\n"
                    % (args.seed, args.count))
            for form, order in zip(forms, theirs):
                f.write("%s\t%s\n" % (form, order_text(order)))
    if not os.path.exists(os.path.join(args.build, "bin", "form_order")):
        for form, order in zip(forms, theirs):
            print(form, "=>", order_text(order))
        sys.exit(0)
    ours = our_orders(args.build, work, len(forms))
    once = our_orders(args.build, work, len(forms), True)
    agree = 0
    kept = {}
    for form, order, (mine, report), (mine_once, _) in zip(forms, theirs, ours, once):
        if order == mine:
            agree += 1
            continue
        why = convention(form, order, mine_once)
        if why:
            kept[why] = kept.get(why, 0) + 1
            if not args.verbose:
                continue
        print("DIFF %s%s\n  MuseScore: %s\n  ours:      %s\n  report: %s"
              % (form, " (%s)" % why if why else "", order_text(order), order_text(mine), report))
    print("%d of %d forms agree" % (agree, len(forms)))
    for why, count in sorted(kept.items()):
        print("%d differ by the convention: %s" % (count, why))
    print("%d differ otherwise" % (len(forms) - agree - sum(kept.values())))
