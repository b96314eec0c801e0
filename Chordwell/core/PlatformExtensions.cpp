/*
 * Implements the geometry, number-list, colour, image and text-measure helpers. The image helpers
 * paint into new premultiplied ARGB images with smooth pixmap scaling. The text helpers first
 * install the font glyph remaps and then ask the shared font registry to measure, so text in
 * remapped fonts is measured the way it is drawn.
 */
#include "Chordwell/core/PlatformExtensions.h"

#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/core/iOSX.h"
#include "Platform/graphics/FontRegistry.h"

#include <QPainter>
#include <algorithm>
#include <numeric>

bool isPortrait(const QSizeF& size)
{
    return size.width() <= size.height();
}

bool isLandscape(const QSizeF& size)
{
    return size.width() > size.height();
}

qint64 total(const std::vector<int>& values)
{
    // Starting from qint64(0) makes the whole sum 64-bit; an int start would overflow on large int
    // lists.
    return std::accumulate(values.begin(), values.end(), qint64(0));
}

qint64 total(const std::vector<qint64>& values)
{
    return std::accumulate(values.begin(), values.end(), qint64(0));
}

double total(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0);
}

double average(const std::vector<int>& values)
{
    // An empty list returns 0 instead of dividing by a size of zero.
    return values.empty() ? 0.0 : static_cast<double>(total(values)) / static_cast<double>(values.size());
}

double average(const std::vector<qint64>& values)
{
    return values.empty() ? 0.0 : static_cast<double>(total(values)) / static_cast<double>(values.size());
}

double average(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : total(values) / static_cast<double>(values.size());
}

double redComponent(const QColor& color)
{
    // toRgb converts colours held in other models before the channel is read.
    return color.toRgb().redF();
}

double greenComponent(const QColor& color)
{
    return color.toRgb().greenF();
}

double blueComponent(const QColor& color)
{
    return color.toRgb().blueF();
}

QColor inverseColor(const QColor& color)
{
    const QColor c = color.toRgb();
    // Alpha is forced to 1 whatever the input, for example (0.2, 0.5, 1.0, alpha 0.3) becomes
    // (0.8, 0.5, 0.0, 1).
    return QColor::fromRgbF(1.0f - c.redF(), 1.0f - c.greenF(), 1.0f - c.blueF(), 1.0f);
}

std::optional<QImage> maskWithColor(const QImage& image, const QColor& color, const std::optional<QSizeF>& overrideSize)
{
    if (image.isNull())
        return std::nullopt;
    // Points are used directly as pixels, so the result has scale 1; toSize rounds to whole
    // pixels.
    const QSizeF points = overrideSize.value_or(image.deviceIndependentSize());
    const QSize pixels = points.toSize();
    // A size with zero width or height, for example an override of 0 by 10, gives no image.
    if (pixels.isEmpty())
        return std::nullopt;
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    // Works on a copy so that setting the pixel ratio does not touch the caller's image.
    QImage shape = image;
    shape.setDevicePixelRatio(1.0);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), shape);
    // Keep the shape's coverage, replace its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pixels)), color);
    painter.end();
    return result;
}

QImage scaleImageToSize(const QImage& image, const QSizeF& size)
{
    // The canvas holds size times scale pixels and carries the ratio, so the target rectangle
    // below is given in points.
    const double scale = iOSX().screenContentScale();
    QImage result((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(scale);
    result.fill(Qt::transparent);
    const QSizeF own = image.deviceIndependentSize();
    // A null or zero-size source gives a fully transparent canvas of the requested size rather
    // than no image.
    if (image.isNull() || own.isEmpty())
        return result;
    // The smaller ratio fits the whole image. For example, 100 by 50 into 40 by 40 gives ratios
    // 0.8 and 0.4; 0.4 wins, the image is drawn 40 by 20 and offset 10 down.
    const double ratio = std::min(size.height() / own.height(), size.width() / own.width());
    const QSizeF drawn(own.width() * ratio, own.height() * ratio);
    const QRectF target(QPointF((size.width() - drawn.width()) * 0.5, (size.height() - drawn.height()) * 0.5), drawn);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.end();
    return result;
}

QRectF layerBounds(const QString& text, const QString& using_, double fSize, double tallerFactor, double widerFactor)
{
    QRVFontGlyphs::install();
    const QSizeF measured = plat::FontRegistry::shared().measure(text, using_, fSize);
    return QRectF(0, 0, measured.width() * widerFactor, measured.height() * tallerFactor);
}

double layerWidth(const QString& text, const QString& using_, double fSize)
{
    // Installing the remaps first makes the width match what is drawn in remapped fonts.
    QRVFontGlyphs::install();
    return plat::FontRegistry::shared().measure(text, using_, fSize).width();
}
