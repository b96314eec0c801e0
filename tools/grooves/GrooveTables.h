#pragma once
#include <string>
#include <vector>

// The pattern tables the groove generator writes its files from. Bars are
// written as grids: a grid holds one character per step (spaces and '|' are
// ignored), the bar's beats share the steps evenly. A digit 1-9 strikes with
// that strength (velocity 20 + 11 x digit), '-' holds the note before, '.' is
// silent. Bass bars are tokens instead, one per step: a role letter with its
// octave from MIDI 36 ("C1" the root at 48, "G0" the fifth at 43; C root,
// D second, E third, F fourth, G fifth, A sixth, B seventh), '-' or '.'.
namespace grooves {

// One drum sound of a bar: its General MIDI kit note and its grid.
struct DrumRow {
    int note;
    std::string hits;
};
using DrumBar = std::vector<DrumRow>;

// The bars a family plays in each kind of part. intro: the two lead-in bars;
// a and b: the running bars of sections A and B (the main and variation parts
// cycle through them); fills: the one-bar section closers; ending: the last
// bar of a song.
template <typename Bar>
struct PartBars {
    std::vector<Bar> intro, a, b, fills, ending;
};

// One tempo variant of the drums (brushes for the slow ones). levelDb is
// the level the kit plays it at, in whole decibels against the kit's own
// level: a ride-cymbal swing or a brushed ballad carries less energy than a
// backbeat groove, and the level lifts it (or a busy Latin groove lowers it)
// until the drums sit with the piano and bass. The levels are measured with
// audio_bench's grooveBalance and bookSongBalance (drums RMS against the
// piano and bass, each rendered alone).
struct DrumsVariant {
    int minTempo;
    int maxTempo;
    bool brushes;
    PartBars<DrumBar> bars;
    int levelDb = 0;
};

struct GrooveTable {
    int grooveID;
    std::string slug; // file names: "grv_<family>_<slug>_<variant>"
    std::string name;
    std::string descripcion;
    int styleid;
    int styleid2;
    int timeSignatureInt;            // 0 = 4/4, 2 = 3/4
    double swing;                    // where an off-beat eighth falls inside its beat (0.5 straight)
    bool extraParts;                 // also writes a second main A and a second variation B
    std::vector<DrumsVariant> drums; // none for a groove without a kit (the chorale)
    PartBars<std::string> bass;
    PartBars<std::string> piano;
    bool crashesOnSections = true; // a crash opens each section (not with brushes)
    // The strength digit of that crash: a jazz trio's drummer marks a section
    // lightly, a rock drummer hits it.
    char sectionCrash = '7';
};

// The grooves in catalogue order: the same order in the three families.
const std::vector<GrooveTable>& grooveTables();

} // namespace grooves
