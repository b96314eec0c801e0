/*
 * Renders each listed clef glyph of the notation font as black ink on a transparent image, sized
 * to the glyph's ink width and the clef's frame height.
 */
#include "QRVClefImageRenderer.h"

#include "Platform/graphics/FontRegistry.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

const std::vector<QRVClefImageRenderer::Clef>& QRVClefImageRenderer::clefs()
{
    static const std::vector<Clef> list = {
        {QStringLiteral("clef"), 0xE050, 7.0, 4.5},
        {QStringLiteral("bassclef"), 0xE062, 3.5, 1.0},
        {QStringLiteral("cclef"), 0xE05C, 3.9, 2.0},
    };
    return list;
}

QImage QRVClefImageRenderer::render(const Clef& clef)
{
    // Four staff spaces to the em at 40 pixels a space, scaled by 0.93, gives 148.8 pixels, set as
    // pixel size 149.
    const double em = 4.0 * pixelsPerSpace * glyphScale;
    std::optional<QFont> font = plat::FontRegistry::shared().font(QStringLiteral("Opus"), em);
    if (!font)
        return QImage();
    font->setPixelSize(int(std::lround(em)));
    QPainterPath path;
    path.addText(QPointF(0, 0), *font, QString(QChar(clef.glyph)));
    const QRectF ink = path.boundingRect();
    // One pixel of margin on each side; the translate below moves the ink's left edge to x = 1.
    const int width = int(std::ceil(ink.width())) + 2;
    const int height = int(std::lround(clef.heightInSpaces * pixelsPerSpace));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The text baseline, which is the clef's line, goes lineFromTop spaces down: for the G clef
    // 4.5 × 40 = 180 of 280 pixels.
    painter.translate(1 - ink.left(), clef.lineFromTop * pixelsPerSpace);
    painter.fillPath(path, Qt::black);
    painter.end();
    return image;
}
