/*
 * Builds and draws one cadence mark of the function map. The constructor creates the shape layer
 * and styles it through setUpShape. drawPath scales the fractional points p0, cp and pf to a map
 * size, then sets the layer's path to either a quadratic curve with an arrow head or a straight
 * bracket. colorGroup finds the colour group of a function pair. cadenceXML writes the points,
 * dash id, arrow flag and pairs back in the element names the cadences master reads.
 */
#include "Brevant/map/QRVCadenceShape.h"

#include "Brevant/map/QRVCadenceDrawing.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Platform/graphics/SystemColors.h"

#include <QPainterPath>
#include <cmath>

QRVCadenceShape::QRVCadenceShape(qint64 cadenceID, std::vector<QRVFunctionPair> pairs)
    : shape(std::make_shared<plat::ShapeLayer>())
    , cadenceID(cadenceID)
    , appColors(&QRVAppColors::sharedAppColors())
    , functionIdsPairsArray(std::move(pairs))
{
    // A virtual call made inside the constructor runs this class's own setUpShape, not an override
    // from a subclass.
    setUpShape();
}

void QRVCadenceShape::setUpShape()
{
    // The anchor at (0, 0) puts the layer's position at its top-left corner. The half-transparent
    // white stroke is only the starting colour; the cadences master sets the cadence colour when
    // it shows or highlights the mark.
    shape->setContentsScale(iOSX().screenContentScale());
    shape->setMasksToBounds(false);
    shape->setAnchorPoint(QPointF(0, 0));
    shape->setFillColor(Qt::transparent);
    shape->setStrokeColor(plat::SystemColors::white(0.5));
    shape->setLineWidth(2);
}

qint64 QRVCadenceShape::colorGroup(qint64 from, qint64 to) const
{
    for (const QRVFunctionPair& pair : functionIdsPairsArray)
        if (pair.f0OriginalId == from && pair.f1OriginalId == to)
            return pair.colorGroup;
    return -1;
}

void QRVCadenceShape::drawPath(double width, double height)
{
    // Passing (0, 0) reuses savedSize. Any other pair, even one with a single zero, replaces it.
    if (width != 0 || height != 0)
        savedSize = QSizeF(width, height);
    const double w = savedSize.width();
    const double h = savedSize.height();

    // Dash id 0 draws a solid line, 1 draws 5 on and 3 off, and any other value draws 2 on and 4
    // off.
    if (dashPatternID == 0)
        shape->setLineDashPattern({});
    else if (dashPatternID == 1)
        shape->setLineDashPattern({5, 3});
    else
        shape->setLineDashPattern({2, 4});

    // Points are stored as fractions of the map. For example, p0 = (0.25, 0.5) on an 800 × 600 map
    // starts at (200, 300).
    const QPointF start(p0.x() * w, p0.y() * h);
    const QPointF end(pf.x() * w, pf.y() * h);
    const QPointF control(cp.x() * w, cp.y() * h);
    QPainterPath path;
    if (needsArrow) {
        path.moveTo(start);
        path.quadTo(control, end);
        // The control point serves as `from` because the quadratic curve ends heading from control
        // toward end. The head's strokes are 10 long and sit π/8 on each side of that direction.
        addArrowHead(path, end, control, M_PI / 4, 10);
    } else {
        // A bracket ignores cp and draws straight from start to end.
        addParallelLine(path, start, end);
    }
    shape->setPath(path);
}

namespace {
QString pointText(const QPointF& point)
{
    // Written as "x,y", the same form the cadences master splits on the comma when it reads the
    // file back.
    return QRVData::cgFloatText(point.x()) + QLatin1Char(',') + QRVData::cgFloatText(point.y());
}
} // namespace

XMLString QRVCadenceShape::cadenceXML() const
{
    XMLString xml;
    xml.openTag(QStringLiteral("cadence"));
    xml.addCompleteTag(QStringLiteral("p0"), pointText(p0));
    xml.addCompleteTag(QStringLiteral("pf"), pointText(pf));
    xml.addCompleteTag(QStringLiteral("cp"), pointText(cp));
    xml.addCompleteTag(QStringLiteral("d"), QString::number(dashPatternID));
    // The reader treats only "1" (after trimming) as an arrow, so this pair of values survives a
    // round trip.
    xml.addCompleteTag(QStringLiteral("a"), needsArrow ? QStringLiteral("1") : QStringLiteral("0"));
    xml.openTag(QStringLiteral("pairs"));
    for (const QRVFunctionPair& pair : functionIdsPairsArray) {
        xml.openTag(QStringLiteral("pair"));
        xml.addCompleteTag(QStringLiteral("f0"), QString::number(pair.f0OriginalId));
        xml.addCompleteTag(QStringLiteral("f1"), QString::number(pair.f1OriginalId));
        xml.addCompleteTag(QStringLiteral("colorGroup"), QString::number(pair.colorGroup));
        xml.closeTag(QStringLiteral("pair"));
    }
    xml.closeTag(QStringLiteral("pairs"));
    xml.closeTag(QStringLiteral("cadence"));
    return xml;
}
