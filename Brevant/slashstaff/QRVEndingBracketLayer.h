#pragma once
#include <QColor>
#include <QString>
#include <memory>

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat

// The segment of an ending (volta) bracket over one bar: the line over the
// bar, hooked down at the start of the ending and, where the next ending
// begins, at its end; the ending's number ("1.", "1.-2.", "3.") stands under
// the line at the start. An ending over several bars is drawn by each of its
// bars, so that it follows the bars over a system break.
class QRVEndingBracketLayer {
public:
    QRVEndingBracketLayer();
    QRVEndingBracketLayer(const QRVEndingBracketLayer&) = delete;
    QRVEndingBracketLayer& operator=(const QRVEndingBracketLayer&) = delete;

    const std::shared_ptr<plat::ShapeLayer> bracketLayer;
    const std::shared_ptr<plat::TextLayer> numberLayer;

    // The bar lies inside an ending.
    bool shown = false;
    // The ending starts on this bar (hook down at the left, the number).
    bool startsHere = false;
    // The ending is closed at the end of this bar (hook down at the right).
    bool closedHere = false;
    // The ending's last bar, closed or open: its line stops short of the
    // barline, clear of what the next bar sets there (a section letter).
    bool endsHere = false;
    // The number written at the start, e.g. "1." or "1.-2.".
    QString number;

    // No ending over the bar.
    void clear();
    // Adds both layers to the bar's container.
    void addTo(plat::Layer& container) const;
    void applyColor(const QColor& ink);

    // The number's size: its digits at least numberCapHeight staff spaces.
    static double numberFontSize(double lineSpacing);
    // Height of the room under the line that the number takes, hook
    // included: from the line down to the marks' bottom.
    static double labelRoom(double lineSpacing);
    // The height of the number font's capitals per unit of its size.
    static double capPerSize();

    // Draws the segment over the bar from x `left` to `right` with the line at
    // `lineY`; hooks reach down labelRoom(). Hidden when not shown.
    void layout(double left, double right, double lineY, double lineSpacing);

    static constexpr double numberCapHeight = 1.3;
};
