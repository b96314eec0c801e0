#pragma once
#include "Platform/graphics/Layer.h"

#include <QPainterPath>
#include <vector>

namespace plat {

// A layer that fills and strokes a path given in its own coordinates. The
// path is not clipped to the bounds unless the layer masks to them.
class ShapeLayer : public Layer {
public:
    enum class LineCap { butt, round, square };
    enum class LineJoin { miter, round, bevel };

    ShapeLayer();

    QPainterPath path() const { return shapePath; }
    void setPath(const QPainterPath& path);
    // Opaque black by default; an invalid or transparent colour fills nothing.
    QColor fillColor() const { return fill; }
    void setFillColor(const QColor& color);
    // Nothing by default.
    QColor strokeColor() const { return stroke; }
    void setStrokeColor(const QColor& color);
    double lineWidth() const { return width; }
    void setLineWidth(double width);
    // Alternating painted and unpainted lengths in layer units; empty is solid.
    std::vector<double> lineDashPattern() const { return dashes; }
    void setLineDashPattern(const std::vector<double>& pattern);
    LineCap lineCap() const { return cap; }
    void setLineCap(LineCap cap);
    LineJoin lineJoin() const { return join; }
    void setLineJoin(LineJoin join);
    // Non-zero winding by default, whatever rule the path carries.
    Qt::FillRule fillRule() const { return rule; }
    void setFillRule(Qt::FillRule rule);

    void drawContent(QPainter& painter) const override;

protected:
    bool applyAnimatedValue(const QString& property, const QVariant& value) override;
    QVariant animatableValue(const QString& property) const override;
    // Paths of the same shape (same element kinds) move point by point;
    // others switch to the final path at once.
    QVariant interpolate(const QString& property, const QVariant& from, const QVariant& to, double t) const override;

private:
    QPainterPath shapePath;
    QColor fill{Qt::black};
    QColor stroke;
    double width = 1.0;
    std::vector<double> dashes;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    Qt::FillRule rule = Qt::WindingFill;
};

} // namespace plat
