/*
 * One bar of the slash staff: a container layer that holds a slash cell per beat, a left and a
 * right barline container with their form texts, an ending bracket segment, and a highlight layer
 * put first among the sublayers. The form element drives the barline types, the marks on each
 * side, the section letter and the insets that the cells are placed between. layout() stores its
 * positions so that relayout() can repeat it, lays out the cells first and then the barlines,
 * because the marks and the bracket are placed from the cells' chord frames. Colours and the
 * highlight are switched separately.
 */
#include "Brevant/slashstaff/QRVSlashBarStaff.h"

#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

QRVSlashBarStaff::QRVSlashBarStaff()
    : mColor(QRVColor::sharedQRVColor())
    , appColors(QRVAppColors::sharedAppColors())
    , containerLayer(std::make_shared<plat::Layer>())
    , rightBarlineContainerLayer(false)
    , leftBarlineContainer(true)
    , highlightLayerB(std::make_shared<plat::Layer>())
    , formElement(std::make_shared<QRVFormElement>())
{
    const double scale = iOSX().screenContentScale();
    containerLayer->setBackgroundColor(mColor.clear());
    containerLayer->setContentsScale(scale);
    highlightLayerB->setAnchorPoint(QPointF(0, 0));
    highlightLayerB->setBackgroundColor(mColor.clear());
    highlightLayerB->setMasksToBounds(true);
    buildNotes();
    containerLayer->addSublayer(rightBarlineContainerLayer.containerLayer);
    containerLayer->addSublayer(leftBarlineContainer.containerLayer);
    endingBracket.addTo(*containerLayer);
    endingBracket.applyColor(appColors.normalNoteStaff());
    // Index 0 puts the highlight ahead of the cells, barline containers and bracket layers added
    // above.
    containerLayer->insertSublayer(highlightLayerB, 0);
}

QRVSlashBarStaff::~QRVSlashBarStaff() = default;

void QRVSlashBarStaff::buildNotes()
{
    // One cell per beat: 3 when timeSignatureInt() is nonzero, otherwise 4, read once when the
    // cells are built.
    const qint64 count = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt() != 0 ? 3 : 4;
    for (qint64 i = 0; i < count; ++i) {
        auto note = std::make_shared<QRVSlashNotaStaff>(0, i, indexInStaff);
        slashNotesArray.push_back(note);
        containerLayer->addSublayer(note->containerLayer);
    }
}

QString QRVSlashBarStaff::sectionLetter(qint64 sectionLetterID)
{
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G"};
    // IDs 0 to 6 give A to G; any other ID, including the -1 that clearMarks() sets, gives an
    // empty string and so no section text.
    if (sectionLetterID < 0 || sectionLetterID >= 7)
        return QString();
    return QString::fromLatin1(letters[sectionLetterID]);
}

double QRVSlashBarStaff::noteWidth() const
{
    const double w = containerLayer->bounds().width();
    // Dividing by 1 when there are no cells avoids a division by zero: width 200 with insets 20
    // and 30 and 4 cells gives cells 37.5 wide, and noteX(2) = 75 + 20 = 95.
    const double count = slashNotesArray.empty() ? 1.0 : double(slashNotesArray.size());
    return std::max(0.0, w - leftInset() - rightInset()) / count;
}

double QRVSlashBarStaff::noteX(qint64 indexInBar) const
{
    return noteWidth() * double(indexInBar) + leftInset();
}

double QRVSlashBarStaff::leftInset(double width, double lineSpacing) const
{
    const qint64 type = formElement && formElement->hasStartRepeatLeft ? 1 : 0;
    // The larger of a share of the width and the drawn barline plus a gap, so a wide repeat
    // barline never overlaps the first cell.
    return std::max(width * leftInsetFactor, QRVBarlineLayer::drawnWidth(type, lineSpacing) + barlineGap * lineSpacing);
}

double QRVSlashBarStaff::rightInset(double width, double lineSpacing) const
{
    // A missing form element counts as a plain barline; rightBarlineType() itself assumes a form
    // element.
    const qint64 type = formElement ? rightBarlineType() : 0;
    return std::max(width * rightInsetFactor, QRVBarlineLayer::drawnWidth(type, lineSpacing) + barlineGap * lineSpacing);
}

double QRVSlashBarStaff::leftInset() const
{
    // Uses the current width with the line spacing of the last layout(), so the result matches the
    // drawn bar only after layout() has run.
    return leftInset(containerLayer->bounds().width(), lastLineSpacing);
}

double QRVSlashBarStaff::rightInset() const
{
    return rightInset(containerLayer->bounds().width(), lastLineSpacing);
}

void QRVSlashBarStaff::layout(double lineSpacing, double chordsY, double functionsY, double scalesY, double staffY,
                              double ustsY)
{
    lastLineSpacing = lineSpacing;
    lastChordsY = chordsY;
    lastFunctionsY = functionsY;
    lastScalesY = scalesY;
    lastStaffY = staffY;
    lastUstsY = ustsY;
    // Cells first: layoutBarlines() reads chordRowTop() from the cell frames set here.
    layoutNotes();
    layoutBarlines(leftFormMarks(*formElement), rightFormMarks(*formElement), sectionLetter(formElement->sectionLetterID),
                   lineSpacing, staffY);
}

void QRVSlashBarStaff::relayout()
{
    layout(lastLineSpacing, lastChordsY, lastFunctionsY, lastScalesY, lastStaffY, lastUstsY);
}

void QRVSlashBarStaff::layoutNotes()
{
    const double height = containerLayer->bounds().height();
    for (size_t i = 0; i < slashNotesArray.size(); ++i) {
        QRVSlashNotaStaff& note = *slashNotesArray[i];
        // Room for the scale name only when the next beat is empty.
        const bool noSpace = i + 1 == slashNotesArray.size() || slashNotesArray[i + 1]->functionWI != nullptr;
        // Placed by the cell's own indexInBar, not by its position in the array.
        note.containerLayer->setFrame(QRectF(noteX(note.indexInBar), 0, noteWidth(), height));
        note.printPageNumber = printPageNumber;
        note.layoutLayers(noSpace, formElement->hasStartRepeatLeft, lastLineSpacing, lastChordsY, lastFunctionsY,
                          lastScalesY, lastStaffY, lastUstsY);
    }
}

qint64 QRVSlashBarStaff::rightBarlineType() const
{
    // The bar repeats when played whatever else ends there: the repeat
    // barline says so, and a section end adds nothing to it.
    if (formElement->endRepeatCount >= 1)
        return 1;
    if (formElement->endSectionRight)
        return 2;
    if (formElement->hasFinalBarlineRight)
        return 3;
    return 0;
}

QString QRVSlashBarStaff::leftFormMarks(const QRVFormElement& form)
{
    QString marks;
    // Segno before coda when the bar has both.
    if (form.hasSegnoLeft)
        marks += KStaff::opusSegnoSign();
    if (form.hasCodaLeft)
        marks += KStaff::opusCodaSign();
    return marks;
}

QString QRVSlashBarStaff::rightFormMarks(const QRVFormElement& form)
{
    // Every mark the bar holds, whatever shares it: the repeat count, the
    // jump back, the Fine, and the To Coda last, so that its sign stands at
    // the barline.
    QStringList marks;
    // The count shows from endRepeatCount 2 on, as that plus one: 2 gives "3x"; a single repeat
    // shows only its barline.
    if (form.endRepeatCount >= 2)
        marks << QString::number(form.endRepeatCount + 1) + QStringLiteral("x");
    if (form.hasDSalFineRight)
        marks << QStringLiteral("D.S. al Fine");
    if (form.hasDSalCodaRight)
        marks << QStringLiteral("D.S. al Coda");
    if (form.hasFineRight)
        marks << QStringLiteral("Fine");
    if (form.hasToCodaRight)
        marks << QStringLiteral("To Coda ") + KStaff::opusCodaSign();
    // Two spaces between marks, e.g. "3x  Fine  To Coda" followed by the coda sign.
    return marks.join(QStringLiteral("  "));
}

double QRVSlashBarStaff::chordRowTop() const
{
    // With no cells the top is lastChordsY; otherwise the first cell's chord top replaces it even
    // when lower, and the smallest y wins from then on.
    double top = lastChordsY;
    bool found = false;
    for (const auto& note : slashNotesArray) {
        // The cell's top in the bar plus the chord layer's top in the cell gives the chord's top
        // in bar coordinates.
        const double y = note->containerLayer->frame().top() + note->chordLayer->frame().top();
        top = found ? std::min(top, y) : y;
        found = true;
        // Upper structures, where shown, stand over the chords.
        if (!note->ustLayer->isHidden() && !note->ustLayer->string().trimmed().isEmpty())
            top = std::min(top, note->containerLayer->frame().top() + note->ustLayer->frame().top());
    }
    return top;
}

void QRVSlashBarStaff::layoutBarlines(const QString& leftMarks, const QString& rightMarks, const QString& sectionText,
                                      double lineSpacing, double staffY)
{
    const double w = containerLayer->bounds().width();
    const double h = containerLayer->bounds().height();
    // Each barline container takes its factor's share of the width at its edge, whatever the
    // computed insets are.
    leftBarlineContainer.containerLayer->setFrame(QRectF(0, 0, w * leftInsetFactor, h));
    rightBarlineContainerLayer.containerLayer->setFrame(QRectF(w * (1 - rightInsetFactor), 0, w * rightInsetFactor, h));
    const bool isGrand = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().isGrand;
    const double L = lineSpacing;

    // The marks stand over the chord row, an ending's line over the room of
    // its number.
    const double marksBottom = chordRowTop() - 0.3 * L;
    // With chordRowTop 50 and lineSpacing 10: marksBottom 47, labelRoom about 21, so the line
    // stands near y 26 and the number fills the room down to 47.
    const double bracketY = marksBottom - QRVEndingBracketLayer::labelRoom(L);
    endingBracket.layout(0, w, bracketY, L);

    // Under an ending's line stands its number and the hook: the bar's own
    // marks go over the line.
    const double ownMarksBottom = endingBracket.shown ? bracketY - 0.5 * L : marksBottom;
    leftBarlineContainer.isFirstInSystem = indexInStaff == 0;
    leftBarlineContainer.marksBottomY = ownMarksBottom;
    leftBarlineContainer.setSectionText(sectionText, lineSpacing);
    leftBarlineContainer.setFormText(leftMarks, lineSpacing);
    leftBarlineContainer.setBarNumber(barNumberString, lineSpacing);
    leftBarlineContainer.drawBarline(formElement->hasStartRepeatLeft ? 1 : 0, isGrand, lineSpacing, staffY);

    rightBarlineContainerLayer.isFirstInSystem = indexInStaff == 0;
    rightBarlineContainerLayer.marksBottomY = ownMarksBottom;
    // The right side never shows a section letter or a bar number; empty strings are passed at
    // each layout.
    rightBarlineContainerLayer.setSectionText(QString(), lineSpacing);
    rightBarlineContainerLayer.setFormText(rightMarks, lineSpacing);
    rightBarlineContainerLayer.setBarNumber(QString(), lineSpacing);
    rightBarlineContainerLayer.drawBarline(rightBarlineType(), isGrand, lineSpacing, staffY);

    layoutHighlight(lineSpacing, staffY);
}

void QRVSlashBarStaff::layoutHighlight(double lineSpacing, double staffY)
{
    // The highlight spans from the left container's left edge to the right container's right edge,
    // 4 staff spaces tall from staffY.
    const double width = rightBarlineContainerLayer.containerLayer->frame().right() -
        leftBarlineContainer.containerLayer->frame().left();
    highlightLayerB->setBounds(QRectF(0, 0, width, 4 * lineSpacing));
    highlightLayerB->setPosition(QPointF(0, staffY));
}

void QRVSlashBarStaff::clearMarks(bool leftSide)
{
    QRVFormElement& f = *formElement;
    if (leftSide) {
        f.hasFirstEndingLeft = false;
        f.hasSegnoLeft = false;
        f.hasStartRepeatLeft = false;
        f.hasCodaLeft = false;
        // -1 maps to no section letter in sectionLetter().
        f.sectionLetterID = -1;
    } else {
        f.hasDSalCodaRight = false;
        f.hasDSalFineRight = false;
        f.hasToCodaRight = false;
        f.hasFineRight = false;
        f.hasFinalBarlineRight = false;
        f.endSectionRight = false;
        // With every right flag false and the count 0, rightBarlineType() returns 0, a plain
        // barline.
        f.endRepeatCount = 0;
    }
}

void QRVSlashBarStaff::removeAllLayers()
{
    // Empties both barline containers first, then detaches everything from the bar's container,
    // the cells, barline containers, bracket and highlight included.
    for (QRVBarlineLayer* barline : {&rightBarlineContainerLayer, &leftBarlineContainer}) {
        const auto sublayers = barline->containerLayer->sublayers();
        for (const auto& layer : sublayers)
            layer->removeFromSuperlayer();
    }
    const auto sublayers = containerLayer->sublayers();
    for (const auto& layer : sublayers)
        layer->removeFromSuperlayer();
}

void QRVSlashBarStaff::applyColors()
{
    // Text layers take the CG variant of the colour; the shape layers below take the plain QColor.
    const QColor ink = appColors.normalNoteStaffCGColor();
    for (QRVBarlineLayer* barline : {&rightBarlineContainerLayer, &leftBarlineContainer}) {
        for (const auto& text : {barline->barlineLayer, barline->formTextLayer, barline->sectionTextLayer,
                                 barline->barNumberTextLayer, barline->segnoLayer, barline->codaLayer})
            text->setForegroundColor(ink);
        barline->grandBarlineShapeLayer->setStrokeColor(appColors.normalNoteStaff());
        barline->grandBarlineShapeLayer->setFillColor(appColors.normalNoteStaff());
        barline->sectionBoxLayer->setStrokeColor(appColors.normalNoteStaff());
    }
    endingBracket.applyColor(appColors.normalNoteStaff());
    for (const auto& note : slashNotesArray)
        note->applyColors();
}

void QRVSlashBarStaff::setHighlighted(bool on, bool playing)
{
    // Turning off clears the barline backgrounds as well; turning on colours only the highlight
    // layer.
    if (!on) {
        const QColor clear = mColor.clear();
        for (QRVBarlineLayer* barline : {&rightBarlineContainerLayer, &leftBarlineContainer}) {
            barline->barlineLayer->setBackgroundColor(clear);
            barline->containerLayer->setBackgroundColor(clear);
        }
        highlightLayerB->setBackgroundColor(clear);
        return;
    }
    highlightLayerB->setBackgroundColor(playing ? appColors.slashPlaying() : appColors.slashSelected());
    // Moves the highlight back to index 0 of its parent so later sublayers do not end up before
    // it; skipped when it has been detached.
    if (auto parent = highlightLayerB->superlayer())
        parent->insertSublayer(highlightLayerB, 0);
}
