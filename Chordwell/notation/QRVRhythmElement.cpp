/*
 * Holds one figure's glyph strings and beaming flags. symbolBeam turns the flags into a beam
 * position, which symbol and notationSymbol then use to choose a glyph. Lengths are converted to
 * sixteenths at 240 ticks each, and to seconds through the shared rhythm settings.
 */
#include "Chordwell/notation/QRVRhythmElement.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVMidiClockMaster.h"

namespace {
// Compared with the name in the constructor to set isSixteenth.
const QString kSixteenthName = QStringLiteral("sixteenth");
}

QRVRhythmElement::QRVRhythmElement(const QString& withName, const QString& solo, const QString& left,
                                   const QString& center, const QString& right, qint64 ticks, bool isBeamable,
                                   const QString& opusSolo, const QString& inHarmonySolo)
    : name(withName)
    , soloSymbol(solo)
    , leftSymbol(left)
    , centerSymbol(center)
    , rightSymbol(right)
    , opusSoloSymbol(opusSolo)
    , inHarmonySoloSymbol(inHarmonySolo)
    , durationInTicks(ticks)
    , isBeamable(isBeamable)
    , isSixteenth(withName == kSixteenthName)
    , grms_(&QRVGlobalRhythmSettings::sharedGlobalRhythmSettings())
    , mClock_(&QRVMidiClockMaster::sharedMidiClockMaster())
{
}

std::shared_ptr<QRVRhythmElement> QRVRhythmElement::makeByCloning(const QRVRhythmElement& byCloning)
{
    auto clone = std::make_shared<QRVRhythmElement>(
        byCloning.name, byCloning.soloSymbol, byCloning.leftSymbol, byCloning.centerSymbol, byCloning.rightSymbol,
        byCloning.durationInTicks, byCloning.isBeamable, byCloning.opusSoloSymbol, byCloning.inHarmonySoloSymbol);
    // Clearing this flag makes symbolBeam return beamAlone: isNextBeamable is also clear, so the
    // beamStart test fails and the next check returns beamAlone.
    clone->isPreviousBeamable = false;
    return clone;
}

double QRVRhythmElement::durationInSixteenths() const
{
    return double(durationInTicks) / 240.0;
}

double QRVRhythmElement::durationInSeconds() const
{
    return grms_->sixteenthsToSeconds(durationInSixteenths());
}

bool QRVRhythmElement::isRest() const
{
    // Any name whose first letter is 'r' counts as a rest.
    return name.startsWith(QLatin1Char('r'));
}

int QRVRhythmElement::symbolBeam() const
{
    if (!isBeamable)
        return beamAlone;
    // An element that is first in its beat and has a beamable successor within the beat starts a
    // new beam, even if the previous element was beamable.
    if (isNextBeamable && !isLastInBeat && (!isPreviousBeamable || isFirstInBeat))
        return beamStart;
    if (!isPreviousBeamable)
        return beamAlone;
    // For example, previous and next both beamable and the element not last in beat gives
    // beamMiddle.
    if (isNextBeamable && !isLastInBeat)
        return beamMiddle;
    // Here the successor is not beamable or the element ends the beat, so if it also begins the
    // beat, there is nothing to join it to.
    if (isFirstInBeat)
        return beamAlone;
    return beamEnd;
}

QString QRVRhythmElement::symbol() const
{
    switch (symbolBeam()) {
    case beamEnd:
        return rightSymbol;
    case beamMiddle:
        return centerSymbol;
    case beamStart:
        return leftSymbol;
    default:
        return soloSymbol;
    }
}

QString QRVRhythmElement::notationSymbol() const
{
    if (isBeamable && symbolBeam() != beamAlone)
        return opusSoloSymbol.contains(QLatin1Char('.')) ? QStringLiteral("y.") : QStringLiteral("y");
    return opusSoloSymbol;
}
