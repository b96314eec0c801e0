/*
 * Models a note figure split by a barline, with lRElements before it and rRElements after,
 * starting at startInTicks. Lengths and positions are computed from element durations at 240 ticks
 * per sixteenth. Construction reads the spacing factors of the staff style and the bar length of
 * the current meter, turns off beaming inside each list, then caches width factors, measured in
 * line spacings, through updateSpacesFactors. loadREsX turns these factors into widths and writes
 * each element's staffX. ignoresLeft and ignoresRight leave a side out of both placement and
 * width.
 */
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"

#include <QStringList>
#include <algorithm>

namespace {

// Bar length of the current meter, counted in whole sixteenths.
qint64 currentBarInTicks(const QRVGlobalRhythmSettings& grms)
{
    // Integer division truncates to whole sixteenths: 6/8 gives 12 sixteenths (2880 ticks), while
    // 7/32 gives 3 (720 ticks) and 1/32 gives 0.
    return (grms.timeSignatureNominator() * 16 / grms.timeSignatureDenominator()) * 240;
}

} // namespace

QRVNotaFigureWithStartAndLength::QRVNotaFigureWithStartAndLength(Elements lREs, Elements rREs, qint64 startTicks,
                                                                 qint64 staffStyleID)
    : lRElements(std::move(lREs))
    , rRElements(std::move(rREs))
    , startInTicks(startTicks)
    , grms_(&QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
    , gstaffs_(&QRVGlobalStaffSettings::sharedGlobalStaffSettings())
    , barInTicks_(currentBarInTicks(*grms_))
{
    // The style factors must be set before updateSpacesFactors, which reads them.
    setStaffStyleInt(staffStyleID);
    // Only the inner elements of each list lose isBeamable; the first and last elements keep their
    // current value.
    disbaleInternalBeaming(lRElements);
    disbaleInternalBeaming(rRElements);
    updateSpacesFactors();
}

// Only the pointer lists are copied, so the clone shares its element objects with the original.
QRVNotaFigureWithStartAndLength::QRVNotaFigureWithStartAndLength(const QRVNotaFigureWithStartAndLength& other,
                                                                 bool alsoCloneTheIgnoresRL)
    : lRElements(other.lRElements)
    , rRElements(other.rRElements)
    , startInTicks(other.startInTicks)
    , minSpacingFactor(other.minSpacingFactor)
    , noteSpacingFactor(other.noteSpacingFactor)
    , barlineSpacingFactor(other.barlineSpacingFactor)
    , grms_(other.grms_)
    , gstaffs_(other.gstaffs_)
    , barInTicks_(other.barInTicks_)
{
    // Without the flag, ignoresLeft and ignoresRight keep their initial values instead of copying
    // the source's.
    if (alsoCloneTheIgnoresRL) {
        ignoresLeft = other.ignoresLeft;
        ignoresRight = other.ignoresRight;
    }
    // These are the same shared elements, so this marks them again to the same effect.
    disbaleInternalBeaming(lRElements);
    disbaleInternalBeaming(rRElements);
}

std::shared_ptr<QRVNotaFigureWithStartAndLength>
QRVNotaFigureWithStartAndLength::makeByCloning(const QRVNotaFigureWithStartAndLength& byCloning,
                                               bool alsoCloneTheIgnoresRL)
{
    return std::shared_ptr<QRVNotaFigureWithStartAndLength>(
        new QRVNotaFigureWithStartAndLength(byCloning, alsoCloneTheIgnoresRL));
}

double QRVNotaFigureWithStartAndLength::barInSixteenths() const
{
    // The result is always a whole number, because barInTicks_ is a multiple of 240.
    return double(barInTicks_) / 240.0;
}

void QRVNotaFigureWithStartAndLength::setStaffStyleInt(qint64 style)
{
    realStaffStyle = style;
    minSpacingFactor = gstaffs_->minSpacingFactor(style);
    noteSpacingFactor = gstaffs_->noteSpacingFactor(style);
    barlineSpacingFactor = gstaffs_->barlineSpacingFactor(style);
}

// Spacing.

double QRVNotaFigureWithStartAndLength::totalXSpaceCalc(double linespacing) const
{
    // Reads the cached factor, which reflects the lists and ignores as of the last
    // updateSpacesFactors call.
    return totalXSpaceFactor * linespacing;
}

double QRVNotaFigureWithStartAndLength::upToBarlineXSpaceCalc(double linespacing) const
{
    return upToBarlineXSpaceFactor * linespacing;
}

double QRVNotaFigureWithStartAndLength::rightXSpaceCalc(double linespacing) const
{
    return rightXSpaceFactor * linespacing;
}

void QRVNotaFigureWithStartAndLength::updateSpacesFactors()
{
    // The four widths are the whole figure, up to the barline, the left side only and the right
    // side only, each measured from element 0.
    totalXSpaceFactor = figuraXDisplacementFactor(0, true, false, false, false);
    upToBarlineXSpaceFactor = barlineXDisplacementFactor();
    leftXSpaceFactor = figuraXDisplacementFactor(0, true, false, true, false);
    rightXSpaceFactor = figuraXDisplacementFactor(0, true, false, false, true);
}

double QRVNotaFigureWithStartAndLength::barlineXDisplacementFactor() const
{
    // With a right side, the barline follows all left elements, so the width covers only
    // lRElements and adds no barline space; with no right side, it is the whole figure's width.
    if (!rRElements.empty())
        return figuraXDisplacementFactor(qint64(lRElements.size()), false, false, false, false);
    return figuraXDisplacementFactor(0, true, false, false, false);
}

double QRVNotaFigureWithStartAndLength::figuraXDisplacementFactor(qint64 upTo, bool upToEnd,
                                                                  bool forStemsAndBeamsOnLeftNote, bool forceLeftOnly,
                                                                  bool forceRightOnly) const
{
    double sixteenths = 0;
    double count = 0;
    const qint64 leftCount = qint64(lRElements.size());
    if (upToEnd) {
        // ignoresRight or forceLeftOnly takes precedence over ignoresLeft when both apply.
        if (ignoresRight || forceLeftOnly) {
            sixteenths = double(leftLengthInTicks()) / 240.0;
            count = double(leftCount);
        } else if (ignoresLeft || forceRightOnly) {
            sixteenths = double(rightLengthInTicks()) / 240.0;
            count = double(rRElements.size());
        } else {
            sixteenths = lengthInSixteenths();
            count = double(totalElementsCount());
        }
    } else {
        // An out-of-range upTo is clamped, so a negative value counts nothing and a large one
        // counts every element.
        const qint64 n = std::clamp<qint64>(upTo, 0, totalElementsCount());
        sixteenths = lengthInSixteenthsUpTo(n);
        count = double(n);
        // Example: with 2 left elements and upTo 3, the first 2 elements' sixteenths and count are
        // removed, which leaves only the first right element.
        if (ignoresLeft && forStemsAndBeamsOnLeftNote) {
            // Only the part of the left list that was counted is taken off.
            const qint64 leftCounted = std::min(n, leftCount);
            sixteenths -= lengthInSixteenthsUpTo(leftCounted);
            count -= double(leftCounted);
        }
    }
    // A zero-length figure takes no space, even if elements were counted.
    if (lengthInTicks() == 0)
        return 0;
    // Example: two quarters (8 sixteenths) with minSpacingFactor 1 and noteSpacingFactor 0.5 give
    // (8 + 1 × 2) × 0.5 = 5 line spacings.
    double factor = (sixteenths + minSpacingFactor * count) * noteSpacingFactor;
    // Barline space is added only to full-width results that include the left side.
    if (needsBarline() && upToEnd && !ignoresLeft && !forceLeftOnly && !forceRightOnly)
        factor += barlineSpacingFactor;
    return factor;
}

void QRVNotaFigureWithStartAndLength::loadREsX(double startingX, double lineSpacing)
{
    // Widths come from the cached factors, so updateSpacesFactors must have run since the last
    // change to the lists, ignores or style.
    totalXSpace = totalXSpaceFactor * lineSpacing;
    upToBarlineXSpace = upToBarlineXSpaceFactor * lineSpacing;
    rightXSpace = rightXSpaceFactor * lineSpacing;
    double x = startingX;
    auto place = [&](const Elements& elements) {
        for (const auto& element : elements) {
            element->staffX = x;
            // Example: a quarter (4 sixteenths) with minSpacingFactor 1, noteSpacingFactor 0.5 and
            // lineSpacing 10 advances x by 0.5 × (4 + 1) × 10 = 25.
            x += noteSpacingFactor * (double(element->durationInTicks) / 240.0 + minSpacingFactor) * lineSpacing;
        }
    };
    // An ignored side is not placed, so its elements keep their previous staffX.
    if (!ignoresLeft)
        place(lRElements);
    // The barline gap is added between the sides whenever a barline is needed, whether or not the
    // left side is ignored.
    if (needsBarline())
        x += barlineSpacingFactor * lineSpacing;
    if (!ignoresRight)
        place(rRElements);
}

// Elements and lengths.

void QRVNotaFigureWithStartAndLength::convertToRests()
{
    // Each pointer in both lists is replaced by the rest the master returns, so the figure's
    // lengths then follow the rests' durations.
    QRVRhythmMaster& master = QRVRhythmMaster::sharedRhythmMaster();
    for (Elements* list : {&lRElements, &rRElements})
        for (auto& element : *list)
            element = master.getEquivalentRest(*element);
}

bool QRVNotaFigureWithStartAndLength::isRest() const
{
    // Only the first left element decides; a figure with an empty left list is not a rest.
    return !lRElements.empty() && lRElements.front()->isRest();
}

bool QRVNotaFigureWithStartAndLength::needsBarline() const
{
    // Example in 4/4 (3840 ticks): a left quarter starting at 2880 ends at 3840, so a barline is
    // needed even with no right side. A bar length of 0 skips the modulo.
    return !rRElements.empty() || (barInTicks_ > 0 && leftEndInTicks() % barInTicks_ == 0);
}

qint64 QRVNotaFigureWithStartAndLength::totalElementsCount() const
{
    return qint64(lRElements.size() + rRElements.size());
}

bool QRVNotaFigureWithStartAndLength::rightSideIsEmpty() const
{
    return rRElements.empty();
}

QString QRVNotaFigureWithStartAndLength::getCFigure(const Elements& reArray)
{
    QStringList glyphs;
    for (const auto& element : reArray)
        glyphs << element->notationSymbol();
    // Symbols are joined by '_' between elements, with no separator at either end.
    return glyphs.join(QLatin1Char('_'));
}

QString QRVNotaFigureWithStartAndLength::lFigure() const
{
    return getCFigure(lRElements);
}

QString QRVNotaFigureWithStartAndLength::rFigure() const
{
    return getCFigure(rRElements);
}

std::shared_ptr<QRVRhythmElement> QRVNotaFigureWithStartAndLength::leftRE() const
{
    return lRElements.empty() ? nullptr : lRElements.front();
}

std::shared_ptr<QRVRhythmElement> QRVNotaFigureWithStartAndLength::rightRE() const
{
    if (!rRElements.empty())
        return rRElements.back();
    // With no right side, the last left element stands in; with both lists empty, the result is
    // null.
    return lRElements.empty() ? nullptr : lRElements.back();
}

double QRVNotaFigureWithStartAndLength::startInSixteenths() const
{
    return double(startInTicks) / 240.0;
}

qint64 QRVNotaFigureWithStartAndLength::ticksOf(const Elements& elements)
{
    qint64 ticks = 0;
    for (const auto& element : elements)
        ticks += element->durationInTicks;
    return ticks;
}

qint64 QRVNotaFigureWithStartAndLength::lengthInTicks() const
{
    return leftLengthInTicks() + rightLengthInTicks();
}

double QRVNotaFigureWithStartAndLength::lengthInSixteenths() const
{
    return double(lengthInTicks()) / 240.0;
}

qint64 QRVNotaFigureWithStartAndLength::leftLengthInTicks() const
{
    return ticksOf(lRElements);
}

double QRVNotaFigureWithStartAndLength::leftLengthInSixteenths() const
{
    return double(leftLengthInTicks()) / 240.0;
}

qint64 QRVNotaFigureWithStartAndLength::rightLengthInTicks() const
{
    return ticksOf(rRElements);
}

double QRVNotaFigureWithStartAndLength::rightLengthInSixteenths() const
{
    return double(rightLengthInTicks()) / 240.0;
}

qint64 QRVNotaFigureWithStartAndLength::endInTicks() const
{
    return startInTicks + lengthInTicks();
}

double QRVNotaFigureWithStartAndLength::endInSixteenths() const
{
    return double(endInTicks()) / 240.0;
}

qint64 QRVNotaFigureWithStartAndLength::leftEndInTicks() const
{
    return startInTicks + leftLengthInTicks();
}

double QRVNotaFigureWithStartAndLength::leftEndInSixteenths() const
{
    return double(leftEndInTicks()) / 240.0;
}

bool QRVNotaFigureWithStartAndLength::beamsToLeft() const
{
    const auto first = leftRE();
    // Whether the figure continues a beam from before, judged by its first element's beam symbol.
    return first && first->symbolBeam() == QRVRhythmElement::beamEnd;
}

bool QRVNotaFigureWithStartAndLength::beamsMiddle() const
{
    const auto first = leftRE();
    return first && first->symbolBeam() == QRVRhythmElement::beamMiddle;
}

bool QRVNotaFigureWithStartAndLength::beamsToRight() const
{
    const auto last = rightRE();
    // Uses the last element overall, so when a right side exists, the left list's last element
    // does not count.
    return last && last->symbolBeam() == QRVRhythmElement::beamStart;
}

void QRVNotaFigureWithStartAndLength::disbaleInternalBeaming(const Elements& reArray)
{
    // Lists of fewer than three elements have no inner elements; writing the bound as i + 1 < size
    // avoids unsigned wrap-around on an empty list.
    for (std::size_t i = 1; i + 1 < reArray.size(); ++i)
        reArray[i]->isBeamable = false;
}

std::shared_ptr<QRVRhythmElement> QRVNotaFigureWithStartAndLength::rhythmElement(qint64 at) const
{
    if (at < 0)
        return nullptr;
    // Indexes run through the left list, then the right: with 2 left and 3 right, index 3 is
    // rRElements[1], and 5 or more gives null.
    const auto index = std::size_t(at);
    if (index < lRElements.size())
        return lRElements[index];
    if (index - lRElements.size() < rRElements.size())
        return rRElements[index - lRElements.size()];
    return nullptr;
}

qint64 QRVNotaFigureWithStartAndLength::lengthInTicksUpTo(qint64 n) const
{
    qint64 ticks = 0;
    // A count beyond the number of elements is capped, and a negative n gives 0 because the loop
    // does not run.
    const qint64 count = std::min(n, totalElementsCount());
    for (qint64 i = 0; i < count; ++i)
        if (const auto element = rhythmElement(i))
            ticks += element->durationInTicks;
    return ticks;
}

double QRVNotaFigureWithStartAndLength::lengthInSixteenthsUpTo(qint64 n) const
{
    return double(lengthInTicksUpTo(n)) / 240.0;
}

qint64 QRVNotaFigureWithStartAndLength::elementStartInTicks(qint64 n) const
{
    // elementStartInTicks(0) is startInTicks, and n equal to the element count gives endInTicks.
    return startInTicks + lengthInTicksUpTo(n);
}

double QRVNotaFigureWithStartAndLength::elementStartInSixteenths(qint64 n) const
{
    return double(elementStartInTicks(n)) / 240.0;
}
