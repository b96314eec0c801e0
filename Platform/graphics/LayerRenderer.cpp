/*
 * Paints layer trees with QPainter onto a painter, an image or PDF pages. drawLayer recurses
 * through sublayers in drawing order, translating each into its own coordinates and nesting
 * save/restore. Opacity multiplies down the tree, and masking intersects clips. The image and PDF
 * functions set up a device and call render once per root.
 */
#include "Platform/graphics/LayerRenderer.h"

#include "Platform/graphics/Layer.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace plat {

namespace {

bool visible(const QColor& c)
{
    return c.isValid() && c.alpha() > 0;
}

QPainterPath boundsShape(const Layer& layer)
{
    QPainterPath shape;
    // The corner radius is capped at half the shorter side. For example, bounds 100x40 with radius
    // 30 use 20.
    double r = std::min(layer.cornerRadius(), std::min(layer.bounds().width(), layer.bounds().height()) / 2);
    if (r > 0)
        shape.addRoundedRect(layer.bounds(), r, r);
    else
        shape.addRect(layer.bounds());
    return shape;
}

// Draws one layer in its own coordinates: background, own content,
// sublayers, then the border on top; clipped to the (rounded) bounds when
// the layer masks to them.
void drawLayer(QPainter& painter, const Layer& layer)
{
    if (layer.isHidden() || layer.opacity() <= 0)
        return;
    painter.save();
    // Multiplying by the painter's current opacity makes a sublayer's opacity compound with all
    // its ancestors'.
    painter.setOpacity(painter.opacity() * layer.opacity());
    if (layer.masksToBounds())
        painter.setClipPath(boundsShape(layer), Qt::IntersectClip);
    if (visible(layer.backgroundColor()))
        painter.fillPath(boundsShape(layer), layer.backgroundColor());

    layer.drawContent(painter);

    for (const auto& sub : layer.sublayersInDrawingOrder()) {
        painter.save();
        // Moves the painter from this layer's coordinates into the sublayer's own, as hitTest does
        // in the other direction.
        QPointF offset = sub->frame().topLeft() - sub->bounds().topLeft();
        painter.translate(offset);
        drawLayer(painter, *sub);
        painter.restore();
    }

    if (layer.borderWidth() > 0 && visible(layer.borderColor())) {
        // The border lies inside the bounds.
        double w = layer.borderWidth();
        QPainterPath outer = boundsShape(layer);
        // The hole is the bounds shrunk by the width on every side. If the border is wider than
        // half the bounds, the inner rect is invalid and the whole shape is filled.
        QRectF inner = layer.bounds().adjusted(w, w, -w, -w);
        QPainterPath hole;
        if (inner.isValid()) {
            double r = std::max(
                0.0, std::min(layer.cornerRadius(), std::min(layer.bounds().width(), layer.bounds().height()) / 2) - w);
            if (r > 0)
                hole.addRoundedRect(inner, r, r);
            else
                hole.addRect(inner);
        }
        painter.fillPath(outer.subtracted(hole), layer.borderColor());
    }
    painter.restore();
}

} // namespace

void LayerRenderer::render(QPainter& painter, const Layer& root)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Putting the bounds origin at the painter's origin makes a root with bounds (10,10,…) draw
    // its point (10,10) at (0,0).
    painter.translate(-root.bounds().topLeft());
    drawLayer(painter, root);
    painter.restore();
}

QImage LayerRenderer::renderToImage(const Layer& root, const QSize& size, double scale, const QColor& background)
{
    if (size.isEmpty() || scale <= 0)
        return QImage();
    // The pixel size is rounded and at least 1. For example, 100x50 at scale 2.5 gives 250x125.
    QSize pixels(qMax(1, qRound(size.width() * scale)), qMax(1, qRound(size.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(background.isValid() ? background : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.scale(scale, scale);
    render(painter, root);
    painter.end();
    return image;
}

bool LayerRenderer::savePNG(const Layer& root, const QSize& size, double scale, const QString& path,
                            const QColor& background)
{
    QImage image = renderToImage(root, size, scale, background);
    return !image.isNull() && image.save(path, "PNG");
}

bool LayerRenderer::writePDF(const std::vector<std::shared_ptr<Layer>>& roots, const QSizeF& pageSize,
                             const QString& path, const QString& title)
{
    if (roots.empty() || pageSize.isEmpty())
        return false;
    QPdfWriter writer(path);
    // 72 dots per inch: one layer unit is one point of the page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(pageSize, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!title.isEmpty())
        writer.setTitle(title);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    bool first = true;
    for (const auto& root : roots) {
        // Each root after the first starts a new page; a null root leaves its page blank.
        if (!first)
            writer.newPage();
        first = false;
        if (root)
            render(painter, *root);
    }
    painter.end();
    // Success is judged by a non-empty file on disk after the painter ends.
    return QFileInfo(path).size() > 0;
}

} // namespace plat
