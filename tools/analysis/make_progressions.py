#!/usr/bin/env python3
"""Writes the analysis corpus progressions.txt from the idiom templates below.

Every template is one harmonic idiom written in roman numerals of the map
(the numerals of tools/map/functions.tsv; "#id" picks one of two functions
with the same numeral, "x>y+n" is a pivot: x here, y in the key n semitones
higher). Each template is written out in several keys, spread over the twelve
roots, so the corpus holds every idiom in many keys; the title names the idiom
and the key. Every fifth song is marked "heldout": the statistics generator
leaves it out and the accuracy test analyses it.

    python3 tools/analysis/make_progressions.py          # rewrite
    python3 tools/analysis/make_progressions.py --check  # compare
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
MAJOR = ["C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"]
MINOR = ["Cm", "C#m", "Dm", "Ebm", "Em", "Fm", "F#m", "Gm", "G#m", "Am", "Bbm", "Bm"]

# (title, style map, minor, tempo, tags, bars, keys written): bars are "|"
# separated, each bar one, two or four chords.
JAZZ = [
    ("Major Two-Five-One", "ii | V | I | I", 8),
    ("Short Two-Five-One", "ii V | I | ii V | I", 8),
    ("I-vi-ii-V Turnaround", "I vi | ii V | I vi | ii V | I", 8),
    ("iii-vi-ii-V-I", "iii vi | ii V | I | I", 8),
    ("Three-Six-Two-Five Turnaround", "I | vi | ii | V | iii | vi | ii V | I", 6),
    ("Rhythm Changes A Section", "I vi | ii V | iii vi | ii V | I V/IV | IV iv#36 | I vi | ii V | I", 6),
    ("Rhythm Changes Chorus",
     "I vi | ii V | iii vi | ii V | I V/IV | IV iv#36 | I vi | ii V | "
     "I vi | ii V | iii vi | ii V | I V/IV | IV iv#36 | ii V | I | "
     "V/vi | V/vi | V/ii | V/ii | V/V | V/V | V | V | "
     "I vi | ii V | iii vi | ii V | I V/IV | IV iv#36 | ii V | I", 8),
    ("Rhythm Changes Bridge", "V/vi | V/vi | V/ii | V/ii | V/V | V/V | V | V | I", 6),
    ("Backdoor Cadence", "ii | V | iv#36 | bVII#35 | I | I", 8),
    ("Tritone Substitute Cadence", "ii | wV | I | I", 8),
    ("Two and Tritone Substitute", "I | ii wV | I vi | ii wV | I", 6),
    ("Secondary Dominants with their Two", "I | ii/ii V/ii | ii | ii/V V/V | ii | V | I", 8),
    ("Dominant Chain to the Tonic", "I | V/vi | V/ii | V/V | ii | V | I", 6),
    ("Two-Fives Down to the Four", "I | ii/IV V/IV | IV | iv#36 | I | ii V | I", 8),
    ("Six Minor Two-Five", "I | ii/vi V/vi | vi | ii/V V/V | ii V | I", 6),
    ("Modal Interchange Colours", "I | iv#36 | I | bVI#37 bVII#35 | I", 6),
    ("Tritone Chain", "I | wV/ii | ii | wV | I", 6),
    ("Ladybird-Style Turnaround", "I | iv#36 bVII#35 | I | bIII#38 bVI#37 | ii V | I", 4),
    ("Thirty-Two-Bar Song Form",
     "I | vi | ii | V | iii | vi | ii | V | I | vi | ii | V | I | V/IV | IV | iv#36 | "
     "V/IV | V/IV | IV | IV | V/V | V/V | ii | V | "
     "I | vi | ii | V | ii V | V/ii | ii V | I", 6),
    ("Tune in Two Keys, Up a Fourth", "I | vi | ii | V | I | I>V+5 | I | ii/IV V/IV | IV | ii V | I", 6),
    ("Modulation Up a Minor Third", "I | vi | ii | V | I | iv#36>ii+3 | V | I | ii V | I", 6),
    ("Modulation Up a Major Third", "I | vi | ii V | I | iii>vi+4 | ii | V | I | I", 4),
    ("Relative Minor Detour", "I | vi | ii | V | I | vi>i+9 | ii#6 | V#8 | i#71 | i#71", 4),
    ("Ballad Line from the Four", "I | IV | iii | vi | ii | V | I | I", 8),
    ("Two-Five to the Two", "I | ii/ii V/ii | ii | V | I | vi | ii V | I", 8),
    ("Tonic Ending after a Turnaround", "ii | V | I | vi | ii | V | I | I", 8),
    ("Pop Loop in a Jazz Major Key", "I | vi | IV | V | I | vi | IV | V | I", 8),
]
JAZZ_MINOR = [
    ("Minor Two-Five-One", "ii#6 | V#8 | i#71 | i#71", 8),
    ("Short Minor Two-Five-One", "ii#6 V#8 | i#71 | ii#6 V#8 | i#71", 6),
    ("Minor Turnaround", "i#71 bVI | ii#6 V#8 | i#71 bVI | ii#6 V#8 | i#71", 6),
    ("Minor Line with Four", "i#71 | iv | ii#6 | V#8 | i#71 | iv | ii#6 V#8 | i#71", 6),
    ("Minor Tune to the Relative Major", "i#71 | iv | bVII#10 | bIII#11>I+3 | ii | V | I | vii>ii#6+9 | V#8 | i#71", 6),
    ("Minor Neapolitan Cadence", "i#71 | iv | N | V#8 | i#71", 4),
    ("Minor Tonic and Its Sixth", "i#71 | bVI | ii#6 | V#8 | i#71 | iv | V#8 | i#71", 6),
    ("Minor Sixteen-Bar Tune",
     "i#71 | i#71 | ii#6 | V#8 | i#71 | i#71 | iv | iv | bVI | bVI | ii#6 | V#8 | i#71 | iv | ii#6 V#8 | i#71", 8),    ("Minor Cadences with a Tonic Ending", "i#71 | iv | V#8 | i#71 | ii#6 | V#8 | i#71 | i#71", 8),
    ("Minor Line Down to the Sixth", "i#71 | bVII#10 | bVI | V#8 | i#71 | ii#6 V#8 | i#71", 6),
]
BLUES = [
    ("Twelve-Bar Blues", "I#33 | I#33 | I#33 | I#33 | IV#34 | IV#34 | I#33 | I#33 | V | IV#34 | I#33 | V | I#33", 10),
    ("Quick-Change Blues", "I#33 | IV#34 | I#33 | I#33 | IV#34 | IV#34 | I#33 | I#33 | V | IV#34 | I#33 | V | I#33", 8),
    ("Jazz Blues", "I#33 | IV#34 | I#33 | ii/IV V/IV | IV#34 | iv#36 | I#33 | V/ii | ii | V | I#33 V/ii | ii V | I#33", 12),
    ("Bebop Blues", "I#33 | IV#34 | I#33 | ii/IV V/IV | IV#34 | iv#36 | I#33 | ii/ii V/ii | ii | V | I#33 V/ii | ii V | I#33", 10),
    ("Eight-Bar Blues", "I#33 | V | IV#34 | IV#34 | I#33 | V | I#33 | V | I#33", 8),
    ("Sixteen-Bar Blues", "I#33 | I#33 | I#33 | I#33 | I#33 | I#33 | I#33 | I#33 | IV#34 | IV#34 | I#33 | I#33 | V | IV#34 | I#33 | V | I#33", 6),
    ("Blues with a Two-Five Ending", "I#33 | IV#34 | I#33 | I#33 | IV#34 | IV#34 | I#33 | V/ii | ii | V | I#33 | ii V | I#33", 6),
]
BLUES_MINOR = [
    ("Minor Blues", "i#71~1 | i#71~1 | i#71~1 | i#71~1 | iv | iv | i#71~1 | i#71~1 | bVI | V#8 | i#71~1 | V#8 | i#71~1", 12),
    ("Minor Blues with Two-Five", "i#71~1 | iv | i#71~1 | i#71~1 | iv | iv | i#71~1 | i#71~1 | ii#6 | V#8 | i#71~1 | ii#6 V#8 | i#71~1", 8),
]
REST = [
    ("mapa3", "Chorale Authentic Cadence", "I | IV | V | I", 6),
    ("mapa3", "Chorale Half Cadence", "I | vi | ii | V", 6),
    ("mapa3", "Chorale Cadence with Cadential Six-Four", "I | IV | I#62 | V | I", 6),
    ("mapa4", "Plagal Cadence", "I | IV | I | V | I | IV | I", 6),
    ("mapa4", "Modulation to the Dominant", "I | IV | V | I | vi>ii+7 | V | I | IV | V | I", 6),
    ("mapa4", "Modulation to the Relative Minor", "I | ii | V | I | vi>i+9 | iv | V#8 | i", 6),
    ("mapa4", "Deceptive Cadence", "I | ii | V | vi | IV | V | I", 6),
    ("mapa5", "Secondary Dominant Chorale", "I | V/V | V | I | V/vi | vi | V/IV | IV | V | I", 6),
    ("mapa5", "Neapolitan in Major", "I | IV | N | V | I", 4),
    ("mapa5", "Romantic Borrowed Chords", "I | bVI#37 | iv#36 | V | I", 6),
    ("mapa6", "Pop Loop I-V-vi-IV", "I | V | vi | IV | I | V | vi | IV | I", 8),
    ("mapa6", "Pop Loop vi-IV-I-V", "vi | IV | I | V | vi | IV | I | V | I", 6),
    ("mapa6", "Doo-Wop Loop", "I | vi | IV | V | I | vi | IV | V | I", 8),
    ("mapa6", "Mixolydian Rock Cadence", "I | bVII#41 | IV | I | I | bVII#41 | IV | I", 6),
    ("mapa6", "Three-Chord Rock", "I | IV | V | IV | I | IV | V | I", 6),
    ("mapa7", "Gospel Passing Chords", "I | V/IV | IV | vii/V | I#62 | V/ii | ii | V | I", 6),
    ("mapa7", "Gospel Plagal Ending", "I | IV | I | V/ii | ii | V | I | IV | iv#36 | I", 6),
    ("mapa8", "Lydian Vamp and Cadence", "I | ii | I | ii | iii | ii | V | I", 4),
    ("mapa8", "Contemporary Two-Five-One", "ii | V | I | I | ii | wV | I", 4),
    ("mapa6", "Pop Loop IV-I-V-vi Ending on the Tonic", "IV | I | V | vi | IV | I | V | I", 8),
    ("mapa6", "Pop Loop vi-IV-V-I", "vi | IV | V | I | vi | IV | V | I", 8),
    ("mapa3", "Chorale Phrase with the Six", "I | V | vi | IV | I | ii | V | I", 6),
    ("mapa4", "Deceptive then Authentic Cadence", "I | IV | V | vi | ii | V | I", 6),
    ("mapa7", "Gospel Loop to the Tonic", "I | IV | I | V | vi | IV | V | I", 6),
    ("mapa8", "Pop Cadence vi-IV-V-I", "vi | IV | V | I | vi | IV | V | I", 4),
]
REST_MINOR = [
    ("mapa3", "Minor Chorale Cadence", "i | iv | V#8 | i", 6),
    ("mapa4", "Minor Chorale with Half Cadence", "i | iv | i | V#8 | i | iv | V#8 | i", 6),
    ("mapa3", "Minor Cadence with Dominant", "i | ii#6 | V#8 | i | iv | V#8 | i", 4),
    ("mapa4", "Minor Augmented Sixth Cadence", "i | iv | +6/V | V#8 | i", 4),
    ("mapa4", "Minor Modulation to the Relative Major", "i | iv | V#8 | i | bIII#11>I+3 | IV | V | I", 4),
    ("mapa5", "Minor Neapolitan Cadence", "i#71 | iv | N | V#8 | i#71", 4),
    ("mapa6", "Aeolian Rock Loop", "i | bVI | bVII#10 | i | i | bVI | bVII#10 | i", 6),
    ("mapa7", "Minor Gospel Line", "i~1 | iv | bVII#10 | bIII#11 | bVI | ii#6 | V#8 | i~1", 4),    ("mapa6", "Aeolian Loop Closing on the Tonic", "i | bVI | bIII#11 | bVII#10 | i | bVI | V#8 | i", 8),
    ("mapa3", "Minor Chorale Phrase", "i | iv | V#8 | i | bVI | ii#6 | V#8 | i", 8),
    ("mapa5", "Minor Line with the Borrowed Six", "i | bVI | iv | V#8 | i", 6),
]


def bar_text(bar):
    chords = bar.split()
    if len(chords) == 1:
        return f"{chords[0]} . . ."
    if len(chords) == 2:
        return f"{chords[0]} . {chords[1]} ."
    if len(chords) == 4:
        return " ".join(chords)
    raise ValueError(f"a bar holds one, two or four chords: {bar}")


def song_lines(bars):
    texts = [bar_text(b.strip()) for b in bars.split("|")]
    texts[-1] += " end"
    lines = []
    for i in range(0, len(texts), 4):
        lines.append("| " + " | ".join(texts[i:i + 4]) + " |")
    return lines


def keys_for(count, minor, offset):
    names = MINOR if minor else MAJOR
    # A fifth apart, so the keys of one idiom spread over the twelve roots.
    return [names[(offset + 7 * i) % 12] for i in range(count)]


def songs():
    rows = []
    def add(group, style, title, bars, count, minor, tags, tempo):
        for key in keys_for(count, minor, len(rows)):
            rows.append((group, style, f"{title} in {key}", bars, minor, key, tags, tempo))
    for title, bars, count in JAZZ:
        add("jazz", "mapa1", title, bars, count, False, "jazz", 140)
    for title, bars, count in JAZZ_MINOR:
        add("jazz", "mapa1", title, bars, count, True, "jazz minor", 140)
    for title, bars, count in BLUES:
        add("blues", "mapa2", title, bars, count, False, "blues", 120)
    for title, bars, count in BLUES_MINOR:
        add("blues", "mapa2", title, bars, count, True, "blues minor", 120)
    for style, title, bars, count in REST:
        add("rest", style, title, bars, count, False, "rest", 100)
    for style, title, bars, count in REST_MINOR:
        add("rest", style, title, bars, count, True, "rest minor", 100)
    return rows


def text():
    out = [
        "# The analysis corpus: original progressions of common harmonic idioms, written",
        "# by tools/analysis/make_progressions.py in the format of tools/songs/preloaded.txt.",
        "# The statistics generator counts every song not tagged \"heldout\".",
        "version\t1",
        "",
    ]
    for n, (group, style, title, bars, minor, key, tags, tempo) in enumerate(songs()):
        tag = tags.replace(" ", "-") if False else tags
        if n % 5 == 4:
            tag += " heldout"
        ident = f"AnalysisCorpus{n:06d}"
        out.append("\t".join(["song", ident, title, "Brevant", style, "1", "0", str(tempo), "4/4", key, tag]))
        out.extend(song_lines(bars))
        out.append("")
    return "\n".join(out)


def main():
    path = HERE / "progressions.txt"
    wanted = text()
    if "--check" in sys.argv:
        if path.read_text() != wanted:
            print("progressions.txt differs from what make_progressions.py writes: run it and commit")
            return 1
        return 0
    path.write_text(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
