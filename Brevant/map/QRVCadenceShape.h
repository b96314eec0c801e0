#pragma once
#include "Brevant/map/QRVFunctionPair.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QPointF>
#include <QSizeF>
#include <memory>
#include <vector>

class QRVAppColors;

// One cadence arrow of the function map: a curved arrow or a straight bracket
// between two labels, kept in fractions of the map's size and drawn as a
// shape layer for a given map size.
class QRVCadenceShape {
public:
    std::shared_ptr<plat::ShapeLayer> shape;
    qint64 cadenceID = 0;
    QRVAppColors* appColors;
    qint64 dashPatternID = 0;
    bool needsArrow = false;
    bool isInCurrentProgression = false;
    QPointF p0;
    QPointF cp;
    QPointF pf;
    std::vector<QRVFunctionPair> functionIdsPairsArray;
    qint64 minLevel = 0;
    QSizeF savedSize;

    QRVCadenceShape(qint64 cadenceID, std::vector<QRVFunctionPair> pairs);
    virtual ~QRVCadenceShape() = default;

    virtual void setUpShape();
    // The colour group of the first pair from -> to; -1 when none is.
    virtual qint64 colorGroup(qint64 from, qint64 to) const;
    // Builds the path for a map of that size; (0, 0) redraws at the size used
    // last.
    virtual void drawPath(double width, double height);
    // The cadence in the element vocabulary of the cadence file.
    virtual XMLString cadenceXML() const;
};
