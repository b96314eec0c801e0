/*
 * Draws one bar's part of an ending bracket as filled rectangles in a shape layer, plus the
 * ending's number in Times in a text layer. The owner sets the flags and number, adds both layers
 * to its container once with addTo(), colours them, then calls layout() with the bar's x range and
 * the line's y. labelRoom() and numberFontSize() are static, so a caller can reserve the room
 * under the line before any segment is laid out. The text position is derived from font metrics,
 * so that the capitals' tops, not the layer's top, sit a gap under the line.
 */
#include "Brevant/slashstaff/QRVEndingBracketLayer.h"

#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVChordSymbolSetting.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPainterPath>
#include <algorithm>

namespace {

QString times()
{
    // Falls back to "Times New Roman" when K gives no Times font name.
    return K::timesCGFont().value_or(QStringLiteral("Times New Roman"));
}

// Gap between the hook and the number, and above the marks below.
constexpr double kGap = 0.4;

} // namespace

QRVEndingBracketLayer::QRVEndingBracketLayer()
    : bracketLayer(std::make_shared<plat::ShapeLayer>())
    , numberLayer(std::make_shared<plat::TextLayer>())
{
    const double scale = iOSX().screenContentScale();
    // The bracket is filled rectangles of the font's ending-line thickness.
    bracketLayer->setLineWidth(0);
    bracketLayer->setAnchorPoint(QPointF(0, 0));
    bracketLayer->setContentsScale(scale);
    numberLayer->setFontName(times());
    numberLayer->setAnchorPoint(QPointF(0, 0));
    numberLayer->setAlignmentMode(plat::TextLayer::Alignment::left);
    numberLayer->setBackgroundColor(Qt::transparent);
    numberLayer->setContentsScale(scale);
    clear();
}

void QRVEndingBracketLayer::clear()
{
    shown = startsHere = closedHere = endsHere = false;
    number.clear();
}

void QRVEndingBracketLayer::addTo(plat::Layer& container) const
{
    container.addSublayer(bracketLayer);
    container.addSublayer(numberLayer);
}

void QRVEndingBracketLayer::applyColor(const QColor& ink)
{
    bracketLayer->setFillColor(ink);
    numberLayer->setForegroundColor(ink);
}

double QRVEndingBracketLayer::numberFontSize(double lineSpacing)
{
    // Sizes the font so the capitals are numberCapHeight staff spaces tall: with lineSpacing 10
    // and a cap ratio of 0.66, 1.3 * 10 / 0.66 gives about 19.7; on paper the floor is 7 / 0.7 =
    // 10, so 19.7 stands.
    const double size = numberCapHeight * lineSpacing / capPerSize();
    // On the printed page the number reads as any other text does on paper.
    if (QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().isForPrintableStaff)
        return std::max(size, QRVChordSymbolSetting::onPaper(QRVChordSymbolSetting::printedTextPoints));
    return size;
}

double QRVEndingBracketLayer::capPerSize()
{
    const auto font = plat::FontRegistry::shared().font(times(), 100);
    // Measured at size 100 and divided to get a per-unit ratio; 0.66 stands in when the font is
    // not found or reports a cap height of zero or less.
    const double cap = font ? plat::FontRegistry::layerMetrics(*font).capHeight() / 100 : 0.66;
    return cap > 0 ? cap : 0.66;
}

double QRVEndingBracketLayer::labelRoom(double lineSpacing)
{
    // The number's cap height plus one gap above and one below it: at lineSpacing 10, about 13 + 8
    // = 21.
    return numberFontSize(lineSpacing) * capPerSize() + 2 * kGap * lineSpacing;
}

void QRVEndingBracketLayer::layout(double left, double right, double lineY, double lineSpacing)
{
    const double L = lineSpacing;
    // Visibility is set before the early return, so a bar that leaves an ending hides both layers.
    bracketLayer->setHidden(!shown);
    numberLayer->setHidden(!shown || !startsHere || number.isEmpty());
    if (!shown) {
        // Empties the path and string so nothing of an earlier layout stays behind a hidden layer.
        bracketLayer->setPath(QPainterPath());
        numberLayer->setString(QString());
        return;
    }
    const double t = QRVEngravingDefaults::shared().repeatEndingLineThickness * L;
    const double hook = labelRoom(L);
    // Inside the barlines at a hook, so that the hook stands clear of them.
    const double x0 = startsHere ? left + 0.3 * L : left;
    const double x1 = closedHere || endsHere ? right - 0.6 * L : right;
    QPainterPath path;
    // The width is kept at least t, so the line still draws when the insets leave x1 at or before
    // x0.
    path.addRect(QRectF(x0, lineY, std::max(x1 - x0, t), t));
    if (startsHere)
        path.addRect(QRectF(x0, lineY, t, hook));
    if (closedHere)
        path.addRect(QRectF(x1 - t, lineY, t, hook));
    bracketLayer->setPosition(QPointF(0, 0));
    bracketLayer->setPath(path);

    if (!startsHere || number.isEmpty()) {
        numberLayer->setString(QString());
        return;
    }
    const double size = numberFontSize(L);
    numberLayer->setString(number);
    numberLayer->setFontSize(size);
    numberLayer->setBounds(layerBounds(number, times(), size, 1, 1));
    // The digits' tops a gap under the line.
    const auto font = plat::FontRegistry::shared().font(times(), size);
    // Estimates used only when the registry has no such font.
    double ascent = size * 0.89;
    double cap = size * capPerSize();
    if (font) {
        const QFontMetricsF m = plat::FontRegistry::layerMetrics(*font);
        ascent = m.ascent();
        cap = m.capHeight();
    }
    // The layer is placed by its top-left, and its text's baseline lies one ascent below that top,
    // so adding cap - ascent puts the capitals' tops at lineY + t + gap: with size 20, ascent 17.8
    // and cap 13.2, the layer's top goes 4.6 above that point.
    numberLayer->setPosition(QPointF(x0 + t + kGap * L, lineY + t + kGap * L + cap - ascent));
}
