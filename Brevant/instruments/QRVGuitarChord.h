#pragma once
#include "Brevant/instruments/QRVGuitarChordDots.h"

#include <QColor>
#include <QPainterPath>
#include <memory>

namespace plat {
class Layer;
class ShapeLayer;
} // namespace plat
class QRVAppColors;
class QRVGuitarChordsMaster;
class QRVPairsGuitarChordsMaster;

// A guitar chord diagram: a container holding the grid (drawn by the owner),
// the six string marks, the barre and the fret number. It starts on the
// default shape at root 0; the owner sizes it, draws the grid, sets shape and
// root and asks the marks to be placed.
class QRVGuitarChord {
public:
    QRVGuitarChord();
    virtual ~QRVGuitarChord() = default;
    QRVGuitarChord(const QRVGuitarChord&) = delete;
    QRVGuitarChord& operator=(const QRVGuitarChord&) = delete;

    QRVGuitarChordsMaster& guitarChordMaster;
    QRVPairsGuitarChordsMaster& guitarPairsChordsMaster;
    // Anchor (0.5, 0): the owner places it by its top centre.
    const std::shared_ptr<plat::Layer> guitarContainerLayer;
    const std::shared_ptr<plat::ShapeLayer> glayer;
    QRVGuitarChordDots guitarDots;
    QRVAppColors& appColors;
    double realHeight = 10.0;
    double curY = 0;
    bool realIsHidden = false;

    // Shows a shape moved to a root: the owner then places the marks.
    void showShape(const QRVGuitarChordData& shape, qint64 root);
    // The grid of a diagram of that size: four lines across (the nut and
    // three frets) and the six strings.
    static QPainterPath gridPath(double width, double height);
    // Re-applies the theme colours (the argument is not used).
    virtual void applyColors(const QColor& unused = QColor());

private:
    void applyContainerBackground();
};
