/*
 * Draws the playing-chord sprite as one shape layer, added to the parent layer at construction.
 * show picks an outline by inversion, each draw method builds its path in a square box whose side
 * is boxSide, and place moves that box over the label, either sliding or jumping according to the
 * moving-sprite setting. The fade is queued on the main dispatch queue. A weak pointer to the
 * alive flag stops the queued work and the fade's stop callback from touching a destroyed object.
 */
#include "Brevant/map/QRVPlayingChordInMap.h"

#include "Brevant/map/QRVBRVColorMaster.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/Transaction.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

QRVPlayingChordInMap::QRVPlayingChordInMap(const std::shared_ptr<plat::Layer>& parentLayer)
    : circleLayer(std::make_shared<plat::ShapeLayer>())
    , brvColorMaster(&QRVBRVColorMaster::sharedColorMaster())
{
    parentLayer->addSublayer(circleLayer);
    circleLayer->setContentsScale(iOSX().screenContentScale());
    circleLayer->setMasksToBounds(false);
    // With the anchor at (0,0), setPosition places the top-left corner of the shape box, which
    // place's target arithmetic assumes.
    circleLayer->setAnchorPoint(QPointF(0, 0));
    circleLayer->setFillColor(brvColorMaster->currentTheme().spriteColor);
    circleLayer->setStrokeColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    circleLayer->setLineWidth(1.0);
    // The layer stays invisible until the first show sets it to startOpacity.
    circleLayer->setOpacity(0.0);
}

QRVPlayingChordInMap::~QRVPlayingChordInMap()
{
    *alive = false;
}

double QRVPlayingChordInMap::boxSide(const QRectF& rect)
{
    // Example: a 40 x 20 label gives a box of side 60, larger than the label so the shape
    // surrounds it.
    return 1.5 * std::max(rect.width(), rect.height());
}

std::vector<QPointF> QRVPlayingChordInMap::circlePoints(qint64 count, double centerX, double centerY, double radius,
                                                        double rotationDegrees)
{
    std::vector<QPointF> points;
    if (count < 0)
        return points;
    for (qint64 i = 0; i <= count; ++i) {
        // Point i lies at i x 360/count degrees minus the rotation, in radians. With count 5 and
        // rotation 17 the points fall at -17, 55, 127, 199, 271 and 343 degrees, the last one
        // closing the ring.
        const double angle = (360.0 / double(count)) / 180.0 * M_PI * double(i) - rotationDegrees / 180.0 * M_PI;
        points.emplace_back(centerX + radius * std::cos(angle), centerY + radius * std::sin(angle));
    }
    return points;
}

plat::Animation QRVPlayingChordInMap::fadeAnimation()
{
    plat::Animation fade;
    fade.property = QStringLiteral("opacity");
    fade.from = 1.0;
    fade.to = 0.4;
    fade.duration = 2.0;
    return fade;
}

void QRVPlayingChordInMap::place(const QPainterPath& shape, const QRectF& rect, double side)
{
    circleLayer->setPath(shape);
    // The box is centred horizontally on the label, and its top sits 0.46 of a side above the
    // label centre, so the shape hangs slightly low. Example: centre (100, 50) and side 60 give
    // (70, 22.4).
    const QPointF target(rect.center().x() - 0.5 * side, rect.center().y() - 0.46 * side);
    if (QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isMovingSprite) {
        // The sprite slides from the previous chord to this one.
        plat::Animation slide;
        slide.property = QStringLiteral("position");
        slide.to = target;
        slide.duration = 0.25;
        circleLayer->addAnimation(QStringLiteral("position"), slide);
    } else {
        // Drops any slide still running so it cannot carry the sprite away after the jump; the
        // position is then set inside a transaction with actions disabled.
        circleLayer->removeAnimation(QStringLiteral("position"));
        plat::Transaction::begin();
        plat::Transaction::setDisableActions(true);
        circleLayer->setPosition(target);
        plat::Transaction::commit();
    }
}

void QRVPlayingChordInMap::drawCircle(const QRectF& rect)
{
    const double e = boxSide(rect);
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, e, e));
    place(path, rect, e);
}

void QRVPlayingChordInMap::drawTeardrop(const QRectF& rect)
{
    const double e = boxSide(rect);
    QPainterPath path;
    // The tip is at the top centre; the path curves down to 0.8 of the side on the left, round
    // through the bottom to the right, and back up to the tip.
    path.moveTo(0.5 * e, 0);
    path.quadTo(QPointF(0.1 * e, 0.25 * e), QPointF(0, 0.8 * e));
    path.quadTo(QPointF(0.5 * e, e), QPointF(e, 0.8 * e));
    path.quadTo(QPointF(0.9 * e, 0.25 * e), QPointF(0.5 * e, 0));
    place(path, rect, e);
}

void QRVPlayingChordInMap::drawBell(const QRectF& rect)
{
    const double e = boxSide(rect);
    QPainterPath path;
    // A flat top from 0.7 to 0.3 of the width, a curve down to the bottom-left corner, a flat
    // base, and a curve back up to the start.
    path.moveTo(0.7 * e, 0);
    path.lineTo(0.3 * e, 0);
    path.quadTo(QPointF(0, 0), QPointF(0, e));
    path.lineTo(e, e);
    path.quadTo(QPointF(e, 0), QPointF(0.7 * e, 0));
    place(path, rect, e);
}

void QRVPlayingChordInMap::drawPolygon(qint64 sides, const QRectF& rect, double rotationDegrees)
{
    const double e = boxSide(rect);
    // The circle has a radius of half the side and is centred in the box, so the polygon's corners
    // touch a circle inscribed in the box.
    const std::vector<QPointF> points = circlePoints(sides, 0.5 * e, 0.5 * e, 0.5 * e, rotationDegrees);
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    path.closeSubpath();
    place(path, rect, e);
}

void QRVPlayingChordInMap::drawPentagon(const QRectF& rect)
{
    drawPolygon(5, rect, 17);
}

void QRVPlayingChordInMap::drawHeptagon(const QRectF& rect)
{
    drawPolygon(7, rect, 39);
}

void QRVPlayingChordInMap::show(qint64 inversion, const QRectF& rect)
{
    // Removing the running fade first makes each new chord start from startOpacity instead of
    // continuing the previous chord's fade.
    circleLayer->removeAnimation(QStringLiteral("opacity"));
    circleLayer->setOpacity(startOpacity);
    // Root position (0) and any value outside 1 to 4 draw a circle.
    switch (inversion) {
    case 1:
        drawTeardrop(rect);
        break;
    case 2:
        drawPentagon(rect);
        break;
    case 3:
        drawHeptagon(rect);
        break;
    case 4:
        drawBell(rect);
        break;
    default:
        drawCircle(rect);
        break;
    }
    // The fill is read from the theme on every show, so a theme change takes effect at the next
    // chord.
    circleLayer->setFillColor(brvColorMaster->currentTheme().spriteColor);
    circleLayer->setHidden(false);
    addFadeAnimation(fadeAnimation());
}

void QRVPlayingChordInMap::addFadeAnimation(const plat::Animation& animation)
{
    // The block captures a weak pointer, not the flag itself. Once the object is destroyed the
    // flag is freed, the pointer expires, and the block returns without using this.
    plat::Dispatch::mainAsync([this, stillHere = std::weak_ptr<bool>(alive), animation] {
        if (stillHere.expired())
            return;
        plat::Animation fade = animation;
        // When the fade ends the sprite rests at its start opacity.
        fade.onStop = [this, stillHere](bool finished) {
            // The stop callback checks again because the fade can end after the object is gone.
            if (!stillHere.expired())
                animationDidStop(finished);
        };
        circleLayer->addAnimation(QStringLiteral("opacity"), fade);
    });
}
