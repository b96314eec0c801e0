#pragma once
#include "Chordwell/structures/QRVUST.h"

#include <vector>

struct QRVStoredStructureChordPair;

// Finds the upper-structure triads of a chord-scale pair: every major, minor
// and augmented triad and the three quartal structures formed by three of
// the pair's non-avoid scale notes that hold at least one tension.
class QRVUpperStructuresMaster {
public:
    static QRVUpperStructuresMaster& shared();

    // In the order of the triples visited (lowest note first); empty for a
    // pair with fewer than three non-avoid scale notes.
    std::vector<QRVUST> calculateUSTs(const QRVStoredStructureChordPair& pair) const;
};
