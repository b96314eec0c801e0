#include "Brevant/slashstaff/QRVSlashStaffView.h"

#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <algorithm>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

} // namespace

QRVSlashStaffView::QRVSlashStaffView(qint64 barCount, const QRectF& frame)
    : appColors(QRVAppColors::sharedAppColors())
    , mm(QRVMusicMaster::sharedMusicMaster())
    , mColor(QRVColor::sharedQRVColor())
    , timeSignatureContainer(true)
    , viewLayer(std::make_shared<plat::Layer>())
{
    viewLayer->setAnchorPoint(QPointF(0, 0));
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
        for (qint64 i = 0; i < barCount; ++i)
            appendNewBar();
        barArray.back()->formElement->rightBreaksSystem = true;
        creationBarCount = barCount;
    }
    timeSignatureContainer.contentLayer->setBackgroundColor(mColor.clear());
    viewLayer->addSublayer(timeSignatureContainer.contentLayer);
    viewLayer->addSublayer(staffLines.staffLinesLayer);
}

double QRVSlashStaffView::lineSpacing() const
{
    return staffHeight / (settings().isGrand ? 12.1 : 4.1);
}

double QRVSlashStaffView::usableWidth() const
{
    return viewFrame.width() * (1 - 2 * leftRightMarginsFactor);
}

void QRVSlashStaffView::attachBar(const std::shared_ptr<QRVSlashBarStaff>& bar, bool beneath)
{
    if (beneath)
        viewLayer->insertSublayer(bar->containerLayer, 0);
    else
        viewLayer->addSublayer(bar->containerLayer);
    barArray.push_back(bar);
    bar->indexInStaff = qint64(barArray.size()) - 1;
    bar->containerLayer->setValue(QStringLiteral("globalIndex"), bar->indexInStaff);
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
    layer()->removeFromSuperlayer();
}

double QRVSlashStaffView::equalBarWidth() const
{
    if (barArray.empty())
        return usableWidth();
    return usableWidth() / double(barArray.size());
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
        return usableWidth();
    return usableWidth() * barWeight(bar) / total;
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
    const bool proportional = usesProportionalWidths();
    for (const auto& bar : barArray) {
        double x = leftMarginWidth;
        double width = 0;
        if (proportional) {
            for (qint64 i = 0; i < bar->indexInStaff && i < qint64(barArray.size()); ++i)
                x += proportionalBarWidth(*barArray[size_t(i)]);
            width = proportionalBarWidth(*bar);
        } else {
            x += double(bar->indexInStaff) * equalBarWidth();
            width = equalBarWidth();
        }
        bar->containerLayer->setFrame(QRectF(x, 0, width, H * (1 - topMarginFactor - bottomMarginFactor)));
        bar->printPageNumber = printPageNumber;
        bar->layout(L, chordsY, functionsY, scalesY, staffY, chordsY);
    }
}

void QRVSlashStaffView::computeRowPositions()
{
    auto& s = settings();
    const double H = viewFrame.height();
    s.curDimension = std::max(H, 10.0);
    scalesY = H * s.scalesYFactor;
    functionsY = H * s.functionsYFactor;
    chordsY = H * s.chordsYFactor;
    staffY = H * s.staffYFactor;
    staffHeight = H * s.staffHeightFactor;
    barNumbersY = H * s.barNumberYFactor;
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
    staffLines.staffLinesLayer->setHidden(!s.showStaffLines);
    if (showTimeSignature) {
        timeSignatureContainer.contentLayer->setHidden(false);
        layoutTimeSignatureFrame(L);
    } else {
        timeSignatureContainer.contentLayer->setHidden(true);
    }
    layoutBars(true);
}

void QRVSlashStaffView::layoutTimeSignatureFrame(double lineSpacing)
{
    const double L = lineSpacing;
    timeSignatureContainer.contentLayer->setFrame(QRectF(leftMarginWidth - timeSignatureInsetFactor * L, staffY,
                                                         viewLayer->bounds().width() * timeSignatureWidthFactor,
                                                         5 * L));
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
    const auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    timeSignatureContainer.nominator = int(rhythm.timeSignatureNominator());
    timeSignatureContainer.denominator = int(rhythm.timeSignatureDenominator());
    const double q = staffHeight / 4.1;
    const double size = lineSpacing * 3.1 * 0.9;
    const QString font = KStaff::opusCGFont().value_or(QStringLiteral("Opus"));
    const auto digits = [&](const std::shared_ptr<plat::TextLayer>& layer, int value, double y) {
        const QString text = QString::number(value);
        layer->setAnchorPoint(QPointF(0, 0));
        layer->setFontName(font);
        layer->setString(text);
        layer->setBackgroundColor(mColor.clear());
        layer->setForegroundColor(appColors.normalNoteStaff());
        layer->setFontSize(size);
        layer->setBounds(layerBounds(text, font, size, 1, 1));
        layer->setPosition(QPointF(timeSignatureLeftInsetFactor * q, y * q));
    };
    digits(timeSignatureContainer.nominatorLayer, timeSignatureContainer.nominator, -2.2);
    digits(timeSignatureContainer.denominatorLayer, timeSignatureContainer.denominator, -0.7);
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
