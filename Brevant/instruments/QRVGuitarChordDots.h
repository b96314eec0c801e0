#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"
#include "Brevant/instruments/QRVGuitarChordDot.h"

#include <memory>
#include <vector>

namespace plat {
class ShapeLayer;
class TextLayer;
} // namespace plat
class QRVAppColors;

// The marks of one chord diagram: six string marks, the barre arc and the fret
// number of the root's row. The owner draws the grid; placeDots puts the
// marks on it for the shape and root held here.
class QRVGuitarChordDots {
public:
    explicit QRVGuitarChordDots(const QRVGuitarChordData& chordData);
    virtual ~QRVGuitarChordDots() = default;

    double radioFactor = 0.6;
    std::vector<QRVGuitarChordDot> dotsArray; // element k for string k + 1
    QRVGuitarChordData guitarChordData;
    QRVAppColors& appColors;
    const std::shared_ptr<plat::ShapeLayer> barLayer;
    const std::shared_ptr<plat::TextLayer> rootLayer;
    qint64 curRootMidi = 0;
    qint64 curRootRealFret = 0;
    // The smallest font size of the fret label ("5 fr"): a printed page
    // keeps it legible on paper however small the diagram is drawn.
    double smallestFretLabelSize = 0;

    virtual void applyColors();
    // Y of the top of a mark of radius r on row `fret` (0: above the nut).
    virtual double yForFret(qint64 fret, double height, double radius) const;
    virtual void drawBarre(double width, double height);
    // x is the diagram's width, y its height.
    virtual void placeDots(double x, double y);

    // The row that shows a relative fret: one lower when the root sits on
    // fret 2 and the shape's root on its first row.
    qint64 placedRow(qint64 relativeFret) const;
    // Whether the rows stand for the real frets (no fret number shown).
    bool rowsAreFrets() const;

private:
    qint64 rootFret() const;
    qint64 rootStringRelativeFret() const;
    void showFretNumber(double width);
};
