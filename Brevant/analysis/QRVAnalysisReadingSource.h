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
};
