// The drawing pass of QRVArrowsAndBracketsMaster: where each mark of a song
// starts and ends on the sheet. The shapes are in QRVArrowsAndBracketsMaster.cpp.
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"

#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"

namespace {

// Where on a chord symbol a mark kind starts and ends, as shares of the
// symbol's width (a) and height (b); b is the kind's level.
struct KindAnchors {
    double startA;
    double endA;
    double level;
};

std::optional<KindAnchors> anchorsOf(qint64 kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 8:
    case 9:
    case 10:
    case 11:
        return KindAnchors{0.95, 0.05, 0.3};
    case 2:
    case 3:
    case 6:
    case 7:
        return KindAnchors{0.5, 0.5, 0.88};
    case 4:
        return KindAnchors{1.1, -0.1, 0.8};
    default:
        return std::nullopt;
    }
}

// Walks the pass over one view's systems, bars and notes.
class Pass {
public:
    Pass(const QRVArrowsAndBracketsMaster& master, const std::vector<QRVSlashStaffView*>& staffs,
         const std::vector<QRVSlashBarStaff*>& bars, const std::vector<QRVSlashNotaStaff*>& notes,
         const plat::Layer& layer, QRVArrowsAndBracketsPaths& out)
        : master(master)
        , staffs(staffs)
        , bars(bars)
        , notes(notes)
        , layer(layer)
        , out(out)
    {
    }

    void run()
    {
        for (size_t i = 0; i < notes.size(); ++i) {
            const QRVSlashNotaStaff* n = notes[i];
            if (!n)
                continue;
            drawRepeatMark(*n);
            const std::optional<size_t> p = previousChord(i);
            if (!p)
                continue;
            drawMarkInto(*n, *notes[*p], *p);
        }
    }

private:
    // Point (a, b) of the note's chord symbol in the view's layer.
    QPointF anchor(const QRVSlashNotaStaff& n, double a, double b) const
    {
        const QRectF f = n.chordLayer->frame();
        return n.containerLayer->convertPointTo(QPointF(f.left() + a * f.width(), f.top() + b * f.height()), &layer);
    }

    const QRVSlashStaffView* staffOf(const QRVSlashNotaStaff& n) const
    {
        const qint64 s = n.staffIndexInProgression;
        return s >= 0 && size_t(s) < staffs.size() ? staffs[size_t(s)] : nullptr;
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

    // x of the left edge of the right barline strip of the note's bar.
    std::optional<double> barEndX(const QRVSlashNotaStaff& n) const
    {
        const qint64 b = n.indexOfMyBar - 1;
        if (b < 0 || size_t(b) >= bars.size() || !bars[size_t(b)])
            return std::nullopt;
        const QRVSlashBarStaff& bar = *bars[size_t(b)];
        const double w = bar.containerLayer->frame().width();
        return bar.containerLayer->convertPointTo(QPointF(w * (1 - bar.rightInsetFactor), 0), &layer).x();
    }

    // The nearest note before `index` that holds a chord.
    std::optional<size_t> previousChord(size_t index) const
    {
        for (size_t k = index; k-- > 0;)
            if (notes[k] && notes[k]->functionWI)
                return k;
        return std::nullopt;
    }

    void drawRepeatMark(const QRVSlashNotaStaff& n)
    {
        const qint64 kind = n.repeatArrowAndBracketID;
        const std::optional<KindAnchors> a = anchorsOf(kind);
        if (!a)
            return;
        const std::optional<double> x = barEndX(n);
        if (!x)
            return;
        master.addMark(kind, out.solidPath, out.dottedPath, anchor(n, a->startA, a->level),
                       QPointF(*x, anchor(n, a->endA, a->level).y()));
    }

    void drawMarkInto(const QRVSlashNotaStaff& n, const QRVSlashNotaStaff& p, size_t pIndex)
    {
        if (!n.functionWI)
            return;
        const qint64 kind = n.functionWI->arrowBracketID;
        if (kind == -1 || (p.isInsideFirstEnding && n.isInsideSecondEnding))
            return;
        const std::optional<KindAnchors> a = anchorsOf(kind);
        if (p.staffIndexInProgression == n.staffIndexInProgression) {
            if (a)
                master.addMark(kind, out.solidPath, out.dottedPath, anchor(p, a->startA, a->level),
                               anchor(n, a->endA, a->level));
            drawSkipArrow(n, pIndex);
            return;
        }
        if (!a)
            return;
        if (const std::optional<double> x = systemEdgeX(p, true)) {
            const QPointF from = anchor(p, a->startA, a->level);
            master.addMark(kind, out.solidPath, out.dottedPath, from, QPointF(*x, from.y()));
        }
        if (const std::optional<double> x = systemEdgeX(n, false)) {
            const QPointF to = anchor(n, a->endA, a->level);
            master.addMark(kind, out.solidPath, out.dottedPath, QPointF(*x, to.y()), to);
        }
    }

    void drawSkipArrow(const QRVSlashNotaStaff& n, size_t pIndex)
    {
        const std::optional<size_t> q = previousChord(pIndex);
        if (!q || n.isInsideSecondEnding)
            return;
        const qint64 skip = n.functionWI->skipArrowBracketID;
        if (skip != 0 && skip != 1)
            return;
        QPainterPath& path = skip == 1 ? out.dottedPath : out.solidPath;
        const QRVSlashNotaStaff& first = *notes[*q];
        const QPointF from = anchor(first, 0.95, 0.3);
        const QPointF to = anchor(n, 0.05, 0.3);
        if (first.staffIndexInProgression == n.staffIndexInProgression) {
            master.addCurve(path, true, from, to);
            return;
        }
        if (const std::optional<double> x = systemEdgeX(first, true))
            master.addCurve(path, true, from, QPointF(*x, from.y()));
        if (const std::optional<double> x = systemEdgeX(n, false))
            master.addCurve(path, true, QPointF(*x, to.y()), to);
    }

    const QRVArrowsAndBracketsMaster& master;
    const std::vector<QRVSlashStaffView*>& staffs;
    const std::vector<QRVSlashBarStaff*>& bars;
    const std::vector<QRVSlashNotaStaff*>& notes;
    const plat::Layer& layer;
    QRVArrowsAndBracketsPaths& out;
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
    Pass(*this, staffs, bars, notes, coordinateLayer, out).run();
    return out;
}
