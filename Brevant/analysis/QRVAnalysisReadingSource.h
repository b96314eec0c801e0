#pragma once
#include "Brevant/analysis/fOidChChScPoints.h"

#include <memory>
#include <vector>

class QRVAnalysisStyleMap;

// The readings of a chord given by its root, structure (chord id) and bass,
// taken straight from a style map: in a key, every function whose root there
// is the chord's root and whose offered pairs hold the structure, one record
// per such pair. Points: 30 for a plain chord, four times that for the
// function's default pair (and for a major sixth on the tonic); a minor
// seventh is no minor tonic on its Dorian pair, nor without allowim7.
class QRVAnalysisReadingSource {
public:
    struct Chord {
        int root = 0;         // pitch class
        qint64 structure = 0; // chord id
        int bass = -1;        // pitch class, -1 for none
    };

    QRVAnalysisReadingSource(std::shared_ptr<const QRVAnalysisStyleMap> map, qint64 mapNumber, bool allowim7);

    // The records of a chord in the key with that tonic (0-11), best first.
    std::vector<fOidChChScPoints> candidates(const Chord& chord, int keyRoot) const;

private:
    std::shared_ptr<const QRVAnalysisStyleMap> map;
    qint64 mapNumber;
    bool allowim7;
};
