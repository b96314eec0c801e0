#!/usr/bin/env python3
"""Writes lead sheets made like the ones people share, for the import benches.

Each file is what a notation program exports for a song: credits, page
layout and fonts, a voice with its melody, chord symbols and two or three
verses of lyrics, a piano on two staves and a bass, and a road map with
many jumps (repeats with endings, segno, To Coda, D.S. or D.C. al Coda or
al Fine, rehearsal marks, system breaks). The same seed writes the same
files on every machine.

Usage: bench/make_lead_sheets.py FOLDER [COUNT] [SEED]
"""
import os
import random
import sys

STEPS = ["C", "D", "E", "F", "G", "A", "B"]
SEMITONES = [0, 2, 4, 5, 7, 9, 11]
# Chord kinds as notation programs write them: (kind, text, degrees).
KINDS = [
    ("major", "", []),
    ("major-seventh", "maj7", []),
    ("minor-seventh", "m7", []),
    ("dominant", "7", []),
    ("dominant-ninth", "9", []),
    ("minor", "m", []),
    ("half-diminished", "m7b5", []),
    ("diminished-seventh", "dim7", []),
    ("major-sixth", "6", []),
    ("suspended-fourth", "sus4", [("7", "0", "add")]),
    ("dominant", "7b9", [("9", "-1", "add")]),
    ("dominant", "7#5", [("5", "1", "alter")]),
    ("major", "add9", [("9", "0", "add")]),
]
# Roman-numeral progressions in a major key: (scale degree, kind index).
PHRASES = [
    [(1, 1), (6, 2), (2, 2), (5, 3)],
    [(2, 2), (5, 3), (1, 1), (1, 8)],
    [(3, 2), (6, 3), (2, 2), (5, 4)],
    [(4, 1), (4, 5), (3, 2), (6, 10)],
    [(1, 0), (5, 0), (6, 5), (4, 0)],
    [(7, 6), (3, 11), (6, 2), (2, 9)],
    [(1, 12), (4, 0), (1, 0), (5, 3)],
]
WORDS = ("love moon night dream heart rain light sky home road wind sea star blue "
         "time soul fire song day way old gold morn kind true far near").split()
SYLLABLES = [("sum", "mer"), ("ev", "ning"), ("mem", "o", "ries"), ("yes", "ter", "day"),
             ("mor", "ning"), ("to", "geth", "er"), ("for", "ev", "er"), ("go", "ing")]
TYPES = {1: "quarter", 2: "half", 3: "half", 4: "whole", 0.5: "eighth", 1.5: "quarter"}
RHYTHMS = [[1, 1, 1, 1], [2, 1, 1], [1.5, 0.5, 2], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 1, 1],
           [3, 1], [4], [0.5, 0.5, 0.5, 0.5, 2], [2, 2],
           [1, 1, 1], [2, 1], [3], [1.5, 0.5, 1], [0.5, 0.5, 1, 1]]
DIV = 24
FIFTHS_OF_STEP = {"F": -1, "C": 0, "G": 1, "D": 2, "A": 3, "E": 4, "B": 5}


def key_steps(fifths):
    """The steps of a major key with their alterations, tonic first."""
    order = "FCGDAEB"
    tonic = order[(fifths + 1) % 7]
    start = STEPS.index(tonic)
    scale = []
    for k in range(7):
        step = STEPS[(start + k) % 7]
        lof = order.index(step) - 1
        alter = 0
        while lof + 7 * alter < fifths - 1:
            alter += 1
        while lof + 7 * alter > fifths + 5:
            alter -= 1
        scale.append((step, alter))
    return scale


class Song:
    def __init__(self, rng, number):
        self.rng = rng
        self.number = number
        self.fifths = rng.choice([-4, -3, -2, -1, 0, 0, 1, 2, 3])
        self.scale = key_steps(self.fifths)
        self.beats = rng.choice([4, 4, 4, 4, 3])
        self.verses = rng.choice([2, 2, 3])
        self.bars = self.road_map()

    def road_map(self):
        """Bars as lists of marks, in one of the road maps real charts use."""
        rng = self.rng
        a = rng.choice([4, 8])
        bars = []

        def section(length, letter):
            first = len(bars)
            for _ in range(length):
                bars.append([])
            bars[first].append("R" + letter)
            return first

        style = rng.randrange(4)
        intro = section(4, "A") if rng.random() < 0.5 else None
        if style == 0:
            # Segno inside a repeat, To Coda before the first ending, D.S. al Coda.
            start = section(a, "A")
            bars[start].append("[")
            bars[start + 1].append("S")
            bars[start + a - 2].append("T")
            bars.extend([["e1"], ["]", "s1"], ["e2"], ["d2"]])
            section(a, "B")
            bars[-1].append("DSC")
            coda = section(4, "C")
            bars[coda].append("C")
        elif style == 1:
            # AABA with first and second endings, then D.C. al Fine.
            start = section(a, "A")
            bars[start].append("[")
            bars.extend([["e1"], ["]", "s1"], ["e2", "F", "d2"]])
            section(a, "B")
            section(a, "A")
            bars[-1].append("DCF")
        elif style == 2:
            # Verse repeated three times, chorus with D.S. al Fine.
            start = section(a, "A")
            bars[start].append("[")
            bars[start].append("S")
            bars[-1].append("]3")
            chorus = section(a, "B")
            bars[chorus + a - 1].append("F")
            section(4, "C")
            bars[-1].append("DSF")
        else:
            # Two repeated sections, D.S. al Coda with the segno after the intro.
            start = section(a, "A")
            bars[start].extend(["[", "S"])
            bars[-1].append("]")
            b = section(a, "B")
            bars[b].append("[")
            bars[b + a - 1].append("T")
            bars.extend([["e1"], ["]", "s1"], ["e2", "DSC", "d2"]])
            coda = section(4, "C")
            bars[coda].append("C")
        return bars

    def chord(self, degree, kind):
        step, alter = self.scale[(degree - 1) % 7]
        return step, alter, KINDS[kind]

    def pitch(self, degree, octave):
        step, alter = self.scale[(degree - 1) % 7]
        return step, alter, octave + (1 if STEPS.index(step) < STEPS.index(self.scale[0][0]) else 0)


def attrs(**kw):
    return "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in kw.items())


def note_xml(step, alter, octave, quarters, voice, staff=None, chord=False, tie=None, beam=None,
             stem="up", lyrics=(), rest=False, x=0):
    duration = int(quarters * DIV)
    out = ['<note%s>' % attrs(default_x=x)]
    if chord:
        out.append("<chord/>")
    if rest:
        out.append("<rest/>")
    else:
        out.append("<pitch><step>%s</step>%s<octave>%d</octave></pitch>"
                   % (step, "<alter>%d</alter>" % alter if alter else "", octave))
    out.append("<duration>%d</duration>" % duration)
    if tie:
        out.append('<tie type="%s"/>' % tie)
    out.append("<voice>%d</voice><type>%s</type>" % (voice, TYPES[quarters]))
    if quarters in (1.5, 3):
        out.append("<dot/>")
    if alter and not rest:
        out.append("<accidental>%s</accidental>" % ("flat" if alter < 0 else "sharp"))
    if not rest:
        out.append("<stem>%s</stem>" % stem)
    if staff:
        out.append("<staff>%d</staff>" % staff)
    if beam:
        out.append('<beam number="1">%s</beam>' % beam)
    if tie:
        out.append('<notations><tied type="%s"/></notations>' % tie)
    for number, syllabic, text in lyrics:
        out.append('<lyric number="%d" default-x="6.5" default-y="%d" relative-y="-30">'
                   "<syllabic>%s</syllabic><text>%s</text></lyric>"
                   % (number, -80 - 20 * number, syllabic, text))
    out.append("</note>")
    return "".join(out)


def harmony_xml(song, degree, kind, beat_offset):
    step, alter, (kind_value, text, degrees) = song.chord(degree, kind)
    out = ['<harmony print-frame="no" default-y="25">']
    out.append("<root><root-step>%s</root-step>%s</root>"
               % (step, "<root-alter>%d</root-alter>" % alter if alter else ""))
    out.append('<kind text="%s"%s>%s</kind>' % (text, ' use-symbols="no"' if text else "", kind_value))
    for value, alt, kind_type in degrees:
        out.append("<degree><degree-value>%s</degree-value><degree-alter>%s</degree-alter>"
                   "<degree-type>%s</degree-type></degree>" % (value, alt, kind_type))
    if beat_offset:
        out.append("<offset>%d</offset>" % int(beat_offset * DIV))
    out.append("</harmony>")
    return "".join(out)


def direction_xml(inner, placement="above", sound=""):
    return ('<direction placement="%s"><direction-type>%s</direction-type>%s</direction>'
            % (placement, inner, sound))


JUMPS = {
    "DSC": ("D.S. al Coda", '<sound dalsegno="segno"/>'),
    "DSF": ("D.S. al Fine", '<sound dalsegno="segno"/>'),
    "DCF": ("D.C. al Fine", '<sound dacapo="yes"/>'),
}


def left_barline(marks):
    inner = ""
    for m in marks:
        if m.startswith("e"):
            inner += '<ending number="%s" type="start" default-y="40">%s.</ending>' % (m[1:], m[1:])
    if "[" in marks:
        inner = '<bar-style>heavy-light</bar-style>' + inner + '<repeat direction="forward"/>'
    return '<barline location="left">%s</barline>' % inner if inner else ""


def right_barline(marks, last):
    inner = ""
    repeat = [m for m in marks if m.startswith("]")]
    if repeat or last:
        inner += "<bar-style>light-heavy</bar-style>"
    elif "F" in marks:
        inner += "<bar-style>light-light</bar-style>"
    for m in marks:
        if m[0] in "sd":
            inner += '<ending number="%s" type="%s"/>' % (m[1:], "stop" if m[0] == "s" else "discontinue")
    for m in repeat:
        inner += '<repeat direction="backward"%s/>' % (' times="%s"' % m[1:] if m[1:] else "")
    return '<barline location="right">%s</barline>' % inner if inner else ""


def write_song(song, path):
    rng = song.rng
    bars = song.bars
    # Chords: one phrase of four bars after another; two chords in some bars.
    chords = []
    for i in range(len(bars)):
        phrase = PHRASES[(i // 4 + song.number) % len(PHRASES)]
        degree, kind = phrase[i % 4]
        second = None
        if rng.random() < 0.35:
            second = ((degree + 3) % 7 + 1, 3)
        chords.append(((degree, kind), second))
    # Rhythms and melody.
    rhythms = []
    for i in range(len(bars)):
        choices = [r for r in RHYTHMS if abs(sum(r) - song.beats) < 1e-9]
        rhythms.append(rng.choice(choices))
    melody_degree = [rng.randint(1, 7) for _ in range(len(bars) * 8)]

    title = "%s %s" % (rng.choice(WORDS).title(), rng.choice(WORDS).title())
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="no"?>',
           '<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.1 Partwise//EN" '
           '"http://www.musicxml.org/dtds/partwise.dtd">',
           '<score-partwise version="3.1">',
           "<work><work-number>%d</work-number><work-title>%s</work-title></work>" % (song.number, title),
           "<movement-title>%s</movement-title>" % title,
           "<identification>",
           '<creator type="composer">Bench Writer %d</creator>' % (song.number % 17),
           '<creator type="lyricist">%s</creator>' % rng.choice(["Swing", "Ballad", "Bossa Nova", "Pop", "Waltz"]),
           "<rights>Written for the import benches</rights>",
           "<encoding><software>bench lead sheet writer</software><encoding-date>2026-01-01</encoding-date>"
           '<supports element="accidental" type="yes"/><supports element="beam" type="yes"/>'
           '<supports element="print" attribute="new-page" type="yes" value="yes"/>'
           '<supports element="print" attribute="new-system" type="yes" value="yes"/>'
           '<supports element="stem" type="yes"/></encoding>',
           "</identification>",
           "<defaults><scaling><millimeters>7.05556</millimeters><tenths>40</tenths></scaling>"
           "<page-layout><page-height>1683.36</page-height><page-width>1190.88</page-width>"
           '<page-margins type="even"><left-margin>56.6929</left-margin><right-margin>56.6929</right-margin>'
           "<top-margin>56.6929</top-margin><bottom-margin>113.386</bottom-margin></page-margins>"
           '<page-margins type="odd"><left-margin>56.6929</left-margin><right-margin>56.6929</right-margin>'
           "<top-margin>56.6929</top-margin><bottom-margin>113.386</bottom-margin></page-margins></page-layout>"
           "<system-layout><system-margins><left-margin>0</left-margin><right-margin>0</right-margin>"
           "</system-margins><system-distance>121</system-distance><top-system-distance>70</top-system-distance>"
           "</system-layout><staff-layout><staff-distance>65</staff-distance></staff-layout>"
           '<appearance><line-width type="stem">0.7875</line-width><line-width type="beam">5</line-width>'
           '<line-width type="staff">0.9375</line-width><line-width type="light barline">1.875</line-width>'
           '<line-width type="heavy barline">5</line-width><line-width type="leger">1.875</line-width>'
           '<note-size type="grace">70</note-size><note-size type="cue">70</note-size></appearance>'
           '<music-font font-family="Bravura" font-size="20"/><word-font font-family="Liberation Serif" '
           'font-size="10"/><lyric-font font-family="Liberation Serif" font-size="11"/></defaults>',
           '<credit page="1"><credit-type>title</credit-type><credit-words default-x="595" default-y="1626" '
           'justify="center" valign="top" font-size="22">%s</credit-words></credit>' % title,
           '<credit page="1"><credit-type>composer</credit-type><credit-words default-x="1134" default-y="1526" '
           'justify="right" valign="bottom">Bench Writer %d</credit-words></credit>' % (song.number % 17),
           "<part-list>"]
    parts = [("P1", "Voice", 53, 1), ("P2", "Piano", 1, 2), ("P3", "Bass", 33, 1)]
    if rng.random() < 0.3:
        parts.append(("P4", "Guitar", 25, 1))
    out.append('<part-group type="start" number="1"><group-symbol>brace</group-symbol></part-group>')
    for pid, name, program, _ in parts:
        out.append('<score-part id="%s"><part-name>%s</part-name><part-abbreviation>%s.</part-abbreviation>'
                   '<score-instrument id="%s-I1"><instrument-name>%s</instrument-name></score-instrument>'
                   '<midi-device id="%s-I1" port="1"></midi-device>'
                   '<midi-instrument id="%s-I1"><midi-channel>%d</midi-channel><midi-program>%d</midi-program>'
                   "<volume>78.7402</volume><pan>0</pan></midi-instrument></score-part>"
                   % (pid, name, name[:3], pid, name, pid, pid, len(out) % 15 + 1, program))
    out.append('<part-group type="stop" number="1"/>')
    out.append("</part-list>")

    for pid, name, _, staves in parts:
        out.append('<part id="%s">' % pid)
        melody = 0
        for i, marks in enumerate(bars):
            m = ['<measure number="%d" width="%d">' % (i + 1, 220 + (i % 3) * 17)]
            if i % 4 == 0:
                if i == 0:
                    m.append("<print><system-layout><system-margins><left-margin>50</left-margin>"
                             "<right-margin>0</right-margin></system-margins><top-system-distance>170"
                             "</top-system-distance></system-layout></print>")
                else:
                    m.append('<print new-system="yes"><system-layout><system-distance>%d</system-distance>'
                             "</system-layout></print>" % (110 + i % 20))
            m.append(left_barline(marks))
            if i == 0:
                m.append("<attributes><divisions>%d</divisions><key><fifths>%d</fifths><mode>major</mode></key>"
                         "<time><beats>%d</beats><beat-type>4</beat-type></time>" % (DIV, song.fifths, song.beats))
                if staves == 2:
                    m.append("<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                             "<clef number=\"2\"><sign>F</sign><line>4</line></clef>")
                elif name == "Bass":
                    m.append("<clef><sign>F</sign><line>4</line></clef>")
                else:
                    m.append("<clef><sign>G</sign><line>2</line></clef>")
                m.append("</attributes>")
            top = pid == "P1"
            if top:
                for mk in marks:
                    if mk.startswith("R"):
                        m.append(direction_xml('<rehearsal font-weight="bold" font-size="14">%s</rehearsal>'
                                               % mk[1:]))
                if i == 0:
                    m.append(direction_xml('<metronome parentheses="no"><beat-unit>quarter</beat-unit>'
                                           "<per-minute>%d</per-minute></metronome>" % rng.randint(70, 200),
                                           sound='<sound tempo="%d"/>' % rng.randint(70, 200)))
                    m.append(direction_xml("<dynamics><mf/></dynamics>", "below"))
                if "S" in marks:
                    m.append(direction_xml('<segno default-y="20"/>', sound='<sound segno="segno"/>'))
                if "C" in marks:
                    m.append(direction_xml('<coda default-y="20"/>', sound='<sound coda="coda"/>'))
            if pid in ("P1", "P4"):
                (degree, kind), second = chords[i]
                m.append(harmony_xml(song, degree, kind, 0))
            beat = 0
            if pid == "P1":
                rhythm = rhythms[i]
                beamed = None
                verse_count = song.verses if any(mk in ("[", "e1") for mk in bars[max(0, i - 8):i + 1]) else 1
                for k, q in enumerate(rhythm):
                    if pid in ("P1", "P4") and second and abs(beat - 2) < 1e-9:
                        m.append(harmony_xml(song, second[0], second[1], 0))
                    deg = melody_degree[melody % len(melody_degree)]
                    melody += 1
                    step, alter, octave = song.pitch(deg, 4)
                    rest = k == len(rhythm) - 1 and i % 8 == 7
                    lyrics = []
                    if not rest:
                        # A word of two syllables over the bar's first two
                        # notes, single words after them.
                        for v in range(1, verse_count + 1):
                            word = SYLLABLES[(i + v) % len(SYLLABLES)]
                            if k < 2:
                                lyrics.append((v, "begin" if k == 0 else "end", word[k]))
                            else:
                                lyrics.append((v, "single", WORDS[(melody * 3 + v) % len(WORDS)]))
                    # Eighths are beamed in pairs; a lone one has a flag.
                    beam = None
                    if q == 0.5 and beamed == "begin":
                        beam = "end"
                    elif q == 0.5 and k + 1 < len(rhythm) and rhythm[k + 1] == 0.5:
                        beam = "begin"
                    beamed = beam
                    m.append(note_xml(step, alter, octave, q, 1, beam=beam, lyrics=lyrics, rest=rest,
                                      stem="down" if octave >= 5 else "up", x=12 + int(beat * 50)))
                    beat += q
            elif pid == "P2":
                (degree, kind), _ = chords[i]
                root_step, root_alter, _ = song.chord(degree, kind)
                for half in range(2 if song.beats == 4 else 1):
                    q = 2 if song.beats == 4 else 3
                    for n, d in enumerate((degree, degree + 2, degree + 4)):
                        step, alter, octave = song.pitch(d, 4)
                        m.append(note_xml(step, alter, octave, q, 1, staff=1, chord=n > 0, x=14 + half * 100))
                m.append("<backup><duration>%d</duration></backup>" % (song.beats * DIV))
                for b in range(song.beats):
                    step, alter, octave = song.pitch(degree + (4 if b % 2 else 0), 2)
                    m.append(note_xml(step, alter, octave, 1, 5, staff=2, stem="down", x=14 + b * 50))
            else:
                (degree, kind), _ = chords[i]
                for b in range(song.beats):
                    step, alter, octave = song.pitch(degree + (0, 2, 4, 5)[b % 4], 2)
                    m.append(note_xml(step, alter, octave, 1, 1, stem="up", x=14 + b * 50))
            if top:
                if "T" in marks:
                    m.append(direction_xml('<words font-weight="bold">To Coda</words>',
                                           sound='<sound tocoda="coda"/>'))
                if "F" in marks:
                    m.append(direction_xml('<words font-style="italic">Fine</words>', sound='<sound fine="yes"/>'))
                for mk in marks:
                    if mk in JUMPS:
                        words, sound = JUMPS[mk]
                        m.append(direction_xml('<words font-style="italic">%s</words>' % words, sound=sound))
            m.append(right_barline(marks, i == len(bars) - 1))
            m.append("</measure>")
            out.append("".join(m))
        out.append("</part>")
    out.append("</score-partwise>")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 120
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 150
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(seed)
    for k in range(count):
        song = Song(rng, k)
        write_song(song, os.path.join(folder, "%03d-bench.musicxml" % k))


if __name__ == "__main__":
    main()
