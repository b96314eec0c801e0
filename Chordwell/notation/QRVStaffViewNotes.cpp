// The layers of each note (figure glyphs, accidentals, ledger lines),
// adding, redrawing and removing notes, and the played-note sets.
#include "Chordwell/notation/QRVStaffView.h"

#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/notation/QRVPlayNoteSet.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVStaffSignature.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Platform/foundation/Console.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// Formats point coordinates for the position log in printPositions.
QString debugText(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Formats rectangle origin and size for the same log.
QString debugText(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QString QRVStaffView::figuraNotationString(const QRVNotaStaff& nota, int index, int harmonyIndex) const
{
    // The rhythm element comes from the main note's layers even when a chord note is asked for.
    // With no container or element, the text is empty, or "y" when figure-less.
    const auto container = nota.activeFiguraLayer(index, -1);
    if (!container || !container->re)
        return isFigureLess ? QStringLiteral("y") : QString();
    const QRVRhythmElement& re = *container->re;
    QString text = isFigureLess ? QStringLiteral("y") : re.notationSymbol();
    const int harmonyCount = int(nota.harmonyENotes.size());
    if (nota.hasHarmonyNotes()) {
        // Only one note of a chord carries the stem: the highest with the
        // stem up, the main (lowest) note with the stem down.
        const bool solo = nota.isStemUp() ? harmonyIndex < harmonyCount - 1 : harmonyIndex >= 0;
        if (solo)
            text = re.inHarmonySoloSymbol;
    }
    bool onLine = false;
    if (harmonyIndex < 0) {
        // An index past the chord gives onLine false and leaves the symbol unchanged.
        onLine = nota.noteLine() % 2 == 0;
    } else if (harmonyIndex < harmonyCount) {
        const bool simple = QRVGlobalMMSettings::sharedGlobalMMSettings()->simpleAccidentals;
        // Lines counted from the lowest C: odd there is even from middle C.
        onLine = nota.harmonyENotes[harmonyIndex].noteLineRelativeToLowestC(simple) % 2 != 0;
    }
    // Heads on a staff line get every '.' in the symbol replaced by '{'.
    if (onLine)
        text.replace(QLatin1Char('.'), QLatin1Char('{'));
    // Upper case is used only for a non-rest, unbeamed figure whose tie direction is stem down.
    if (!nota.isTiedNoteStemUp && re.symbolBeam() == QRVRhythmElement::beamAlone && !nota.isRest())
        text = text.toUpper();
    return text;
}

// Pass at < 0 for the main note or a chord index for a chord note. Every active glyph is set to
// 3.5l by 7l at font size 3.5l and offset from the anchor by its figure position. Then the
// accidental is chosen and placed.
void QRVStaffView::redrawNoteAndHarmonyLayers(QRVNotaStaff& nota, int at)
{
    const int count = nota.activeFigureCount();
    if (count <= 0)
        return;
    const double l = lineSpacing();
    const QPointF a = at < 0 ? nota.pointForNote : pointForHarmonyNote(nota, at);
    for (int i = 0; i < count; ++i) {
        const auto figure = nota.activeFiguraLayer(i, at);
        if (!figure)
            continue;
        figure->figuraLayer->setString(figuraNotationString(nota, i, at));
        figure->figuraLayer->setBounds(QRectF(0, 0, 3.5 * l, 7 * l));
        figure->figuraLayer->setFontSize(3.5 * l);
        figure->figuraLayer->setPosition(QPointF(a.x() + displayedFigureOffset(nota, i) * l, a.y()));
    }

    if (nota.isRest()) {
        nota.tiedFigurasContainer->accLayer->setHidden(true);
        // A rest that closes a bar resets the accidentals in force for the notes after it.
        if (nota.needsBarline())
            staffKeySignature->resetBackToKeySignatureAccidentals(nota.xIndex + 1);
        return;
    }
    const QRVNotaTiedFigurasContainer* container = at < 0
        ? nota.tiedFigurasContainer.get()
        : (at < int(nota.harmonyFigurasContainers.size()) ? nota.harmonyFigurasContainers[at].get() : nullptr);
    const QRVStoredExactNote* spelled = at < 0
        ? (nota.exactNote ? &*nota.exactNote : nullptr)
        : (at < int(nota.harmonyENotes.size()) ? &nota.harmonyENotes[at] : nullptr);
    // An index outside the chord's containers or notes leaves the accidental untouched.
    if (!container || !spelled)
        return;
    const auto& acc = container->accLayer;
    acc->setBounds(QRectF(0, 0, 3 * l, 6 * l));
    const auto& settings = *QRVGlobalMMSettings::sharedGlobalMMSettings();
    QString text;
    if (settings.useKeySignature) {
        // With the key signature in use, the accidental is accumulated by xIndex across the bar.
        // This is why notes have to be redrawn left to right after a reset, as reDrawNotes does.
        text = staffKeySignature->accumSAcc(nota.xIndex, *spelled, nota.needsBarline(), true);
    } else if (settings.simpleAccidentals) {
        text = spelled->snn.simpleSAcc;
    } else {
        text = spelled->snn.opusSAcc();
    }
    acc->setString(text);
    acc->setFontSize(3 * l);
    acc->setPosition(at < 0 ? pointForAcc(nota) : pointForHarmonyAcc(nota, at));
}

// Each active glyph's ledger layer is cleared first, so a note that no longer needs ledger lines
// loses its old ones. n lines, each 2l wide, are drawn one line spacing apart starting at y = 0;
// for example, n = 2 puts lines at 0 and l. Each set is positioned at the same offset as its
// glyph.
void QRVStaffView::drawNoteOrHarmonyLedgerLines(QRVNotaStaff& nota, int at)
{
    const int count = nota.activeFigureCount();
    if (count <= 0)
        return;
    const double l = lineSpacing();
    const QPointF b = at < 0 ? pointForLedgerLines(nota) : pointForHarmonyLedgerLines(nota, at);
    const int n = at < 0 ? nota.ledgerLinesCount() : nota.harmonyLedgerLinesCount(at);
    for (int i = 0; i < count; ++i) {
        const auto figure = nota.activeFiguraLayer(i, at);
        if (!figure)
            continue;
        figure->ledgerLayer->setPath(QPainterPath());
        if (n <= 0)
            continue;
        figure->ledgerLayer->setLineWidth(linewidth());
        QPainterPath path;
        for (int r = 1; r <= n; ++r) {
            path.moveTo(-0.3 * l, (r - 1) * l);
            path.lineTo(1.7 * l, (r - 1) * l);
        }
        figure->ledgerLayer->setPath(path);
        figure->ledgerLayer->setPosition(QPointF(b.x() + displayedFigureOffset(nota, i) * l, b.y()));
    }
}

void QRVStaffView::reDrawLedgerLines(QRVNotaStaff& nota)
{
    drawNoteOrHarmonyLedgerLines(nota, -1);
    if (nota.hasHarmonyNotes())
        for (int h = 0; h < int(nota.harmonyENotes.size()); ++h)
            drawNoteOrHarmonyLedgerLines(nota, h);
}

// Glyphs and accidentals are placed before the ledger lines and ties, and the clash check runs
// last because it reads the accidental positions just set.
void QRVStaffView::redrawNoteSteps(QRVNotaStaff& nota)
{
    if (nota.activeFigureCount() <= 0)
        return;
    redrawNoteAndHarmonyLayers(nota, -1);
    if (nota.hasHarmonyNotes())
        for (int h = 0; h < int(nota.harmonyENotes.size()); ++h)
            redrawNoteAndHarmonyLayers(nota, h);
    reDrawLedgerLines(nota);
    drawTiesAndBarline(nota);
    colorClashingAccidentals(nota);
}

void QRVStaffView::reDrawNoteLayers(QRVNotaStaff& nota)
{
    // Renumbering first keeps xIndex matching the array position that the accidental tracking
    // reads.
    reIndexNotes();
    redrawNoteSteps(nota);
}

// Needs at least two chord notes. It compares each chord note's accidental with the one below it,
// from the top down, and finally chord note 0 with the main note. Two accidentals within 2l
// vertically and 0.5l horizontally cause one of them to move left by l: the upper one when the
// lower head is shifted right. An accidental near the lower head when that head has none is tinted
// blue instead.
void QRVStaffView::colorClashingAccidentals(QRVNotaStaff& nota)
{
    if (nota.activeFigureCount() <= 0 || !nota.hasHarmonyNotes() || nota.harmonyENotes.size() < 2)
        return;
    const double l = lineSpacing();
    auto check = [&](const std::shared_ptr<plat::TextLayer>& upper, const std::shared_ptr<plat::TextLayer>& lower,
                     const std::shared_ptr<QRVNotaFiguraContainer>& head, bool shiftUpper) {
        if (upper->string().isEmpty())
            return;
        const QPointF u = upper->position();
        if (!lower->string().isEmpty()) {
            const QPointF w = lower->position();
            if (std::abs(u.y() - w.y()) < 2 * l && std::abs(u.x() - w.x()) < 0.5 * l) {
                const auto& moved = shiftUpper ? upper : lower;
                moved->setPosition(moved->position() - QPointF(l, 0));
            }
        } else if (head) {
            const QPointF n = head->figuraLayer->position();
            if (std::abs(u.y() - n.y()) < 2 * l && std::abs(u.x() - n.x()) < l)
                upper->setForegroundColor(QColor(0, 122, 255));
        }
    };
    const auto& harmony = nota.harmonyFigurasContainers;
    for (int k = int(nota.harmonyENotes.size()) - 1; k >= 1; --k)
        check(harmony[k]->accLayer, harmony[k - 1]->accLayer, nota.activeFiguraLayer(0, k - 1),
              nota.harmonyNoteNeedsRightShift(k - 1));
    const auto& main = *nota.tiedFigurasContainer;
    check(harmony[0]->accLayer, main.accLayer, main.figurasLayers.empty() ? nullptr : main.figurasLayers.front(),
          nota.accShiftLeft > 0);
}

void QRVStaffView::printPositions(const QRVNotaStaff& nota) const
{
    // Logs chord glyph and accidental positions for each active figure. "String:true" in the log
    // means the accidental text is empty.
    if (!nota.hasHarmonyNotes())
        return;
    for (int i = 0; i < nota.activeFigureCount(); ++i) {
        for (int j = 0; j < int(nota.harmonyENotes.size()); ++j) {
            const auto figure = nota.activeFiguraLayer(i, j);
            const auto& acc = nota.harmonyFigurasContainers[j]->accLayer;
            if (figure)
                plat::Console::log(QStringLiteral("HarmonyLayer[%1]:%2 HarmonyBounds:%3")
                                       .arg(j)
                                       .arg(debugText(figure->figuraLayer->position()))
                                       .arg(debugText(figure->figuraLayer->bounds())));
            plat::Console::log(QStringLiteral("HarmonyAcciLayer[%1]:%2 HarmonyAcciLayerBounds:%3 String:%4")
                                   .arg(j)
                                   .arg(debugText(acc->position()))
                                   .arg(debugText(acc->bounds()))
                                   .arg(acc->string().isEmpty() ? QStringLiteral("true") : QStringLiteral("false")));
        }
    }
}

// --- Adding and removing notes -------------------------------------------

std::shared_ptr<QRVNotaStaff> QRVStaffView::addPureNote(const std::shared_ptr<QRVPureNote>& pn)
{
    // A note needs a figure to be drawn; one without notes (the rhythm
    // master writes it as a rest) is drawn on the rest line.
    if (!pn || !pn->fwsl)
        return nullptr;
    // The note becomes the leading left note, replacing any earlier one, when indexInStaff is −1,
    // and is appended otherwise. Only the layers are attached here; positions and drawing come
    // from calculatePointsForNotes and reDrawNotes afterwards.
    auto nota = std::make_shared<QRVNotaStaff>(*pn);
    nota->realClefInt = clefInt;
    if (pn->indexInStaff == -1)
        leftNoteAtBeginning = nota;
    else
        notesArray.push_back(nota);
    notesLayer->addSublayer(nota->tiedFigurasContainer->containerLayer);
    for (const auto& container : nota->harmonyFigurasContainers)
        notesLayer->addSublayer(container->containerLayer);
    return nota;
}

void QRVStaffView::addNote(const std::shared_ptr<QRVNotaStaff>& nota)
{
    if (!nota)
        return;
    // A note with xIndex −1 or one that ignores its left side becomes the leading left note, and
    // only appended notes get the multi-staff index. The note is drawn, then the beams, then every
    // note again.
    if (nota->xIndex != -1 && !nota->ignoresLeft()) {
        nota->staffIndexInMultiStaff = indexInMultiStaff;
        notesArray.push_back(nota);
    } else {
        leftNoteAtBeginning = nota;
    }
    reDrawNoteLayers(*nota);
    reDrawBeams();
    reDrawNotes();
}

void QRVStaffView::reDrawNotes()
{
    // Every note is drawn again from the left, so the accidentals in force
    // are recounted from the key signature: a second redraw shows the same
    // accidentals as the first.
    staffKeySignature->removeAllAndBackToKeySignature();
    if (leftNoteAtBeginning) {
        reIndexNotes();
        redrawNoteSteps(*leftNoteAtBeginning);
    }
    // Only the last note follows isLastStaff, which decides whether drawTiesAndBarline adds the
    // thick final barline.
    if (!notesArray.empty())
        notesArray.back()->isLastNote = isLastStaff;
    for (const auto& nota : notesArray) {
        // Indices are refreshed before each note is drawn.
        reIndexNotes();
        redrawNoteSteps(*nota);
    }
}

QRVStaffView::Fit QRVStaffView::noteFitsInStaff(const QRVNotaStaff& nota) const
{
    // A note without a figure gets the default Fit.
    if (!nota.figuraWSL)
        return {};
    const auto& figure = *nota.figuraWSL;
    const double l = lineSpacing();
    const QPointF p = nota.pointForNote;
    double end = p.x() + figure.figuraXDisplacementFactor(0, true, false, false, false) * l;
    if (figure.rRElements.empty() && figure.needsBarline())
        end = pointXForBarline(nota) + 3;
    const double left =
        p.x() + figure.figuraXDisplacementFactor(qint64(figure.lRElements.size()), false, false, false, false) * l;
    // The first value is whether the whole figure ends inside the view and the second whether its
    // left part does. Both comparisons are strict: with width 800, an end at 805 gives false, then
    // true if the left part ends at 600.
    return {end < viewFrame.width(), left < viewFrame.width()};
}

std::vector<std::shared_ptr<QRVPlayNoteSet>> QRVStaffView::writtenPlaySet(bool addReverse)
{
    // Old sets are emptied before they are dropped. An empty staff returns an empty vector.
    for (const auto& set : playingSetArray)
        set->removeAllNotes();
    playingSetArray.clear();
    if (notesArray.empty())
        return playingSetArray;
    std::vector<std::shared_ptr<QRVNotaStaff>> sorted = notesArray;
    // The stable sort groups notes with equal xIndex while keeping their array order. When xIndex
    // values are distinct, as reIndexNotes leaves them, each set holds one note.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->xIndex < b->xIndex; });
    int current = sorted.front()->xIndex;
    playingSetArray.push_back(std::make_shared<QRVPlayNoteSet>());
    for (const auto& nota : sorted) {
        if (nota->xIndex != current)
            playingSetArray.push_back(std::make_shared<QRVPlayNoteSet>());
        playingSetArray.back()->notesSet.push_back(nota);
        current = nota->xIndex;
    }
    // The sets from the second-to-last back to the first are appended, so A, B, C becomes A, B, C,
    // B, A, and the same set objects are shared between both positions.
    if (addReverse && playingSetArray.size() >= 2)
        for (int i = int(playingSetArray.size()) - 2; i >= 0; --i)
            playingSetArray.push_back(playingSetArray[i]);
    return playingSetArray;
}

void QRVStaffView::deleteFirstChordAndShiftRemainingLeft()
{
    if (notesArray.empty())
        return;
    const auto sets = writtenPlaySet(false);
    // The remaining notes are rebuilt with fresh layers: removing the notes
    // takes their layers down for good.
    std::vector<std::shared_ptr<QRVPureNote>> remaining;
    // Set 0 is skipped, and every later note is rebuilt with its main and chord notes, timing,
    // symbols and the same figure object. Its index is one lower, so a note with xIndex 0 gets −1
    // and becomes the leading left note.
    for (std::size_t s = 1; s < sets.size(); ++s) {
        for (const auto& nota : sets[s]->notesSet) {
            std::vector<QRVStoredExactNote> notes;
            if (nota->exactNote)
                notes.push_back(*nota->exactNote);
            notes.insert(notes.end(), nota->harmonyENotes.begin(), nota->harmonyENotes.end());
            auto pn = std::make_shared<QRVPureNote>(notes, nota->figuraWSL ? nota->figuraWSL->startInTicks : 0,
                                                    nota->figuraWSL ? nota->figuraWSL->lengthInTicks() : 0, false,
                                                    nota->staffStyleInt(), nota->chordSymbol, nota->functionSymbol,
                                                    nota->chordScale, nota->arrowBracketID);
            pn->fwsl = nota->figuraWSL;
            pn->isInGrandStaff = nota->isInGrandStaff;
            pn->indexInStaff = nota->xIndex - 1;
            pn->reportInt = nota->reportInt;
            remaining.push_back(pn);
        }
    }
    // This also drops the current leading left note, which was not in any set and is not rebuilt.
    removeAllNotes();
    for (const auto& pn : remaining) {
        auto nota = addPureNote(pn);
        if (nota)
            nota->staffIndexInMultiStaff = indexInMultiStaff;
    }
    // The rebuilt notes only have layers at this point, so they are laid out before the beams and
    // notes are drawn.
    calculatePointsForNotes(false, 0);
    reDrawBeams();
    reDrawNotes();
}
