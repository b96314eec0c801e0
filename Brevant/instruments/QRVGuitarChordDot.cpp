/*
 * Draws one string's mark as a stroked path. drawDot picks a ring, a small dot, a full dot or a
 * cross from the note data and sizes the layer to the mark.
 */
#include "Brevant/instruments/QRVGuitarChordDot.h"

#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QPainterPath>

QRVGuitarChordDot::QRVGuitarChordDot(const QRVGuitarNoteData& notaData)
    : dotLayer(std::make_shared<plat::ShapeLayer>())
    , appColors(QRVAppColors::sharedAppColors())
    , notaData(notaData)
{
    dotLayer->setContentsScale(iOSX().screenContentScale());
    dotLayer->setStrokeColor(appColors.normalNoteStaff());
    dotLayer->setLineWidth(1.0);
    dotLayer->setAnchorPoint(QPointF(0, 0));
}

void QRVGuitarChordDot::drawDot(double radius)
{
    const double r = radius;
    // A root gets a transparent fill, so it draws as a ring; every other mark is filled.
    const bool isRoot = notaData.typeID == QStringLiteral("1");
    dotLayer->setFillColor(isRoot ? QColor(Qt::transparent) : appColors.normalNoteStaff());
    QPainterPath path;
    // Fret 0 draws a cross even on the root string. With r = 6 the box is 12 across, and an
    // optional note is a 6-wide dot at (3, 3).
    if (notaData.relativeFretNum != 0) {
        if (notaData.typeID == QStringLiteral("2"))
            path.addEllipse(QRectF(r / 2, r / 2, r, r));
        else
            path.addEllipse(QRectF(0, 0, 2 * r, 2 * r));
    } else {
        path.moveTo(0, 0);
        path.lineTo(2 * r, 2 * r);
        path.moveTo(2 * r, 0);
        path.lineTo(0, 2 * r);
    }
    dotLayer->setBounds(QRectF(0, 0, 2 * r, 2 * r));
    dotLayer->setPath(path);
}
