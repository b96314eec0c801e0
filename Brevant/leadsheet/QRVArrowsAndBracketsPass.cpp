// The drawing pass of QRVArrowsAndBracketsMaster: where each mark of a song
// starts and ends on the sheet. The shapes are in QRVArrowsAndBracketsMaster.cpp.
//
// Marks go where the sheet has room for them, measured on the ink of what is
// drawn: arrows and the line with a tick run level with the chord symbols,
// from just right of one symbol to just left of the next; brackets hang in
// the band under the chord symbols when that band is free down to the next
// row (scale names, guitar diagrams, notes over the staff, the staff), and
// under the lowest row below the staff (functions, key labels) when it is
// not. A piece that leaves or enters a system stops short of what stands at
// the system's edge (a section letter, a bar number, a form mark).
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"

#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/slashstaff/QRVBarlineLayer.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// The room left between a mark and the ink beside it, in drawing units.
constexpr double clearance = 0.2;
// In drawing units: an arrow's head reaches 0.6 under its tip; a bracket
// hangs 0.6 and its circle 0.3 more; a line's tick reaches 0.4 each way.
// (What a mark reaches on its way is measured on its own strokes.)
constexpr double arrowReachDown = 0.6;
constexpr double bracketDepth = 0.9;
constexpr double tickHalf = 0.4;
// The shortest piece a mark leaving or entering a system is drawn as, in
// drawing units: an arrow's head is 1.3 long, and a shorter piece would
// bend its curve and head back over what stands beside it.
constexpr double shortestPiece = 1.3;

enum class Placement { arrow, bracket, line };

std::optional<Placement> placementOf(qint64 kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 8:
    case 9:
    case 10:
    case 11:
        return Placement::arrow;
    case 2:
    case 3:
    case 6:
    case 7:
        return Placement::bracket;
    case 4:
        return Placement::line;
    default:
        return std::nullopt;
    }
}

// Whether a layer and every layer above it up to `root` are shown.
bool shown(const plat::Layer& layer, const plat::Layer& root)
{
    for (const plat::Layer* l = &layer; l; l = l->superlayer().get()) {
        if (l->isHidden() || l->opacity() <= 0)
            return false;
        if (l == &root)
            return true;
    }
    return true;
}

// Walks the pass over one view's systems, bars and notes.
class Pass {
public:
    Pass(const QRVArrowsAndBracketsMaster& master, const std::vector<QRVSlashStaffView*>& staffs,
         const std::vector<QRVSlashBarStaff*>& bars, const std::vector<QRVSlashNotaStaff*>& notes,
         const plat::Layer& layer, QRVArrowsAndBracketsPaths& out, std::optional<double> firstCeiling,
         std::vector<double> pageCeilings)
        : master(master)
        , staffs(staffs)
        , bars(bars)
        , notes(notes)
        , layer(layer)
        , out(out)
        , ls(master.lineSpacing)
        , firstCeiling(firstCeiling)
        , pageCeilings(std::move(pageCeilings))
    {
    }

    void run()
    {
        for (size_t i = 0; i < notes.size(); ++i) {
            const QRVSlashNotaStaff* n = notes[i];
            if (!n)
                continue;
            // The repeat mark runs to the end of the note's bar.
            drawFromNote(n->repeatArrowAndBracketID, i, true);
            const std::optional<size_t> p = previousChord(i);
            if (!p)
                continue;
            drawMarkInto(*n, *notes[*p], *p, i);
        }
    }

private:
    // --- Where things are drawn (all in the view's layer) --------------

    // The ink of a text layer of the sheet, when it is shown.
    std::optional<QRectF> inkOf(const plat::TextLayer& text) const
    {
        if (!shown(text, layer))
            return std::nullopt;
        const std::optional<QRectF> ink = QRVArrowsAndBracketsMaster::glyphBox(text);
        if (!ink)
            return std::nullopt;
        return text.convertRectTo(*ink, &layer);
    }
    // The bounds of a shown shape's path, widened by its line.
    std::optional<QRectF> inkOf(const plat::ShapeLayer& shape) const
    {
        if (!shown(shape, layer) || shape.path().isEmpty())
            return std::nullopt;
        const double w = shape.lineWidth() / 2;
        return shape.convertRectTo(shape.path().boundingRect().adjusted(-w, -w, w, w), &layer);
    }

    // What a group of layers draws (a guitar diagram: its grid, dots,
    // string marks and fret number, some of them outside its bounds): the
    // glyphs of its texts, its paths, and the boxes it fills.
    std::optional<QRectF> treeInk(const plat::Layer& group) const
    {
        std::optional<QRectF> out;
        auto add = [&out](const std::optional<QRectF>& r) {
            if (r)
                out = out ? out->united(*r) : *r;
        };
        if (!shown(group, layer))
            return std::nullopt;
        if (group.backgroundColor().isValid() && group.backgroundColor().alpha() > 0)
            add(group.convertRectTo(group.bounds(), &layer));
        if (const auto* text = dynamic_cast<const plat::TextLayer*>(&group))
            add(inkOf(*text));
        if (const auto* shape = dynamic_cast<const plat::ShapeLayer*>(&group))
            add(inkOf(*shape));
        for (const auto& sub : group.sublayers())
            add(treeInk(*sub));
        return out;
    }

    // The chord symbol as drawn: its ink, or its frame for a symbol without
    // any (a blank or not yet measured text), with the upper-structure
    // triad and its line when they stand over it: marks pass beside or
    // under the whole column.
    QRectF chordBox(const QRVSlashNotaStaff& n) const
    {
        QRectF box = n.containerLayer->convertRectTo(n.chordLayer->frame(), &layer);
        if (const std::optional<QRectF> ink = n.chordLayer->isHidden() ? std::nullopt : inkOf(*n.chordLayer))
            box = *ink;
        if (const std::optional<QRectF> triad = inkOf(*n.ustLayer))
            box = box.united(*triad);
        if (const std::optional<QRectF> line = inkOf(*n.ustLineLayer))
            box = box.united(*line);
        return box;
    }
    // The level (a share of the chord frame's height) in the view's layer.
    double levelY(const QRVSlashNotaStaff& n, double b) const
    {
        const QRectF f = n.chordLayer->frame();
        return n.containerLayer->convertPointTo(QPointF(0, f.top() + b * f.height()), &layer).y();
    }

    // The ink of a note's rows other than its chord symbol.
    std::vector<QRectF> rowsOf(const QRVSlashNotaStaff& n) const
    {
        std::vector<QRectF> out;
        auto add = [&out](const std::optional<QRectF>& r) {
            if (r)
                out.push_back(*r);
        };
        for (const auto& text : {n.scaleLayer, n.functionLayer, n.modulationLayer, n.modulationIntervalLayer,
                                 n.figuraLayer, n.accidentalLayer})
            add(inkOf(*text));
        add(inkOf(*n.modulationBracket));
        if (n.guitarChord && shown(*n.guitarChord->guitarContainerLayer, layer))
            add(treeInk(*n.guitarChord->guitarContainerLayer));
        return out;
    }

    const QRVSlashStaffView* staffOf(const QRVSlashNotaStaff& n) const
    {
        const qint64 s = n.staffIndexInProgression;
        return s >= 0 && size_t(s) < staffs.size() ? staffs[size_t(s)] : nullptr;
    }

    // Top and bottom of the staff lines of a note's system.
    std::optional<std::pair<double, double>> staffSpan(const QRVSlashNotaStaff& n) const
    {
        const QRVSlashStaffView* s = staffOf(n);
        if (!s)
            return std::nullopt;
        const plat::Layer& own = *s->layer();
        const double top = own.convertPointTo(QPointF(0, own.bounds().top() + s->staffY), &layer).y();
        return std::make_pair(top, top + s->staffHeight);
    }

    // x of a system's left (start) or right (end) margin for the marks.
    std::optional<double> systemEdgeX(const QRVSlashNotaStaff& n, bool atEnd) const
    {
        const QRVSlashStaffView* s = staffOf(n);
        if (!s)
            return std::nullopt;
        const double m = s->leftMarginWidth * s->arrowsBracketMarginOutFactor;
        const double x = atEnd ? s->frame().width() - m : m;
        return s->layer()->convertPointTo(QPointF(s->layer()->bounds().left() + x, 0), &layer).x();
    }

    const QRVSlashBarStaff* barOf(const QRVSlashNotaStaff& n) const
    {
        const qint64 b = n.indexOfMyBar - 1;
        return b >= 0 && size_t(b) < bars.size() ? bars[size_t(b)] : nullptr;
    }

    // x of the left edge of the right barline strip of the note's bar.
    std::optional<double> barEndX(const QRVSlashNotaStaff& n) const
    {
        const QRVSlashBarStaff* bar = barOf(n);
        if (!bar)
            return std::nullopt;
        const double w = bar->containerLayer->frame().width();
        return bar->containerLayer->convertPointTo(QPointF(w * (1 - bar->rightInsetFactor), 0), &layer).x();
    }

    // The marks a bar draws outside its notes (section letter, bar number,
    // form words and signs, ending numbers), as ink.
    std::vector<QRectF> barMarks(const QRVSlashBarStaff& bar) const
    {
        std::vector<QRectF> out;
        std::vector<const plat::Layer*> inNotes;
        for (const auto& note : bar.slashNotesArray)
            inNotes.push_back(note->containerLayer.get());
        std::function<void(const plat::Layer&)> walk = [&](const plat::Layer& l) {
            for (const auto& sub : l.sublayers()) {
                if (std::find(inNotes.begin(), inNotes.end(), sub.get()) != inNotes.end())
                    continue;
                if (const auto* text = dynamic_cast<const plat::TextLayer*>(sub.get()))
                    if (const std::optional<QRectF> ink = inkOf(*text))
                        out.push_back(*ink);
                walk(*sub);
            }
        };
        walk(*bar.containerLayer);
        // A section letter's box stands around its letter.
        for (const QRVBarlineLayer* edge : {&bar.leftBarlineContainer, &bar.rightBarlineContainerLayer})
            if (const std::optional<QRectF> box = inkOf(*edge->sectionBoxLayer))
                out.push_back(*box);
        return out;
    }
    // The bar of a system at its start or its end.
    const QRVSlashBarStaff* edgeBar(const QRVSlashNotaStaff& n, bool atEnd) const
    {
        const QRVSlashStaffView* s = staffOf(n);
        if (!s || s->barArray.empty())
            return nullptr;
        return (atEnd ? s->barArray.back() : s->barArray.front()).get();
    }

    // How far the mark of `kind` drawn level from x0 to x1 reaches over and
    // under its level: the bounds of its own strokes (an arrow bows by its
    // length, up to 1.6 units; a line's tick reaches 0.4), not the most any
    // mark may reach.
    std::pair<double, double> markReach(qint64 kind, double x0, double x1) const
    {
        QPainterPath solid, dotted;
        master.addMark(kind, solid, dotted, QPointF(x0, 0), QPointF(x1, 0));
        return reachOfPaths(solid, dotted);
    }
    // The same for a skip arrow, raised over the chord it passes.
    std::pair<double, double> skipReach(double x0, double x1) const
    {
        QPainterPath path;
        master.addCurve(path, true, QPointF(x0, 0), QPointF(x1, 0));
        return reachOfPaths(path, QPainterPath());
    }
    static std::pair<double, double> reachOfPaths(const QPainterPath& a, const QPainterPath& b)
    {
        double up = 0, down = 0;
        for (const QPainterPath* path : {&a, &b})
            if (!path->isEmpty()) {
                const QRectF box = path->boundingRect();
                up = std::max(up, -box.top());
                down = std::max(down, box.bottom());
            }
        return {up, down};
    }

    // Moves the open end of a piece from `x` towards `towards` until it
    // clears the marks of `bar` that stand within the piece's reach of
    // `y`; the new x, or none when the marks leave no room.
    std::optional<double> clearOf(const QRVSlashBarStaff* bar, double x, double towards, double y,
                                  std::pair<double, double> reach) const
    {
        if (!bar)
            return x;
        // The reach of the stroke's middle, and half the stroke beyond it.
        const double up = reach.first + out.lineWidth / 2, down = reach.second + out.lineWidth / 2;
        const bool rightwards = towards > x;
        for (const QRectF& mark : barMarks(*bar)) {
            if (mark.bottom() <= y - up || mark.top() >= y + down)
                continue;
            if (rightwards && mark.left() < towards && mark.right() + clearance * ls > x)
                x = mark.right() + clearance * ls;
            if (!rightwards && mark.right() > towards && mark.left() - clearance * ls < x)
                x = mark.left() - clearance * ls;
        }
        if (std::abs(towards - x) < shortestPiece * ls || (rightwards ? x >= towards : x <= towards))
            return std::nullopt;
        return x;
    }

    // The level of a mark running from x0 to x1 between the notes `from`
    // and `to` of one system: `y`, or higher where the band it reaches
    // would meet what stands on its way (a long chord symbol or the triad
    // over it, a form word or sign at a barline it crosses), so that it
    // passes over them. A skip arrow names the chord it bows over
    // (`passedOver`), which its curve clears by itself. None when the mark
    // would have to rise out of its system (into the rows of the system
    // above, or the title): it is left out rather than drawn through them.
    std::optional<double> clearLevel(size_t from, size_t to, double x0, double x1, double y,
                                     std::pair<double, double> reach,
                                     std::optional<size_t> passedOver = std::nullopt) const
    {
        std::vector<QRectF> inWay;
        const QRVSlashBarStaff* lastBar = nullptr;
        for (size_t k = from; k <= to && k < notes.size(); ++k) {
            if (!notes[k])
                continue;
            // Beats without a chord draw no symbol.
            if (k != passedOver && notes[k]->functionWI)
                inWay.push_back(chordBox(*notes[k]));
            const QRVSlashBarStaff* bar = barOf(*notes[k]);
            if (bar && bar != lastBar) {
                const std::vector<QRectF> marks = barMarks(*bar);
                inWay.insert(inWay.end(), marks.begin(), marks.end());
                lastBar = bar;
            }
        }
        // The reach of the stroke's middle, and half the stroke beyond it.
        const auto [reachUp, reachDown] = reach;
        const double up = reachUp + out.lineWidth / 2, down = reachDown + out.lineWidth / 2;
        const double gap = clearance * ls;
        const double level = y;
        const double left = std::min(x0, x1), right = std::max(x0, x1);
        for (bool raised = true; raised;) {
            raised = false;
            for (const QRectF& box : inWay) {
                // (A box just the clearance away, to rounding, is clear.)
                constexpr double rounding = 0.01;
                if (box.right() + gap <= left + rounding || box.left() - gap >= right - rounding)
                    continue;
                if (box.bottom() + gap <= y - up + rounding || box.top() - gap >= y + down - rounding)
                    continue;
                y = box.top() - gap - down;
                raised = true;
            }
        }
        if (y < level && notes[from] && !belowCeiling(*notes[from], y - up))
            return std::nullopt;
        return y;
    }

    // Whether a mark of the system of `n` whose ink reaches up to `top`
    // stays under the system's ceiling; when not, and moving the system down
    // would let it in, the room the system lacks above it is noted
    // (roomWanted), so that the view can make it.
    bool belowCeiling(const QRVSlashNotaStaff& n, double top) const
    {
        const QRVSlashStaffView* system = staffOf(n);
        if (!system || top >= ceilingOf(*system))
            return true;
        if (const std::optional<double> limit = limitAbove(*system)) {
            double& wanted = out.roomWanted[n.staffIndexInProgression];
            wanted = std::max(wanted, *limit - top);
        }
        return false;
    }

    // How high a mark of a system may rise: into the space between it and
    // the system above it on the same page, up to that system's bottom;
    // the sheet's first system up to a clearance under the title and
    // composer (when the view says where they end); the first system of a
    // later page up to a clearance under the page's top margin (when the
    // view gives it), else no higher than its own top.
    double ceilingOf(const QRVSlashStaffView& system) const
    {
        const double top = system.layer()->convertPointTo(system.layer()->bounds().topLeft(), &layer).y();
        const std::optional<double> limit = limitAbove(system);
        return limit ? std::min(top, *limit) : top;
    }
    // What stands over a system and stays where it is when the system moves
    // down (the system above on its page, the title, the page's margin), as
    // the highest its marks may reach; none when they stay under the
    // system's own top.
    std::optional<double> limitAbove(const QRVSlashStaffView& system) const
    {
        const auto at = std::find(staffs.begin(), staffs.end(), &system);
        if (at == staffs.begin())
            return firstCeiling ? std::optional<double>(*firstCeiling + clearance * ls) : std::nullopt;
        if (at == staffs.end() || !*(at - 1))
            return std::nullopt;
        const QRVSlashStaffView& above = **(at - 1);
        if (above.printPageNumber != system.printPageNumber) {
            const qint64 page = system.printPageNumber;
            if (page >= 0 && size_t(page) < pageCeilings.size())
                return pageCeilings[size_t(page)] + clearance * ls;
            return std::nullopt;
        }
        return above.layer()->convertPointTo(above.layer()->bounds().bottomLeft(), &layer).y();
    }

    // The open end of a piece of the mark of `kind` that runs level from
    // `anchor` (beside the chord symbol of `n`) to the system's edge at
    // `edge`, clear of the marks of `bar` that stand there (clearOf). Where
    // they leave no room at the anchor's level (a section letter or a segno
    // over a chord at the very start of a system), an arrow or a line goes
    // lower, under those marks, as long as it stays beside the symbol, or
    // else over them.
    std::optional<QPointF> clearOfBeside(const QRVSlashBarStaff* bar, double edge, const QPointF& anchor, qint64 kind,
                                         Placement placement, const QRVSlashNotaStaff& n) const
    {
        const auto reach = markReach(kind, std::min(edge, anchor.x()), std::max(edge, anchor.x()));
        if (const std::optional<double> x = clearOf(bar, edge, anchor.x(), anchor.y(), reach))
            return QPointF(*x, anchor.y());
        if (!bar || placement == Placement::bracket)
            return std::nullopt;
        const double up = reach.first + out.lineWidth / 2, down = reach.second + out.lineWidth / 2;
        const double left = std::min(edge, anchor.x()), right = std::max(edge, anchor.x());
        double y = anchor.y();
        for (const QRectF& mark : barMarks(*bar))
            if (mark.right() > left && mark.left() < right && mark.bottom() > y - up && mark.top() < y + down)
                y = std::max(y, mark.bottom() + clearance * ls + up);
        if (y > anchor.y() && y + down <= chordBox(n).bottom())
            if (const std::optional<double> x = clearOf(bar, edge, anchor.x(), y, reach))
                return QPointF(*x, y);
        // Else over them, as high as they reach, where the room above the
        // system allows.
        y = anchor.y();
        const double gap = clearance * ls;
        for (bool raised = true; raised;) {
            raised = false;
            for (const QRectF& mark : barMarks(*bar))
                if (mark.right() + gap > left && mark.left() - gap < right && mark.bottom() + gap > y - up &&
                    mark.top() - gap < y + down) {
                    y = mark.top() - gap - down;
                    raised = true;
                }
        }
        if (y >= anchor.y() || !belowCeiling(n, y - up))
            return std::nullopt;
        return QPointF(edge, y);
    }

    // --- Anchors ---------------------------------------------------------

    // Where a bracket from `first` to `last` (notes of one system, the same
    // note for a piece at a system's edge) hangs: its level and the x of
    // each end on its own note. Under the chord symbols when the band down
    // to the next row over the staff is free for the bracket's depth,
    // otherwise under the lowest row under the staff.
    struct BracketPlace {
        double y;
        double xFirst, xLast;
    };
    BracketPlace bracketPlace(size_t firstIndex, size_t lastIndex, double depth) const
    {
        const QRVSlashNotaStaff& first = *notes[firstIndex];
        const QRVSlashNotaStaff& last = *notes[lastIndex];
        const QRectF a = chordBox(first), b = chordBox(last);
        const double chordsBottom = std::max(a.bottom(), b.bottom());
        const double top = chordsBottom + clearance * ls;
        const double needed = top + depth + clearance * ls + out.lineWidth / 2;
        const double left = std::min(a.left(), b.left());
        const double right = std::max(a.right(), b.right());
        const auto staff = staffSpan(first);
        const double staffTop = staff ? staff->first : std::numeric_limits<double>::max();
        const double staffBottom = staff ? staff->second : chordsBottom;
        bool fits = staffTop <= chordsBottom || needed <= staffTop;
        double lowest = staffBottom;
        std::optional<QRectF> firstFunction, lastFunction;
        for (size_t k = firstIndex; k <= lastIndex; ++k) {
            if (!notes[k])
                continue;
            for (const QRectF& row : rowsOf(*notes[k])) {
                // Rows over the staff that reach into the band under the
                // chord symbols.
                if (row.top() < staffTop && row.bottom() > top && row.top() < needed && row.right() > left &&
                    row.left() < right)
                    fits = false;
                if (row.bottom() > staffBottom && row.top() >= staffTop)
                    lowest = std::max(lowest, row.bottom());
            }
        }
        if (fits)
            return {top, a.center().x(), b.center().x()};
        firstFunction = inkOf(*first.functionLayer);
        lastFunction = inkOf(*last.functionLayer);
        return {lowest + clearance * ls, firstFunction ? firstFunction->center().x() : a.center().x(),
                lastFunction ? lastFunction->center().x() : b.center().x()};
    }

    // The level of a line with a tick: level with the lower part of the
    // chord symbols, its tick inside their height.
    double lineY(const QRVSlashNotaStaff& n) const { return chordBox(n).bottom() - tickHalf * ls; }
    // Arrows run level with the upper part of the chord symbols.
    double arrowY(const QRVSlashNotaStaff& n) const { return levelY(n, 0.3); }

    double startX(const QRVSlashNotaStaff& n) const { return chordBox(n).right() + clearance * ls; }
    double endX(const QRVSlashNotaStaff& n) const { return chordBox(n).left() - clearance * ls; }

    // --- Marks -------------------------------------------------------------

    // The nearest note before `index` that holds a chord.
    std::optional<size_t> previousChord(size_t index) const
    {
        for (size_t k = index; k-- > 0;)
            if (notes[k] && notes[k]->functionWI)
                return k;
        return std::nullopt;
    }

    double depthOf(qint64 kind) const { return (kind == 6 || kind == 7 ? bracketDepth : 0.6) * ls; }

    // The mark of `kind` from a note to the end of its bar (`toBarEnd`) or
    // to the end of its system, and into a note from the start of its
    // system.
    void drawFromNote(qint64 kind, size_t index, bool toBarEnd)
    {
        const QRVSlashNotaStaff& n = *notes[index];
        const std::optional<Placement> placement = placementOf(kind);
        const std::optional<double> edge = toBarEnd ? barEndX(n) : systemEdgeX(n, true);
        if (!placement || !edge)
            return;
        const QRVSlashBarStaff* bar = toBarEnd ? barOf(n) : edgeBar(n, true);
        QPointF from;
        switch (*placement) {
        case Placement::arrow:
            from = QPointF(startX(n), arrowY(n));
            break;
        case Placement::line:
            from = QPointF(startX(n), lineY(n));
            break;
        case Placement::bracket: {
            const BracketPlace place = bracketPlace(index, index, depthOf(kind));
            from = QPointF(place.xFirst, place.y);
            break;
        }
        }
        const std::optional<QPointF> end = clearOfBeside(bar, *edge, from, kind, *placement, n);
        if (!end) {
            leaveOut(index);
            return;
        }
        const std::optional<double> x = end->x();
        from.setY(end->y());
        // A mark to the bar's end passes over the chords after it there.
        std::optional<double> y = from.y();
        if (toBarEnd && *placement != Placement::bracket) {
            size_t last = index;
            while (last + 1 < notes.size() && notes[last + 1] && notes[last + 1]->indexOfMyBar == n.indexOfMyBar)
                ++last;
            y = clearLevel(index, last, from.x(), *x, from.y(), markReach(kind, from.x(), *x));
        }
        if (y)
            master.addMark(kind, out.solidPath, out.dottedPath, QPointF(from.x(), *y), QPointF(*x, *y));
        else
            leaveOut(index);
    }
    void drawIntoNote(qint64 kind, size_t index)
    {
        const QRVSlashNotaStaff& n = *notes[index];
        const std::optional<Placement> placement = placementOf(kind);
        const std::optional<double> edge = systemEdgeX(n, false);
        if (!placement || !edge)
            return;
        QPointF to;
        switch (*placement) {
        case Placement::arrow:
            to = QPointF(endX(n), arrowY(n));
            break;
        case Placement::line:
            to = QPointF(endX(n), lineY(n));
            break;
        case Placement::bracket: {
            const BracketPlace place = bracketPlace(index, index, depthOf(kind));
            to = QPointF(place.xLast, place.y);
            break;
        }
        }
        if (const std::optional<QPointF> start = clearOfBeside(edgeBar(n, false), *edge, to, kind, *placement, n))
            master.addMark(kind, out.solidPath, out.dottedPath, *start, QPointF(to.x(), start->y()));
        else
            leaveOut(index);
    }

    void drawMarkInto(const QRVSlashNotaStaff& n, const QRVSlashNotaStaff& p, size_t pIndex, size_t nIndex)
    {
        if (!n.functionWI)
            return;
        const qint64 kind = n.functionWI->arrowBracketID;
        if (kind == -1 || (p.isInsideFirstEnding && n.isInsideSecondEnding))
            return;
        const std::optional<Placement> placement = placementOf(kind);
        if (p.staffIndexInProgression == n.staffIndexInProgression) {
            if (placement) {
                switch (*placement) {
                case Placement::arrow:
                case Placement::line: {
                    // Between the symbols; where they leave less room than
                    // an arrow's head (long symbols side by side), from
                    // over the middle of one to over the middle of the
                    // other.
                    double x0 = startX(p), x1 = endX(n);
                    if (x1 - x0 < shortestPiece * ls) {
                        x0 = chordBox(p).center().x();
                        x1 = chordBox(n).center().x();
                    }
                    const double level =
                        *placement == Placement::arrow ? std::min(arrowY(p), arrowY(n)) : std::max(lineY(p), lineY(n));
                    if (const std::optional<double> y =
                            clearLevel(pIndex, nIndex, x0, x1, level, markReach(kind, x0, x1)))
                        master.addMark(kind, out.solidPath, out.dottedPath, QPointF(x0, *y), QPointF(x1, *y));
                    else
                        leaveOut(nIndex);
                    break;
                }
                case Placement::bracket: {
                    const BracketPlace place = bracketPlace(pIndex, nIndex, depthOf(kind));
                    master.addMark(kind, out.solidPath, out.dottedPath, QPointF(place.xFirst, place.y),
                                   QPointF(place.xLast, place.y));
                    break;
                }
                }
            }
            drawSkipArrow(n, pIndex, nIndex);
            return;
        }
        if (!placement)
            return;
        drawFromNote(kind, pIndex, false);
        drawIntoNote(kind, nIndex);
    }

    void drawSkipArrow(const QRVSlashNotaStaff& n, size_t pIndex, size_t nIndex)
    {
        const std::optional<size_t> q = previousChord(pIndex);
        if (!q || n.isInsideSecondEnding)
            return;
        const qint64 skip = n.functionWI->skipArrowBracketID;
        if (skip != 0 && skip != 1)
            return;
        QPainterPath& path = skip == 1 ? out.dottedPath : out.solidPath;
        const QRVSlashNotaStaff& first = *notes[*q];
        const QPointF from(startX(first), arrowY(first));
        const QPointF to(endX(n), arrowY(n));
        if (first.staffIndexInProgression == n.staffIndexInProgression) {
            std::optional<double> y = clearLevel(*q, nIndex, from.x(), to.x(), std::min(from.y(), to.y()),
                                                 skipReach(from.x(), to.x()), pIndex);
            if (!y) {
                leaveOut(nIndex);
                return;
            }
            // The curve bows over the chord between (and the triad over
            // it): lower than its top there, the whole arrow rises. Near
            // the tip the head hangs under the curve.
            const QRectF middle = chordBox(*notes[pIndex]);
            const bool underHead = middle.right() > to.x() - shortestPiece * ls;
            const double over = std::min(master.curveHeightAt(true, from.x(), to.x(), middle.left()),
                                         master.curveHeightAt(true, from.x(), to.x(), middle.right()) -
                                             (underHead ? arrowReachDown * ls : 0));
            const double top = middle.top() - clearance * ls - out.lineWidth / 2;
            if (*y - over > top)
                y = clearLevel(*q, nIndex, from.x(), to.x(), top + over, skipReach(from.x(), to.x()), pIndex);
            if (y)
                master.addCurve(path, true, QPointF(from.x(), *y), QPointF(to.x(), *y));
            else
                leaveOut(nIndex);
            return;
        }
        // The chord in between stands on one of the two systems, next to the
        // margin there: that piece's end at the margin rises above it (and
        // above the triad over it), so that the piece passes over it as the
        // whole arrow would.
        const QRVSlashNotaStaff& middle = *notes[pIndex];
        const double lift = 0.7 * ls;
        const double middleTop = chordBox(middle).top();
        auto over = [&](const QRVSlashNotaStaff& other, double y) {
            if (middle.staffIndexInProgression != other.staffIndexInProgression)
                return y;
            return std::min(y, middleTop - clearance * ls - out.lineWidth / 2 + lift);
        };
        // The margin end keeps clear of the marks at the edge both at its
        // own (raised) level and at the level of its chord.
        auto clearAtBoth = [&](const QRVSlashBarStaff* bar, double edge, double towards, double marginY,
                               double chordY) -> std::optional<double> {
            const auto reach = skipReach(std::min(edge, towards), std::max(edge, towards));
            const std::optional<double> x = clearOf(bar, edge, towards, marginY, reach);
            return x ? clearOf(bar, *x, towards, chordY, reach) : std::nullopt;
        };
        if (const std::optional<double> edge = systemEdgeX(first, true)) {
            const double y = over(first, from.y());
            if (const std::optional<double> x = clearAtBoth(edgeBar(first, true), *edge, from.x(), y, from.y()))
                master.addCurve(path, true, from, QPointF(*x, y));
            else
                leaveOut(*q);
        }
        if (const std::optional<double> edge = systemEdgeX(n, false)) {
            const double y = over(n, to.y());
            if (const std::optional<double> x = clearAtBoth(edgeBar(n, false), *edge, to.x(), y, to.y()))
                master.addCurve(path, true, QPointF(*x, y), to);
            else
                leaveOut(nIndex);
        }
    }

    // A mark (or a piece of one) that finds no room is left out, and said.
    void leaveOut(size_t index) { out.leftOut.push_back(notes[index] ? notes[index]->globalIndex : qint64(index)); }

    const QRVArrowsAndBracketsMaster& master;
    const std::vector<QRVSlashStaffView*>& staffs;
    const std::vector<QRVSlashBarStaff*>& bars;
    const std::vector<QRVSlashNotaStaff*>& notes;
    const plat::Layer& layer;
    QRVArrowsAndBracketsPaths& out;
    const double ls;
    const std::optional<double> firstCeiling;
    const std::vector<double> pageCeilings;
};

} // namespace

std::optional<QRVArrowsAndBracketsPaths> QRVArrowsAndBracketsMaster::drawArrowsAndBrackets(
    const std::vector<QRVSlashStaffView*>& staffs, const std::vector<QRVSlashBarStaff*>& bars,
    const std::vector<QRVSlashNotaStaff*>& notes, const plat::Layer& coordinateLayer,
    const QRVArrowsAndBracketsOptions& options)
{
    if (!options.showArrowsAndBrackets)
        return std::nullopt;
    QRVArrowsAndBracketsPaths out;
    if (staffs.empty() || !staffs.front()) {
        out.lineWidth = 1;
        lineSpacing = options.lineSpacingWithoutSystems;
    } else {
        const double L = staffs.front()->staffHeight / (options.isGrand ? 12.1 : 4.1);
        out.lineWidth = options.arrowsAndBracketsWidthFactor * L;
        lineSpacing = 1.5 * L;
    }
    drawings.clear();
    Pass(*this, staffs, bars, notes, coordinateLayer, out, options.firstSystemCeiling, options.pageCeilings).run();
    return out;
}
