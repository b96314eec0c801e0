// Creation of the staff kinds, redraw of lines, clefs, key and time
// signatures and title, removal of notes and note highlighting.
#include "Chordwell/notation/QRVStaffView.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Chordwell/notation/QRVPlayNoteSet.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVStaffSignature.h"
#include "Chordwell/notation/QRVTimeSignatureLayer.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/ImageLayer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

// Looks up the "normalNoteStaff" color on every call, so the staff lines, clefs and time signature
// digits all follow the current color settings.
QColor QRVStaffView::staffColor() const
{
    return mColor->cgcolorByName(QStringLiteral("normalNoteStaff"));
}

// Tints the clef image with the staff color and shows an empty image when the mask yields nothing.
// The image is scaled to fit the layer's frame while keeping its proportions, and it may draw past
// that frame. The frame itself is set later by reDrawClefsLayers.
void QRVStaffView::placeClefImage(const std::shared_ptr<plat::ImageLayer>& layer, const QImage& image)
{
    layer->setImage(maskWithColor(image, staffColor()).value_or(QImage()));
    layer->setContentsGravity(plat::ImageLayer::Gravity::resizeAspect);
    layer->setMasksToBounds(false);
    backingLayer->addSublayer(layer);
}

// Rebuilds the backing layer's contents from scratch. The sublayers are added in this fixed order,
// and the title is added last. It reads isGrand, clefInt and showsTimeSignature, so callers set
// those first.
void QRVStaffView::setLayers()
{
    backingLayer->addSublayer(staffLinesLayer);
    backingLayer->addSublayer(staffKeySignature->accsLayer);
    backingLayer->addSublayer(notesLayer);
    backingLayer->addSublayer(beamsLayer);
    backingLayer->addSublayer(stemsLayer);
    backingLayer->addSublayer(tripletsLayer);
    if (showsTimeSignature)
        backingLayer->addSublayer(timeSignatureLayer->contentLayer);
    // With overrideWidth false the 100 is not used, and the lines span the view frame's width.
    reDrawStaff(false, 100);
    trebleLayer->removeAllSublayers();
    // A grand staff gets both the treble and the bass clef. A single staff gets only the clef
    // matching clefInt, and a C clef only for alto or tenor.
    if (isGrand || clefInt == KStaff::clefTreble)
        placeClefImage(trebleLayer, trebleImage);
    if (isGrand || clefInt == KStaff::clefBass)
        placeClefImage(bassLayer, bassImage);
    if (!isGrand && (clefInt == KStaff::clefAlto || clefInt == KStaff::clefTenor))
        placeClefImage(cClefLayer, cClefImage);
    reDrawClefsLayers();
    reDrawTimeSignature();
    backingLayer->addSublayer(title);
}

// The flags are stored before setLayers runs because setLayers draws from them. isLastStaff is
// cleared here, so the final thick barline appears only after a caller sets it again.
void QRVStaffView::createStaff(bool isGr, int clefId, bool isPartOfMultiple, bool showTSignature,
                               bool ignoresTSignature, int staffStyleID)
{
    setStaffStyleInt(staffStyleID);
    showsTimeSignature = showTSignature;
    isPartOfMulti = isPartOfMultiple;
    isGrand = isGr;
    clefInt = clefId;
    isLastStaff = false;
    resetAndClearStaffView();
    // Takes the title out of its superlayer so that setLayers can add it back as the topmost
    // sublayer.
    title->removeFromSuperlayer();
    backingLayer->removeAllSublayers();
    setLayers();
    // The key signature's grand flag is set only after the layers are rebuilt. It takes effect on
    // the next reDrawKeySignature, for example through reDrawDetails.
    staffKeySignature->isGrand = isGr;
    ignoresTimeSignature = ignoresTSignature;
}

// Any count below 3 is raised to 3: howManyAbove 1 gives 3 ledger rows, while 5 stays 5. The
// counts are set before createStaff because createStaff does not reset them and its setLayers
// draws the staff lines from them. The staff is always treble over bass and is not marked as part
// of a multi-staff.
void QRVStaffView::createGrandStaffWithLedgerLinesAbove(int howManyAbove, int howManyBellow, bool showTSignature,
                                                        bool ignoresTSignature, int staffStyleID)
{
    setStaffStyleInt(staffStyleID);
    isGrand = true;
    clefInt = KStaff::clefTreble;
    showsTimeSignature = showTSignature;
    resetAndClearStaffView();
    topLedgerLinesCount = std::max(howManyAbove, 3);
    bottomLedgerLinesCount = std::max(howManyBellow, 3);
    createStaff(true, KStaff::clefTreble, false, showsTimeSignature, ignoresTSignature, staffStyleID);
}

// Works like the grand variant: ledger counts are clamped to at least 3 and kept through
// createStaff. It builds one staff with the given clef, and clefId decides which single clef image
// setLayers places.
void QRVStaffView::createSingleStaffWithLedgerLinesAbove(int howManyAbove, int howManyBellow, int clefId,
                                                         bool showTSignature, bool ignoresTSignature, int staffStyleID)
{
    setStaffStyleInt(staffStyleID);
    isGrand = false;
    clefInt = clefId;
    showsTimeSignature = showTSignature;
    resetAndClearStaffView();
    topLedgerLinesCount = std::max(howManyAbove, 3);
    bottomLedgerLinesCount = std::max(howManyBellow, 3);
    createStaff(false, clefId, false, showsTimeSignature, ignoresTSignature, staffStyleID);
}

void QRVStaffView::resetAndClearStaffView()
{
    // The notes are removed only when notesArray has entries. After that the backing layer is
    // emptied whether or not any notes were removed.
    if (!notesArray.empty())
        removeAllNotes();
    backingLayer->removeAllSublayers();
}

// Draws one horizontal line per staff row between the top and bottom ledger areas. On a grand
// staff the three rows t+6 to t+8 are skipped to leave the gap between the staves. For example,
// with t = 3 the upper staff uses rows 4 to 8, rows 9 to 11 stay empty, and drawing resumes at row
// 12.
void QRVStaffView::reDrawStaff(bool overrideWidth, double expectedWidth)
{
    setBackgroundColor(mColor->cgcolorByName(QStringLiteral("scoreBackground")));
    staffLinesLayer->setPath(QPainterPath());
    staffLinesLayer->setLineWidth(linewidth());
    QPainterPath path;
    path.moveTo(0, 0);
    // expectedWidth is used only when overrideWidth is true. Otherwise the lines run the full
    // width of the view frame.
    const double width = overrideWidth ? expectedWidth : viewFrame.width();
    const int t = topLedgerLinesCount;
    for (int k = t + 1; k <= totalLineCount() - bottomLedgerLinesCount - 1; ++k) {
        if (isGrand && k >= t + 6 && k <= t + 8)
            continue;
        path.moveTo(0, rowY(k));
        path.lineTo(width, rowY(k));
    }
    staffLinesLayer->setPath(path);
    staffLinesLayer->setStrokeColor(staffColor());
}

// Only the layers of the clefs actually shown get a frame. Any clef id other than bass or treble
// on a single staff is framed as a C clef.
void QRVStaffView::reDrawClefsLayers()
{
    if (isGrand) {
        trebleLayer->setFrame(trebleFrame());
        bassLayer->setFrame(bassFrame());
    } else if (clefInt == KStaff::clefBass) {
        bassLayer->setFrame(bassFrame());
    } else if (clefInt == KStaff::clefTreble) {
        trebleLayer->setFrame(trebleFrame());
    } else {
        cClefLayer->setFrame(cClefFrame());
    }
}

void QRVStaffView::placeTitle()
{
    // A removed title keeps its layer but is never repositioned while realTitleIsOn is false.
    if (realTitleIsOn)
        title->setPosition(titleOrigin());
}

// The rectangle is not used. Every draw redoes all the staff details in the same order as
// reDrawDetails.
void QRVStaffView::draw(const QRectF& rect)
{
    reDrawDetails();
}

void QRVStaffView::reDrawDetails()
{
    // The lines are redrawn first, and the clefs, key signature, time signature and title are
    // positioned after them at the current line spacing.
    reDrawStaff(false, 100);
    reDrawClefsLayers();
    reDrawKeySignature();
    reDrawTimeSignature();
    placeTitle();
}

void QRVStaffView::reFrameStaff()
{
    // The notes are dropped before the redraw, so the staff is left empty and callers have to add
    // their notes again.
    removeAllNotes();
    reDrawDetails();
}

void QRVStaffView::removeAllNotes()
{
    // Each note takes its own layers down before the arrays release it, including the leading left
    // note if there is one.
    if (leftNoteAtBeginning)
        leftNoteAtBeginning->removeLayersForDeletion();
    for (const auto& nota : notesArray)
        nota->removeLayersForDeletion();
    leftNoteAtBeginning.reset();
    notesArray.clear();
    pureNoteList->list.clear();
    // Resets the key signature's accidental tracking and sets the barline gap correction back to
    // 0, so the next layout starts without spacing left over from the old notes.
    staffKeySignature->removeAllAndBackToKeySignature();
    fixingNoteGapForBarlinesOnEndFactor = 0;
    clearBeamsLayer();
}

void QRVStaffView::addTitle(const plat::AttributedText& text)
{
    realTitleIsOn = true;
    title->setHidden(false);
    title->setAttributedString(text);
    // The bounds are sized to the text's preferred size before positioning, so titleOrigin places
    // a box that fits the text exactly.
    const QSizeF size = title->preferredSize();
    title->setBounds(QRectF(QPointF(0, 0), size));
    placeTitle();
}

void QRVStaffView::removeTitle()
{
    // Hides the title without detaching it. addTitle can show it again with new text.
    realTitleIsOn = false;
    title->setHidden(true);
}

void QRVStaffView::reDrawTitle()
{
    placeTitle();
}

void QRVStaffView::unhighlightAllNotes()
{
    // Turns off highlighting on every note in notesArray. The leading left note is not included.
    for (const auto& nota : notesArray)
        nota->highlight(false, 0);
}

void QRVStaffView::unhighlightAllNotesAndHarmony()
{
    for (const auto& nota : notesArray)
        nota->highlightAndHarmony(false, 0);
}

void QRVStaffView::highlightNoteSet(int at, bool on)
{
    // An index outside the played sets is ignored. For example, at equal to the number of sets
    // returns without doing anything.
    if (at < 0 || at >= int(playingSetArray.size()))
        return;
    for (const auto& nota : playingSetArray[at]->notesSet)
        nota->highlight(on, 0);
}

// Gives an empty vector for an out-of-range index, and otherwise the encoding that the set itself
// produces.
std::vector<std::uint8_t> QRVStaffView::notesSetAsUInt8(int at) const
{
    if (at < 0 || at >= int(playingSetArray.size()))
        return {};
    return playingSetArray[at]->noteSetAsArrayOfUInt8();
}

// --- Key and time signature ---------------------------------------------

void QRVStaffView::reDrawKeySignature()
{
    // Rebuilds the accidental layers at the current line spacing, then places them left to right.
    // The size checks keep an index past the end of either layer array from being used. The lower
    // copies are placed only on a grand staff.
    staffKeySignature->refreshAccLayers(lineSpacing());
    if (staffKeySignature->accLayersArray.empty())
        return;
    const int count = int(staffKeySignature->accLetterIndexesArray.size());
    for (int i = 0; i < count; ++i) {
        if (i < int(staffKeySignature->accLayersArray.size()))
            staffKeySignature->accLayersArray[i]->setPosition(pointForAccInKeySignature(i, false));
        if (staffKeySignature->isGrand && i < int(staffKeySignature->accLayersGrandLowArray.size()))
            staffKeySignature->accLayersGrandLowArray[i]->setPosition(pointForAccInKeySignature(i, true));
    }
}

// Each accidental sits one keySignatureAccidentalSpacingFactor·l further right, after the clef
// widths and margins. Vertically, each step of line raises it by l/2. For example, with l = 10 and
// line = 5: y = middleCY − 20 − 15 + 3 + inset = middleCY − 32 + inset. The lower grand staff copy
// sits 9l lower. at() throws std::out_of_range when atPosition has no letter.
QPointF QRVStaffView::pointForAccInKeySignature(int atPosition, bool isLowGrand) const
{
    const double l = lineSpacing();
    const int letter = staffKeySignature->accLetterIndexesArray.at(atPosition);
    const double line = double(staffKeySignature->keySignature->accLine(letter, clefInt));
    const double x = clefWidths() + KStaff::keySignatureAccidentalSpacingFactor * l * atPosition +
        KStaff::rightMarginToClefsFactor * l + KStaff::leftMarginToClefsFactor * l +
        KStaff::keySignatureLeftMarginFactor * l;
    double y = middleCY() - 0.5 * l * (line - 1) - 1.5 * l + staffVerticalInset + 0.3 * l;
    if (isLowGrand)
        y += 9 * l;
    return QPointF(x, y);
}

void QRVStaffView::reDrawTimeSignature()
{
    // Returns without touching the layers when the staff has no time signature.
    if (!showsTimeSignature)
        return;
    timeSignatureLayer->nominator = timeSignatureNominator();
    timeSignatureLayer->denominator = timeSignatureDenominator();
    const double size = timeSignatureOpusFactor();
    auto configure = [&](const std::shared_ptr<plat::TextLayer>& digits, int number, const QPointF& position) {
        // Falls back to the "Opus" font name when KStaff::opusCGFont gives no value. Each digit
        // box is size wide and 2·size tall.
        digits->setFontName(KStaff::opusCGFont().value_or(QStringLiteral("Opus")));
        digits->setString(QString::number(number));
        digits->setBackgroundColor(Qt::transparent);
        digits->setForegroundColor(staffColor());
        digits->setFontSize(size);
        digits->setBounds(QRectF(0, 0, size, 2 * size));
        digits->setPosition(position);
    };
    configure(timeSignatureLayer->nominatorLayer, timeSignatureLayer->nominator, pointForTimeSignatureNominator(false));
    configure(timeSignatureLayer->denominatorLayer, timeSignatureLayer->denominator,
              pointForTimeSignatureDenominator(false));
    const bool low = isGrand;
    // The lower copies are hidden on a single staff and are configured only for a grand staff.
    timeSignatureLayer->lowGrandNominatorLayer->setHidden(!low);
    timeSignatureLayer->lowGrandDenominatorLayer->setHidden(!low);
    if (low) {
        configure(timeSignatureLayer->lowGrandNominatorLayer, timeSignatureLayer->nominator,
                  pointForTimeSignatureNominator(true));
        configure(timeSignatureLayer->lowGrandDenominatorLayer, timeSignatureLayer->denominator,
                  pointForTimeSignatureDenominator(true));
    }
}

QPointF QRVStaffView::pointForTimeSignatureNominator(bool isLowGrand) const
{
    const double l = lineSpacing();
    // The numerator is anchored at staff row t+2 and the denominator at row t+4, each 0.9l above
    // its row. On a grand staff the lower copies are 8l further down.
    return QPointF(timeSignatureX(), rowY(topLedgerLinesCount + 2) - 0.9 * l + (isLowGrand ? 8 * l : 0));
}

QPointF QRVStaffView::pointForTimeSignatureDenominator(bool isLowGrand) const
{
    const double l = lineSpacing();
    return QPointF(timeSignatureX(), rowY(topLedgerLinesCount + 4) - 0.9 * l + (isLowGrand ? 8 * l : 0));
}

void QRVStaffView::newKeySignature(const std::shared_ptr<QRVKeySignature>& newKeySignature)
{
    // Loads the new key with argument 0, then redraws the key signature and the time signature
    // together.
    staffKeySignature->loadKeySignature(newKeySignature, 0);
    reDrawKeySignature();
    reDrawTimeSignature();
}
