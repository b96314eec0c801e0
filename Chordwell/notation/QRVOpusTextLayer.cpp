#include "Chordwell/notation/QRVOpusTextLayer.h"

#include "Chordwell/core/QRVFontGlyphs.h"
#include "Platform/graphics/FontRegistry.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

struct Calibration {
    double sizeInL;     // font size of the role, in line spacings
    double emInL;       // em of the substitute, in line spacings
    double baselineInL; // baseline below the top of the bounds
};

Calibration calibrationOf(QRVOpusTextLayer::Role role)
{
    switch (role) {
    case QRVOpusTextLayer::Role::figure:
    case QRVOpusTextLayer::Role::report:
        return {3.5, 4.0, 3.9};
    case QRVOpusTextLayer::Role::accidental:
        return {3.0, 4.0, 3.7};
    case QRVOpusTextLayer::Role::digit:
        return {3.1, 4.0, 4.0};
    case QRVOpusTextLayer::Role::tuplet:
        return {3.0, 3.2, 3.8};
    }
    return {3.5, 4.0, 3.9};
}

// Gap before an augmentation dot and the lift of a dot of a note on a line,
// in staff spaces.
constexpr double kDotGap = 0.3;
constexpr double kDotLift = 0.5;

bool isDot(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('{');
}

// Rests stand on the space above the middle line; the substitute's rests
// are drawn from the middle line (quarter and shorter rests centred on it,
// the half rest sitting on it) and from the line above (the whole rest
// hanging from it). Shift in staff spaces, downwards.
double restDrop(QChar c)
{
    switch (c.unicode()) {
    case u'k':
    case u'K':
    case u'!':
    case u';':
    case u'g':
        return 0.5;
    case u'f':
        return -0.5;
    default:
        return 0;
    }
}

} // namespace

QRVOpusTextLayer::QRVOpusTextLayer(Role role)
    : glyphRole(role)
{
    QRVFontGlyphs::install();
    setFontName(QStringLiteral("Opus"));
}

double QRVOpusTextLayer::lineSpacing() const
{
    return fontSize() / calibrationOf(glyphRole).sizeInL;
}

double QRVOpusTextLayer::glyphEm() const
{
    return calibrationOf(glyphRole).emInL * lineSpacing();
}

double QRVOpusTextLayer::glyphBaseline() const
{
    return bounds().top() + calibrationOf(glyphRole).baselineInL * lineSpacing();
}

double QRVOpusTextLayer::glyphAdvance() const
{
    const plat::FontRegistry& registry = plat::FontRegistry::shared();
    if (!(glyphEm() > 0))
        return 0;
    const std::optional<QFont> font = registry.font(fontName(), glyphEm());
    if (!font)
        return 0;
    const QFontMetricsF metrics = plat::FontRegistry::layerMetrics(*font);
    const double space = glyphEm() / 4;
    double advance = 0;
    for (QChar c : string()) {
        if (isDot(c))
            advance += kDotGap * space;
        advance += metrics.horizontalAdvance(registry.remapText(fontName(), QString(c)));
    }
    return advance;
}

double QRVOpusTextLayer::glyphLeft() const
{
    const double l = lineSpacing();
    const QRectF box = bounds();
    switch (glyphRole) {
    case Role::figure:
    case Role::report:
        return box.left() + 0.16 * l;
    case Role::accidental:
        return box.left() + 0.9 * l - glyphAdvance();
    case Role::digit:
        return box.left() + (box.width() - glyphAdvance()) / 2;
    case Role::tuplet:
        return box.left() + 0.6 * l - glyphAdvance() / 2;
    }
    return box.left();
}

void QRVOpusTextLayer::drawContent(QPainter& painter) const
{
    const QColor color = foregroundColor();
    // Nothing to draw, or a staff too small to hold a line spacing.
    if (string().isEmpty() || !color.isValid() || color.alpha() == 0 || !(glyphEm() > 0))
        return;
    const plat::FontRegistry& registry = plat::FontRegistry::shared();
    std::optional<QFont> font = registry.font(fontName(), glyphEm());
    if (!font)
        return;
    const QFontMetricsF metrics = plat::FontRegistry::layerMetrics(*font);
    // Font sizes are in layer units; the device turns points into its own
    // dots, so scale them back by its resolution.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;
    QFont drawn = *font;
    drawn.setPointSizeF(font->pointSizeF() * 72.0 / (dpi > 0 ? dpi : 72.0));
    painter.save();
    painter.setFont(drawn);
    painter.setPen(color);
    const double space = glyphEm() / 4;
    double x = glyphLeft();
    const double baseline = glyphBaseline();
    for (QChar c : string()) {
        const QString glyph = registry.remapText(fontName(), QString(c));
        double y = baseline;
        if (isDot(c))
            x += kDotGap * space;
        if (c == QLatin1Char('{'))
            y -= kDotLift * space;
        if (glyphRole == Role::figure)
            y += restDrop(c) * space;
        painter.drawText(QPointF(x, y), glyph);
        x += metrics.horizontalAdvance(glyph);
    }
    painter.restore();
}
