#pragma once
#include "Brevant/input/QRVChartReadingSource.h"

#include <QString>

#include <vector>

class QRVTextHarmonyMaster;

// The naive key finder the analysis is measured against: the key of a whole
// chart is the one whose diatonic triads and seventh chords (root and
// quality) the chart's chords match most often, its tonic chord counted
// twice. No succession, no function, no modulation: one key for the chart.
namespace AnalysisBookNaiveKeys {

// A chord reduced to what the count compares: its triad and its seventh.
enum class Triad { none, major, minor, diminished };
enum class Seventh { none, major, minor, diminished };
struct Quality {
    Triad triad = Triad::none;
    Seventh seventh = Seventh::none;
};

// The quality of a chord type as a chart spells it ("", "m7", "m7b5", "o7",
// "6"...): a sixth or added ninth counts as its triad; a suspended, altered
// or augmented chord has no triad and never counts.
Quality qualityOfType(const QString& type);

struct Chord {
    int root = 0; // pitch class
    Quality quality;
};

// The chords of a chart given by root and chord id, their types read from
// the chord-symbol dictionary.
std::vector<Chord> chordsOf(const std::vector<QRVChartReadingSource::Chord>& chords,
                            const QRVTextHarmonyMaster& dictionary);

// The key (0-11 major, 12-23 minor) with the highest count; on a tie the
// lower key number, so a major key before its relative minor. -1 when no
// chord is diatonic to any key. A major key's chords are those of the major
// scale; a minor key's those of the natural minor with the harmonic minor's
// V, V7, vii° and vii°7.
qint64 keyOf(const std::vector<Chord>& chords);

} // namespace AnalysisBookNaiveKeys
