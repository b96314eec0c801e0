#pragma once
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <optional>

namespace inkbox {

// The box of what a layer (and its sublayers) actually draws, measured on
// a render: the layer is drawn alone at `scale` pixels per unit with a
// margin around its bounds (glyphs may reach past them), and the box of
// every pixel with some ink is mapped back into the coordinates of `in`
// (the layer's own coordinates when `in` is null). None when it draws
// nothing. A pixel counts when its coverage reaches `threshold` (0 to 1),
// which keeps faint anti-aliasing at the edges out. `area` (in the layer's
// coordinates) is what the render covers when the layer draws far outside
// its bounds (a shape layer without bounds).
inline std::optional<QRectF> of(const plat::Layer& layer, const plat::Layer* in, double scale = 8.0,
                                double threshold = 0.35, std::optional<QRectF> area = std::nullopt)
{
    const QRectF b = area ? *area : layer.bounds();
    const double margin = area ? 0.0 : std::max(b.width(), b.height());
    const QSize pixels(qMax(1, qRound((b.width() + 2 * margin) * scale)),
                       qMax(1, qRound((b.height() + 2 * margin) * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(scale, scale);
        // LayerRenderer::render draws the layer's bounds' top-left at the
        // origin; shift so that b's top-left less the margin is there.
        painter.translate(margin - (b.left() - layer.bounds().left()), margin - (b.top() - layer.bounds().top()));
        plat::LayerRenderer::render(painter, layer);
    }
    int left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
    const int minimum = int(threshold * 255);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < minimum)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    // Pixel edges back to the layer's coordinates.
    const QRectF own(b.left() - margin + left / scale, b.top() - margin + top / scale, (right - left + 1) / scale,
                     (bottom - top + 1) / scale);
    return in ? layer.convertRectTo(own, in) : own;
}

} // namespace inkbox
