#include "Brevant/slashstaff/QRVSlashStaffView.h"

#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVSmuflGlyphLayer.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPainterPath>
#include <algorithm>
#include <numeric>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// Code points of the music font (SMuFL).
constexpr char16_t kBrace = 0xE000;
constexpr char16_t kGClef = 0xE050;
constexpr char16_t kFClef = 0xE062;
constexpr char16_t kTimeSig0 = 0xE080;

// Staff spaces: from the staff's left end to the clef, between the clef and
// the time signature, and from the last of them to the first bar.
constexpr double kClefGap = 0.6;
constexpr double kTimeSignatureGap = 1.0;
constexpr double kFirstBarGap = 1.2;
// Gap between a brace and the line that joins the staves.
constexpr double kBraceGap = 0.25;

// Rows (staff spaces below the top line) of a grand staff's lower staff.
constexpr int kLowerStaffTopRow = 9;
// The lines a clef sits on: a G clef on the second line from the bottom, an
// F clef on the second from the top.
constexpr int kGClefRow = 3;
constexpr int kFClefRow = 1;

// Spaces a single staff's height holds (its line spacing is a 4.1th of it).
constexpr double kStaffSpacesPerHeight = 4.1;

} // namespace

QRVSlashStaffView::QRVSlashStaffView(qint64 barCount, const QRectF& frame)
    : appColors(QRVAppColors::sharedAppColors())
    , mm(QRVMusicMaster::sharedMusicMaster())
    , mColor(QRVColor::sharedQRVColor())
    , timeSignatureContainer(true)
    , braceLayer(std::make_shared<QRVSmuflGlyphLayer>())
    , trebleClefLayer(std::make_shared<QRVSmuflGlyphLayer>())
    , bassClefLayer(std::make_shared<QRVSmuflGlyphLayer>())
    , openingBarlineLayer(std::make_shared<plat::ShapeLayer>())
    , viewLayer(std::make_shared<plat::Layer>())
{
    viewLayer->setAnchorPoint(QPointF(0, 0));
    braceLayer->setGlyph(QStringLiteral("brace"), kBrace);
    trebleClefLayer->setGlyph(QStringLiteral("gClef"), kGClef);
    bassClefLayer->setGlyph(QStringLiteral("fClef"), kFClef);
    openingBarlineLayer->setFillColor(Qt::transparent);
    openingBarlineLayer->setAnchorPoint(QPointF(0, 0));
    for (const auto& layer : {braceLayer, trebleClefLayer, bassClefLayer})
        layer->setHidden(true);
    openingBarlineLayer->setHidden(true);
    setFrame(frame);
    setup(barCount);
}

QRVSlashStaffView::~QRVSlashStaffView() = default;

void QRVSlashStaffView::setFrame(const QRectF& frame)
{
    viewFrame = frame;
    viewLayer->setBounds(QRectF(QPointF(0, 0), frame.size()));
    viewLayer->setPosition(frame.topLeft());
}

void QRVSlashStaffView::draw(const QRectF&) { }

void QRVSlashStaffView::setup(qint64 barCount)
{
    computeRowPositions();
    viewLayer->setBackgroundColor(mColor.clear());
    viewLayer->setMasksToBounds(false);
    viewLayer->removeAllSublayers();
    staffLines.staffLinesLayer->setContentsScale(iOSX().screenContentScale());
    if (barCount > 0) {
        // The bars are laid out once, when all are in.
        for (qint64 i = 0; i < barCount; ++i)
            insertBar(std::make_shared<QRVSlashBarStaff>(), false);
        layoutBars(false);
        barArray.back()->formElement->rightBreaksSystem = true;
        creationBarCount = barCount;
    }
    timeSignatureContainer.contentLayer->setBackgroundColor(mColor.clear());
    viewLayer->addSublayer(timeSignatureContainer.contentLayer);
    viewLayer->addSublayer(staffLines.staffLinesLayer);
    for (const auto& layer : {braceLayer, trebleClefLayer, bassClefLayer})
        viewLayer->addSublayer(layer);
    viewLayer->addSublayer(openingBarlineLayer);
}

double QRVSlashStaffView::lineSpacing() const
{
    return staffHeight / (settings().isGrand ? 12.1 : 4.1);
}

double QRVSlashStaffView::systemHeightRatio()
{
    const auto& s = settings();
    if (!s.isGrand)
        return 1.0;
    // The lower staff's bottom line lies this many spaces below the upper
    // staff's bottom line.
    const int lastRow = QRVStaffLines::lineRow(QRVStaffLines::lineCount(true, s.isGuitarTab) - 1, s.isGuitarTab);
    const double extraSpaces = std::max(0, lastRow - 4);
    return 1.0 + extraSpaces * std::max(0.0, s.staffHeightFactor) / kStaffSpacesPerHeight;
}

double QRVSlashStaffView::rowsHeight() const
{
    return viewFrame.height() / systemHeightRatio();
}

double QRVSlashStaffView::usableWidth() const
{
    return viewFrame.width() * (1 - 2 * leftRightMarginsFactor);
}

double QRVSlashStaffView::barsWidth() const
{
    return std::max(0.0, usableWidth() - startWidth);
}

void QRVSlashStaffView::insertBar(const std::shared_ptr<QRVSlashBarStaff>& bar, bool beneath)
{
    if (beneath)
        viewLayer->insertSublayer(bar->containerLayer, 0);
    else
        viewLayer->addSublayer(bar->containerLayer);
    barArray.push_back(bar);
    bar->indexInStaff = qint64(barArray.size()) - 1;
    bar->containerLayer->setValue(QStringLiteral("globalIndex"), bar->indexInStaff);
}

void QRVSlashStaffView::attachBar(const std::shared_ptr<QRVSlashBarStaff>& bar, bool beneath)
{
    insertBar(bar, beneath);
    layoutBars(false);
}

void QRVSlashStaffView::appendNewBar()
{
    attachBar(std::make_shared<QRVSlashBarStaff>(), false);
}

void QRVSlashStaffView::addBar(const std::shared_ptr<QRVSlashBarStaff>& bar)
{
    if (bar)
        attachBar(bar, true);
}

void QRVSlashStaffView::addBars(const std::vector<std::shared_ptr<QRVSlashBarStaff>>& bars)
{
    bool added = false;
    for (const auto& bar : bars) {
        if (!bar)
            continue;
        insertBar(bar, true);
        added = true;
    }
    if (added)
        layoutBars(false);
}

void QRVSlashStaffView::removeBars(qint64 after)
{
    const qint64 last = qint64(barArray.size()) - 1;
    if (after >= last)
        return;
    const qint64 keep = std::max<qint64>(after + 1, 0);
    for (qint64 i = keep; i <= last; ++i)
        barArray[size_t(i)]->containerLayer->removeFromSuperlayer();
    barArray.erase(barArray.begin() + keep, barArray.end());
}

void QRVSlashStaffView::removeAllBars()
{
    for (const auto& bar : barArray)
        bar->containerLayer->removeFromSuperlayer();
    barArray.clear();
    staffLines.staffLinesLayer->removeAllSublayers();
    timeSignatureContainer.clearContent();
    timeSignatureContainer.contentLayer->removeFromSuperlayer();
    viewLayer->removeAllSublayers();
}

void QRVSlashStaffView::detachFromSheet()
{
    for (const auto& bar : barArray) {
        for (const auto& note : bar->slashNotesArray)
            note->containerLayer->removeAllSublayers();
        bar->slashNotesArray.clear();
        bar->removeAllLayers();
    }
    barArray.clear();
    staffLines.staffLinesLayer->removeFromSuperlayer();
    timeSignatureContainer.clearContent();
    timeSignatureContainer.contentLayer->removeFromSuperlayer();
    for (const auto& glyph : {braceLayer, trebleClefLayer, bassClefLayer})
        glyph->removeFromSuperlayer();
    openingBarlineLayer->removeFromSuperlayer();
    layer()->removeFromSuperlayer();
}

double QRVSlashStaffView::equalBarWidth() const
{
    if (barArray.empty())
        return barsWidth();
    return barsWidth() / double(barArray.size());
}

double QRVSlashStaffView::barWeight(const QRVSlashBarStaff& bar)
{
    double occupied = 0;
    double empty = 0;
    for (const auto& note : bar.slashNotesArray) {
        if (note->functionWI || note->indexInBar == 0)
            occupied += 1;
        else
            empty += 1;
    }
    return occupied + settings().emptyNoteProportion * empty;
}

double QRVSlashStaffView::proportionalBarWidth(const QRVSlashBarStaff& bar) const
{
    double total = 0;
    for (const auto& b : barArray)
        total += barWeight(*b);
    if (barArray.empty() || total <= 0)
        return barsWidth();
    return barsWidth() * barWeight(bar) / total;
}

bool QRVSlashStaffView::usesProportionalWidths() const
{
    const auto& s = settings();
    if (s.editModeIsOn)
        return false;
    if (s.autoStaffLayout)
        return true;
    // Two chords on neighbouring beats of one bar need the room.
    const QRVSlashNotaStaff* previous = nullptr;
    for (const auto& bar : barArray) {
        for (const auto& note : bar->slashNotesArray) {
            if (!note->functionWI)
                continue;
            if (previous && previous->indexOfMyBar == note->indexOfMyBar &&
                note->indexInBar - previous->indexInBar == 1)
                return true;
            previous = note.get();
        }
    }
    return false;
}

void QRVSlashStaffView::layoutBars(bool onlyIfFrameChanged)
{
    if (onlyIfFrameChanged && viewFrame == previousBarFrame)
        return;
    const double H = viewFrame.height();
    const double L = lineSpacing();
    const auto place = [&](const std::vector<double>& widths) {
        double x = leftMarginWidth + startWidth;
        for (size_t i = 0; i < barArray.size(); ++i) {
            const auto& bar = barArray[i];
            bar->containerLayer->setFrame(QRectF(x, 0, widths[i], H * (1 - topMarginFactor - bottomMarginFactor)));
            x += widths[i];
            bar->printPageNumber = printPageNumber;
            bar->layout(L, chordsY, functionsY, scalesY, staffY, chordsY);
            // The system's own opening line stands at the staff's left end; a
            // plain left barline of the first bar would stand after the clef
            // and time signature like an empty bar. A start repeat stays.
            if (startWidth > 0 && bar->indexInStaff == 0 && !bar->formElement->hasStartRepeatLeft)
                bar->leftBarlineContainer.grandBarlineShapeLayer->setPath(QPainterPath());
        }
    };
    // The bars are laid out once at their present widths, so that their
    // texts are measured, then at the widths those texts need.
    std::vector<double> current;
    for (const auto& bar : barArray)
        current.push_back(bar->containerLayer->frame().width() > 0 ? bar->containerLayer->frame().width() : equalBarWidth());
    place(current);
    const std::vector<double> widths = barWidths(L);
    if (widths != current)
        place(widths);
    barsUsedWidth = std::accumulate(widths.begin(), widths.end(), 0.0);
    fitScaleNames();
    // The staff ends with the last bar (a short last system ends early).
    const auto& s = settings();
    const double line = barArray.empty() ? usableWidth() : std::min(usableWidth(), startWidth + barsUsedWidth);
    staffLines.draw(s.isGrand, s.isGuitarTab, line, staffHeight, L);
}

void QRVSlashStaffView::computeRowPositions()
{
    auto& s = settings();
    // The layout factors apply to the height of a one-staff system; a grand
    // staff's system is taller by its second staff, and every row below the
    // staff moves down by that much.
    const double H = rowsHeight();
    const double growth = viewFrame.height() - H;
    const auto below = [&](double factor) { return factor > s.staffYFactor ? growth : 0.0; };
    s.curDimension = std::max(H, 10.0);
    scalesY = H * s.scalesYFactor + below(s.scalesYFactor);
    functionsY = H * s.functionsYFactor + below(s.functionsYFactor);
    chordsY = H * s.chordsYFactor + below(s.chordsYFactor);
    staffY = H * s.staffYFactor;
    staffHeight = H * s.staffHeightFactor;
    // Both staves of a grand staff keep the staff space of a single staff.
    if (s.isGrand)
        staffHeight *= 12.1 / kStaffSpacesPerHeight;
    barNumbersY = H * s.barNumberYFactor + below(s.barNumberYFactor);
    leftMarginWidth = viewFrame.width() * leftRightMarginsFactor;
}

void QRVSlashStaffView::layoutStaff(bool showTimeSignature)
{
    const auto& s = settings();
    computeRowPositions();
    const double L = lineSpacing();
    staffLines.draw(s.isGrand, s.isGuitarTab, viewFrame.width() * (1 - 2 * leftRightMarginsFactor), staffHeight, L);
    staffLines.staffLinesLayer->setAnchorPoint(QPointF(0, 0));
    staffLines.staffLinesLayer->setPosition(QPointF(leftMarginWidth, staffY));
    // A system that holds no bar (left after the last one) draws nothing.
    const bool empty = barArray.empty();
    staffLines.staffLinesLayer->setHidden(!s.showStaffLines || empty);
    if (showTimeSignature && !empty) {
        timeSignatureContainer.contentLayer->setHidden(false);
        layoutTimeSignatureFrame(L);
    } else {
        timeSignatureContainer.contentLayer->setHidden(true);
    }
    layoutSystemStart(showTimeSignature && !empty && !timeSignatureContainer.contentLayer->isHidden(), L);
    if (empty) {
        for (const auto& glyph : {braceLayer, trebleClefLayer, bassClefLayer})
            glyph->setHidden(true);
        openingBarlineLayer->setHidden(true);
        startWidth = 0;
    }
    layoutBars(true);
}

double QRVSlashStaffView::timeSignatureNumberWidth(int value)
{
    const auto& engraving = QRVEngravingDefaults::shared();
    double width = 0;
    for (QChar digit : QString::number(std::max(0, value))) {
        const auto box = engraving.glyphBox(QStringLiteral("timeSig%1").arg(digit));
        width += box ? box->right() : 1.8;
    }
    return width;
}

void QRVSlashStaffView::layoutTimeSignatureFrame(double lineSpacing)
{
    const double L = lineSpacing;
    const auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    timeSignatureContainer.nominator = int(rhythm.timeSignatureNominator());
    timeSignatureContainer.denominator = int(rhythm.timeSignatureDenominator());
    // The time signature stands inside the staff, after the clef when there
    // is one; layoutSystemStart moves it there. Its box is the staff's
    // height and the wider of its two numbers.
    const double width = L * std::max(timeSignatureNumberWidth(timeSignatureContainer.nominator),
                                       timeSignatureNumberWidth(timeSignatureContainer.denominator));
    timeSignatureContainer.contentLayer->setFrame(QRectF(leftMarginWidth, staffY, width, 4 * L));
    layoutTimeSignature(L);
}

void QRVSlashStaffView::layoutTimeSignature(double lineSpacing)
{
    const auto& content = timeSignatureContainer.contentLayer;
    if (settings().isGrand) {
        content->setHidden(true);
        return;
    }
    content->setHidden(false);
    const double L = lineSpacing;
    // The digits are the music font's, two staff spaces tall each: the upper
    // number fills the staff's upper half, the lower number its lower half.
    // A digit layer draws its digits centred across its bounds with their
    // middle four spaces below its top, at a font size of 3.1 spaces.
    const double size = 3.1 * L;
    const QString font = KStaff::opusCGFont().value_or(QStringLiteral("Opus"));
    const double centre = content->bounds().width() / 2;
    const auto digits = [&](const std::shared_ptr<plat::TextLayer>& layer, int value, double middleRow) {
        const QString text = QString::number(value);
        layer->setAnchorPoint(QPointF(0, 0));
        layer->setFontName(font);
        layer->setString(text);
        layer->setBackgroundColor(mColor.clear());
        layer->setForegroundColor(appColors.normalNoteStaff());
        layer->setFontSize(size);
        layer->setBounds(QRectF(0, 0, size, 2 * size));
        layer->setPosition(QPointF(centre - size / 2, (middleRow - 4) * L));
    };
    digits(timeSignatureContainer.nominatorLayer, timeSignatureContainer.nominator, 1);
    digits(timeSignatureContainer.denominatorLayer, timeSignatureContainer.denominator, 3);
    // The container keeps the digit layers: a cleared container gets them
    // back.
    for (const auto& layer : {timeSignatureContainer.nominatorLayer, timeSignatureContainer.denominatorLayer})
        if (!layer->superlayer())
            content->addSublayer(layer);
}

void QRVSlashStaffView::layoutSystemStart(bool showTimeSignature, double lineSpacing)
{
    const auto& s = settings();
    const double L = lineSpacing;
    const QColor ink = appColors.normalNoteStaff();
    const bool grand = s.isGrand;
    const bool targetClef = !grand && !s.isGuitarTab && s.targetNoteID >= 1;
    const double x0 = leftMarginWidth;
    const double span = (grand ? QRVStaffLines::lineRow(QRVStaffLines::lineCount(true, s.isGuitarTab) - 1,
                                                        s.isGuitarTab)
                               : 4) *
        L;

    // Brace and opening line: they join the two staves of a grand staff.
    braceLayer->setHidden(!grand);
    if (grand) {
        const QRectF box = braceLayer->glyphBox();
        // The brace glyph is one staff tall; it is stretched over the system.
        const double stretch = box.height() > 0 ? span / (box.height() * L) : 1.0;
        braceLayer->setStaffSpace(L, stretch);
        braceLayer->setColor(ink);
        braceLayer->placeOrigin(
            QPointF(x0 - kBraceGap * L - braceLayer->inkWidth() - box.left() * L * stretch, staffY + span));
    }

    double x = 0; // right of the staff's left end
    const auto placeClef = [&](QRVSmuflGlyphLayer& clef, bool shown, int row) {
        clef.setHidden(!shown);
        if (!shown)
            return 0.0;
        clef.setStaffSpace(L);
        clef.setColor(ink);
        clef.placeOrigin(QPointF(x0 + kClefGap * L - clef.glyphBox().left() * L, staffY + row * L));
        return clef.frame().right() - x0;
    };
    const bool treble = grand || (targetClef && s.clefInt == 0);
    const bool bass = grand || (targetClef && s.clefInt != 0);
    const double trebleEnd = placeClef(*trebleClefLayer, treble, kGClefRow);
    const double bassEnd = placeClef(*bassClefLayer, bass, grand ? kLowerStaffTopRow + kFClefRow : kFClefRow);
    x = std::max(trebleEnd, bassEnd);

    if (showTimeSignature) {
        const auto& content = timeSignatureContainer.contentLayer;
        const QRectF frame = content->frame();
        content->setFrame(QRectF(x0 + x + kTimeSignatureGap * L, staffY, frame.width(),
                                 frame.height()));
        x = content->frame().right() - x0;
    }
    startWidth = x > 0 ? x + kFirstBarGap * L : 0;

    // The line at the staff's left end, where the system has a start of its
    // own (a plain first barline would follow clef and time signature).
    openingBarlineLayer->setHidden(startWidth <= 0);
    if (startWidth > 0) {
        const double thickness = QRVEngravingDefaults::shared().thinBarlineThickness * L;
        QPainterPath path;
        path.moveTo(x0 + thickness / 2, staffY);
        path.lineTo(x0 + thickness / 2, staffY + span);
        openingBarlineLayer->setPosition(QPointF(0, 0));
        openingBarlineLayer->setPath(path);
        openingBarlineLayer->setLineWidth(thickness);
        openingBarlineLayer->setStrokeColor(ink);
    }
}

std::optional<std::pair<qint64, bool>> QRVSlashStaffView::barIndex(const QPointF& point) const
{
    const auto inside = [&](const std::shared_ptr<plat::Layer>& layer) {
        return layer->containsPoint(layer->convertPointFrom(point, viewLayer.get()));
    };
    for (const auto& bar : barArray) {
        if (inside(bar->leftBarlineContainer.containerLayer))
            return std::make_pair(bar->globalIndex, true);
        if (inside(bar->rightBarlineContainerLayer.containerLayer))
            return std::make_pair(bar->globalIndex, false);
        if (bar->slashNotesArray.empty())
            continue;
        if (inside(bar->slashNotesArray.front()->containerLayer))
            return std::make_pair(bar->globalIndex, true);
        if (inside(bar->slashNotesArray.back()->containerLayer))
            return std::make_pair(bar->globalIndex, false);
    }
    return std::nullopt;
}
