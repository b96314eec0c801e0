/*
 * A staff that shows, under each chord, its symbol, its function and its scale name as text
 * layers, with arrows, brackets and lines between neighbouring chords. drawPureNoteList is the
 * main path: it lays out the notes, reattaches the five layer containers, writes each note's texts
 * and then draws the marks. The marks read the texts' glyph boxes back from the containers. Every
 * text layer is tagged with its note's index, which taps and mark placement use to find a note's
 * texts. The drawn list is kept so that draw can redraw it, and clearStaff empties texts, marks,
 * notes and list.
 */
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"

#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/leadsheet/QRVChordScaleLayer.h"
#include "Brevant/leadsheet/QRVChordSymbolLayer.h"
#include "Brevant/leadsheet/QRVStaffViewWithFunctionsDelegate.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPureChordMidi.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Each text layer stores its note's indexInStaff under this key; textLayerIndex and textInk read
// it back.
const QString kIndexKey = QStringLiteral("index");
const QString kChordFont = QStringLiteral("Inkpen2Chords-Normal");
const QString kScaleFont = QStringLiteral("Times New Roman");

// Kinds of mark the staff draws, and on which layer.
enum class MarkShape { none, curve, bracket, line };

// Maps a note's arrowBracketID to a mark: 0 and 1 are curves, 2 and 3 brackets, 4 a straight line,
// and any other value draws nothing.
MarkShape shapeOf(qint64 kind)
{
    switch (kind) {
    case 0:
    case 1:
        return MarkShape::curve;
    case 2:
    case 3:
        return MarkShape::bracket;
    case 4:
        return MarkShape::line;
    default:
        return MarkShape::none;
    }
}

bool isDotted(qint64 kind)
{
    // Kinds 1 and 3 go on the dotted layer; all other kinds go on the solid one.
    return kind == 1 || kind == 3;
}

} // namespace

QRVStaffViewWithFunctions::QRVStaffViewWithFunctions(const QRectF& frame)
    : QRVStaffView(frame)
    , chordsLayerContainer(std::make_shared<plat::Layer>())
    , functionalLayerContainer(std::make_shared<plat::Layer>())
    , scaleLayerContainer(std::make_shared<plat::Layer>())
    , arrowsAndBracketsContainer(std::make_shared<plat::ShapeLayer>())
    , dottedArrowsAndBracketsContainer(std::make_shared<plat::ShapeLayer>())
    , curPureNoteList(std::make_shared<QRVPureNotesList>(0))
{
    // The containers sit at the view's origin, so their coordinates are the
    // view's.
    for (const auto& container : {chordsLayerContainer, functionalLayerContainer, scaleLayerContainer,
                                  std::static_pointer_cast<plat::Layer>(arrowsAndBracketsContainer),
                                  std::static_pointer_cast<plat::Layer>(dottedArrowsAndBracketsContainer)}) {
        container->setAnchorPoint(QPointF(0, 0));
        container->setPosition(QPointF(0, 0));
    }
}

QRVStaffViewWithFunctions::~QRVStaffViewWithFunctions() = default;

void QRVStaffViewWithFunctions::setLayersVisible(bool arrowsAndBrackets, bool scales, bool functions, bool chordSymbols)
{
    // The solid and dotted marks share one switch.
    arrowsAndBracketsContainer->setHidden(!arrowsAndBrackets);
    dottedArrowsAndBracketsContainer->setHidden(!arrowsAndBrackets);
    scaleLayerContainer->setHidden(!scales);
    functionalLayerContainer->setHidden(!functions);
    chordsLayerContainer->setHidden(!chordSymbols);
}

void QRVStaffViewWithFunctions::styleMarksLayer(plat::ShapeLayer& layer) const
{
    layer.setBackgroundColor(mColor->clear());
    layer.setFillColor(mColor->clear());
    layer.setStrokeColor(appColors->normalNoteStaffCGColor());
    // The line width scales with the staff: a line spacing of 10 gives 3.2.
    layer.setLineWidth(0.32 * lineSpacing());
}

void QRVStaffViewWithFunctions::styleArrowsLayer()
{
    styleMarksLayer(*arrowsAndBracketsContainer);
}

void QRVStaffViewWithFunctions::styleDottedArrowsLayer()
{
    styleMarksLayer(*dottedArrowsAndBracketsContainer);
    // Only the dotted layer gets a dash pattern, two on and two off.
    dottedArrowsAndBracketsContainer->setLineDashPattern({2, 2});
}

void QRVStaffViewWithFunctions::detachLayerContainers()
{
    for (const auto& container : {chordsLayerContainer, functionalLayerContainer, scaleLayerContainer,
                                  std::static_pointer_cast<plat::Layer>(arrowsAndBracketsContainer),
                                  std::static_pointer_cast<plat::Layer>(dottedArrowsAndBracketsContainer)}) {
        // Emptying the containers drops every chord text and its index tag, so no old text can be
        // hit or measured.
        container->removeAllSublayers();
        container->removeFromSuperlayer();
    }
}

void QRVStaffViewWithFunctions::attachLayerContainers()
{
    // Detaching first keeps repeated calls from adding a container twice and starts each draw with
    // empty containers.
    detachLayerContainers();
    auto root = layer();
    // The containers are added in this order: chords, scales and functions, then the solid marks
    // and the dotted marks last.
    root->addSublayer(chordsLayerContainer);
    root->addSublayer(scaleLayerContainer);
    root->addSublayer(functionalLayerContainer);
    root->addSublayer(arrowsAndBracketsContainer);
    root->addSublayer(dottedArrowsAndBracketsContainer);
    // Styling comes after attaching and uses the staff's current line spacing.
    styleArrowsLayer();
    styleDottedArrowsLayer();
}

std::optional<int> QRVStaffViewWithFunctions::textLayerIndex(const QPointF& at)
{
    // The containers are tried in this order. A hit on a container itself (empty space), or on a
    // layer without the index tag, is passed over.
    for (const auto& container : {chordsLayerContainer, functionalLayerContainer, scaleLayerContainer}) {
        const auto hit = container->hitTest(at);
        if (!hit || hit == container)
            continue;
        const QVariant index = hit->value(kIndexKey);
        if (index.isValid())
            return index.toInt();
    }
    return std::nullopt;
}

void QRVStaffViewWithFunctions::handleTap(const QPointF& location)
{
    const std::optional<int> index = textLayerIndex(location);
    // Only the chords on the staff are ever handed on: a stale text layer
    // (its chord gone) selects nothing.
    if (!index || *index < 0 || *index >= int(notesArray.size()))
        return;
    // The previous highlight is cleared before the tapped chord is highlighted and, when a
    // delegate is set, played and shown.
    unhighlightAllNotesAndHarmony();
    notesArray[size_t(*index)]->highlightAndHarmony(true, 0);
    if (staffWithFunctionsdelegate)
        staffWithFunctionsdelegate->playAndShowChord(*index);
}

double QRVStaffViewWithFunctions::textsX(const QRVNotaStaff& note) const
{
    // All three texts of a note start two line spaces left of its note point: x 100 with spacing
    // 10 gives 80.
    return note.pointForNote.x() - 2 * lineSpacing();
}

double QRVStaffViewWithFunctions::chordSymbolWidth(const QRVNotaStaff& note) const
{
    // The symbol is measured at the size drawChordTexts draws it: the chord font at twice the line
    // spacing.
    return layerWidth(note.chordSymbol, kChordFont, 2 * lineSpacing());
}

void QRVStaffViewWithFunctions::drawChordTexts(const QRVNotaStaff& note)
{
    const double ls = lineSpacing();
    const double h = frame().height();
    const double x0 = textsX(note);

    const auto place = [&](const std::shared_ptr<plat::TextLayer>& text, const QRectF& bounds, double fontSize,
                           double y, const std::shared_ptr<plat::Layer>& container) {
        // Each text gets its bounds and size, is placed at x0 on its row, is tagged with the
        // note's index and joins its container.
        text->setBounds(bounds);
        text->setFontSize(fontSize);
        text->setPosition(QPointF(x0, y));
        text->setValue(kIndexKey, note.indexInStaff);
        container->addSublayer(text);
    };

    // The chord symbol and the function use the chord font at twice the line spacing, and the
    // scale name uses a serif font at one line spacing. Each row sits at a fixed fraction of the
    // view's height.
    QRVChordSymbolLayer chord(note.chordSymbol);
    place(chord.chordLayer, layerBounds(note.chordSymbol, kChordFont, 2 * ls, 1.2, 1.0), 2 * ls, chordsYFactor * h,
          chordsLayerContainer);

    QRVChordSymbolLayer function(note.functionSymbol);
    place(function.chordLayer, layerBounds(note.functionSymbol, kChordFont, 2 * ls, 1.2, 1.0), 2 * ls,
          functionsYFactor * h, functionalLayerContainer);

    // The scale name is shortened before it is measured and drawn.
    const QString scale = mm->abbreviateName(note.chordScale, false);
    QRVChordScaleLayer scaleText(scale);
    place(scaleText.chordLayer, layerBounds(scale, kScaleFont, ls, 1.0, 1.0), ls, scalesYFactor * h,
          scaleLayerContainer);
}

QPointF QRVStaffViewWithFunctions::chordSymbolRightAnchor(const QRVNotaStaff& of) const
{
    const double ls = lineSpacing();
    // The anchor sits at the symbol's right end, pulled back by xShiftChordSymbolFactor line
    // spaces. Its height is half the symbol's height below the row, plus a tenth of a line space.
    const QRectF b = layerBounds(of.chordSymbol, kChordFont, 2 * ls, 1.0, 1.0);
    return QPointF(textsX(of) + b.width() - ls * xShiftChordSymbolFactor,
                   chordsYFactor * frame().height() + b.height() / 2 + 0.1 * ls);
}

QPointF QRVStaffViewWithFunctions::chordSymbolCentreAnchor(const QRVNotaStaff& of) const
{
    const double ls = lineSpacing();
    const QRectF b = layerBounds(of.chordSymbol, kChordFont, 2 * ls, 1.0, 1.0);
    // This anchor has the same height as the right anchor, at the symbol's horizontal middle.
    return QPointF(textsX(of) + b.width() / 2, chordsYFactor * frame().height() + b.height() / 2 + 0.1 * ls);
}

std::optional<QRectF> QRVStaffViewWithFunctions::textInk(const plat::Layer& container, const QRVNotaStaff& of) const
{
    for (const auto& sub : container.sublayers()) {
        const auto* text = dynamic_cast<const plat::TextLayer*>(sub.get());
        // Only visible text layers tagged with the note's index count. The first one with a glyph
        // box wins, converted into the marks layer's coordinates.
        if (!text || text->isHidden() || sub->value(kIndexKey) != QVariant(of.indexInStaff))
            continue;
        if (const std::optional<QRectF> box = QRVArrowsAndBracketsMaster::glyphBox(*text))
            return text->convertRectTo(*box, arrowsAndBracketsContainer.get());
    }
    return std::nullopt;
}

void QRVStaffViewWithFunctions::drawArrowsAndBrackets()
{
    QPainterPath solid;
    QPainterPath dotted;
    const double ls = lineSpacing();
    const double h = frame().height();
    auto& master = QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster();
    master.lineSpacing = ls;
    // The master's drawing list is emptied on each pass; this method records nothing into it.
    master.drawings.clear();
    // Marks keep this much room from the glyphs beside them.
    const double clearance = 0.3 * ls;
    const double halfLine = 0.16 * ls;

    // Each mark links note i - 1 to note i and takes its kind from the later note, so the first
    // note's kind is never drawn.
    for (size_t i = 1; i < notesArray.size(); ++i) {
        const QRVNotaStaff& prev = *notesArray[i - 1];
        const QRVNotaStaff& cur = *notesArray[i];
        const qint64 kind = cur.arrowBracketID;
        QPainterPath& path = isDotted(kind) ? dotted : solid;
        // Ink boxes come from the drawn chord texts. When either box is missing, the marks fall
        // back to positions estimated from textsX and the measured symbol width.
        const std::optional<QRectF> prevChord = textInk(*chordsLayerContainer, prev);
        const std::optional<QRectF> curChord = textInk(*chordsLayerContainer, cur);
        switch (shapeOf(kind)) {
        case MarkShape::curve: {
            // From just right of the one symbol to just left of the next,
            // level with their upper part.
            double sx = textsX(prev) + 0.2 * ls + chordSymbolWidth(prev);
            double ex = textsX(cur) - 0.2 * ls;
            double y = chordsYFactor * h;
            if (prevChord && curChord) {
                sx = prevChord->right() + clearance;
                ex = curChord->left() - clearance;
                y = std::min(prevChord->top() + 0.3 * prevChord->height(), curChord->top() + 0.3 * curChord->height());
            }
            // The rise grows with the gap and is capped at 1.6 line spaces. Example: a gap of 50
            // with spacing 10 gives 50 * 0.02 * 10 = 10.
            const double rise = std::min((ex - sx) * 0.02 * ls, 1.6 * ls);
            // The symbols stand near the staff's top edge: the curve's bow
            // (half its rise) stays inside it.
            if (prevChord && curChord) {
                const double top = arrowsAndBracketsContainer->convertPointFrom(layer()->bounds().topLeft(),
                                                                                 layer().get()).y();
                // The quadratic's apex lies rise / 2 above y, so this keeps the apex at least half
                // a line width below the view's top edge.
                y = std::max(y, top + rise / 2 + halfLine);
            }
            path.moveTo(sx, y);
            path.quadTo(QPointF((sx + ex) / 2, y - rise), QPointF(ex, y));
            addArrowHead(path, sx, ex, y, y - rise, std::numbers::pi / 4, 1.3 * ls);
            break;
        }
        case MarkShape::bracket: {
            QPointF a = chordSymbolRightAnchor(prev);
            QPointF b = chordSymbolCentreAnchor(cur);
            // Under the two symbols when the scale names leave room for the
            // bracket's depth, else under the scale names.
            if (prevChord && curChord) {
                // The bracket's top starts one clearance below the lower of the two symbols. Its
                // band then reaches down by its 0.6 line-space depth, plus half a line and another
                // clearance.
                double top = std::max(prevChord->bottom(), curChord->bottom()) + clearance;
                const double bottom = top + 0.6 * ls + halfLine + clearance;
                double scalesBottom = -1;
                bool blocked = false;
                for (const QRVNotaStaff* note : {&prev, &cur})
                    if (const std::optional<QRectF> scale = textInk(*scaleLayerContainer, *note)) {
                        // A scale name that overlaps that band vertically blocks it, and the
                        // bracket then drops below the lower of the two scale names.
                        blocked = blocked || (scale->top() < bottom && scale->bottom() > top);
                        scalesBottom = std::max(scalesBottom, scale->bottom());
                    }
                if (blocked)
                    top = scalesBottom + clearance;
                a.setY(top);
                b.setY(top);
            }
            // With y growing downward, the path goes down from a, across, and back up to b, so the
            // bracket opens upward.
            path.moveTo(a);
            path.lineTo(a.x(), a.y() + 0.6 * ls);
            path.lineTo(b.x(), b.y() + 0.6 * ls);
            path.lineTo(b);
            break;
        }
        case MarkShape::line: {
            double y = chordsYFactor * h + 0.8 * ls;
            double sx = textsX(prev) + 0.6 * ls + chordSymbolWidth(prev);
            double ex = textsX(cur) - 0.6 * ls;
            // Level with the symbols' lower part, its tick inside their
            // height, clear of both.
            if (prevChord && curChord) {
                sx = prevChord->right() + clearance;
                ex = curChord->left() - clearance;
                // The line sits 0.4 line spaces above the lower symbol's bottom, so its ±0.4 tick
                // stays within the symbols' height.
                y = std::max(prevChord->bottom(), curChord->bottom()) - 0.4 * ls;
            }
            path.moveTo(sx, y);
            path.lineTo(ex, y);
            // A short vertical tick crosses the line's start, 0.4 line spaces each way.
            path.moveTo(sx, y);
            path.lineTo(sx, y - 0.4 * ls);
            path.moveTo(sx, y);
            path.lineTo(sx, y + 0.4 * ls);
            break;
        }
        case MarkShape::none:
            break;
        }
    }
    // Both layers get whole new paths, which replace the marks of the previous draw.
    arrowsAndBracketsContainer->setPath(solid);
    dottedArrowsAndBracketsContainer->setPath(dotted);
}

void QRVStaffViewWithFunctions::clearStaff()
{
    // Texts and marks are cleared first, then the notes; the kept list is emptied last.
    chordsLayerContainer->removeAllSublayers();
    functionalLayerContainer->removeAllSublayers();
    scaleLayerContainer->removeAllSublayers();
    arrowsAndBracketsContainer->setPath(QPainterPath());
    dottedArrowsAndBracketsContainer->setPath(QPainterPath());
    removeAllNotes();
    reDrawDetails();
    curPureNoteList->removeAll();
}

void QRVStaffViewWithFunctions::drawPureNoteList(const std::shared_ptr<QRVPureNotesList>& list)
{
    QRVGlobalRhythmSettings& rhythm = rm->grms();
    // The time signature is changed only for this drawing and restored at the end, even when the
    // list is empty.
    if (overrideTimeSignature)
        rhythm.changeTimeSignatureTemporarily(0);
    // A null or empty list leaves the staff as it is.
    if (list && !list->list.empty()) {
        if (!notesArray.empty())
            removeAllNotes();
        const auto figures = rm->getFiguraWSLArray(*list);
        list->setStaff(isGrand, clefInt);
        list->addFWSLs(figures);

        const double ls = lineSpacing();
        // Each note's figures start where the previous note's space ends, plus the barline gap.
        double x = notesStartMargin() + fixingNoteGapForBarlinesOnEndFactor;
        for (size_t i = 0; i < list->list.size(); ++i) {
            QRVPureNote& pn = *list->list[i];
            pn.splitsInTwoStaffs = false;
            pn.indexInStaff = qint64(i);
            // A note without figures takes no horizontal space.
            if (!pn.fwsl)
                continue;
            pn.fwsl->updateSpacesFactors();
            pn.fwsl->loadREsX(x, ls);
            x += pn.fwsl->totalXSpace + fixingNoteGapForBarlinesOnEndFactor;
        }
        isLastStaff = true;
        for (const auto& pn : list->list)
            addPureNote(pn);
        calculatePointsForNotes(true, notesStartMargin());
        reDrawBeams();
        reDrawNotes();
        // Attaching empties the containers, so the texts of an earlier draw are replaced, not
        // duplicated.
        attachLayerContainers();
        for (const auto& note : notesArray)
            drawChordTexts(*note);
        // The marks come last because they read the ink of the texts just drawn.
        drawArrowsAndBrackets();
        curPureNoteList = list;
    }
    if (overrideTimeSignature)
        rhythm.backToPreviousTimeSignature();
}

void QRVStaffViewWithFunctions::playStaff()
{
    QRVPureChordMidiList chords;
    std::vector<qint64> indexes;
    const qint64 whole = rm->whole->durationInTicks;
    qint64 start = 0;
    // The chords are queued back to back: each starts where the previous one's duration ended, and
    // the list's next start ends up as their total.
    for (size_t i = 0; i < notesArray.size(); ++i) {
        indexes.push_back(qint64(i));
        // Each chord is built from its note's MIDI string, a whole note's ticks and its index.
        auto chord = std::make_shared<QRVPureChordMidi>(notesArray[i]->chordMidiString(), whole, qint64(i));
        chord->startInTicks = start;
        start += chord->durInTicks;
        chords.nextNoteStartInTicks = start;
        chords.list.push_back(chord);
    }
    QRVConductor::shared()->loadChordTracks(QRVConductor::piano, chords, indexes, 0, 4);
}

void QRVStaffViewWithFunctions::draw(const QRectF& rect)
{
    // The base view draws first; this staff's notes, texts and marks are then rebuilt from the
    // kept list on every draw.
    QRVStaffView::draw(rect);
    // Drawing the remembered list hands it back to drawPureNoteList, which
    // keeps it; a copy of the pointer keeps it alive meanwhile.
    const auto list = curPureNoteList;
    drawPureNoteList(list);
}

void QRVStaffViewWithFunctions::reFrameStaff() { }
