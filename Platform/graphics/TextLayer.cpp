/*
 * Lays text runs out into lines and draws them inside the layer's bounds. resolvedRuns() turns
 * either the plain text or the attributed runs into complete runs. layOut() splits them at line
 * breaks into measured pieces. preferredSize() and drawContent() both work from that same layout,
 * so the measured size matches what is drawn. Each setter stores its value and asks for a redraw.
 */
#include "Platform/graphics/TextLayer.h"

#include "Platform/graphics/FontRegistry.h"

#include <QPaintDevice>
#include <QPainter>

namespace plat {

namespace {

// One piece of a line, ready to draw.
struct Piece {
    QString text;
    QFont font;
    QColor color;
    // Advance of the text in layer units; the next piece starts this far to the right.
    double width = 0;
    // Lift of the baseline for this piece; a positive value draws it higher.
    double rise = 0;
};

struct Line {
    std::vector<Piece> pieces;
    double width = 0;
    // Ascent, descent and spacing are the largest values over every run that touches the line.
    double ascent = 0;
    double descent = 0;
    double spacing = 0;
};

QFont fontFor(const QString& name, double size)
{
    // A font name the registry does not know falls back to the system font at the same size.
    return FontRegistry::shared().font(name, size).value_or(FontRegistry::systemFont(size));
}

// Lays the runs out into lines (broken at '\n'), measured in layer units.
std::vector<Line> layOut(const AttributedText& runs, const QString& layerFont, double layerSize)
{
    std::vector<Line> lines(1);
    // Each run touching a line raises the line's ascent (plus the run's rise), descent and spacing
    // to the largest seen, so a line of mixed sizes is as tall as its biggest font.
    auto closeMetrics = [](Line& line, const QFont& font, double rise = 0) {
        QFontMetricsF m = FontRegistry::layerMetrics(font);
        line.ascent = std::max(line.ascent, m.ascent() + rise);
        line.descent = std::max(line.descent, m.descent());
        line.spacing = std::max(line.spacing, m.lineSpacing());
    };
    for (const AttributedRun& run : runs) {
        QString drawn = FontRegistry::shared().remapText(run.fontName, run.text);
        QFont font = fontFor(run.fontName, run.fontSize);
        font.setItalic(run.italic);
        QStringList parts = drawn.split(QLatin1Char('\n'));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                lines.emplace_back();
            Line& line = lines.back();
            // Metrics are taken before the empty check, so an empty line between two breaks still
            // gets the height of the run's font.
            closeMetrics(line, font, run.baselineRise);
            if (parts[i].isEmpty())
                continue;
            Piece piece{parts[i], font, run.color, FontRegistry::layerMetrics(font).horizontalAdvance(parts[i]),
                        run.baselineRise};
            line.width += piece.width;
            line.pieces.push_back(std::move(piece));
        }
    }
    // Lines that no run touched, such as the only line when the run list is empty, take the
    // layer's own font metrics instead of a zero height.
    QFont fallback = fontFor(layerFont, layerSize);
    for (Line& line : lines)
        if (line.spacing == 0)
            closeMetrics(line, fallback);
    return lines;
}

} // namespace

TextLayer::TextLayer() = default;

void TextLayer::setString(const QString& text)
{
    plainText = text;
    runs.clear();
    attributed = false;
    setNeedsDisplay();
}

void TextLayer::setAttributedString(const AttributedText& newRuns)
{
    runs = newRuns;
    // The plain text becomes the runs' joined text, so the emptiness checks in preferredSize() and
    // drawContent() work for both kinds of content.
    plainText.clear();
    for (const auto& run : runs)
        plainText += run.text;
    attributed = true;
    setNeedsDisplay();
}

void TextLayer::setFontName(const QString& name)
{
    font = name;
    setNeedsDisplay();
}

void TextLayer::setFontSize(double s)
{
    size = s;
    setNeedsDisplay();
}

void TextLayer::setForegroundColor(const QColor& color)
{
    foreground = color;
    setNeedsDisplay();
}

void TextLayer::setAlignmentMode(Alignment a)
{
    alignment = a;
    setNeedsDisplay();
}

void TextLayer::setItalic(bool on)
{
    italic = on;
    setNeedsDisplay();
}

AttributedText TextLayer::resolvedRuns() const
{
    if (!attributed)
        return {AttributedRun{plainText, font, size, foreground, false, 0}};
    AttributedText resolved = runs;
    for (AttributedRun& run : resolved) {
        // An empty font name, a size of zero or less, or an invalid colour counts as unset and
        // takes the layer's value.
        if (run.fontName.isEmpty())
            run.fontName = font;
        if (run.fontSize <= 0)
            run.fontSize = size;
        if (!run.color.isValid())
            run.color = foreground;
    }
    return resolved;
}

QSizeF TextLayer::preferredSize() const
{
    if (plainText.isEmpty())
        return QSizeF(0, 0);
    auto lines = layOut(resolvedRuns(), font, size);
    double width = 0, height = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        width = std::max(width, lines[i].width);
        // Each line but the last adds its line spacing; the last adds only ascent plus descent:
        // two lines with spacing 20, ascent 15 and descent 4 measure 20 + 19 = 39.
        height += i + 1 < lines.size() ? lines[i].spacing : lines[i].ascent + lines[i].descent;
    }
    return QSizeF(width, height);
}

void TextLayer::drawContent(QPainter& painter) const
{
    if (plainText.isEmpty())
        return;
    auto lines = layOut(resolvedRuns(), font, size);
    // Font sizes are in layer units; the device turns points into its own
    // dots, so scale them back by its resolution.
    double dpi = painter.device() ? painter.device()->logicalDpiY() : 72.0;
    // At 96 dpi the factor is 0.75: a 36-unit font is set to 27 points, which that device draws 36
    // pixels tall, so drawing matches the layout.
    double toDevicePoints = 72.0 / (dpi > 0 ? dpi : 72.0);
    QRectF box = bounds();
    double top = box.top();
    for (const Line& line : lines) {
        double x = box.left();
        if (alignment == Alignment::center)
            x += (box.width() - line.width) / 2;
        else if (alignment == Alignment::right)
            x += box.width() - line.width;
        // The first baseline lies one ascent below the top of the bounds; each later line moves
        // down by the previous line's spacing.
        double baseline = top + line.ascent;
        for (const Piece& piece : line.pieces) {
            // Invisible pieces are not drawn but still advance x, so the pieces after them keep
            // their places.
            if (piece.color.isValid() && piece.color.alpha() > 0) {
                QFont f = piece.font;
                f.setPointSizeF(piece.font.pointSizeF() * toDevicePoints);
                if (italic)
                    f.setItalic(true);
                painter.setFont(f);
                painter.setPen(piece.color);
                // Subtracting the rise lifts the piece, since y grows downward.
                painter.drawText(QPointF(x, baseline - piece.rise), piece.text);
            }
            x += piece.width;
        }
        top += line.spacing;
    }
}

} // namespace plat
