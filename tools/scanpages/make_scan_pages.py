#!/usr/bin/env python3
"""Engraves the lead sheets of the scanner's accuracy test and writes their
worn copies and a typed chart.

Each chart below (chords over a simple melody) is engraved twice, by
LilyPond and by MuseScore 3 (from a MusicXML file written here), as a
greyscale page at 150 dpi; each page also gets a worn copy (turned 1.5
degrees, blurred, with noise, saved as JPEG at quality 50). The typed chart
is set in a sans-serif font with "|" bar lines. Beside each page a .txt file
holds the chart the page shows, four slots a bar, one printed line a line:
what the scanner should read.

Needs lilypond, mscore3 and ImageMagick's convert:
    tools/scanpages/make_scan_pages.py [output folder]
(default tests/fixtures/scans). The pages are committed; run this again only
to change them.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

DPI = 150
BARS_PER_LINE = 4

# A chord: root and kind as our charts spell them.
# kind -> (LilyPond chordmode suffix, MusicXML kind, MusicXML kind text)
KINDS = {
    "": ("", "major", ""),
    "m": (":m", "minor", "m"),
    "7": (":7", "dominant", "7"),
    "maj7": (":maj7", "major-seventh", "maj7"),
    "m7": (":m7", "minor-seventh", "m7"),
    "6": (":6", "major-sixth", "6"),
    "m6": (":m6", "minor-sixth", "m6"),
    "9": (":9", "dominant-ninth", "9"),
    "m7b5": (":m7.5-", "half-diminished", "m7b5"),
    "o7": (":dim7", "diminished-seventh", "o7"),
    "7sus4": (":7sus4", "suspended-fourth", "7sus4"),
    "5": (":1.5", "power", "5"),
}

# Each chart: title, key (fifths, mode), beats a bar, and its bars: the
# chords with their beats ("Dm7:2 G7:2") and the melody in LilyPond's
# absolute pitches. A bar list item "|:" or ":|" opens or closes a repeat at
# the next or last bar.
CHARTS = [
    ("Morning Walk", (0, "major"), 4, [
        ("C:4", "e'4 g'4 c''2"), ("Am7:4", "a'4 g'8 e'8 c'2"),
        ("Dm7:2 G7:2", "d'4 f'4 b'4 d''4"), ("C:4", "c''1"),
        ("F:4", "a'4 c''4 f''2"), ("Em7:2 A7:2", "g'4 e'4 cis''2"),
        ("Dm7:2 G7:2", "f'4 a'4 g'4 b'4"), ("C6:4", "c''2. r4"),
    ]),
    ("Harbour Lights", (-1, "major"), 4, [
        ("|:", None), ("Fmaj7:4", "a'2 c''2"), ("Gm7:2 C7:2", "bes'4 a'4 g'4 e'4"),
        ("Am7:2 D7:2", "c''4 a'8 c''8 fis'2"), ("Gm7:2 C7:2", "g'2 bes'4 c''4"), (":|", None),
        ("Bbmaj7:4", "d''2 f'2"), ("Bbm6:4", "des''2. r4"),
        ("Am7:2 D9:2", "c''4 e''4 fis''2"), ("Gm7:2 C7:2", "g''2 e''2"),
        ("F6:4", "f''1"),
    ]),
    ("Blue Street", (-3, "major"), 4, [
        ("Eb7:4", "g'4 bes'4 des''4 bes'4"), ("Ab7:4", "c''2 es''2"),
        ("Eb7:4", "bes'4 g'8 bes'8 es''2"), ("Eb7:4", "es''1"),
        ("Ab7:4", "c''4 es''4 ges''2"), ("Ab7:4", "f''2 es''2"),
        ("Eb7:4", "bes'2 g'2"), ("C7:4", "bes'4 g'4 e'2"),
        ("Fm7:4", "as'2 c''2"), ("Bb7:4", "d''2 f''2"),
        ("Eb7:2 C7:2", "es''2 e''2"), ("Fm7:2 Bb7:2", "f''2 d''2"),
    ]),
    ("Evening Waltz", (2, "major"), 3, [
        ("D:3", "fis'4 a'4 d''4"), ("Bm7:3", "d''2 b'4"), ("Em7:3", "g'2 e'4"), ("A7:3", "cis''2."),
        ("D:3", "d''4 fis''4 a''4"), ("F#m7:3", "a''2 fis''4"), ("G:3", "g''4 e''4 b'4"), ("A7sus4:3", "a'2."),
        ("|:", None), ("Gmaj7:3", "b'2 d''4"), ("F#m7b5:3", "c''2 a'4"), ("B7:3", "dis''2."),
        ("Em7:3", "e''4 g''4 b''4"), ("A7:3", "a''2 g''4"), ("D:3", "fis''2."), (":|", None),
    ]),
    ("Night Train", (1, "minor"), 4, [
        ("Em:4", "e'4 g'4 b'4 g'4"), ("Am6:4", "c''2 a'2"), ("F#m7b5:2 B7:2", "a'4 c''4 dis''2"),
        ("Em:4", "e''1"),
        ("Em:2 D#o7:2", "b'4 e''4 fis''4 a'4"), ("Am:4", "c''2 e''2"), ("B7:4", "dis''2 fis''2"),
        ("Em:4", "e''2. r4"),
        ("Cmaj7:4", "e''4 d''4 c''4 b'4"), ("Am7:2 B7:2", "c''2 b'2"),
        ("Em:2 A5:2", "g'2 a'2"), ("B7sus4:2 B7:2", "e''2 dis''2"),
    ]),
    ("Open Field", (4, "major"), 4, [
        ("E:4", "gis'4 b'4 e''2"), ("C#m7:4", "e''4 cis''4 gis'2"), ("F#m7:4", "a'4 cis''4 fis''2"),
        ("B7:4", "dis''1"),
        ("E:2 G#m7:2", "e''4 gis''4 b''2"), ("A:2 Ao7:2", "a''2 fis''2"), ("E:2 C#7:2", "e''2 cis''2"),
        ("F#m7:2 B9:2", "fis''2 dis''2"),
    ]),
    ("Slow Boat", (-2, "major"), 4, [
        ("|:", None), ("Bbmaj7:2 Gm7:2", "d''4 bes'4 g'2"), ("Cm7:2 F7:2", "es''4 c''4 a'2"),
        ("Dm7:2 G7:2", "f''2 d''2"), ("Cm7:2 F7:2", "es''2 c''2"), (":|", None),
        ("Ebmaj7:4", "g''1"), ("Ebm6:4", "ges''2. r4"), ("Dm7:2 Db7:2", "f''2 ces''2"),
        ("Cm7:2 F7:2", "bes'4 c''4 es''4 f''4"), ("Bb6:4", "d''1"),
    ]),
    ("Mountain Song", (3, "major"), 4, [
        ("A:4", "cis''4 e''4 a''2"), ("D:4", "fis''2 d''2"), ("A:4", "e''4 cis''4 a'2"), ("E7:4", "b'1"),
        ("A:4", "a'4 cis''4 e''4 a''4"), ("D:2 Bm7:2", "fis''2 d''2"), ("A:2 E7:2", "cis''2 b'2"),
        ("A:4", "a'1"),
        ("F#m:4", "fis'4 a'4 cis''2"), ("D:4", "d''2 a'2"), ("Bm7:2 E7:2", "b'4 d''4 gis''2"),
        ("A6:4", "a''1"),
    ]),
]

STEPS = {"c": 0, "d": 1, "e": 2, "f": 3, "g": 4, "a": 5, "b": 6}
XML_STEP = "CDEFGAB"


def parse_chord(text):
    m = re.fullmatch(r"([A-G])([#b]?)(.*):(\d+)", text)
    root, acc, kind, beats = m.group(1), m.group(2), m.group(3), int(m.group(4))
    if kind not in KINDS:
        raise SystemExit("unknown chord kind in " + text)
    return root, acc, kind, beats


def lily_root(root, acc):
    return root.lower() + {"": "", "#": "is", "b": "es"}[acc].replace("ees", "es").replace("aes", "as")


def bars_of(chart):
    """The bars with their repeat marks: (chords, melody, opens, closes)."""
    out = []
    opening = False
    for chords, melody in chart[3]:
        if chords == "|:":
            opening = True
            continue
        if chords == ":|":
            out[-1]["closes"] = True
            continue
        out.append({"chords": [parse_chord(c) for c in chords.split()], "melody": melody,
                    "opens": opening, "closes": False})
        opening = False
    return out


def chart_text(chart):
    """The chart the page shows: four slots a bar (three in 3/4)."""
    beats = chart[2]
    lines = []
    bars = bars_of(chart)
    for start in range(0, len(bars), BARS_PER_LINE):
        line = ""
        for bar in bars[start:start + BARS_PER_LINE]:
            slots = []
            for root, acc, kind, b in bar["chords"]:
                slots += [root + acc + kind] + ["-"] * (b - 1)
            assert len(slots) == beats, chart[0]
            line += "| " + " ".join(slots) + " "
        lines.append(line + "|")
    return "\n".join(lines) + "\n"


def lilypond_source(chart):
    title, (fifths, mode), beats, _ = chart
    keys_major = ["ces", "ges", "des", "as", "es", "bes", "f", "c", "g", "d", "a", "e", "b", "fis", "cis"]
    keys_minor = ["as", "es", "bes", "f", "c", "g", "d", "a", "e", "b", "fis", "cis", "gis", "dis", "ais"]
    key = (keys_major if mode == "major" else keys_minor)[fifths + 7]
    harmony, melody = [], []
    bars = bars_of(chart)
    for i, bar in enumerate(bars):
        if bar["opens"]:
            harmony.append("\\bar \".|:\"")
            melody.append("\\bar \".|:\"")
        for root, acc, kind, b in bar["chords"]:
            dur = {1: "4", 2: "2", 3: "2.", 4: "1"}[b]
            harmony.append(lily_root(root, acc) + dur + KINDS[kind][0])
        melody.append(bar["melody"])
        if bar["closes"]:
            melody.append("\\bar \":|.\"")
        if (i + 1) % BARS_PER_LINE == 0 and i + 1 < len(bars):
            melody.append("\\break")
    return """\\version "2.24.0"
\\header {{ title = "{title}" tagline = ##f }}
\\paper {{ #(set-paper-size "a4") indent = 0 ragged-last = ##f ragged-bottom = ##t }}
\\layout {{ \\context {{ \\Score \\override NonMusicalPaperColumn.line-break-permission = ##f }} }}
harmony = \\chordmode {{ {harmony} }}
melody = {{ \\key {key} \\{mode} \\time {beats}/4 {melody} \\bar "|." }}
\\score {{ << \\new ChordNames \\harmony \\new Staff \\melody >> }}
""".format(title=title, harmony=" ".join(harmony), key=key, mode=mode, beats=beats, melody=" ".join(melody))


def parse_notes(melody):
    """LilyPond absolute notes: (step, alter, octave, duration in eighths, dotted) or a rest."""
    notes = []
    for token in melody.split():
        m = re.fullmatch(r"([a-gr])((?:is|es|s)*)([',]*)(\d+)(\.?)", token)
        name, acc, octs, dur, dot = m.groups()
        eighths = {1: 8, 2: 4, 4: 2, 8: 1}[int(dur)]
        if dot:
            eighths = eighths * 3 // 2
        if name == "r":
            notes.append((None, 0, 0, eighths, dur, bool(dot)))
            continue
        alter = {"": 0, "is": 1, "isis": 2, "es": -1, "s": -1, "eses": -2}[acc]
        octave = 3 + octs.count("'") - octs.count(",")
        notes.append((name.upper(), alter, octave, eighths, dur, bool(dot)))
    return notes


def musicxml_source(chart):
    title, (fifths, mode), beats, _ = chart
    types = {"1": "whole", "2": "half", "4": "quarter", "8": "eighth"}
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.1 Partwise//EN" '
           '"http://www.musicxml.org/dtds/partwise.dtd">',
           '<score-partwise version="3.1">',
           '<work><work-title>%s</work-title></work>' % title,
           '<part-list><score-part id="P1"><part-name print-object="no">Melody</part-name></score-part></part-list>',
           '<part id="P1">']
    bars = bars_of(chart)
    for i, bar in enumerate(bars):
        out.append('<measure number="%d">' % (i + 1))
        if i > 0 and i % BARS_PER_LINE == 0:
            out.append('<print new-system="yes"/>')
        if i == 0:
            out.append('<attributes><divisions>2</divisions><key><fifths>%d</fifths><mode>%s</mode></key>'
                       '<time><beats>%d</beats><beat-type>4</beat-type></time><clef><sign>G</sign>'
                       '<line>2</line></clef></attributes>' % (fifths, mode, beats))
        if bar["opens"]:
            out.append('<barline location="left"><bar-style>heavy-light</bar-style>'
                       '<repeat direction="forward"/></barline>')
        # Chords at their beats, notes in order: each harmony goes before the
        # note that starts at its beat.
        starts = {}
        at = 0
        for root, acc, kind, b in bar["chords"]:
            starts[at] = (root, acc, kind)
            at += b * 2
        at = 0
        for step, alter, octave, eighths, dur, dot in parse_notes(bar["melody"]):
            if at in starts:
                root, acc, kind = starts.pop(at)
                xk = KINDS[kind]
                out.append('<harmony><root><root-step>%s</root-step>%s</root>'
                           '<kind text="%s">%s</kind></harmony>'
                           % (root, '<root-alter>%d</root-alter>' % {"#": 1, "b": -1}[acc] if acc else "",
                              xk[2], xk[1]))
            for later in sorted(k for k in starts if at < k < at + eighths):
                root, acc, kind = starts.pop(later)
                xk = KINDS[kind]
                out.append('<harmony><root><root-step>%s</root-step>%s</root>'
                           '<kind text="%s">%s</kind><offset>%d</offset></harmony>'
                           % (root, '<root-alter>%d</root-alter>' % {"#": 1, "b": -1}[acc] if acc else "",
                              xk[2], xk[1], later - at))
            note = ['<note>']
            if step is None:
                note.append('<rest/>')
            else:
                note.append('<pitch><step>%s</step>%s<octave>%d</octave></pitch>'
                            % (step, '<alter>%d</alter>' % alter if alter else "", octave))
            note.append('<duration>%d</duration><voice>1</voice><type>%s</type>%s</note>'
                        % (eighths, types[dur], '<dot/>' if dot else ""))
            out.append("".join(note))
            at += eighths
        assert not starts and at == beats * 2, (title, i)
        if bar["closes"]:
            out.append('<barline location="right"><bar-style>light-heavy</bar-style>'
                       '<repeat direction="backward"/></barline>')
        elif i + 1 == len(bars):
            out.append('<barline location="right"><bar-style>light-heavy</bar-style></barline>')
        out.append('</measure>')
    out += ['</part>', '</score-partwise>']
    return "\n".join(out) + "\n"


# The typed chart: chord names set in a sans-serif font between "|" bar
# lines, two chords to a bar where the harmony moves faster.
TYPED = [
    "| Cmaj7 | Am7 | Dm7  G7 | Cmaj7 |",
    "| Bbmaj7 | Ebmaj7 | Am7b5  D7 | Gm7 |",
    "| F#m7 | B7 | Em7  A7 | Dmaj7 |",
    "| Bbm6 | Eb9 | Abmaj7  Db7 | Gbmaj7 |",
]


def typed_text():
    lines = []
    for line in TYPED:
        bars = [b.split() for b in line.strip("| ").split("|")]
        text = ""
        for chords in bars:
            slots = [chords[0], "-", "-", "-"] if len(chords) == 1 else [chords[0], "-", chords[1], "-"]
            text += "| " + " ".join(slots) + " "
        lines.append(text + "|")
    return "\n".join(lines) + "\n"


def run(*args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def grey_page(source, target):
    """A greyscale PNG on white paper, the page's blank foot cut off."""
    run("convert", source, "-background", "white", "-alpha", "remove", "-alpha", "off",
        "-colorspace", "Gray", "-trim", "+repage", "-bordercolor", "white", "-border", "60", "-depth", "8", "-strip", target)


def worn_copy(source, target):
    """Turned 1.5 degrees, blurred, with noise (the same on every run), saved
    as JPEG at quality 50."""
    run("convert", "-seed", "7", source, "-background", "white", "-rotate", "1.5", "-blur", "0x0.8",
        "-attenuate", "0.35", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "50", "-strip", target)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests", "fixtures", "scans")
    for tool in ("lilypond", "mscore3", "convert"):
        if not shutil.which(tool):
            raise SystemExit(tool + " is needed (apt-get install lilypond musescore3 imagemagick)")
    with tempfile.TemporaryDirectory() as work:
        for n, chart in enumerate(CHARTS, 1):
            base = "sheet-%02d" % n
            ly = os.path.join(work, base + ".ly")
            with open(ly, "w") as f:
                f.write(lilypond_source(chart))
            run("lilypond", "--png", "-dresolution=%d" % DPI, "-dno-point-and-click",
                "-o", os.path.join(work, base), ly)
            xml = os.path.join(work, base + ".musicxml")
            with open(xml, "w") as f:
                f.write(musicxml_source(chart))
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            run("mscore3", "-r", str(DPI), "-o", os.path.join(work, base + "-ms.png"), xml, env=env)
            for engraver, page in (("lilypond", base + ".png"), ("musescore", base + "-ms-1.png")):
                name = "%s-%s" % (base, engraver)
                grey_page(os.path.join(work, page), os.path.join(out, name + ".png"))
                worn_copy(os.path.join(out, name + ".png"), os.path.join(out, name + "-worn.jpg"))
                with open(os.path.join(out, name + ".txt"), "w") as f:
                    f.write(chart_text(chart))
        typed = os.path.join(out, "typed-01-sans")
        run("convert", "-size", "1240x640", "xc:white", "-font", "DejaVu-Sans", "-pointsize", "30",
            "-fill", "black", "-annotate", "+70+120", "\n\n".join(TYPED), "-colorspace", "Gray",
            "-depth", "8", "-strip", typed + ".png")
        with open(typed + ".txt", "w") as f:
            f.write(typed_text())


if __name__ == "__main__":
    main()
