#include "Brevant/map/QRVCadenceDrawing.h"

#include <cmath>

void addArrowHead(QPainterPath& path, const QPointF& tip, const QPointF& from, double angle, double length)
{
    double theta = 0;
    double halfTurn = 0;
    if (tip.x() != from.x()) {
        theta = std::atan((tip.y() - from.y()) / (tip.x() - from.x()));
        halfTurn = tip.x() > from.x() ? M_PI : 0;
    } else {
        // A vertical line: the strokes open toward the other point, down when
        // the tip is the upper end and up when it is the lower one.
        theta = tip.y() > from.y() ? -M_PI / 2 : M_PI / 2;
    }
    path.moveTo(tip);
    path.lineTo(tip + length * QPointF(std::cos(halfTurn + theta - angle / 2), std::sin(halfTurn + theta - angle / 2)));
    path.moveTo(tip);
    path.lineTo(tip + length * QPointF(std::cos(halfTurn + theta + angle / 2), std::sin(halfTurn + theta + angle / 2)));
}

void addParallelLine(QPainterPath& path, const QPointF& from, const QPointF& to)
{
    const double theta = from.x() != to.x() ? std::atan((from.y() - to.y()) / (from.x() - to.x())) : M_PI;
    const QPointF tick(10 * std::sin(theta), -10 * std::cos(theta));
    path.moveTo(from + tick);
    path.lineTo(from);
    path.lineTo(to);
    path.lineTo(to + tick);
}
