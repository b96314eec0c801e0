/*
 * Turns a pure note into a drawable staff note. The constructor clones the note's figure and
 * builds one tied-figure container for the main note, then one more for each chord note. Vertical
 * placement works in lines, using the per-clef tables below for rests, ledger lines, height and
 * stem direction. The ignoresLeft/ignoresRight flags on the cloned figure decide which part of a
 * barline-split figure is counted and indexed. Highlighting and the performance report recolor the
 * layers of every container. figuraWSL must be set before addHarmonyNote, because each chord
 * container copies the figure's lists at the moment it is added.
 */
#include "Chordwell/notation/QRVNotaStaff.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"
#include "Platform/graphics/TextLayer.h"

#include <cstdlib>

namespace {

// Staff tables by clef index (treble, bass, alto, tenor).
constexpr int kRestLine[4] = {7, -5, 1, -1};
// A line at or below this value needs ledger lines under the staff. For example, ledgerCount(-2,
// treble) is (0 + 2) / 2 + 1 = 2.
constexpr int kLowerLedger[4] = {0, -12, -6, -8};
constexpr int kUpperLedger[4] = {12, 0, 6, 4};
// A line strictly below this value gets its stem up.
constexpr int kMiddleLine[4] = {6, -6, 0, -2};

// Every named color comes from the shared QRVColor theme, so a change of theme reaches every later
// lookup.
QColor themeColor(const QString& name)
{
    return QRVColor::sharedQRVColor().cgcolorByName(name);
}

} // namespace

QRVNotaStaff::QRVNotaStaff(const QRVPureNote& pn)
    : gstaffs(&QRVGlobalStaffSettings::sharedGlobalStaffSettings())
    , colors(&QRVColor::sharedQRVColor())
    , appColors(&QRVAppColors::sharedAppColors())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , mm(QRVMusicMaster::sharedMusicMaster())
{
    if (pn.fwsl) {
        figuraWSL = QRVNotaFigureWithStartAndLength::makeByCloning(*pn.fwsl, true);
        // A figure split over two staves keeps exactly one side. A note with indexInStaff -1
        // ignores the left part and shows the right one; any other index ignores the right part.
        if (pn.splitsInTwoStaffs) {
            figuraWSL->ignoresLeft = pn.indexInStaff == -1;
            figuraWSL->ignoresRight = pn.indexInStaff != -1;
        }
        // The container is built from the clone's lists, which hold the same element objects as
        // pn.fwsl.
        tiedFigurasContainer =
            std::make_shared<QRVNotaTiedFigurasContainer>(figuraWSL->lRElements, figuraWSL->rRElements);
    } else {
        // Building an empty container keeps tiedFigurasContainer non-null, which highlight and
        // removeLayersForDeletion rely on when they dereference it unconditionally.
        tiedFigurasContainer = std::make_shared<QRVNotaTiedFigurasContainer>(QRVNotaTiedFigurasContainer::Elements{},
                                                                             QRVNotaTiedFigurasContainer::Elements{});
    }
    isInGrandStaff = pn.isInGrandStaff;
    isNegrita = false;
    xIndex = int(pn.indexInStaff);
    // This step runs after figuraWSL is set, so each chord note's container receives the figure's
    // element lists.
    if (!pn.enotas.empty()) {
        exactNote = pn.enotas.front();
        for (std::size_t i = 1; i < pn.enotas.size(); ++i)
            addHarmonyNote(pn.enotas[i]);
    }
    reportInt = int(pn.reportInt);
    setStaffStyleInt(int(pn.realStaffStyle));
    functionSymbol = pn.functionSymbol;
    chordSymbol = pn.chordSymbol;
    chordScale = pn.chordScale;
    arrowBracketID = int(pn.arrowBracketID);
}

void QRVNotaStaff::setStaffStyleInt(int style)
{
    realStaffStyle = style;
    noteSpacingFactor = gstaffs->noteSpacingFactor(style);
    minSpacingFactor = gstaffs->minSpacingFactor(style);
    barlineSpacingFactor = gstaffs->barlineSpacingFactor(style);
}

int QRVNotaStaff::splitPoint() const
{
    return int(gstaffs->splitPoint);
}

int QRVNotaStaff::lineOf(const QRVStoredExactNote& note)
{
    const bool simple = QRVGlobalMMSettings::sharedGlobalMMSettings()->simpleAccidentals;
    return note.noteLineRelativeToLowestC(simple) - 35;
}

// On a grand staff the clef comes from the pitch, not from realClefInt. A main note with midi at
// or above the split point takes treble, and one below it takes bass.
int QRVNotaStaff::clefInt() const
{
    if (isInGrandStaff) {
        // A rest written for a chord without notes stands on the upper staff.
        if (!exactNote)
            return KStaff::clefTreble;
        return exactNote->midi >= splitPoint() ? KStaff::clefTreble : KStaff::clefBass;
    }
    return realClefInt;
}

// Without a main note this returns false, even though clefInt then answers treble.
bool QRVNotaStaff::isTreble() const
{
    return exactNote && exactNote->midi >= splitPoint();
}

bool QRVNotaStaff::ignoresLeft() const
{
    return figuraWSL && figuraWSL->ignoresLeft;
}

void QRVNotaStaff::setIgnoresLeft(bool ignores)
{
    if (figuraWSL)
        figuraWSL->ignoresLeft = ignores;
}

bool QRVNotaStaff::ignoresRight() const
{
    return figuraWSL && figuraWSL->ignoresRight;
}

void QRVNotaStaff::setIgnoresRight(bool ignores)
{
    if (figuraWSL)
        figuraWSL->ignoresRight = ignores;
}

// When a side is ignored, only that side's list is counted. ignoresRight is tested first, so if
// both flags are set the left list wins. With neither flag set, every layer of the main container
// is counted.
int QRVNotaStaff::activeFigureCount() const
{
    if (!figuraWSL)
        return 0;
    if (figuraWSL->ignoresRight)
        return int(figuraWSL->lRElements.size());
    if (figuraWSL->ignoresLeft)
        return int(figuraWSL->rRElements.size());
    return int(tiedFigurasContainer->figurasLayers.size());
}

bool QRVNotaStaff::rightSideIsEmpty() const
{
    return !figuraWSL || figuraWSL->rRElements.empty();
}

// 240 ticks make one sixteenth, so a figure of 960 ticks is 4.0 sixteenths long.
double QRVNotaStaff::noteLengthInSixteenths() const
{
    return figuraWSL ? double(figuraWSL->lengthInTicks()) / 240.0 : 0.0;
}

int QRVNotaStaff::lengthInSixteenths() const
{
    return int(noteLengthInSixteenths());
}

// Integer division truncates: a start of 600 ticks gives 2.
int QRVNotaStaff::startInSixteenths() const
{
    return figuraWSL ? int(figuraWSL->startInTicks / 240) : 0;
}

bool QRVNotaStaff::isRest() const
{
    return figuraWSL && figuraWSL->isRest();
}

// Rests, and notes without a main note, sit on the clef's rest line. Under bass that is line -5.
int QRVNotaStaff::noteLine() const
{
    if (isRest() || !exactNote)
        return kRestLine[clefRow(clefInt())];
    return lineOf(*exactNote);
}

// ledgerCount(-16, bass) gives (-12 + 16) / 2 + 1 = 3. An odd line such as -1 under treble gives 1
// / 2 + 1 = 1. Lines strictly between the two limits give 0.
int QRVNotaStaff::ledgerCount(int line, int clef)
{
    const int k = clefRow(clef);
    if (line <= kLowerLedger[k])
        return (kLowerLedger[k] - line) / 2 + 1;
    if (line < kUpperLedger[k])
        return 0;
    return (line - kUpperLedger[k]) / 2 + 1;
}

bool QRVNotaStaff::highFor(int line, int clef)
{
    return line >= kUpperLedger[clefRow(clef)];
}

bool QRVNotaStaff::lowFor(int line, int clef)
{
    return line <= kLowerLedger[clefRow(clef)];
}

// Any clef outside 0 to 3 reads the treble row, so table lookups never go out of bounds.
int QRVNotaStaff::clefRow(int clef)
{
    return (clef >= 0 && clef <= 3) ? clef : 0;
}

int QRVNotaStaff::middleLine(int clef)
{
    return kMiddleLine[clefRow(clef)];
}

// Only the lower side is tested here; notes above the staff are reported by isHigh.
bool QRVNotaStaff::needsLedgerLines() const
{
    return lowFor(noteLine(), clefInt());
}

int QRVNotaStaff::ledgerLinesCount() const
{
    return ledgerCount(noteLine(), clefInt());
}

bool QRVNotaStaff::isHigh() const
{
    return highFor(noteLine(), clefInt());
}

bool QRVNotaStaff::isStemUp() const
{
    return noteLine() < middleLine(clefInt());
}

bool QRVNotaStaff::isLineNote() const
{
    // For a negative odd line, % gives -1, so the test still holds below middle C.
    return noteLine() % 2 == 0;
}

// A standing-alone note never gets a stem. Any other note gets one unless it is figure-less.
bool QRVNotaStaff::needsStem() const
{
    return isStandingAlone ? false : !isFigureLess;
}

bool QRVNotaStaff::needsBarline() const
{
    return figuraWSL && figuraWSL->needsBarline();
}

QColor QRVNotaStaff::noteColor() const
{
    return themeColor(QStringLiteral("normalNoteStaff"));
}

// A main note with chord notes gives, for example, "60-64-67". Without a main note the text starts
// with "-".
QString QRVNotaStaff::chordMidiString() const
{
    QString text = exactNote ? QString::number(exactNote->midi) : QString();
    for (const QRVStoredExactNote& note : harmonyENotes)
        text += QLatin1Char('-') + QString::number(note.midi);
    return text;
}

int QRVNotaStaff::harmonyNoteLine(int at) const
{
    if (at < 0 || at >= int(harmonyENotes.size()))
        return 0;
    return lineOf(harmonyENotes[at]);
}

bool QRVNotaStaff::harmonyIsLineNote(int at) const
{
    if (at < 0 || at >= int(harmonyENotes.size()))
        return false;
    return harmonyNoteLine(at) % 2 == 0;
}

bool QRVNotaStaff::harmonyIsTreble(int at) const
{
    if (at < 0 || at >= int(harmonyENotes.size()))
        return false;
    return harmonyENotes[at].midi >= splitPoint();
}

// Off a grand staff every chord note uses realClefInt. On a grand staff, an index out of range
// answers bass.
int QRVNotaStaff::harmonyClefInt(int at) const
{
    if (!isInGrandStaff)
        return realClefInt;
    if (at < 0 || at >= int(harmonyENotes.size()))
        return KStaff::clefBass;
    return harmonyENotes[at].midi >= splitPoint() ? KStaff::clefTreble : KStaff::clefBass;
}

bool QRVNotaStaff::harmonyIsHigh(int at) const
{
    if (at < 0 || at >= int(harmonyENotes.size()))
        return false;
    return highFor(harmonyNoteLine(at), harmonyClefInt(at));
}

bool QRVNotaStaff::harmonyNoteNeedsLedgerLines(int at) const
{
    if (at < 0 || at >= int(harmonyENotes.size()))
        return false;
    return lowFor(harmonyNoteLine(at), harmonyClefInt(at));
}

int QRVNotaStaff::harmonyLedgerLinesCount(int at) const
{
    if (at < 0 || at >= int(harmonyENotes.size()))
        return 0;
    return ledgerCount(harmonyNoteLine(at), harmonyClefInt(at));
}

bool QRVNotaStaff::harmonyNoteNeedsRightShift(int at) const
{
    if (at < 0 || at >= int(harmonyENotes.size()))
        return false;
    int previousLine = noteLine();
    bool previousUpper = exactNote && exactNote->midi >= splitPoint();
    bool shifted = false;
    for (int i = 0; i <= at; ++i) {
        const int line = lineOf(harmonyENotes[i]);
        const bool upper = harmonyENotes[i].midi >= splitPoint();
        bool result;
        if (shifted)
            result = false;
        else if (isInGrandStaff && upper != previousUpper)
            result = false;
        else
            result = std::abs(line - previousLine) < 2;
        previousLine = line;
        previousUpper = upper;
        shifted = result;
    }
    return shifted;
}

double QRVNotaStaff::harmonyAccidentalLeftShift(int at) const
{
    return harmonyNoteNeedsRightShift(at) ? 1.0 : 0.0;
}

// A harmonyIndex below 0 selects the main note's container. When the left part is ignored, at
// counts from the right part: with 2 left elements, at 0 reads layer 2.
std::shared_ptr<QRVNotaFiguraContainer> QRVNotaStaff::activeFiguraLayer(int at, int harmonyIndex) const
{
    const QRVNotaTiedFigurasContainer* container = tiedFigurasContainer.get();
    if (harmonyIndex >= 0) {
        if (harmonyIndex >= int(harmonyFigurasContainers.size()))
            return nullptr;
        container = harmonyFigurasContainers[harmonyIndex].get();
    }
    int index = at;
    if (ignoresLeft())
        index += int(figuraWSL->lRElements.size());
    if (!container || index < 0 || index >= int(container->figurasLayers.size()))
        return nullptr;
    return container->figurasLayers[index];
}

// The figure adds the ticks of its first upTo elements across both lists, and that sum is turned
// into sixteenths.
double QRVNotaStaff::figuraLengthInSixteenths(int upTo) const
{
    if (!figuraWSL || upTo <= 0)
        return 0;
    return double(figuraWSL->lengthInTicksUpTo(upTo)) / 240.0;
}

double QRVNotaStaff::figureLengthInSixteenths(int at) const
{
    if (!figuraWSL)
        return 0;
    const auto element = figuraWSL->rhythmElement(at);
    return element ? double(element->durationInTicks) / 240.0 : 0.0;
}

// The lists are copied at call time into a new container. Later changes to figuraWSL's lists do
// not reach it, and a note without a figure gets an empty container.
void QRVNotaStaff::addHarmonyNote(const QRVStoredExactNote& enota)
{
    QRVNotaTiedFigurasContainer::Elements left;
    QRVNotaTiedFigurasContainer::Elements right;
    if (figuraWSL) {
        left = figuraWSL->lRElements;
        right = figuraWSL->rRElements;
    }
    harmonyFigurasContainers.push_back(std::make_shared<QRVNotaTiedFigurasContainer>(left, right));
    harmonyENotes.push_back(enota);
}

// Chord containers and chord notes are dropped. The main container stays, stripped of its note
// sublayers.
void QRVNotaStaff::removeLayersForDeletion()
{
    for (const auto& container : harmonyFigurasContainers)
        container->removeNoteSublayers();
    harmonyFigurasContainers.clear();
    harmonyENotes.clear();
    tiedFigurasContainer->removeNoteSublayers();
}

// reportInt is set only when setReport is true and the container has figure layers. The accidental
// layer is recolored in every case.
void QRVNotaStaff::colorContainer(QRVNotaTiedFigurasContainer& container, const QColor& color, bool setReport, int id)
{
    for (const auto& figure : container.figurasLayers)
        figure->figuraLayer->setForegroundColor(color);
    if (setReport && !container.figurasLayers.empty())
        reportInt = id;
    container.accLayer->setForegroundColor(color);
}

// Switching off, or passing id -1, restores the normal color and resets reportInt to -1.
void QRVNotaStaff::highlight(bool on, int reportColorId)
{
    if (on && reportColorId != -1)
        colorContainer(*tiedFigurasContainer, reportColor(reportColorId), true, reportColorId);
    else
        colorContainer(*tiedFigurasContainer, noteColor(), true, -1);
}

// Chord notes take the same color as the main note but never change reportInt.
void QRVNotaStaff::highlightAndHarmony(bool on, int reportColorId)
{
    highlight(on, reportColorId);
    const bool report = on && reportColorId != -1;
    const QColor color = report ? reportColor(reportColorId) : noteColor();
    for (const auto& container : harmonyFigurasContainers)
        colorContainer(*container, color, false, 0);
}

QColor QRVNotaStaff::reportColor(int colorId) const
{
    switch (colorId) {
    case 1:
        return themeColor(QStringLiteral("missedNoteStaff"));
    case 2:
        return themeColor(QStringLiteral("perfectNoteStaff"));
    case 3:
        return themeColor(QStringLiteral("earlyNoteStaff"));
    case 4:
        return themeColor(QStringLiteral("lateNoteStaff"));
    case 5:
        // Id 5 mixes the normal note color with the score background at weight 0.8.
        return colors->offCGColor(themeColor(QStringLiteral("normalNoteStaff")),
                                  themeColor(QStringLiteral("scoreBackground")), 0.8);
    case 6:
        return themeColor(QStringLiteral("sharpNoteStaff"));
    case 7:
        return themeColor(QStringLiteral("flatNoteStaff"));
    case 8:
        return themeColor(QStringLiteral("wobblyNoteStaffStaff"));
    case 9:
        return themeColor(QStringLiteral("hitRhythmNoteStaff"));
    default:
        return themeColor(QStringLiteral("highlightedStaffNoteCGColor"));
    }
}

// Only one symbol is returned, by precedence: a missed note, then wobbliness, then the sign of the
// pitch shift.
QString QRVNotaStaff::reportLengthSymbol() const
{
    if (reportDidMissed)
        return QStringLiteral("S");
    if (reportWasWobly)
        return QStringLiteral("P");
    if (reportPitchShift > 0)
        return QStringLiteral(" N");
    if (reportPitchShift < 0)
        return QStringLiteral(" L");
    return QString();
}

// reportInt and the layer colors are left as they are, so a highlighted note keeps its color until
// highlight is called again.
void QRVNotaStaff::clearReportInfo()
{
    rDeltas.clear();
    assignedRDelta = 0;
    reportDidMissed = false;
    reportStart = 0;
    reportPitchShift = 0;
    reportWasWobly = false;
    reportColorId = 0;
}
