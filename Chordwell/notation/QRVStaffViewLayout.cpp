// Horizontal layout of the notes, barline positions and searches, widths,
// ties and barlines.
#include "Chordwell/notation/QRVStaffView.h"

#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"
#include "Platform/graphics/ShapeLayer.h"

namespace {

// Ledger-line offsets by clef id: the topmost ledger row of a high note lies
// ledgerLinesCount - kHighLedger rows above middle C; the first ledger row of
// a low note kLowLedger rows below it.
constexpr double kHighLedger[4] = {-5, 1, -2, -1};
// Both tables are indexed by QRVNotaStaff::clefRow(clefInt), which has to return a value from 0 to
// 3.
constexpr double kLowLedger[4] = {0, 6, 3, 4};

} // namespace

// Walks the leading left note and then notesArray, carrying a running x that starts at the margin.
// Each note's rhythm elements are laid out from that x, and the returned x becomes the start of
// the next note. Notes without a figure are skipped, so they neither move x nor get a new
// pointForNote.
void QRVStaffView::calculatePointsForNotes(bool overrideMargin, double margin)
{
    double x = overrideMargin ? margin : notesStartMargin();
    const double l = lineSpacing();
    auto place = [&](QRVNotaStaff& nota) {
        if (!nota.figuraWSL)
            return;
        nota.figuraWSL->updateSpacesFactors();
        nota.figuraWSL->loadREsX(x, l);
        x = calculatePointForNote(x, nota);
    };
    if (leftNoteAtBeginning)
        place(*leftNoteAtBeginning);
    for (const auto& nota : notesArray)
        place(*nota);
}

double QRVStaffView::calculatePointForNote(double accumX, QRVNotaStaff& nota)
{
    const double l = lineSpacing();
    const double w = nota.tiedFigurasContainer->containerLayer->bounds().width();
    // The note is centred on its container: with accumX = 40 and width 20, px = 50. A note that
    // needs shifting right moves a further quarter width, to 55.
    double px = accumX + 0.5 * w;
    if (nota.figureNeedsShiftRight)
        px += 0.25 * w;
    double py = middleCY() - 0.5 * l * (nota.noteLine() - 1) - 0.9 * l;
    // The lower staff of a grand staff has middle C two rows below the
    // upper staff's; a single staff has no lower staff.
    if (isGrand && nota.exactNote && nota.exactNote->midi < gstaffs->splitPoint)
        py += 2 * l;
    py += staffVerticalInset;
    nota.pointForNote = QPointF(px, py);
    // A figure that ignores its right side takes up no width, so the next note starts at the same
    // x.
    if (!nota.figuraWSL || nota.figuraWSL->ignoresRight)
        return accumX;
    const double width = nota.figuraWSL->ignoresLeft ? nota.figuraWSL->rightXSpace : nota.figuraWSL->totalXSpace;
    // For example, accumX = 40, totalXSpace = 30 and a gap factor of 2 return 72. A figure that
    // ignores its left side advances only by its right-side space.
    return accumX + width + fixingNoteGapForBarlinesOnEndFactor;
}

QPointF QRVStaffView::pointForNote(const QRVNotaStaff& nota) const
{
    // Returns the value stored by the last calculatePointForNote. It stays stale until the layout
    // runs again.
    return nota.pointForNote;
}

QPointF QRVStaffView::pointForHarmonyNote(const QRVNotaStaff& nota, int at) const
{
    const double l = lineSpacing();
    const bool inChord = at >= 0 && at < int(nota.harmonyENotes.size());
    const double w = inChord ? nota.harmonyFigurasContainers[at]->containerLayer->bounds().width() : 0;
    double x = (nota.ignoresLeft() ? 0 : notasAccumX(nota)) + notesStartMargin() + 0.5 * w;
    if (nota.figureNeedsShiftRight)
        x += 0.25 * w;
    const int line = inChord ? QRVNotaStaff::lineOf(nota.harmonyENotes[at]) : 0;
    double y = middleCY() - 0.5 * l * (line - 1) - 0.9 * l;
    if (isGrand && (!inChord || nota.harmonyENotes[at].midi < gstaffs->splitPoint))
        y += 2 * l;
    if (nota.harmonyNoteNeedsRightShift(at))
        x += l;
    return QPointF(x, y + staffVerticalInset);
}

// Ledger lines start 1.75l left of the note's centre. A high note's top ledger row is at middleCY
// − l·(count − kHighLedger[clef]); for clef row 1 with 3 ledger lines this gives middleCY − 2l. A
// low note's ledger lines start kLowLedger[clef]·l below middleCY, and on the lower grand staff 8l
// further down.
QPointF QRVStaffView::pointForLedgerLines(const QRVNotaStaff& nota) const
{
    const double l = lineSpacing();
    const int clef = QRVNotaStaff::clefRow(clefInt);
    const double x = nota.pointForNote.x() - 1.75 * l;
    double y = nota.isHigh() ? middleCY() - l * (nota.ledgerLinesCount() - kHighLedger[clef])
                             : middleCY() + kLowLedger[clef] * l;
    if (isGrand && nota.exactNote && nota.exactNote->midi < gstaffs->splitPoint)
        y += 8 * l;
    return QPointF(x, y + staffVerticalInset);
}

QPointF QRVStaffView::pointForHarmonyLedgerLines(const QRVNotaStaff& nota, int at) const
{
    const double l = lineSpacing();
    double x = nota.pointForNote.x() - 1.75 * l;
    if (nota.harmonyNoteNeedsRightShift(at))
        x += l;
    const bool inChord = at >= 0 && at < int(nota.harmonyENotes.size());
    // A grand staff places a chord note by the split point rather than by clef. Upper-staff notes
    // go above middleCY by count + 5 rows when high, or at middleCY when low. Lower-staff notes go
    // up by count − 3 rows when high, or down 8l when low.
    double y;
    if (!isGrand) {
        // A single staff: the chord note's rows under the staff's own clef.
        const int clef = QRVNotaStaff::clefRow(clefInt);
        y = nota.harmonyIsHigh(at) ? middleCY() - l * (nota.harmonyLedgerLinesCount(at) - kHighLedger[clef])
                                   : middleCY() + kLowLedger[clef] * l;
    } else if (inChord && nota.harmonyENotes[at].midi >= gstaffs->splitPoint) {
        y = middleCY();
        if (nota.harmonyIsHigh(at))
            y -= l * (nota.harmonyLedgerLinesCount(at) + 5);
    } else {
        y = nota.harmonyIsHigh(at) ? middleCY() - l * (nota.harmonyLedgerLinesCount(at) - 3) : middleCY() + 8 * l;
    }
    return QPointF(x, y + staffVerticalInset);
}

QPointF QRVStaffView::pointForAcc(const QRVNotaStaff& nota) const
{
    const double l = lineSpacing();
    const QPointF p = nota.pointForNote;
    const double h = nota.tiedFigurasContainer->containerLayer->bounds().height();
    // The constants reduce to p.x − 1.205l − accShiftLeft·l. With l = 10 and accShiftLeft = 1 that
    // is p.x − 22.05. Vertically, the accidental is raised by half the container height plus 0.3l.
    const double x = p.x() + 0.735 * 3 * l - 3 * l * 0.5 - nota.accShiftLeft * l - 1.91 * l;
    const double y = p.y() - 0.5 * h - 0.1 * 3 * l;
    return QPointF(x, y);
}

QPointF QRVStaffView::pointForHarmonyAcc(const QRVNotaStaff& nota, int at) const
{
    const double l = lineSpacing();
    const QPointF q = pointForHarmonyNote(nota, at);
    const bool inChord = at >= 0 && at < int(nota.harmonyFigurasContainers.size());
    const double h = inChord ? nota.harmonyFigurasContainers[at]->containerLayer->bounds().height() : 0;
    // Uses the same −1.205l offset from the chord note. For a right-shifted note, the l that
    // pointForHarmonyNote added is taken back, so the accidental stays where it would be for an
    // unshifted head.
    double x = q.x() + 0.735 * 3 * l - 1.5 * l - 1.91 * l;
    if (nota.harmonyNoteNeedsRightShift(at))
        x -= l;
    return QPointF(x, q.y() - 0.5 * h - 0.3 * l);
}

double QRVStaffView::lengthInSixteenthsWidth(int dur) const
{
    // Width grows linearly with duration. For example, minSpacingFactor 1, dur 4, l = 10 and
    // noteSpacingFactor 1 give 50.
    return (minSpacingFactor + dur) * lineSpacing() * noteSpacingFactor;
}

double QRVStaffView::noteFiguraXDisplacement(const QRVNotaStaff& nota, int upTo, bool upToEnd,
                                             bool forStemsAndBeamsOnLeftNote) const
{
    // A note without a figure has no displacement. Otherwise the figure's factor, counted in line
    // spacings, is scaled to points.
    if (!nota.figuraWSL)
        return 0;
    return nota.figuraWSL->figuraXDisplacementFactor(upTo, upToEnd, forStemsAndBeamsOnLeftNote, false, false) *
        lineSpacing();
}

double QRVStaffView::figuraXDisplacement(const QRVNotaFigureWithStartAndLength& figuraWSL, int upTo, bool upToEnd,
                                         bool forStemsAndBeamsOnLeftNote, bool forceLeftOnly, bool forceRightOnly) const
{
    return figuraWSL.figuraXDisplacementFactor(upTo, upToEnd, forStemsAndBeamsOnLeftNote, forceLeftOnly,
                                               forceRightOnly) *
        lineSpacing();
}

double QRVStaffView::barlineXDisplacement(const QRVNotaFigureWithStartAndLength& figuraWSL) const
{
    // When the figure continues to the right, the barline goes after the last left element.
    // Otherwise it goes after the whole figure.
    if (!figuraWSL.rRElements.empty())
        return figuraXDisplacement(figuraWSL, int(figuraWSL.lRElements.size()), false, false, false, false);
    return figuraXDisplacement(figuraWSL, 0, true, false, false, false);
}

std::pair<double, int> QRVStaffView::findLastXBarlineAndIndex() const
{
    double bestX = 0;
    int bestIndex = 0;
    // Keeps the first of equal x values because the comparison is strict. It returns (0, 0) when
    // no note needs a barline or when every barline x is 0 or less.
    for (int i = 0; i < int(notesArray.size()); ++i) {
        if (!notesArray[i]->needsBarline())
            continue;
        const double x = pointXForBarline(*notesArray[i]);
        if (x > bestX) {
            bestX = x;
            bestIndex = i;
        }
    }
    return {bestX, bestIndex};
}

std::pair<double, int> QRVStaffView::findLFirstXBarlineAndIndex() const
{
    // A result of (0, 0) means either that there is no barline or that there is a barline at x 0
    // on the first note.
    for (int i = 0; i < int(notesArray.size()); ++i)
        if (notesArray[i]->needsBarline())
            return {pointXForBarline(*notesArray[i]), i};
    return {0, 0};
}

int QRVStaffView::barlinesCount(int at) const
{
    // The argument is not used. Every barline in notesArray is counted.
    int count = 0;
    for (const auto& nota : notesArray)
        if (nota->needsBarline())
            ++count;
    return count;
}

// --- Barlines and ties ---------------------------------------------------

void QRVStaffView::reIndexNotes()
{
    // Both indices become the note's position in notesArray. The leading left note is not
    // renumbered, and notasAccumX and the key signature's accidental tracking rely on xIndex being
    // current.
    for (int i = 0; i < int(notesArray.size()); ++i) {
        notesArray[i]->indexInStaff = i;
        notesArray[i]->xIndex = i;
    }
}

int QRVStaffView::getLastNoteEndInTicks() const
{
    // Returns 0 for an empty staff or for a last note without a figure.
    if (notesArray.empty() || !notesArray.back()->figuraWSL)
        return 0;
    return int(notesArray.back()->figuraWSL->endInTicks());
}

// Adds the leading note's width and then the widths of notes 0 up to upTo.xIndex − 1. For example,
// xIndex 2 sums the left note plus notes 0 and 1. An xIndex beyond the array's size counts only
// the left note, and a negative xIndex adds nothing from notesArray.
double QRVStaffView::notasAccumX(const QRVNotaStaff& upTo) const
{
    double sum = 0;
    if (leftNoteAtBeginning)
        sum += completeNoteXSpacing(*leftNoteAtBeginning);
    if (int(notesArray.size()) < upTo.xIndex)
        return sum;
    for (int i = 0; i < upTo.xIndex; ++i)
        sum += completeNoteXSpacing(*notesArray[i]);
    return sum;
}

double QRVStaffView::completeFiguraXSpacing(const QRVNotaFigureWithStartAndLength& figuraWSL) const
{
    // A figure's full width is its displacement to the end plus the current barline gap
    // correction.
    return figuraXDisplacement(figuraWSL, 0, true, false, false, false) + fixingNoteGapForBarlinesOnEndFactor;
}

double QRVStaffView::completeNoteXSpacing(const QRVNotaStaff& nota) const
{
    return nota.figuraWSL ? completeFiguraXSpacing(*nota.figuraWSL) : fixingNoteGapForBarlinesOnEndFactor;
}

void QRVStaffView::fixBarlineXGap()
{
    fixingNoteGapForBarlinesOnEndFactor = 0;
    // The rightmost barline (the first of equal ones); (0, 0) without one.
    const auto [m, n] = findLastXBarlineAndIndex();
    // Spreads the space left after the last barline, minus 20, over the notes up to that barline.
    // For example, width 800 with the last barline at 620 on note 4 gives (800 − 620 − 20) / 5 =
    // 32 per note. The new gap only moves notes on the next calculatePointsForNotes, because the
    // stored note points are not recomputed here.
    fixingNoteGapForBarlinesOnEndFactor = (viewFrame.width() - m - 20) / (n + 1);
}

double QRVStaffView::pointXForBarline(const QRVNotaStaff& nota) const
{
    if (!nota.figuraWSL)
        return nota.pointForNote.x();
    // The barline is barlineSpacingFactor·l to the left of the end that barlineXDisplacement
    // picks.
    return nota.pointForNote.x() + barlineXDisplacement(*nota.figuraWSL) - barlineSpacingFactor * lineSpacing();
}

// Expects nota.figuraWSL to be set. For a figure that ignores its left side, index i is moved past
// the left elements, so with 2 left elements, i = 0 reads the factor at index 2.
double QRVStaffView::displayedFigureOffset(const QRVNotaStaff& nota, int i) const
{
    const auto& figure = *nota.figuraWSL;
    if (figure.ignoresLeft)
        return figure.figuraXDisplacementFactor(i + qint64(figure.lRElements.size()), false, true, false, false);
    return figure.figuraXDisplacementFactor(i, false, false, false, false);
}

void QRVStaffView::drawTiesAndBarline(QRVNotaStaff& nota)
{
    if (!nota.figuraWSL || !nota.tiedFigurasContainer->tiesAndBarlineLayer)
        return;
    const QRVNotaFigureWithStartAndLength& figure = *nota.figuraWSL;
    const auto& container = *nota.tiedFigurasContainer;
    const bool endsOnBarline = figure.rRElements.empty() && figure.needsBarline();
    // There is nothing to draw when the figure has fewer than two glyph layers, no right elements
    // and does not end on a barline. In that case the layer's existing path is kept.
    if (container.figurasLayers.size() < 2 && figure.rRElements.empty() && !endsOnBarline)
        return;

    const double l = lineSpacing();
    QPainterPath path;
    // Every tie is drawn once for each note head, starting with the main note and then each chord
    // note of a non-rest.
    std::vector<QPointF> anchors{nota.pointForNote};
    if (!nota.isRest() && nota.hasHarmonyNotes())
        for (int i = 0; i < int(nota.harmonyENotes.size()); ++i)
            anchors.push_back(pointForHarmonyNote(nota, i));

    auto d = [&](int j, bool f) { return figure.figuraXDisplacementFactor(j, false, f, false, false); };
    // Draws a thin crescent from two quadratic curves that share their end points. The control
    // points are 0.6l and 0.92l from the baseline, on the larger-y side when isTiedNoteStemUp and
    // on the other side otherwise.
    auto tie = [&](double x1, double x2, double y) {
        const double s = nota.isTiedNoteStemUp ? 1.0 : -1.0;
        const double cx = (x1 + x2) / 2;
        const double cy1 = y + s * 0.6 * l;
        const double cy2 = cy1 + s * 0.32 * l;
        path.moveTo(x1, y);
        path.quadTo(cx, cy1, x2, y);
        path.quadTo(cx, cy2, x1, y);
    };
    auto tieBetween = [&](const QPointF& a, int from, int to, bool f) {
        const double g = nota.isTiedNoteStemUp ? 1.0 : -0.1;
        // A tie runs from 0.7l left of element 'from' to 1.4l left of element 'to'. It is lowered
        // by 0.7l with the stem up, or raised by 0.07l with the stem down.
        tie(a.x() - 0.7 * l + d(from, f) * l, a.x() + d(to, f) * l - 1.4 * l, a.y() + g * 0.7 * l);
    };
    const int leftCount = int(figure.lRElements.size());
    const int rightCount = int(figure.rRElements.size());

    if (figure.ignoresLeft) {
        // When the first right element is not beamable, the tie direction follows the note's own
        // stem.
        if (!figure.rRElements.empty() && !figure.rRElements.front()->isBeamable)
            nota.isTiedNoteStemUp = nota.isStemUp();
        for (const QPointF& a : anchors) {
            for (int m = 1; m <= rightCount - 1; ++m)
                tieBetween(a, leftCount + m - 1, leftCount + m, true);
            const double g = nota.isTiedNoteStemUp ? 1.0 : -0.1;
            // A figure continued from before has its right elements tied together and gets an
            // incoming tie. That tie starts 3·noteSpacingFactor·l further left and ends just
            // before the note.
            tie(a.x() - 0.7 * l - 3 * noteSpacingFactor * l, a.x() - 1.4 * l, a.y() + g * 0.7 * l);
        }
    } else if (figure.ignoresRight) {
        if (!figure.lRElements.empty() && !figure.lRElements.front()->isBeamable)
            nota.isTiedNoteStemUp = nota.isStemUp();
        for (const QPointF& a : anchors) {
            for (int k = 0; k <= leftCount - 2; ++k)
                tieBetween(a, k, k + 1, false);
            if (leftCount > 0) {
                const double g = nota.isTiedNoteStemUp ? 1.0 : -0.1;
                // The last left element gets an open tie running to 10 past the view's right edge,
                // to be continued on the next staff.
                tie(a.x() - 0.7 * l + d(leftCount - 1, false) * l, viewFrame.width() + 10, a.y() + g * 0.7 * l);
            }
        }
    } else if (container.figurasLayers.size() >= 2 && !nota.isRest()) {
        for (const QPointF& a : anchors)
            for (int k = 0; k <= int(container.figurasLayers.size()) - 2; ++k)
                tieBetween(a, k, k + 1, false);
    }

    // The barline is two strokes one line width apart, spanning the top staff row to the bottom
    // one. The last note adds five strokes at one-point steps. For example, with x = 500, w = 1
    // and l = 10, those strokes fall at 507 to 511. Figures continued from before get no barline
    // here.
    if (figure.needsBarline() && !figure.ignoresLeft) {
        const double x = pointXForBarline(nota);
        const double top = rowY(topLedgerLinesCount + 1);
        const double bottom = rowY(totalLineCount() - bottomLedgerLinesCount - 1);
        const double w = container.tiesAndBarlineLayer->lineWidth();
        auto stroke = [&](double at) {
            path.moveTo(at, top);
            path.lineTo(at, bottom);
        };
        stroke(x);
        stroke(x + w);
        if (nota.isLastNote)
            for (int i = 1; i <= 5; ++i)
                stroke(x + w + i + 0.5 * l);
    }
    // Ties and barline share one path, and this call replaces whatever the layer drew before.
    container.tiesAndBarlineLayer->setPath(path);
}
