/*
 * Builds a chord diagram's layer tree and feeds it shapes. The constructor makes the container and
 * grid layer, then adds the grid, the six marks, the barre and the fret label in that order.
 * showShape only stores shape and root in the marks, so the owner must size the container, set the
 * grid path from gridPath and call the marks' placeDots before anything is drawn. applyColors
 * re-reads the theme and the stage mode.
 */
#include "Brevant/instruments/QRVGuitarChord.h"

#include "Brevant/instruments/QRVGuitarChordsMaster.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

QRVGuitarChord::QRVGuitarChord()
    : guitarChordMaster(QRVGuitarChordsMaster::sharedGuitarChordsMaster())
    , guitarPairsChordsMaster(QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster())
    , guitarContainerLayer(std::make_shared<plat::Layer>())
    , glayer(std::make_shared<plat::ShapeLayer>())
    , guitarDots(QRVGuitarChordData::defaultShape())
    , appColors(QRVAppColors::sharedAppColors())
{
    // The container and the grid layer both take the screen's content scale; the marks set their
    // own scale in their constructors.
    const double scale = iOSX().screenContentScale();
    guitarContainerLayer->setContentsScale(scale);
    guitarContainerLayer->setAnchorPoint(QPointF(0.5, 0));
    glayer->setContentsScale(scale);
    applyContainerBackground();
    glayer->setStrokeColor(appColors.normalNoteStaffCGColor());
    glayer->setLineWidth(1.0);
    glayer->setFillColor(Qt::transparent);
    glayer->setHidden(false);
    glayer->setAnchorPoint(QPointF(0, 0));
    guitarContainerLayer->addSublayer(glayer);
    for (QRVGuitarChordDot& dot : guitarDots.dotsArray)
        guitarContainerLayer->addSublayer(dot.dotLayer);
    guitarContainerLayer->addSublayer(guitarDots.barLayer);
    guitarContainerLayer->addSublayer(guitarDots.rootLayer);
}

void QRVGuitarChord::applyContainerBackground()
{
    // A yellow card behind the diagram, except on the dark stage.
    const bool stage = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().stageModeIsOn;
    guitarContainerLayer->setBackgroundColor(stage ? QColor(Qt::transparent) : QColor(Qt::yellow));
}

// Stage mode is read again on each call, so a change to it shows up on the next call.
void QRVGuitarChord::applyColors(const QColor&)
{
    glayer->setStrokeColor(appColors.normalNoteStaffCGColor());
    guitarDots.applyColors();
    applyContainerBackground();
}

// Dots past the shape's note count keep their old note data; parsed shapes always have six notes,
// so every dot is replaced. Nothing is redrawn here.
void QRVGuitarChord::showShape(const QRVGuitarChordData& shape, qint64 root)
{
    guitarDots.guitarChordData = shape;
    for (size_t k = 0; k < guitarDots.dotsArray.size() && k < shape.noteDataArray.size(); ++k)
        guitarDots.dotsArray[k].notaData = shape.noteDataArray[k];
    guitarDots.curRootMidi = root;
}

// Width 100 and height 80 give lines across at y 0, 20, 40 and 60 (the bottom edge is not drawn)
// and strings at x 0, 20, …, 100.
QPainterPath QRVGuitarChord::gridPath(double width, double height)
{
    QPainterPath grid;
    for (int j = 0; j < 4; ++j) {
        grid.moveTo(0, j * height / 4);
        grid.lineTo(width, j * height / 4);
    }
    for (int k = 0; k <= 5; ++k) {
        grid.moveTo(k * width / 5, 0);
        grid.lineTo(k * width / 5, height);
    }
    return grid;
}
