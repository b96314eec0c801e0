/*
 * Reduces chart chords to a triad and seventh quality and picks the one key of 24 whose diatonic
 * chords they match most often. chordsOf maps each chord id to its dictionary type and then
 * through qualityOfType, and keyOf scores every key against the resulting list using the fixed
 * degree tables.
 */
#include "AnalysisBookNaiveKeys.h"

#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <array>

namespace AnalysisBookNaiveKeys {

Quality qualityOfType(const QString& type)
{
    struct Known {
        const char* type;
        Quality quality;
    };
    // Looked up by exact text; a type not listed gets the default quality with no triad.
    static const Known known[] = {
        {"", {Triad::major, Seventh::none}},
        {"6", {Triad::major, Seventh::none}},
        {"add9", {Triad::major, Seventh::none}},
        {"m", {Triad::minor, Seventh::none}},
        {"m6", {Triad::minor, Seventh::none}},
        {"madd9", {Triad::minor, Seventh::none}},
        {"o", {Triad::diminished, Seventh::none}},
        {"maj7", {Triad::major, Seventh::major}},
        {"maj7no5", {Triad::major, Seventh::major}},
        {"7", {Triad::major, Seventh::minor}},
        {"7no5", {Triad::major, Seventh::minor}},
        {"m7", {Triad::minor, Seventh::minor}},
        {"m7no5", {Triad::minor, Seventh::minor}},
        {"m7b5", {Triad::diminished, Seventh::minor}},
        {"o7", {Triad::diminished, Seventh::diminished}},
    };
    for (const Known& k : known)
        if (type == QLatin1String(k.type))
            return k.quality;
    return {};
}

std::vector<Chord> chordsOf(const std::vector<QRVChartReadingSource::Chord>& chords,
                            const QRVTextHarmonyMaster& dictionary)
{
    std::vector<Chord> out;
    out.reserve(chords.size());
    for (const auto& c : chords)
        out.push_back({c.root, qualityOfType(dictionary.typeOfChord(c.structure))});
    return out;
}

namespace {

// A diatonic chord of a key: its root above the tonic and its quality.
struct Degree {
    int above;
    Quality quality;
    bool tonic;
};

Degree triad(int above, Triad t, bool tonic = false)
{
    return {above, {t, Seventh::none}, tonic};
}

Degree seventh(int above, Triad t, Seventh s, bool tonic = false)
{
    return {above, {t, s}, tonic};
}

const std::vector<Degree>& degrees(bool minor)
{
    using T = Triad;
    using S = Seventh;
    // A chord matches a degree only when both triad and seventh agree, so a triad never matches a
    // seventh-chord entry and each needs its own line.
    static const std::vector<Degree> major{
        triad(0, T::major, true), triad(2, T::minor), triad(4, T::minor), triad(5, T::major),
        triad(7, T::major), triad(9, T::minor), triad(11, T::diminished),
        seventh(0, T::major, S::major, true), seventh(2, T::minor, S::minor), seventh(4, T::minor, S::minor),
        seventh(5, T::major, S::major), seventh(7, T::major, S::minor), seventh(9, T::minor, S::minor),
        seventh(11, T::diminished, S::minor)};
    // Degree 7 appears as both a minor and a major chord, so either form counts toward a minor
    // key.
    static const std::vector<Degree> minorKey{
        triad(0, T::minor, true), triad(2, T::diminished), triad(3, T::major), triad(5, T::minor),
        triad(7, T::minor), triad(7, T::major), triad(8, T::major), triad(10, T::major),
        triad(11, T::diminished),
        seventh(0, T::minor, S::minor, true), seventh(2, T::diminished, S::minor), seventh(3, T::major, S::major),
        seventh(5, T::minor, S::minor), seventh(7, T::minor, S::minor), seventh(7, T::major, S::minor),
        seventh(8, T::major, S::major), seventh(10, T::major, S::minor), seventh(11, T::diminished, S::diminished)};
    return minor ? minorKey : major;
}

} // namespace

qint64 keyOf(const std::vector<Chord>& chords)
{
    std::array<qint64, 24> counts{};
    for (qint64 key = 0; key < 24; ++key) {
        const int tonic = int(key % 12);
        for (const Chord& c : chords) {
            // Chords with no triad add nothing to any key.
            if (c.quality.triad == Triad::none)
                continue;
            // The double modulo keeps the interval in 0-11: root 2 in a key with tonic 7 gives (-5
            // % 12 + 12) % 12 = 7.
            const int above = ((c.root - tonic) % 12 + 12) % 12;
            for (const Degree& d : degrees(key >= 12))
                if (d.above == above && d.quality.triad == c.quality.triad &&
                    d.quality.seventh == c.quality.seventh) {
                    // The break lets a chord add to a key at most once: 2 for a tonic chord, 1
                    // otherwise.
                    counts[size_t(key)] += d.tonic ? 2 : 1;
                    break;
                }
        }
    }
    qint64 best = -1;
    // Only a strictly higher count replaces best, so a tie keeps the lower key, and a key with
    // count 0 is never chosen.
    for (qint64 key = 0; key < 24; ++key)
        if (counts[size_t(key)] > 0 && (best < 0 || counts[size_t(key)] > counts[size_t(best)]))
            best = key;
    return best;
}

} // namespace AnalysisBookNaiveKeys
