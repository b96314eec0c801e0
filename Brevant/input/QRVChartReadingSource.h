#pragma once
#include "Brevant/analysis/QRVAnalysisReadingSource.h"
#include "Brevant/input/QRVTextNote.h"

#include <memory>
#include <vector>

class QRVAnalysisStyleMap;
class QRVTextHarmonyMaster;

// The readings of a chart's chords from the chord-symbol dictionary, on the
// analysis's copy of a style map. Holds copies of the chord tokens, so the
// chart on screen is not touched while the analysis runs elsewhere.
class QRVChartReadingSource : public QRVAnalysisReadingSource {
public:
    // A chord by root pitch class, chord id and bass pitch class (-1 none).
    struct Chord {
        int root = 0;
        qint64 structure = 0;
        int bass = -1;
    };

    QRVChartReadingSource(const std::vector<std::shared_ptr<QRVTextNote>>& chords,
                          std::shared_ptr<const QRVAnalysisStyleMap> map, qint64 mapNumber, bool allowim7,
                          const QRVTextHarmonyMaster& dictionary);

    // The source of chords given by root, chord id and bass, written as
    // tokens in the dictionary's spelling ("Bb7/D").
    static std::shared_ptr<QRVChartReadingSource> fromChords(const std::vector<Chord>& chords,
                                                             std::shared_ptr<const QRVAnalysisStyleMap> map,
                                                             qint64 mapNumber, bool allowim7,
                                                             const QRVTextHarmonyMaster& dictionary);
    static QString chordText(const Chord& chord, const QRVTextHarmonyMaster& dictionary);

    size_t chordCount() const override { return chords.size(); }
    // The chords (by number among the chart's chords) that have no reading
    // in any key on the map: the ones that leave an analysis without a
    // solution.
    std::vector<size_t> chordsWithoutReadings() const;
    std::vector<fOidChChScPoints> candidates(size_t chordIndex, int keyRoot) const override;
    // The first chord written as this one: the same root, type, tensions and
    // bass read alike in every key.
    size_t sameReadingsAs(size_t chordIndex) const override;
    // The style map the chords are read on.
    const std::shared_ptr<const QRVAnalysisStyleMap>& styleMap() const { return map; }

private:
    mutable std::vector<QRVTextNote> chords;
    std::vector<size_t> firstWritten; // per chord, the first chord written as it
    std::shared_ptr<const QRVAnalysisStyleMap> map;
    qint64 mapNumber;
    bool allowim7;
    const QRVTextHarmonyMaster& dictionary;
};
