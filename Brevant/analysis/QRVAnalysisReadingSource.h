#pragma once
#include "Brevant/analysis/fOidChChScPoints.h"

#include <cstddef>
#include <vector>

// Where the analysis takes the readings of the chords of a chart: for chord i
// (in chart order) and a key root 0-11, the candidate readings, best first.
// The chart input's chord-symbol dictionary gives them; the analysis only
// asks.
class QRVAnalysisReadingSource {
public:
    virtual ~QRVAnalysisReadingSource() = default;
    virtual size_t chordCount() const = 0;
    virtual std::vector<fOidChChScPoints> candidates(size_t chordIndex, int keyRoot) const = 0;
    // The first chord of the chart whose readings are those of chord i in
    // every key (the same chord written again), i itself when none before it
    // is: the analysis asks for the readings of each such chord only once.
    // Every chord is its own by default.
    virtual size_t sameReadingsAs(size_t chordIndex) const { return chordIndex; }
};
