#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"

#include <optional>

// Where the lead sheet's guitar row takes its chord shapes: a shape of a
// chord-scale pair (its index in the guitar chord table) for a root pitch
// class, picked at random, or the one whose root lies nearest to a fret
// (1 to 12) of the previous chord. None when the pair has no shape.
class QRVGuitarShapeSource {
public:
    virtual ~QRVGuitarShapeSource() = default;
    virtual std::optional<QRVGuitarChordData> randomShape(qint64 pairIndex, qint64 root) = 0;
    virtual std::optional<QRVGuitarChordData> closestShape(qint64 pairIndex, qint64 root, qint64 previousFret) = 0;
};
