#pragma once
#include "Brevant/leadsheet/QRVDrawing.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <map>
#include <optional>
#include <vector>

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat
class QRVSlashBarStaff;
class QRVSlashNotaStaff;
class QRVSlashStaffView;
class QRVSlashStaffViewSettigs;

// What a view passes to the arrows pass: the settings it reads and how it
// differs from the other views that run the pass.
struct QRVArrowsAndBracketsOptions {
    bool showArrowsAndBrackets = false;
    double arrowsAndBracketsWidthFactor = 0.32;
    bool isGrand = true;
    // The drawing unit when the view has no system: 1 on the lead sheet, 10 on
    // the printable sheet.
    double lineSpacingWithoutSystems = 1;
    // How high the marks of the sheet's first system may rise (y in the
    // view's coordinates): to the bottom of what stands over it, the title
    // and the composer. None: no higher than the system's own top.
    std::optional<double> firstSystemCeiling;
    // On a printed sheet, for each page after the first (by its number from
    // 0), how high the marks of its first system may rise: to the page's top
    // margin. None for a page: no higher than the system's own top.
    std::vector<double> pageCeilings;

    static QRVArrowsAndBracketsOptions forLeadSheet(const QRVSlashStaffViewSettigs& settings);
    static QRVArrowsAndBracketsOptions forPrintableSheet(const QRVSlashStaffViewSettigs& settings);
};

// The result of one pass: every solid stroke in one path, every dotted stroke
// in the other, and the line width of both layers; and the marks (or the
// pieces of a mark at a system's edge) that found no room on the sheet and
// were left out, each by the index of the note it runs into or from.
struct QRVArrowsAndBracketsPaths {
    QPainterPath solidPath;
    QPainterPath dottedPath;
    double lineWidth = 1;
    std::vector<qint64> leftOut;
    // For each system (by its index in the song) some of whose marks were
    // left out because they would rise above its ceiling: how much more
    // room above it would let the highest of them in. A view makes that
    // room and draws the marks again.
    std::map<qint64, double> roomWanted;
};

// Adds the two strokes of an arrow head at the tip (xt, yt) of a quadratic
// curve that starts at x = xs and has its control point at
// ((xs + xt) / 2, yc); the strokes open by `angle` and are `length` long.
// With the tip and the start on one x the head lies level, opening to the
// left as for a mark drawn left to right.
void addArrowHead(QPainterPath& path, double xs, double xt, double yt, double yc, double angle, double length);

// The y of the quadratic curve start-control-end at the x `atX`, found by
// Newton steps from the curve's middle; none when the steps stall (also for
// a curve whose ends share their x or whose x stops changing).
std::optional<double> quadCurveY(double atX, const QPointF& start, const QPointF& control, const QPointF& end);

// The shapes of the analysis marks that join chord symbols (curved arrows,
// brackets, lines with a tick, circled and stepped arrows) and the one
// drawing pass that turns the mark kinds of a song's chords into two paths.
// Every size is a multiple of `lineSpacing`, which each pass sets first. One
// shared instance serves the lead sheet, the printable sheet and the staff
// with functions.
class QRVArrowsAndBracketsMaster {
public:
    QRVArrowsAndBracketsMaster() = default;
    QRVArrowsAndBracketsMaster(const QRVArrowsAndBracketsMaster&) = delete;
    QRVArrowsAndBracketsMaster& operator=(const QRVArrowsAndBracketsMaster&) = delete;

    static QRVArrowsAndBracketsMaster& sharedArrowsAndBracketsMaster();

    // The box of the glyphs a text layer draws, in the layer's own
    // coordinates; none for a blank text. Marks keep their distance from it.
    static std::optional<QRectF> glyphBox(const plat::TextLayer& layer);
    // The lowest ink of the shown, non-empty texts, in the coordinates of
    // `root`; none when none of them draws anything.
    static std::optional<double> inkBottom(const std::vector<const plat::TextLayer*>& texts, const plat::Layer& root);

    double lineSpacing = 0;
    std::vector<QRVDrawing> drawings;

    // --- Shapes (points in the coordinates of the layer that shows them) --
    // Stepped arrow (kind 9): level with its start, the end's y unused.
    void addArrow(QPainterPath& path, const QPointF& start, const QPointF& end) const;
    // Bracket with a circle under its middle (kinds 6 and 7); the circle is
    // always solid.
    void addBracket(QPainterPath& solid, QPainterPath& dotted, bool isDotted, const QPointF& start,
                    const QPointF& end) const;
    // Curved arrow with a circle on the curve and a tick at its start (kinds
    // 8 and 11); the circle is always solid.
    void addCircledArrow(QPainterPath& solid, QPainterPath& dotted, bool isDotted, const QPointF& start,
                         const QPointF& end) const;
    // Curved arrow bowing upwards with the distance it spans; raised, it sits
    // 0.7 line spacings higher and may bow further (skip arrows).
    void addCurve(QPainterPath& path, bool raised, const QPointF& start, const QPointF& end) const;
    // How far over its ends' level the curve addCurve draws from x0 to x1
    // stands at x (between them), the raised curve's lift included.
    double curveHeightAt(bool raised, double x0, double x1, double x) const;
    // Bracket hanging below its two points (kinds 2 and 3).
    void addPlainBracket(QPainterPath& path, const QPointF& start, const QPointF& end) const;
    // Line with a tick across its start (kind 4).
    void addLineWithTick(QPainterPath& path, const QPointF& start, const QPointF& end) const;
    // Straight arrow through a raised middle: first half and head solid,
    // second half dotted (kind 10).
    void addHalfDottedArrow(QPainterPath& solid, QPainterPath& dotted, const QPointF& start, const QPointF& end) const;
    // The shape of a mark kind from start to end; kind 5 and kinds outside
    // 0...11 draw nothing.
    void addMark(qint64 kind, QPainterPath& solid, QPainterPath& dotted, const QPointF& start,
                 const QPointF& end) const;

    // --- The drawing pass ---------------------------------------------------
    // Every mark of the chords of `notes` (the view's notes in order, with
    // their bars and systems) in the coordinates of `coordinateLayer`, the
    // view's own layer: the mark into each chord from the previous one, the
    // skip arrow from the chord before that and the repeat mark to the end of
    // a bar. A mark between two systems is drawn as two pieces, one leaving
    // at the right margin and one entering at the left margin. None when the
    // options switch the marks off (the view then leaves its layers alone).
    std::optional<QRVArrowsAndBracketsPaths> drawArrowsAndBrackets(const std::vector<QRVSlashStaffView*>& staffs,
                                                                   const std::vector<QRVSlashBarStaff*>& bars,
                                                                   const std::vector<QRVSlashNotaStaff*>& notes,
                                                                   const plat::Layer& coordinateLayer,
                                                                   const QRVArrowsAndBracketsOptions& options);

    // Puts a pass's paths and line width on the solid and dotted layers;
    // with `setZPositions` the solid layer gets z 1 and the dotted one z 2
    // (the lead sheet; the printable sheet raises its layers itself).
    static void applyArrowsAndBrackets(const QRVArrowsAndBracketsPaths& paths, plat::ShapeLayer& solidLayer,
                                       plat::ShapeLayer& dottedLayer, bool setZPositions);

private:
    void addHead(QPainterPath& path, double xs, const QPointF& tip, double yc) const;
    void addCircle(QPainterPath& path, const QPointF& centre) const;
};
