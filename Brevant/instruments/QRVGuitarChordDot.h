#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"

#include <memory>

namespace plat {
class ShapeLayer;
}
class QRVAppColors;

// The mark of one string on a chord diagram: a dot on the fretted row, a ring
// on the root, a small dot on an optional note, a cross over a string that is
// not played.
class QRVGuitarChordDot {
public:
    explicit QRVGuitarChordDot(const QRVGuitarNoteData& notaData);
    virtual ~QRVGuitarChordDot() = default;

    const std::shared_ptr<plat::ShapeLayer> dotLayer;
    QRVAppColors& appColors;
    QRVGuitarNoteData notaData;
    bool realIsHidden = false;

    // Draws the mark in a 2r x 2r box whose top left is the layer's position.
    virtual void drawDot(double radius);
};
