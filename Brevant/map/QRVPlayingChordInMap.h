#pragma once
#include "Platform/graphics/Animation.h"
#include "Platform/graphics/ShapeLayer.h"

#include <QPointF>
#include <QRectF>
#include <memory>
#include <vector>

class QPainterPath;
class QRVBRVColorMaster;

// The marker of the chord that sounds: a filled shape behind the chord's
// label, whose outline tells the inversion (circle root position, teardrop
// first, pentagon second, heptagon third, bell pedal). It flashes to full
// opacity at every chord and fades to 0.4 in two seconds.
class QRVPlayingChordInMap {
public:
    std::shared_ptr<plat::ShapeLayer> circleLayer;
    QRVBRVColorMaster* brvColorMaster;
    float startOpacity = 0.4f;

    explicit QRVPlayingChordInMap(const std::shared_ptr<plat::Layer>& parentLayer);
    virtual ~QRVPlayingChordInMap();

    virtual void drawCircle(const QRectF& rect);
    virtual void drawTeardrop(const QRectF& rect);
    virtual void drawBell(const QRectF& rect);
    virtual void drawPentagon(const QRectF& rect);
    virtual void drawHeptagon(const QRectF& rect);
    // Shows the shape of the inversion over the label frame (in the parent
    // layer's coordinates) and starts the fade one main-queue turn later.
    virtual void show(qint64 inversion, const QRectF& rect);
    void animationDidStop(bool finished) { }

    // n + 1 points on a circle (the last equal to the first), turned back by
    // the rotation; none for a negative count.
    static std::vector<QPointF> circlePoints(qint64 count, double centerX, double centerY, double radius,
                                             double rotationDegrees);
    // The side of the shape box of a label frame: 1.5 x its larger side.
    static double boxSide(const QRectF& rect);

    // The fade animation (key "opacity").
    static plat::Animation fadeAnimation();

private:
    void drawPolygon(qint64 sides, const QRectF& rect, double rotationDegrees);
    // Sets the shape (drawn in a side x side box) and moves it over the label.
    void place(const QPainterPath& shape, const QRectF& rect, double side);
    void addFadeAnimation(const plat::Animation& animation);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
