/*
 * Draws one image in a layer's bounds: each setter stores its value and asks for a redraw,
 * imageRect() places the image by gravity, and drawContent() draws there the image, tinted when a
 * valid tint is set.
 */
#include "Platform/graphics/ImageLayer.h"

#include <QPainter>

namespace plat {

ImageLayer::ImageLayer() = default;

void ImageLayer::setImage(const QImage& image)
{
    contents = image;
    setNeedsDisplay();
}

void ImageLayer::setTintColor(const QColor& color)
{
    tint = color;
    setNeedsDisplay();
}

void ImageLayer::setContentsGravity(Gravity g)
{
    gravity = g;
    setNeedsDisplay();
}

QImage ImageLayer::drawnImage() const
{
    // A null image or an invalid tint leaves the image as it is.
    if (contents.isNull() || !tint.isValid())
        return contents;
    // Keep the image's alpha, replace its colour by the tint.
    QImage tinted(contents.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(contents.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter p(&tinted);
    p.drawImage(QPointF(0, 0), contents);
    // SourceIn keeps the fill only where the image has alpha, so a half-transparent pixel becomes
    // the tint at half opacity.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), contents.deviceIndependentSize()), tint);
    p.end();
    return tinted;
}

QRectF ImageLayer::imageRect() const
{
    QRectF box = bounds();
    QSizeF natural = contents.deviceIndependentSize();
    // An empty image gives an empty rectangle, which drawContent() skips.
    if (natural.isEmpty())
        return QRectF();
    switch (gravity) {
    case Gravity::resize:
        return box;
    case Gravity::center:
        return QRectF(box.center() - QPointF(natural.width() / 2, natural.height() / 2), natural);
    case Gravity::resizeAspect:
    case Gravity::resizeAspectFill: {
        // Example: a 100×50 image in a 200×200 box becomes 200×100 with resizeAspect and 400×200
        // with resizeAspectFill, centred in the box either way.
        QSizeF fitted = natural.scaled(
            box.size(), gravity == Gravity::resizeAspect ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
        return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    }
    return box;
}

void ImageLayer::drawContent(QPainter& painter) const
{
    QRectF target = imageRect();
    if (target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, drawnImage());
    painter.restore();
}

} // namespace plat
