#pragma once
#include <memory>

class QRVStructure;

// A six-note structure seen as two triads: each a structure of the catalogue
// named by its global index (and linked once the catalogue resolves it),
// moved by a node shift around the circle of fifths.
class QRVHexatonicStructure {
public:
    QRVHexatonicStructure() = default;
    QRVHexatonicStructure(int staIndex, int ashift, int stbIndex, int bShift);

    int triadAGlobalIndex = 0;
    int triadBGlobalIndex = 0;
    std::shared_ptr<QRVStructure> triadA;
    std::shared_ptr<QRVStructure> triadB;
    int triadANodeShift = 0;
    int triadBNodeShift = 0;
};
