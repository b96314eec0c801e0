/*
 * Builds the strokes of the analysis marks that join chord symbols as QPainterPaths and measures
 * the glyph ink of text layers so marks can keep clear of it. Option factories pick per-view
 * settings; the free helpers addArrowHead and quadCurveY do the curve geometry; the shape builders
 * turn a start and end point into strokes; addMark picks a builder by kind number;
 * applyArrowsAndBrackets moves a pass's result onto two shape layers. Every shape size is a
 * multiple of the member lineSpacing, so it must be set before any shape is built. Shapes with a
 * dotted variant choose their target path, while their circles always go to the solid path.
 */
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"

#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The two head strokes open this much in total, each turning half of it (pi/8) off the tangent
// direction.
constexpr double headAngle = std::numbers::pi / 4;
constexpr double headLengthFactor = 1.3;
// Together with riseFactor this caps a curve's bow: rise = min(span * lineSpacing * 0.02, 1.6 *
// lineSpacing).
constexpr double maxRiseFactor = 1.6;
constexpr double riseFactor = 0.02;
constexpr double bracketDropFactor = 0.6;
constexpr double circleRadiusFactor = 0.3;
// Serves both as the allowed x error and as the smallest Newton step that still counts as moving.
constexpr double curveTolerance = 0.001;
// Newton's steps on a quadratic either settle within a few steps or stall;
// the cap only stops a search that circles.
constexpr int maxNewtonSteps = 64;

} // namespace

QRVArrowsAndBracketsOptions QRVArrowsAndBracketsOptions::forLeadSheet(const QRVSlashStaffViewSettigs& settings)
{
    // The lead sheet gives no ceilings, so its marks rise no higher than each system's own top;
    // pageCeilings stays empty.
    return {settings.showArrowsAndBrackets, settings.arrowsAndBracketsWidthFactor, settings.isGrand, 1, std::nullopt};
}

QRVArrowsAndBracketsOptions QRVArrowsAndBracketsOptions::forPrintableSheet(const QRVSlashStaffViewSettigs& settings)
{
    // The printable sheet draws in a unit ten times larger when it has no systems to measure.
    return {settings.showArrowsAndBrackets, settings.arrowsAndBracketsWidthFactor, settings.isGrand, 10, std::nullopt};
}

void addArrowHead(QPainterPath& path, double xs, double xt, double yt, double yc, double angle, double length)
{
    // The direction from the tip back along the curve's end tangent; a tip
    // straight above or below the start has no such tangent, so the head
    // lies level.
    const double theta = xt == xs ? std::numbers::pi : std::numbers::pi - std::atan(2 * (yc - yt) / (xt - xs));
    path.moveTo(xt, yt);
    // For example, with xs 0, xt 10, yt 0 and yc -5, atan(-1) is -pi/4, so theta is 5pi/4 (up and
    // to the left, since y grows downwards), and the strokes leave at 5pi/4 ± pi/8.
    path.lineTo(xt + length * std::cos(theta + angle / 2), yt + length * std::sin(theta + angle / 2));
    path.moveTo(xt, yt);
    path.lineTo(xt + length * std::cos(theta - angle / 2), yt + length * std::sin(theta - angle / 2));
}

std::optional<double> quadCurveY(double atX, const QPointF& start, const QPointF& control, const QPointF& end)
{
    const double x0 = start.x(), x1 = control.x(), x2 = end.x();
    const auto at = [](double t, double a, double b, double c) {
        return (1 - t) * (1 - t) * a + 2 * t * (1 - t) * b + t * t * c;
    };
    const auto X = [&](double t) { return at(t, x0, x1, x2); };
    const auto Y = [&](double t) { return at(t, start.y(), control.y(), end.y()); };
    const auto dX = [&](double t) { return -2 * (1 - t) * x0 + 2 * (1 - 2 * t) * x1 + 2 * t * x2; };

    // X(0.5) is (x0 + 2 x1 + x2) / 4, which is the control's x whenever the control stands midway;
    // such a query answers here without any step.
    if (std::abs(X(0.5) - atX) < curveTolerance)
        return Y(0.5);
    // The first step divides by x2 - x0, so ends sharing an x cannot be searched.
    if (x2 == x0)
        return std::nullopt;
    // Newton's steps from the middle, whose slope is x2 - x0. Each new t is
    // tried before the step size is looked at, so a search that settles on
    // the x answers there; one that stops moving away from it, or meets a
    // level slope, has no answer.
    double previous = 0.5;
    // For example, with start (0,0), control (5,-4), end (10,0) and atX 2.5: X(0.5) is 5, so t
    // becomes 0.5 - 2.5/10 = 0.25, X(0.25) is 2.5, and the next pass returns Y(0.25) = -1.5.
    double t = 0.5 - (X(0.5) - atX) / (x2 - x0);
    for (int step = 0; step < maxNewtonSteps && std::isfinite(t); ++step) {
        const double error = X(t) - atX;
        if (std::abs(error) < curveTolerance)
            return Y(t);
        // The step has shrunk below the tolerance while x is still off.
        if (std::abs(t - previous) < curveTolerance)
            return std::nullopt;
        const double slope = dX(t);
        if (slope == 0)
            return std::nullopt;
        previous = t;
        t -= error / slope;
    }
    // Reached when the step cap runs out or t becomes infinite or NaN.
    return std::nullopt;
}

// The text's lines are laid out as the layer lays them out: the first
// baseline one ascent below the top, each line aligned across the bounds.
std::optional<double> QRVArrowsAndBracketsMaster::inkBottom(const std::vector<const plat::TextLayer*>& texts,
                                                            const plat::Layer& root)
{
    // Larger y is lower, so the maximum of the bottoms is kept.
    std::optional<double> bottom;
    for (const plat::TextLayer* text : texts) {
        if (!text || text->isHidden())
            continue;
        if (const std::optional<QRectF> ink = glyphBox(*text)) {
            const double y = text->convertRectTo(*ink, &root).bottom();
            bottom = bottom ? std::max(*bottom, y) : y;
        }
    }
    return bottom;
}

std::optional<QRectF> QRVArrowsAndBracketsMaster::glyphBox(const plat::TextLayer& layer)
{
    // A text of only whitespace draws no glyphs.
    if (layer.string().trimmed().isEmpty())
        return std::nullopt;
    const plat::FontRegistry& fonts = plat::FontRegistry::shared();
    struct Line {
        QRectF ink;
        double width = 0, ascent = 0, descent = 0, spacing = 0;
    };
    // A line always exists; each '\n' inside a run opens a new one, so a run without breaks
    // continues the line the previous run left open.
    std::vector<Line> lines(1);
    for (const plat::AttributedRun& run : layer.resolvedRuns()) {
        // The run is laid out in its own face and drawn in italics when it
        // or the whole layer is; a raised run stands its rise above the
        // line's baseline and lifts the line's ascent with it.
        QFont font = fonts.font(run.fontName, run.fontSize).value_or(plat::FontRegistry::systemFont(run.fontSize));
        font.setItalic(run.italic);
        // Layout metrics use only the run's own italic, so widths and advances ignore the layer's
        // italic; the ink metrics below include it, because that changes the glyph shapes.
        const QFontMetricsF m = plat::FontRegistry::layerMetrics(font);
        QFont drawn = font;
        drawn.setItalic(run.italic || layer.isItalic());
        const QFontMetricsF ink = plat::FontRegistry::layerMetrics(drawn);
        const QStringList parts = fonts.remapText(run.fontName, run.text).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                lines.emplace_back();
            Line& line = lines.back();
            // A raised run lifts the line: for example, ascent 10 with a rise of 4 makes the
            // line's ascent at least 14.
            line.ascent = std::max(line.ascent, m.ascent() + run.baselineRise);
            line.descent = std::max(line.descent, m.descent());
            line.spacing = std::max(line.spacing, m.lineSpacing());
            // An empty piece still sets the line's metrics, so a blank line keeps its height but
            // adds no ink or width.
            if (parts[i].isEmpty())
                continue;
            // Relative to the line's baseline at the run's start.
            const QRectF glyphs = ink.tightBoundingRect(parts[i]).translated(line.width, -run.baselineRise);
            if (!glyphs.isEmpty())
                line.ink = line.ink.isNull() ? glyphs : line.ink.united(glyphs);
            // The next piece's glyphs start after this advance, not after the ink box.
            line.width += m.horizontalAdvance(parts[i]);
        }
    }
    const QRectF box = layer.bounds();
    double top = box.top();
    std::optional<QRectF> ink;
    for (const Line& line : lines) {
        // Alignments other than center and right keep the line flush left.
        double x = box.left();
        if (layer.alignmentMode() == plat::TextLayer::Alignment::center)
            x += (box.width() - line.width) / 2;
        else if (layer.alignmentMode() == plat::TextLayer::Alignment::right)
            x += box.width() - line.width;
        if (!line.ink.isNull()) {
            // The baseline sits one ascent below the line's top.
            const QRectF placed = line.ink.translated(x, top + line.ascent);
            ink = ink ? ink->united(placed) : placed;
        }
        // The next line starts one line spacing lower, using the largest spacing of any run on
        // this line.
        top += line.spacing;
    }
    return ink;
}

QRVArrowsAndBracketsMaster& QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster()
{
    // A function-local static is created on the first call and lives for the rest of the program.
    static QRVArrowsAndBracketsMaster master;
    return master;
}

// --- Shapes ------------------------------------------------------------------

void QRVArrowsAndBracketsMaster::addHead(QPainterPath& path, double xs, const QPointF& tip, double yc) const
{
    addArrowHead(path, xs, tip.x(), tip.y(), yc, headAngle, headLengthFactor * lineSpacing);
}

void QRVArrowsAndBracketsMaster::addCircle(QPainterPath& path, const QPointF& centre) const
{
    // Its own closed subpath, starting at three o'clock and running
    // clockwise; nothing joins it to the strokes before it.
    const double r = circleRadiusFactor * lineSpacing;
    path.addEllipse(centre, r, r);
}

void QRVArrowsAndBracketsMaster::addCurve(QPainterPath& path, bool raised, const QPointF& start,
                                          const QPointF& end) const
{
    const double ls = lineSpacing;
    // Raised curves sit 0.7 line spacings higher and may rise up to 2.4 line spacings instead of
    // 1.6.
    const double lift = raised ? 0.7 * ls : 0;
    const double maxRise = raised ? maxRiseFactor * 1.5 * ls : maxRiseFactor * ls;
    // For example, with lineSpacing 2 and a span of 100, 100 * 2 * 0.02 = 4 exceeds the cap of
    // 3.2, so r is 3.2.
    const double r = std::min((end.x() - start.x()) * ls * riseFactor, maxRise);
    const double yc = start.y() - r - lift;
    // The control point's height is taken from the start's y; the end's y only places the tip.
    const QPointF tip(end.x(), end.y() - lift);
    path.moveTo(start.x(), start.y() - lift);
    path.quadTo(QPointF((start.x() + end.x()) / 2, yc), tip);
    addHead(path, start.x(), tip, yc);
}

double QRVArrowsAndBracketsMaster::curveHeightAt(bool raised, double x0, double x1, double x) const
{
    const double ls = lineSpacing;
    const double lift = raised ? 0.7 * ls : 0;
    const double maxRise = raised ? maxRiseFactor * 1.5 * ls : maxRiseFactor * ls;
    const double r = std::min((x1 - x0) * ls * riseFactor, maxRise);
    // The quadratic's control point stands r over the middle: at the share
    // t of the way the curve stands 2 t (1 - t) r over its ends.
    const double t = x1 > x0 ? std::clamp((x - x0) / (x1 - x0), 0.0, 1.0) : 0.5;
    return lift + 2 * t * (1 - t) * r;
}

void QRVArrowsAndBracketsMaster::addPlainBracket(QPainterPath& path, const QPointF& start, const QPointF& end) const
{
    // The three strokes form an open U, down from the start, across and back up to the end; they
    // are not closed.
    const double drop = bracketDropFactor * lineSpacing;
    path.moveTo(start);
    path.lineTo(start.x(), start.y() + drop);
    path.lineTo(end.x(), end.y() + drop);
    path.lineTo(end);
}

void QRVArrowsAndBracketsMaster::addLineWithTick(QPainterPath& path, const QPointF& start, const QPointF& end) const
{
    // The tick spans 0.8 line spacings, centred vertically on the start.
    const double half = 0.4 * lineSpacing;
    path.moveTo(start);
    path.lineTo(end);
    path.moveTo(start);
    path.lineTo(start.x(), start.y() - half);
    path.moveTo(start);
    path.lineTo(start.x(), start.y() + half);
}

void QRVArrowsAndBracketsMaster::addBracket(QPainterPath& solid, QPainterPath& dotted, bool isDotted,
                                            const QPointF& start, const QPointF& end) const
{
    const double ls = lineSpacing;
    QPainterPath& p = isDotted ? dotted : solid;
    p.moveTo(start);
    p.lineTo(start.x(), start.y() + bracketDropFactor * ls);
    // The bottom stroke stops 1.2 line spacings short of the end's x and never rises back up.
    p.lineTo(end.x() - 1.2 * ls, end.y() + bracketDropFactor * ls);
    // The circle's centre lies on the bottom stroke's level, 0.45 line spacings left of the
    // midpoint.
    addCircle(solid, QPointF((start.x() + end.x()) / 2 - 0.45 * ls, start.y() + bracketDropFactor * ls));
}

void QRVArrowsAndBracketsMaster::addCircledArrow(QPainterPath& solid, QPainterPath& dotted, bool isDotted,
                                                 const QPointF& start, const QPointF& end) const
{
    const double ls = lineSpacing;
    QPainterPath& p = isDotted ? dotted : solid;
    // The curve begins 0.5 line spacings right of the start, where the tick below is drawn.
    const QPointF curveStart(start.x() + 0.5 * ls, start.y());
    // The rise uses the unraised cap of 1.6 line spacings.
    const double r = std::min((end.x() - curveStart.x()) * ls * riseFactor, maxRiseFactor * ls);
    const QPointF control((curveStart.x() + end.x()) / 2, start.y() - r);
    p.moveTo(curveStart);
    p.quadTo(control, end);
    // The head's direction is taken from the unshifted start.
    addHead(p, start.x(), end, control.y());
    // The control stands midway, so quadCurveY answers at t = 0.5: with both ends level, the
    // circle sits r / 2 above them.
    const double y0 = quadCurveY(control.x(), curveStart, control, end).value_or(control.y());
    addCircle(solid, QPointF(control.x(), y0));
    p.moveTo(curveStart.x(), start.y() - bracketDropFactor * ls);
    p.lineTo(curveStart.x(), start.y() + bracketDropFactor * ls);
}

void QRVArrowsAndBracketsMaster::addArrow(QPainterPath& path, const QPointF& start, const QPointF& end) const
{
    const double ls = lineSpacing;
    const double xs = start.x() + 0.3 * ls;
    const double xm = (xs + end.x()) / 2;
    const double xe = end.x() - 0.3 * ls;
    const double yb = start.y() + 0.26 * ls;
    // The shape steps from 0.26 line spacings below the start's level up to 0.28 above it at the
    // middle x, then curves back down to the lower level.
    const double yt = start.y() - 0.28 * ls;
    path.moveTo(start);
    path.moveTo(xs, yb);
    path.lineTo(xm, yb);
    path.lineTo(xm, yt);
    path.quadTo(QPointF((xm + xe) / 2, yt), QPointF(xe, yb));
    // The head's direction is computed as if a curve ran from the start's x with its control 0.5
    // line spacings above the upper level.
    addHead(path, start.x(), QPointF(xe, yb), yt - 0.5 * ls);
}

void QRVArrowsAndBracketsMaster::addHalfDottedArrow(QPainterPath& solid, QPainterPath& dotted, const QPointF& start,
                                                    const QPointF& end) const
{
    // The raised middle stands one line spacing above the start's level at the midpoint x.
    const QPointF middle((start.x() + end.x()) / 2, start.y() - lineSpacing);
    solid.moveTo(start);
    solid.lineTo(middle);
    dotted.moveTo(middle);
    dotted.lineTo(end);
    // The head sits at the end of the dotted leg, but its strokes go into the solid path, aimed as
    // if the control were at the middle's height.
    addHead(solid, start.x(), end, middle.y());
}

void QRVArrowsAndBracketsMaster::addMark(qint64 kind, QPainterPath& solid, QPainterPath& dotted, const QPointF& start,
                                         const QPointF& end) const
{
    // The kinds with solid and dotted variants come in pairs: 0/1, 2/3, 6/7 and 8/11.
    switch (kind) {
    case 0:
        addCurve(solid, false, start, end);
        break;
    case 1:
        addCurve(dotted, false, start, end);
        break;
    case 2:
        addPlainBracket(solid, start, end);
        break;
    case 3:
        addPlainBracket(dotted, start, end);
        break;
    case 4:
        addLineWithTick(solid, start, end);
        break;
    case 6:
    case 7:
        addBracket(solid, dotted, kind == 7, start, end);
        break;
    case 8:
    case 11:
        addCircledArrow(solid, dotted, kind == 11, start, end);
        break;
    case 9:
        addArrow(solid, start, end);
        break;
    case 10:
        addHalfDottedArrow(solid, dotted, start, end);
        break;
    default: // 5 and unknown kinds draw nothing
        break;
    }
}

void QRVArrowsAndBracketsMaster::applyArrowsAndBrackets(const QRVArrowsAndBracketsPaths& paths,
                                                        plat::ShapeLayer& solidLayer, plat::ShapeLayer& dottedLayer,
                                                        bool setZPositions)
{
    // Both layers always share one width.
    solidLayer.setLineWidth(paths.lineWidth);
    dottedLayer.setLineWidth(paths.lineWidth);
    solidLayer.setPath(paths.solidPath);
    dottedLayer.setPath(paths.dottedPath);
    // Without setZPositions, the layers keep whatever z they already have.
    if (setZPositions) {
        solidLayer.setZPosition(1);
        dottedLayer.setZPosition(2);
    }
}
