/*
 * Builds the staff view and derives all of its geometry. Every length is recomputed at each read
 * from the stored frame through lineSpacing, which divides the staff height (frame height minus
 * twice the vertical inset) by the row count of the staff kind. Clef frames, signature margins,
 * the note start margin and the note spacing all chain from that value. Changing the frame, the
 * ledger counts, the clef id or the grand flag therefore moves every derived position at its next
 * read. The constructor binds the shared services, creates the empty layers and loads the clef
 * images before sizing the backing layer. The style and visibility setters store state that the
 * geometry and the layers read later.
 */
#include "Chordwell/notation/QRVStaffView.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Chordwell/notation/QRVPlayNoteSet.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/notation/QRVStaffSignature.h"
#include "Chordwell/notation/QRVTimeSignatureLayer.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/ImageLayer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <algorithm>

namespace {

// Middle C's row below the top ledger rows, by clef id.
constexpr double kMiddleCRow[4] = {6, 0, 3, 2};

// Looks up a PNG resource in the framework bundle. A missing resource yields a null QImage, whose
// zero size makes the matching clef proportion 0 through proportion().
QImage imageNamed(const QString& name)
{
    const auto path = plat::Bundle::framework().pathForResource(name, QStringLiteral("png"));
    return path ? QImage(*path) : QImage();
}

// Returns the width-to-height ratio. A zero or negative height, as for a null image, gives 0
// instead of dividing by zero, so the clef's width collapses to 0.
double proportion(double width, double height)
{
    return height > 0 ? width / height : 0;
}

} // namespace

QRVStaffView::QRVStaffView(const QRectF& frame)
    : mm(QRVMusicMaster::sharedMusicMaster())
    , mColor(&QRVColor::sharedQRVColor())
    , rm(&QRVRhythmMaster::sharedRhythmMaster())
    , gstaffs(&QRVGlobalStaffSettings::sharedGlobalStaffSettings())
    , appColors(&QRVAppColors::sharedAppColors())
    , beamsLayer(std::make_shared<plat::ShapeLayer>())
    , stemsLayer(std::make_shared<plat::ShapeLayer>())
    , tripletsLayer(std::make_shared<plat::Layer>())
    , notesLayer(std::make_shared<plat::Layer>())
    , staffLinesLayer(std::make_shared<plat::ShapeLayer>())
    , trebleImage(imageNamed(QStringLiteral("clef")))
    , trebleLayer(std::make_shared<plat::ImageLayer>())
    , bassLayer(std::make_shared<plat::ImageLayer>())
    , cClefLayer(std::make_shared<plat::ImageLayer>())
    , bassImage(imageNamed(QStringLiteral("bassclef")))
    , cClefImage(imageNamed(QStringLiteral("cclef")))
    , pureNoteList(std::make_shared<QRVPureNotesList>(0))
    , staffKeySignature(std::make_shared<QRVStaffSignature>(false))
    , timeSignatureLayer(std::make_shared<QRVTimeSignatureLayer>(false))
    , title(std::make_shared<plat::TextLayer>())
    , reportLayerContainer(std::make_shared<plat::Layer>())
    , backingLayer(std::make_shared<plat::Layer>())
{
    // Container layers have no size: their sublayers place themselves.
    title->setAnchorPoint(QPointF(0, 0));
    // The title starts hidden to match realTitleIsOn's false default; setTitleIsOn shows it.
    title->setHidden(true);
    // Until setFrame runs, the backing layer has no bounds and no position.
    setFrame(frame);
    setBackgroundColor(mColor->cgcolorByName(QStringLiteral("scoreBackground")));
}

QRVStaffView::~QRVStaffView() = default;

void QRVStaffView::setFrame(const QRectF& frame)
{
    // viewFrame is the only stored geometry, and every geometry getter reads it, so a new frame
    // changes all derived lengths at once.
    viewFrame = frame;
    // Anchoring at the top-left corner makes the layer's position equal the frame origin, while
    // its own bounds start at (0, 0), as bounds() returns.
    backingLayer->setAnchorPoint(QPointF(0, 0));
    backingLayer->setBounds(QRectF(QPointF(0, 0), frame.size()));
    backingLayer->setPosition(frame.topLeft());
}

QColor QRVStaffView::backgroundColor() const
{
    return backingLayer->backgroundColor();
}

void QRVStaffView::setBackgroundColor(const QColor& color)
{
    backingLayer->setBackgroundColor(color);
}

void QRVStaffView::setStaffStyleInt(int style)
{
    // The three factors are copied from the global settings for this style and stay fixed until
    // the next call, even if those settings change later.
    realStaffStyle = style;
    noteSpacingFactor = gstaffs->noteSpacingFactor(style);
    minSpacingFactor = gstaffs->minSpacingFactor(style);
    barlineSpacingFactor = gstaffs->barlineSpacingFactor(style);
}

void QRVStaffView::setTitleIsOn(bool on)
{
    realTitleIsOn = on;
    title->setHidden(!on);
}

bool QRVStaffView::detailedDrawingsIsHidden() const
{
    return notesLayer->isHidden();
}

// Staff lines, stems, beams and triplet marks stay visible. The getter reports only the notes
// layer's state.
void QRVStaffView::setDetailedDrawingsIsHidden(bool hidden)
{
    trebleLayer->setHidden(hidden);
    bassLayer->setHidden(hidden);
    cClefLayer->setHidden(hidden);
    notesLayer->setHidden(hidden);
    title->setHidden(hidden);
}

int QRVStaffView::totalLineCount() const
{
    const int t = topLedgerLinesCount;
    const int b = bottomLedgerLinesCount;
    // A grand staff holds two staffs and the gap between them. With the default 2 top and 2 bottom
    // ledger rows, a grand staff has 18 rows, a single staff 10 and a guitar tab 11.
    if (isGrand)
        return t + b + 14;
    return t + b + 6 + (isGuitarTab ? 1 : 0);
}

double QRVStaffView::staffHeight() const
{
    return viewFrame.height() - 2 * staffVerticalInset;
}

double QRVStaffView::lineSpacing() const
{
    // Example: a frame 120 high with an inset of 10 gives a staff height of 100, which over 10
    // rows is L = 10.
    return staffHeight() / totalLineCount();
}

double QRVStaffView::linewidth() const
{
    // The line width never drops below 1, however small the staff is.
    return std::max(1.0, KStaff::lineWidthFactor * staffHeight());
}

double QRVStaffView::rowY(double k) const
{
    // k may be fractional, so half rows address the spaces between lines.
    return staffVerticalInset + k * lineSpacing();
}

double QRVStaffView::middleCY() const
{
    // An out-of-range clef id is clamped to the nearest table entry. Unlike rowY, no inset is
    // added: clef 0 with t = 2 and L = 10 gives 80.
    const int clef = std::clamp(clefInt, 0, 3);
    return lineSpacing() * (kMiddleCRow[clef] + topLedgerLinesCount);
}

double QRVStaffView::trebleProportion() const
{
    return proportion(trebleImage.width(), trebleImage.height());
}

double QRVStaffView::trebleHeight() const
{
    // The treble clef spans 7 rows; its frame below begins half a row above the top ledger
    // boundary, 0.1 L from the left edge.
    return 7 * lineSpacing();
}

double QRVStaffView::trebleWidth() const
{
    return trebleProportion() * trebleHeight();
}

QRectF QRVStaffView::trebleFrame() const
{
    const double l = lineSpacing();
    return QRectF(0.1 * l, staffVerticalInset + (topLedgerLinesCount - 0.5) * l, trebleWidth(), trebleHeight());
}

double QRVStaffView::bassProportion() const
{
    return proportion(bassImage.width(), bassImage.height());
}

double QRVStaffView::bassHeight() const
{
    return KStaff::bassCleffHeightFactor * lineSpacing();
}

double QRVStaffView::bassWidth() const
{
    return bassProportion() * bassHeight();
}

QRectF QRVStaffView::bassFrame() const
{
    const double l = lineSpacing();
    // In a grand staff the bass clef sits 8 rows lower, at the lower staff's first line (t + 9
    // instead of t + 1).
    const double row = isGrand ? topLedgerLinesCount + 9 : topLedgerLinesCount + 1;
    return QRectF(0.1 * l, staffVerticalInset + row * l, bassWidth(), bassHeight());
}

double QRVStaffView::cClefProportion() const
{
    // Measured against the bass clef image's height, as the clef frames are.
    return proportion(cClefImage.width(), bassImage.height());
}

double QRVStaffView::cClefHeight() const
{
    return KStaff::cCleffHeightFactor * lineSpacing();
}

double QRVStaffView::cClefWidth() const
{
    return cClefProportion() * cClefHeight();
}

QRectF QRVStaffView::cClefFrame() const
{
    const double l = lineSpacing();
    // The tenor clef is placed one row higher than the other C clefs.
    const double row = clefInt == KStaff::clefTenor ? topLedgerLinesCount : topLedgerLinesCount + 1;
    return QRectF(0.1 * l, staffVerticalInset + row * l, cClefWidth(), cClefHeight());
}

double QRVStaffView::clefWidths() const
{
    // Takes the narrower of the treble and bass clefs; the C clef's width is not considered.
    return trebleWidth() < bassWidth() ? trebleWidth() : bassWidth();
}

double QRVStaffView::keySignatureMargin() const
{
    // The margin is one accidental spacing wider than the accidental count: 3 accidentals give 4
    // spacings.
    return KStaff::keySignatureAccidentalSpacingFactor * lineSpacing() *
        double(staffKeySignature->accLetterIndexesArray.size() + 1);
}

double QRVStaffView::timeSignatureX() const
{
    const double l = lineSpacing();
    return clefWidths() + KStaff::rightMarginToClefsFactor * l + KStaff::leftMarginToClefsFactor * l +
        keySignatureMargin();
}

double QRVStaffView::notesStartMargin() const
{
    const double l = lineSpacing();
    // Without a time signature, notes start two accidental spacings after the point where the time
    // signature would stand.
    if (showsTimeSignature)
        return timeSignatureX() + KStaff::timeSignatureMarginFactor * l;
    return timeSignatureX() + 2 * KStaff::keySignatureAccidentalSpacingFactor * l;
}

double QRVStaffView::timeSignatureOpusFactor() const
{
    return KStaff::opusKeySignatureFactor * lineSpacing();
}

double QRVStaffView::keySignatureAccSpacing() const
{
    return KStaff::keySignatureAccidentalSpacingFactor * lineSpacing();
}

double QRVStaffView::keySignatureLeftMargin() const
{
    return KStaff::keySignatureLeftMarginFactor * lineSpacing();
}

double QRVStaffView::accSpacing() const
{
    return KStaff::accidentalSpacingFactor * lineSpacing();
}

double QRVStaffView::notesXIndexSpacing() const
{
    // While harmony is on and this view accepts it, the fixed harmony factor replaces the style's
    // spacing factor.
    if (gstaffs->isHarmonyOn && acceptsHarmony)
        return KStaff::noteInHarmonySpacingFactor * lineSpacing();
    return lineSpacing() * noteSpacingFactor;
}

double QRVStaffView::chordSymbolTitleFontSize() const
{
    // The font size is capped at 50 on tall staffs.
    return std::min(KStaff::titleFontSizeInkPenFactor * lineSpacing(), 50.0);
}

double QRVStaffView::titleX() const
{
    return notesStartMargin();
}

double QRVStaffView::titleY() const
{
    return KStaff::titleYMargin;
}

QPointF QRVStaffView::titleOrigin() const
{
    return QPointF(titleX(), titleY());
}

bool QRVStaffView::ignoresLeft() const
{
    // Returns false for an empty staff or a first note without a figure.
    if (notesArray.empty() || !notesArray.front()->figuraWSL)
        return false;
    return notesArray.front()->figuraWSL->ignoresLeft;
}

bool QRVStaffView::ignoresRight() const
{
    if (notesArray.empty() || !notesArray.back()->figuraWSL)
        return false;
    return notesArray.back()->figuraWSL->ignoresRight;
}

int QRVStaffView::timeSignatureNominator() const
{
    // The override forces 4/4 and time signature id 0, ignoring the rhythm master.
    return overrideTimeSignature ? 4 : int(rm->grms().timeSignatureNominator());
}

int QRVStaffView::timeSignatureDenominator() const
{
    return overrideTimeSignature ? 4 : int(rm->grms().timeSignatureDenominator());
}

int QRVStaffView::timeSignatureInt() const
{
    return overrideTimeSignature ? 0 : int(rm->grms().timeSignatureInt());
}

int QRVStaffView::stemThreshold(int clefId)
{
    // The clef's middle line: a note below it has its stem up.
    return QRVNotaStaff::middleLine(clefId);
}
