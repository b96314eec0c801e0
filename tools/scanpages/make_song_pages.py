#!/usr/bin/env python3
"""Makes lead sheets laid out like the pages of real song books, for the
scanner's accuracy test: a title, a composer line, lyrics under the staff,
triplet brackets, ties across bar lines, a pickup bar on some, one to four
chords in a bar with long and slash names, three to six systems a page.

The songs are our own, made up from a fixed seed. Each is engraved by
LilyPond and by MuseScore 3 (from a MusicXML file written here) as a
greyscale page at 150 dpi, exactly as those programs lay it out, and each
page gets two copies:
  -worn.jpg   turned 1.5 degrees, blurred, with noise, JPEG at quality 50;
  -photo.jpg  a slight perspective (2 to 4 degrees), light falling off
              across the page, blurred, JPEG at quality 60.
Typed charts follow: chord names between "|" bar lines in sans-serif and
serif fonts. Beside each page a .txt file holds the chart the page shows,
one slot a beat, one printed line a line: what the scanner should read. A
pickup bar without a chord is no bar of the chart.

Needs lilypond, mscore3 and ImageMagick's convert:
    tools/scanpages/make_song_pages.py [output folder] [count]
(default tests/fixtures/scans/songs, 40 songs). Clean pages are written as
16-level grey PNGs to keep them small.
"""
import math
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile

DPI = 150
SEED = 59

# kind -> (LilyPond chordmode suffix, MusicXML kind, MusicXML degrees)
KINDS = {
    "": ("", "major", []),
    "m": (":m", "minor", []),
    "7": (":7", "dominant", []),
    "maj7": (":maj7", "major-seventh", []),
    "m7": (":m7", "minor-seventh", []),
    "6": (":6", "major-sixth", []),
    "m6": (":m6", "minor-sixth", []),
    "9": (":9", "dominant-ninth", []),
    "m9": (":m9", "minor-ninth", []),
    "maj9": (":maj9", "major-ninth", []),
    "13": (":13", "dominant-13th", []),
    "m7b5": (":m7.5-", "half-diminished", []),
    "o7": (":dim7", "diminished-seventh", []),
    "sus4": (":sus4", "suspended-fourth", []),
    "7sus4": (":7sus4", "dominant", [(4, 0, "add"), (3, 0, "subtract")]),
    "7b9": (":7.9-", "dominant", [(9, -1, "add")]),
    "7#9": (":7.9+", "dominant", [(9, 1, "add")]),
    "7#5": (":7.5+", "augmented-seventh", []),
}
COMMON = ["", "m", "7", "maj7", "m7", "m7", "7", "6", "9", "m7b5", "o7", "7sus4", "7b9", "m9", "maj9", "13",
          "sus4", "m6", "7#9", "7#5"]

FIRST = ["Morning", "Silver", "Quiet", "Paper", "Winter", "Golden", "Lonely", "River", "Autumn", "Broken",
         "Midnight", "Summer", "Velvet", "Distant", "Little", "Painted"]
SECOND = ["Road", "Harbour", "Garden", "Letter", "Window", "Moon", "Waltz", "Bridge", "Station", "Rain",
          "Dream", "Song", "Street", "Light", "Heart", "Blues"]
NAMES = ["Anna Lindqvist", "Tom Okafor", "Rosa Maren", "Jules Pereira", "Ida Kowal", "Sam Whitfield",
         "Lea Brandt", "Omar Castell"]
SYLLABLES = ["la", "da", "the", "sun", "goes", "down", "on", "my", "way", "home", "you", "and", "I", "walk",
             "a", "long", "the", "shore", "when", "night", "falls", "we", "sing", "love", "a", "gain", "o", "ver",
             "blue", "sky", "rain", "ing", "slow", "ly"]

NOTE_NAMES = "cdefgab"
SCALE_MAJOR = [0, 2, 4, 5, 7, 9, 11]
ROOTS = ["C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def make_song(rng, n):
    beats = rng.choice([4, 4, 4, 3])
    fifths = rng.randint(-4, 4)
    mode = rng.choice(["major", "major", "minor"])
    systems = rng.randint(3, 6)
    per_line = 4
    bars = []
    for _ in range(systems * per_line):
        if beats == 4:
            split = rng.choice([[4], [4], [2, 2], [2, 2], [2, 1, 1], [1, 1, 1, 1], [3, 1]])
        else:
            split = rng.choice([[3], [3], [2, 1], [1, 1, 1]])
        chords = []
        for b in split:
            root = rng.choice(ROOTS)
            kind = rng.choice(COMMON)
            bass = ""
            if kind in ("", "m", "7", "maj7", "m7") and rng.random() < 0.15:
                bass = rng.choice(ROOTS)
                if bass == root:
                    bass = ""
            chords.append((root, kind, bass, b))
        bars.append({"chords": chords, "melody": make_melody(rng, beats)})
    # Ties: the last note of a bar held into the next one's first.
    for i in range(len(bars) - 1):
        if rng.random() < 0.2:
            last = bars[i]["melody"][-1]
            first = bars[i + 1]["melody"][0]
            if last["kind"] == "note" and first["kind"] == "note":
                first["pitch"] = last["pitch"]
                last["tie"] = True
                first["tied"] = True
    pickup = rng.random() < 0.5
    title = "%s %s" % (rng.choice(FIRST), rng.choice(SECOND))
    return {"n": n, "title": title, "composer": rng.choice(NAMES), "beats": beats, "fifths": fifths,
            "mode": mode, "bars": bars, "pickup": pickup, "per_line": per_line}


def make_melody(rng, beats):
    """Notes as dicts: kind note/rest, pitch (diatonic step from c'), length
    in sixths of a beat, triplet flag."""
    out = []
    left = beats
    while left > 0:
        choice = rng.random()
        if left >= 2 and choice < 0.2:
            out.append(note(rng, 12))
            left -= 2
        elif choice < 0.35:
            # A triplet of eighths on one beat.
            for _ in range(3):
                out.append(note(rng, 2, triplet=True))
            left -= 1
        elif choice < 0.6:
            out.append(note(rng, 3))
            out.append(note(rng, 3))
            left -= 1
        elif choice < 0.66:
            out.append({"kind": "rest", "length": 6})
            left -= 1
        else:
            out.append(note(rng, 6))
            left -= 1
    return out


def note(rng, length, triplet=False):
    return {"kind": "note", "pitch": rng.randint(2, 11), "length": length, "triplet": triplet}


def pitch_of(step):
    """Diatonic step from c' (0) -> (letter, octave) with c' = octave 4."""
    return NOTE_NAMES[step % 7], 4 + step // 7


def chord_text(c):
    root, kind, bass, _ = c
    return root + kind + ("/" + bass if bass else "")


def chart_text(song):
    lines = []
    bars = song["bars"]
    for start in range(0, len(bars), song["per_line"]):
        line = ""
        for bar in bars[start:start + song["per_line"]]:
            slots = []
            for c in bar["chords"]:
                slots += [chord_text(c)] + ["-"] * (c[3] - 1)
            line += "| " + " ".join(slots) + " "
        lines.append(line + "|")
    return "\n".join(lines) + "\n"


def lily_pitch_name(root):
    name = root[0].lower()
    if len(root) > 1:
        name += "is" if root[1] == "#" else "es"
    return name.replace("ees", "es").replace("aes", "as")


def lily_duration(length):
    return {2: "8", 3: "8", 6: "4", 12: "2", 18: "2.", 24: "1"}[length]


def lilypond_source(song):
    keys_major = ["ces", "ges", "des", "as", "es", "bes", "f", "c", "g", "d", "a", "e", "b", "fis", "cis"]
    keys_minor = ["as", "es", "bes", "f", "c", "g", "d", "a", "e", "b", "fis", "cis", "gis", "dis", "ais"]
    key = (keys_major if song["mode"] == "major" else keys_minor)[song["fifths"] + 7]
    harmony, melody, words = [], [], []
    if song["pickup"]:
        harmony.append("\\partial 4 s4")
        melody.append("\\partial 4 g'4")
        words.append("and")
    for i, bar in enumerate(song["bars"]):
        for root, kind, bass, b in bar["chords"]:
            dur = {1: "4", 2: "2", 3: "2.", 4: "1"}[b]
            bass_text = "/" + lily_pitch_name(bass) if bass else ""
            suffix = KINDS[kind][0]
            harmony.append(lily_pitch_name(root) + dur + suffix + bass_text)
        notes = bar["melody"]
        k = 0
        while k < len(notes):
            n = notes[k]
            if n.get("triplet"):
                group = notes[k:k + 3]
                melody.append("\\tuplet 3/2 { " + " ".join(lily_note(x) for x in group) + " }")
                words.extend(syllable(x) for x in group if not x.get("tied"))
                k += 3
                continue
            melody.append(lily_note(n))
            if n["kind"] == "note" and not n.get("tied"):
                words.append(syllable(n))
            k += 1
        if (i + 1) % song["per_line"] == 0 and i + 1 < len(song["bars"]):
            melody.append("\\break")
    return """\\version "2.24.0"
#(set-global-staff-size 16)
\\header {{ title = "{title}" composer = "{composer}" tagline = ##f }}
\\paper {{ #(set-paper-size "a4") indent = 0 ragged-last = ##f ragged-bottom = ##t }}
\\layout {{ \\context {{ \\Score \\override NonMusicalPaperColumn.line-break-permission = ##f }} }}
harmony = \\chordmode {{ {harmony} }}
melody = {{ \\key {key} \\{mode} \\time {beats}/4 {melody} \\bar "|." }}
words = \\lyricmode {{ {words} }}
\\score {{ << \\new ChordNames \\harmony \\new Staff {{ \\new Voice = "tune" \\melody }}
  \\new Lyrics \\lyricsto "tune" \\words >> }}
""".format(title=song["title"], composer=song["composer"], harmony=" ".join(harmony), key=key,
           mode=song["mode"], beats=song["beats"], melody=" ".join(melody), words=" ".join(words))


def syllable(n):
    return n["syllable"]


def lily_note(n):
    if n["kind"] == "rest":
        return "r" + lily_duration(n["length"])
    letter, octave = pitch_of(n["pitch"])
    marks = "'" * (octave - 3)
    return letter + marks + lily_duration(n["length"]) + ("~" if n.get("tie") else "")


def musicxml_source(song):
    types = {2: "eighth", 3: "eighth", 6: "quarter", 12: "half", 18: "half", 24: "whole"}
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE score-partwise PUBLIC "-//Recordare//DTD MusicXML 3.1 Partwise//EN" '
           '"http://www.musicxml.org/dtds/partwise.dtd">',
           '<score-partwise version="3.1">',
           '<work><work-title>%s</work-title></work>' % song["title"],
           '<identification><creator type="composer">%s</creator></identification>' % song["composer"],
           '<defaults><scaling><millimeters>5.6</millimeters><tenths>40</tenths></scaling></defaults>',
           '<part-list><score-part id="P1"><part-name print-object="no">Voice</part-name></score-part></part-list>',
           '<part id="P1">']
    attributes = ('<attributes><divisions>6</divisions><key><fifths>%d</fifths><mode>%s</mode></key>'
                  '<time><beats>%d</beats><beat-type>4</beat-type></time><clef><sign>G</sign>'
                  '<line>2</line></clef></attributes>' % (song["fifths"], song["mode"], song["beats"]))
    if song["pickup"]:
        out.append('<measure number="0" implicit="yes">' + attributes +
                   '<note><pitch><step>G</step><octave>4</octave></pitch><duration>6</duration><voice>1</voice>'
                   '<type>quarter</type><lyric><syllabic>single</syllabic><text>and</text></lyric></note>'
                   '</measure>')
    for i, bar in enumerate(song["bars"]):
        out.append('<measure number="%d">' % (i + 1))
        if i > 0 and i % song["per_line"] == 0:
            out.append('<print new-system="yes"/>')
        if i == 0 and not song["pickup"]:
            out.append(attributes)
        starts = {}
        at = 0
        for c in bar["chords"]:
            starts[at] = c
            at += c[3] * 6
        at = 0
        notes = bar["melody"]
        for k, n in enumerate(notes):
            for when in sorted(w for w in list(starts) if w <= at):
                out.append(harmony_xml(starts.pop(when), when - at))
            later = sorted(w for w in starts if at < w < at + n["length"])
            for when in later:
                out.append(harmony_xml(starts.pop(when), when - at))
            x = ['<note>']
            if n["kind"] == "rest":
                x.append('<rest/>')
            else:
                letter, octave = pitch_of(n["pitch"])
                x.append('<pitch><step>%s</step><octave>%d</octave></pitch>' % (letter.upper(), octave))
            x.append('<duration>%d</duration>' % n["length"])
            if n.get("tied"):
                x.append('<tie type="stop"/>')
            if n.get("tie"):
                x.append('<tie type="start"/>')
            x.append('<voice>1</voice><type>%s</type>' % types[n["length"]])
            if n["length"] == 18:
                x.append('<dot/>')
            if n.get("triplet"):
                x.append('<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes>'
                         '</time-modification>')
            notations = []
            if n.get("tied"):
                notations.append('<tied type="stop"/>')
            if n.get("tie"):
                notations.append('<tied type="start"/>')
            if n.get("triplet"):
                pos = (k - first_of_triplet(notes, k))
                if pos == 0:
                    notations.append('<tuplet type="start" bracket="yes"/>')
                elif pos == 2:
                    notations.append('<tuplet type="stop"/>')
            if notations:
                x.append('<notations>' + "".join(notations) + '</notations>')
            if n["kind"] == "note" and not n.get("tied"):
                x.append('<lyric><syllabic>single</syllabic><text>%s</text></lyric>' % n["syllable"])
            x.append('</note>')
            out.append("".join(x))
            at += n["length"]
        assert not starts and at == song["beats"] * 6, (song["title"], i)
        if i + 1 == len(song["bars"]):
            out.append('<barline location="right"><bar-style>light-heavy</bar-style></barline>')
        out.append('</measure>')
    out += ['</part>', '</score-partwise>']
    return "\n".join(out) + "\n"


def first_of_triplet(notes, k):
    start = k
    while start > 0 and notes[start - 1].get("triplet"):
        start -= 1
    return k - ((k - start) % 3)


def harmony_xml(c, offset):
    root, kind, bass, _ = c
    xk = KINDS[kind]
    parts = ['<harmony><root><root-step>%s</root-step>' % root[0]]
    if len(root) > 1:
        parts.append('<root-alter>%d</root-alter>' % (1 if root[1] == "#" else -1))
    parts.append('</root><kind text="%s">%s</kind>' % (kind, xk[1]))
    if bass:
        parts.append('<bass><bass-step>%s</bass-step>' % bass[0])
        if len(bass) > 1:
            parts.append('<bass-alter>%d</bass-alter>' % (1 if bass[1] == "#" else -1))
        parts.append('</bass>')
    for value, alter, kind_of in xk[2]:
        parts.append('<degree><degree-value>%d</degree-value><degree-alter>%d</degree-alter>'
                     '<degree-type>%s</degree-type></degree>' % (value, alter, kind_of))
    if offset:
        parts.append('<offset>%d</offset>' % offset)
    parts.append('</harmony>')
    return "".join(parts)


def give_syllables(rng, song):
    for bar in song["bars"]:
        for n in bar["melody"]:
            n["syllable"] = rng.choice(SYLLABLES)


# Typed charts: four lines of four bars between "|" bar lines.
TYPED_FONTS = [
    ("dejavu-sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
    ("liberation-sans", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
    ("freesans", "/usr/share/fonts/truetype/freefont/FreeSans.ttf"),
    ("liberation-serif", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"),
    ("noto-serif", "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf"),
]
TYPED_KINDS = ["", "m", "7", "maj7", "m7", "m7", "7", "6", "9", "m9", "m7b5", "7sus4", "13", "m6", "sus4", "7b9"]


def typed_chart(rng):
    lines, truth = [], []
    for _ in range(4):
        text, slots_line = "|", ""
        for _ in range(4):
            count = rng.choice([1, 1, 2])
            chords = [rng.choice(ROOTS) + rng.choice(TYPED_KINDS) for _ in range(count)]
            text += " " + "  ".join(chords) + " |"
            slots = [chords[0], "-", "-", "-"] if count == 1 else [chords[0], "-", chords[1], "-"]
            slots_line += "| " + " ".join(slots) + " "
        lines.append(text)
        truth.append(slots_line + "|")
    return lines, "\n".join(truth) + "\n"


def run(*args, **kw):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)


def grey_page(source, target):
    """A 16-level grey PNG on white paper, the page's blank foot cut off."""
    run("convert", source, "-background", "white", "-alpha", "remove", "-alpha", "off",
        "-colorspace", "Gray", "-trim", "+repage", "-bordercolor", "white", "-border", "60",
        "-depth", "4", "-strip", target)


def worn_copy(source, target):
    run("convert", "-seed", "7", source, "-background", "white", "-rotate", "1.5", "-blur", "0x0.8",
        "-attenuate", "0.35", "+noise", "Gaussian", "-colorspace", "Gray", "-quality", "50", "-strip", target)


def photo_copy(rng, source, target):
    """A slight perspective (the page's top edge 2 to 4 degrees off its
    foot's), light falling off from one corner, blurred, JPEG."""
    w, h = map(int, subprocess.run(["identify", "-format", "%w %h", source], check=True,
                                   capture_output=True, text=True).stdout.split())
    angle = math.radians(rng.uniform(2.0, 4.0))
    shift = int(h * math.tan(angle) / 2)
    inset = int(w * 0.02)
    sign = rng.choice([1, -1])
    corners = [(0, 0, inset, max(0, sign * shift)), (w, 0, w - inset, max(0, -sign * shift)),
               (w, h, w, h), (0, h, 0, h)]
    spec = " ".join("%d,%d %d,%d" % c for c in corners)
    dark = rng.randint(62, 75)
    run("convert", "-seed", str(rng.randint(1, 999)), source, "-background", "white", "-virtual-pixel", "white",
        "-distort", "Perspective", spec,
        "(", "+clone", "-sparse-color", "Barycentric", "0,0 gray(%d%%) %d,%d white" % (dark, w, h), ")",
        "-compose", "Multiply", "-composite", "-blur", "0x0.7", "-attenuate", "0.2", "+noise", "Gaussian",
        "-colorspace", "Gray", "-quality", "60", "-strip", target)


def engrave(song, seed, out):
    """Both engravings of one song with their copies and charts."""
    rng = random.Random(seed)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    base = "song-%02d" % song["n"]
    with tempfile.TemporaryDirectory() as work:
        ly = os.path.join(work, base + ".ly")
        with open(ly, "w") as f:
            f.write(lilypond_source(song))
        run("lilypond", "--png", "-dresolution=%d" % DPI, "-dno-point-and-click", "-o", os.path.join(work, base), ly)
        xml = os.path.join(work, base + ".musicxml")
        with open(xml, "w") as f:
            f.write(musicxml_source(song))
        run("mscore3", "-r", str(DPI), "-o", os.path.join(work, base + "-ms.png"), xml, env=env)
        for engraver, page in (("lilypond", base + ".png"), ("musescore", base + "-ms-1.png")):
            name = "%s-%s" % (base, engraver)
            source = os.path.join(work, page)
            if not os.path.exists(source):
                raise SystemExit("no page 1 of " + name)
            grey_page(source, os.path.join(out, name + ".png"))
            worn_copy(os.path.join(out, name + ".png"), os.path.join(out, name + "-worn.jpg"))
            photo_copy(rng, os.path.join(out, name + ".png"), os.path.join(out, name + "-photo.jpg"))
            with open(os.path.join(out, name + ".txt"), "w") as f:
                f.write(chart_text(song))
    sys.stdout.write(".")
    sys.stdout.flush()


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "tests", "fixtures", "scans", "songs")
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 40
    os.makedirs(out, exist_ok=True)
    for tool in ("lilypond", "mscore3", "convert"):
        if not shutil.which(tool):
            raise SystemExit(tool + " is needed (apt-get install lilypond musescore3 imagemagick)")
    rng = random.Random(SEED)
    songs = []
    for n in range(1, count + 1):
        song = make_song(rng, n)
        give_syllables(rng, song)
        songs.append(song)
    seeds = [rng.randint(1, 10 ** 6) for _ in songs]
    with multiprocessing.Pool(int(os.environ.get("SCANPAGES_JOBS", "3"))) as pool:
        pool.starmap(engrave, [(song, seed, out) for song, seed in zip(songs, seeds)])
    for name, font in TYPED_FONTS:
        for k in range(1, 3):
            lines, truth = typed_chart(rng)
            typed = os.path.join(out, "typed-%s-%d" % (name, k))
            run("convert", "-size", "1240x640", "xc:white", "-font", font, "-pointsize", "30",
                "-fill", "black", "-annotate", "+70+120", "\n\n".join(lines), "-colorspace", "Gray",
                "-depth", "4", "-strip", typed + ".png")
            with open(typed + ".txt", "w") as f:
                f.write(truth)
    print()


if __name__ == "__main__":
    main()
