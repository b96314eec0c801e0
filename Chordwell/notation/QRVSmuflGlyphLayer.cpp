#include "Chordwell/notation/QRVSmuflGlyphLayer.h"

#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Platform/graphics/FontRegistry.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

// The notation font's name in the font registry (Bravura stands behind it).
const QString kMusicFont = QStringLiteral("Opus");

// A SMuFL font is designed at four staff spaces to the em.
constexpr double kSpacesPerEm = 4.0;

} // namespace

QRVSmuflGlyphLayer::QRVSmuflGlyphLayer()
{
    QRVFontGlyphs::install();
    setAnchorPoint(QPointF(0, 0));
    setBackgroundColor(Qt::transparent);
    setMasksToBounds(false);
}

void QRVSmuflGlyphLayer::setGlyph(const QString& smuflName, char16_t codePoint)
{
    name = smuflName;
    code = codePoint;
    box = QRVEngravingDefaults::shared().glyphBox(smuflName).value_or(QRectF(0, 0, 1, 1));
    updateBounds();
}

void QRVSmuflGlyphLayer::setStaffSpace(double staffSpace, double scale)
{
    space = staffSpace > 0 ? staffSpace : 0;
    stretch = scale > 0 ? scale : 1.0;
    updateBounds();
}

void QRVSmuflGlyphLayer::setColor(const QColor& color)
{
    ink = color;
    setNeedsDisplay();
}

double QRVSmuflGlyphLayer::inkWidth() const
{
    return box.width() * space * stretch;
}

void QRVSmuflGlyphLayer::updateBounds()
{
    const double unit = space * stretch;
    // Keep the top-left corner where it is: callers place the glyph after
    // sizing it.
    const QPointF topLeft = frame().topLeft();
    setBounds(QRectF(0, 0, box.width() * unit, box.height() * unit));
    setPosition(topLeft);
    setNeedsDisplay();
}

void QRVSmuflGlyphLayer::placeOrigin(const QPointF& origin)
{
    const double unit = space * stretch;
    // The box's west edge is box.left() right of the origin, its north edge
    // box.bottom() (the largest y, y up) above the baseline.
    setPosition(QPointF(origin.x() + box.left() * unit, origin.y() - box.bottom() * unit));
}

QPointF QRVSmuflGlyphLayer::origin() const
{
    const double unit = space * stretch;
    const QRectF f = frame();
    return QPointF(f.left() - box.left() * unit, f.top() + box.bottom() * unit);
}

void QRVSmuflGlyphLayer::drawContent(QPainter& painter) const
{
    const double unit = space * stretch;
    if (code == 0 || !(unit > 0) || !ink.isValid() || ink.alpha() == 0)
        return;
    const std::optional<QFont> font = plat::FontRegistry::shared().font(kMusicFont, kSpacesPerEm * unit);
    if (!font)
        return;
    // Font sizes are in layer units; the device turns points into its own
    // dots, so scale them back by its resolution.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;
    QFont drawn = *font;
    drawn.setPointSizeF(font->pointSizeF() * 72.0 / (dpi > 0 ? dpi : 72.0));
    painter.save();
    painter.setFont(drawn);
    painter.setPen(ink);
    // The origin in the layer's own coordinates.
    const QPointF at(bounds().left() - box.left() * unit, bounds().top() + box.bottom() * unit);
    painter.drawText(at, QString(QChar(code)));
    painter.restore();
}
