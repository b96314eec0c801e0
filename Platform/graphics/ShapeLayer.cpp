/*
 * Draws a stored painter path filled and then stroked, with stroke options turned into a QPen. The
 * path is an animatable property added on top of the base layer's. Elements are interpolated one
 * by one when both ends have the same structure.
 */
#include "Platform/graphics/ShapeLayer.h"

#include <QPainter>
#include <QPen>

namespace plat {

ShapeLayer::ShapeLayer() = default;

void ShapeLayer::setPath(const QPainterPath& path)
{
    // A direct path write stops running path animations; applyAnimatedValue sets the path without
    // this, so animation steps do not cancel themselves.
    stopAnimationsOf(QStringLiteral("path"));
    shapePath = path;
    setNeedsDisplay();
}

void ShapeLayer::setFillColor(const QColor& color)
{
    fill = color;
    setNeedsDisplay();
}

void ShapeLayer::setStrokeColor(const QColor& color)
{
    stroke = color;
    setNeedsDisplay();
}

void ShapeLayer::setLineWidth(double w)
{
    width = std::max(0.0, w);
    setNeedsDisplay();
}

void ShapeLayer::setLineDashPattern(const std::vector<double>& pattern)
{
    dashes = pattern;
    setNeedsDisplay();
}

void ShapeLayer::setLineCap(LineCap c)
{
    cap = c;
    setNeedsDisplay();
}

void ShapeLayer::setLineJoin(LineJoin j)
{
    join = j;
    setNeedsDisplay();
}

void ShapeLayer::setFillRule(Qt::FillRule r)
{
    rule = r;
    setNeedsDisplay();
}

void ShapeLayer::drawContent(QPainter& painter) const
{
    if (shapePath.isEmpty())
        return;
    QPainterPath path = shapePath;
    // The fill rule is set on a copy, so the stored path keeps its own.
    path.setFillRule(rule);
    if (fill.isValid() && fill.alpha() > 0)
        painter.fillPath(path, fill);
    if (!stroke.isValid() || stroke.alpha() == 0 || width <= 0)
        return;
    QPen pen(stroke);
    pen.setWidthF(width);
    pen.setCapStyle(cap == LineCap::round ? Qt::RoundCap : cap == LineCap::square ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(join == LineJoin::round ? Qt::RoundJoin : join == LineJoin::bevel ? Qt::BevelJoin : Qt::MiterJoin);
    // QPen measures dashes in pen widths; ours are in layer units. A pattern
    // without any positive length would draw nothing useful: stay solid.
    bool usable = !dashes.empty();
    double total = 0;
    for (double d : dashes) {
        usable = usable && d >= 0;
        total += d;
    }
    if (usable && total > 0) {
        QList<qreal> pattern;
        for (double d : dashes)
            pattern.append(d / width);
        if (pattern.size() % 2)
            pattern += pattern; // odd patterns repeat, as a dash list must be even
        pen.setDashPattern(pattern);
    }
    painter.strokePath(path, pen);
}

bool ShapeLayer::applyAnimatedValue(const QString& property, const QVariant& value)
{
    if (property != QLatin1String("path"))
        return Layer::applyAnimatedValue(property, value);
    if (!value.canConvert<QPainterPath>())
        return false;
    shapePath = value.value<QPainterPath>();
    setNeedsDisplay();
    return true;
}

QVariant ShapeLayer::animatableValue(const QString& property) const
{
    if (property == QLatin1String("path"))
        return QVariant::fromValue(shapePath);
    return Layer::animatableValue(property);
}

QVariant ShapeLayer::interpolate(const QString& property, const QVariant& from, const QVariant& to, double t) const
{
    if (property != QLatin1String("path"))
        return Layer::interpolate(property, from, to, t);
    QPainterPath a = from.value<QPainterPath>();
    QPainterPath b = to.value<QPainterPath>();
    // Only paths with equal element counts and types at each index can be blended point by point.
    bool sameShape = a.elementCount() == b.elementCount();
    for (int i = 0; sameShape && i < a.elementCount(); ++i)
        sameShape = a.elementAt(i).type == b.elementAt(i).type;
    // Mismatched paths jump to `to` from the first tick.
    if (!sameShape)
        return to;
    QPainterPath mid = a;
    for (int i = 0; i < a.elementCount(); ++i) {
        // Each element point moves linearly, with curve control points treated like ordinary
        // points.
        QPointF p = QPointF(a.elementAt(i)) + (QPointF(b.elementAt(i)) - QPointF(a.elementAt(i))) * t;
        mid.setElementPositionAt(i, p.x(), p.y());
    }
    return QVariant::fromValue(mid);
}

} // namespace plat
