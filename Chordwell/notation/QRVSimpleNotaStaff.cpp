/*
 * Places one chord note on a staff and colours it. Its staff line and clef come from the note's
 * position and, on a grand staff, from the split point. Ledger lines and height are asked of
 * QRVNotaStaff for that line and clef, and the glyph's colour follows the note's role and the
 * staff settings.
 */
#include "Chordwell/notation/QRVSimpleNotaStaff.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalSimpleStaffSettings.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

namespace {

QColor themeColor(const char* name)
{
    return QRVColor::sharedQRVColor().cgcolorByName(QString::fromLatin1(name));
}

} // namespace

QRVSimpleNotaStaff::QRVSimpleNotaStaff(const QRVNodeNoteAcc& nodeNoteAcc, bool isTrb, bool isNegra, bool accShiftL,
                                       bool noteShiftR, bool isInGrand)
    : QRVNodeNoteAcc(nodeNoteAcc)
    , colors(&QRVAppColors::sharedAppColors())
    , gSStaffS(&QRVGlobalSimpleStaffSettings::sharedGlobalSimpleStaffSettings())
    , figuraLayer(std::make_shared<plat::TextLayer>())
    , accLayer(std::make_shared<plat::TextLayer>())
    , captionLayer(std::make_shared<plat::TextLayer>())
    , ledgerLinesLayer(std::make_shared<plat::ShapeLayer>())
    , isInGrandStaff(isInGrand)
    , realIsTreble(isTrb)
    , accNeedsShiftLeft(accShiftL)
    , figureNeedsShiftRight(noteShiftR)
    , isNegrita(isNegra)
{
}

int QRVSimpleNotaStaff::noteLine() const
{
    return noteLineRelativeToLowestC() - 35;
}

bool QRVSimpleNotaStaff::isTreble() const
{
    // On a grand staff the split point decides and realIsTreble is ignored: a MIDI number at or
    // above it goes to the treble staff.
    if (isInGrandStaff)
        return midi() >= gSStaffS->splitPoint;
    return realIsTreble;
}

int QRVSimpleNotaStaff::staffClef() const
{
    return isTreble() ? KStaff::clefTreble : KStaff::clefBass;
}

bool QRVSimpleNotaStaff::needsLedgerLines() const
{
    return QRVNotaStaff::lowFor(noteLine(), staffClef());
}

int QRVSimpleNotaStaff::ledgerLinesCount() const
{
    return QRVNotaStaff::ledgerCount(noteLine(), staffClef());
}

bool QRVSimpleNotaStaff::isHigh() const
{
    return QRVNotaStaff::highFor(noteLine(), staffClef());
}

bool QRVSimpleNotaStaff::isLineNote() const
{
    // Even lines are line notes; negative odd lines give −1 and stay space notes.
    return noteLine() % 2 == 0;
}

QColor QRVSimpleNotaStaff::noteColor() const
{
    QColor color = themeColor("normalNoteStaff");
    if (isFirstInPattern && gSStaffS->colorFirstInPattern)
        color = themeColor("firstInPattern");
    // With approach colouring on, approach notes ±1 and ±2 get their own colours and the root
    // colour is never used; otherwise node 0 takes the root colour over the first-in-pattern one.
    if (gSStaffS->colorApproachStaffNotes) {
        if (approachNum == 1 || approachNum == -1)
            return themeColor("appChromaticStaffNoteCGColor");
        if (approachNum == 2 || approachNum == -2)
            return themeColor("appDegreeStaffNoteCGColor");
        return color;
    }
    if (node() == 0 && gSStaffS->colorStaffRoots)
        return themeColor("appRootStaffNoteCGColor");
    return color;
}

void QRVSimpleNotaStaff::highlight(bool on)
{
    figuraLayer->setForegroundColor(on ? themeColor("highlightedStaffNoteCGColor") : noteColor());
}

QRVTabNotaStaff::QRVTabNotaStaff(const QRVNodeNoteAcc& nodeNoteAcc)
    : QRVSimpleNotaStaff(nodeNoteAcc, true, true, false, false, false)
{
}
