// The lead sheet's geometry and appearance: system heights and frames from
// the size of the area it is shown in, title and composer, the clef, the
// arrow layers' styles, colours, the edit-mode border, the loop highlight
// and the central redraw.
#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/leadsheet/QRVLeadSheetBlocks.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVChordSymbolSetting.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/iOSX.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVSmuflGlyphLayer.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/ScrollView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <set>

namespace {

const QString kTitleFont = QStringLiteral("Times New Roman");

// The title stands this much larger than the composer.
constexpr double kTitleOverComposer = 1.5;

// The band the layout factor gives the title: twice its share of the height,
// at most 24.
double factorBand(double height, double titleHeightFactor)
{
    return std::min(24.0, 2 * height * titleHeightFactor);
}

// The composer's size: a fifth of the band, and at least the text floor in
// staff spaces of a five-line staff in systems of that height (the spaces of
// a grand staff squeezed into the same height would allow a speck).
double composerFontSize(const QRVSlashStaffViewSettigs& s, double band, double systemHeight)
{
    const double L = systemHeight * s.staffHeightFactor / 4.1;
    return QRVChordSymbolSetting::atLeast(0.2 * band, kTitleFont, QRVChordSymbolSetting::textFloor, L);
}

// The composer in italics, as a title block sets it.
void setItalicText(plat::TextLayer& layer, const QString& text, double size)
{
    layer.setFontSize(size);
    layer.setAttributedString({plat::AttributedRun{text, QString(), size, QColor(), true, 0}});
    const QSizeF drawn = layer.preferredSize();
    layer.setBounds(QRectF(0, 0, drawn.width(), drawn.height()));
}

} // namespace

QSizeF QRVSlashMultiStaffView::viewportSize() const
{
    if (!scrollView)
        return QSizeF(size());
    // A scroll view not shown yet has not laid out its viewport: its size
    // less the frame is what the viewport will get.
    return QSizeF(scrollView->isVisible() ? scrollView->viewport()->size() : scrollView->maximumViewportSize());
}

double QRVSlashMultiStaffView::titleBand() const
{
    const double band = factorBand(viewportSize().height(), sss.titleHeightFactor);
    if (sss.titleHeightFactor <= 0)
        return band;
    // The band grows to hold the title over the composer at their floors:
    // the title centred in it, the composer from 0.7 of it down to where the
    // first system begins (1.4 of it).
    const double composer = composerFontSize(sss, band, staffHeight());
    const double title = std::max(0.6 * band, kTitleOverComposer * composer);
    const double titleHeight = layerBounds(QStringLiteral("Hg"), kTitleFont, title, 1, 1).height();
    const double composerHeight = layerBounds(QStringLiteral("Hg"), kTitleFont, composer, 1, 1).height();
    return std::max({band, titleHeight, composerHeight / 0.7});
}

double QRVSlashMultiStaffView::usableHeight() const
{
    // The systems share the height the layout factor leaves them; a title
    // band grown for legibility scrolls the last system a little further.
    const double T = factorBand(viewportSize().height(), sss.titleHeightFactor);
    return viewportSize().height() * (0.95 - sss.titleHeightFactor) - 0.1 * T - 0.3 * T;
}

double QRVSlashMultiStaffView::staffHeight() const
{
    // At least one system in view, and systems never overlapping fully.
    const double visible = double(std::max<qint64>(1, sss.visibleCount));
    const double pitch = std::max(0.05, 1 + sss.verticalSpacingBetweenStavesFactor);
    const double h = usableHeight() / (pitch * visible);
    double S = h < minStaffHeight ? minStaffHeight : std::min(h, maxStaffHeight);
    const double W = viewportSize().width();
    if (sss.minProportion > 0 && S * sss.minProportion > W)
        S = W / sss.minProportion;
    return S;
}

// A system's height and the distance from one system to the next, as
// multiples of the staff height S: a grand staff's system is taller by its
// second staff (QRVSlashStaffView::systemHeightRatio), and the space between
// systems stays.
static double systemHeightShare()
{
    return QRVSlashStaffView::systemHeightRatio();
}

static double systemPitchShare(const QRVSlashStaffViewSettigs& sss)
{
    return std::max(0.05, systemHeightShare() + sss.verticalSpacingBetweenStavesFactor);
}

double QRVSlashMultiStaffView::roomUpTo(qint64 index) const
{
    const size_t end = index < 0 ? roomAbove.size() : std::min(roomAbove.size(), size_t(index) + 1);
    return std::accumulate(roomAbove.begin(), roomAbove.begin() + qsizetype(end), 0.0);
}

QRectF QRVSlashMultiStaffView::staffFrame(qint64 index) const
{
    const double T = titleBand();
    const double S = staffHeight();
    const double pitch = systemPitchShare(sss);
    return QRectF(0, double(index) * S * pitch + T + 0.1 * T + 0.3 * T + firstSystemDrop + roomUpTo(index),
                  viewportSize().width(), S * systemHeightShare());
}

QRectF QRVSlashMultiStaffView::frameForContent() const
{
    const double T = titleBand();
    const double S = staffHeight();
    const double pitch = systemPitchShare(sss);
    const double n = double(staffsArray.size());
    return QRectF(pos(), QSizeF(viewportSize().width(), T + S * (n + 1) * pitch + firstSystemDrop + roomUpTo(-1)));
}

void QRVSlashMultiStaffView::updateContentSize()
{
    const double T = titleBand();
    const double S = staffHeight();
    const double pitch = systemPitchShare(sss);
    const double n = double(staffsArray.size());
    const double width = viewportSize().width();
    contentFrameRect = frameForContent();
    heightConstraint = T + S * (n + 2) * pitch + firstSystemDrop + roomUpTo(-1);
    previousFrame = contentFrameRect;
    if (scrollView)
        resize(int(std::ceil(width)), int(std::ceil(heightConstraint)));
    updateTitleLayer();
    updateComposerLayer();
}

void QRVSlashMultiStaffView::resizeEvent(QResizeEvent* event)
{
    plat::LayerHostView::resizeEvent(event);
}

void QRVSlashMultiStaffView::paintEvent(QPaintEvent* event)
{
    const auto root = rootLayer();
    const QRectF exposed = event->rect();
    std::set<const plat::Layer*> systems;
    for (const auto& system : staffsArray)
        systems.insert(system->layer().get());
    for (const auto& system : emptiedSystems)
        systems.insert(system->layer().get());
    QPainter painter(this);
    painter.setClipRect(exposed);
    if (root->backgroundColor().alpha() > 0)
        painter.fillRect(exposed, root->backgroundColor());
    for (const auto& sub : root->sublayersInDrawingOrder()) {
        if (systems.count(sub.get()) && !sub->frame().intersects(exposed))
            continue;
        painter.save();
        painter.translate(sub->frame().topLeft());
        plat::LayerRenderer::render(painter, *sub);
        painter.restore();
    }
    // The edit-mode border on top.
    if (root->borderWidth() > 0) {
        const double w = root->borderWidth();
        QPainterPath outer;
        outer.addRect(root->bounds());
        QPainterPath hole;
        hole.addRect(root->bounds().adjusted(w, w, -w, -w));
        painter.fillPath(outer.subtracted(hole), root->borderColor());
    }
}

static void configureTextLayer(plat::TextLayer& layer, plat::TextLayer::Alignment alignment, const QPointF& anchor)
{
    layer.setContentsScale(iOSX().screenContentScale());
    layer.setFontName(K::timesCGFont().value_or(kTitleFont));
    layer.setAnchorPoint(anchor);
    layer.setAlignmentMode(alignment);
    layer.setBackgroundColor(QRVColor::sharedQRVColor().clear());
    layer.setForegroundColor(QRVAppColors::sharedAppColors().normalNoteStaffCGColor());
}

void QRVSlashMultiStaffView::configureTitleLayer()
{
    configureTextLayer(*titleLayer, plat::TextLayer::Alignment::center, QPointF(0.5, 0.5));
}

void QRVSlashMultiStaffView::configureComposerLayer()
{
    configureTextLayer(*composerLayer, plat::TextLayer::Alignment::right, QPointF(1, 0));
}

void QRVSlashMultiStaffView::updateTitleLayer()
{
    const double T = titleBand();
    const QString text = realTitleString + (sss.progressionIsSaved ? QString() : QStringLiteral("*"));
    const double band = factorBand(viewportSize().height(), sss.titleHeightFactor);
    const double size = std::max(0.6 * band, kTitleOverComposer * composerFontSize(sss, band, staffHeight()));
    titleLayer->setString(text);
    titleLayer->setFontSize(size);
    titleLayer->setBounds(layerBounds(text, kTitleFont, size, 1, 1));
    titleLayer->setPosition(QPointF(viewportSize().width() / 2, 0.5 * T));
}

void QRVSlashMultiStaffView::updateComposerLayer()
{
    const double T = titleBand();
    setItalicText(*composerLayer, realComposerString,
                  composerFontSize(sss, factorBand(viewportSize().height(), sss.titleHeightFactor), staffHeight()));
    composerLayer->setPosition(QPointF(0.89 * viewportSize().width(), 0.7 * T));
}

QRectF QRVSlashMultiStaffView::trebleClefFrame() const
{
    // The clef is drawn at the height share of a system; its width follows
    // the treble picture's proportion (about 0.37 of its height).
    const double S = staffHeight();
    const double h = trebleSizeFactor * S;
    return QRectF(clefLeftMarginFactor * viewportSize().width(), titleBand() - 0.5 * h, 0.37 * h, h);
}

QRectF QRVSlashMultiStaffView::bassClefFrame() const
{
    const double S = staffHeight();
    const double h = bassSizeFactor * S;
    return QRectF(clefLeftMarginFactor * viewportSize().width(), titleBand() - 0.5 * h, 0.9 * h, h);
}

void QRVSlashMultiStaffView::setupClefLayer()
{
    clefLayer->removeAllSublayers();
    clefLayer->setMasksToBounds(false);
}

void QRVSlashMultiStaffView::layoutClefLayer()
{
    // Every system draws its own clefs at its start, in the music font,
    // where the layout has them (a grand staff; a staff of target notes);
    // the sheet's single clef picture would stand beside them.
    clefLayer->setHidden(true);
}

// The analysis marks' style with a line width from the first system's line
// spacing (1 without a system).
static void configureMarksLayer(plat::ShapeLayer& layer, const std::vector<std::unique_ptr<QRVSlashStaffView>>& systems,
                                const QRVSlashStaffViewSettigs& sss)
{
    QRVLeadSheetBlocks::styleMarksLayer(
        layer, sss.colorIsOn,
        systems.empty() ? 1.0 : sss.arrowsAndBracketsWidthFactor * systems.front()->lineSpacing());
}

void QRVSlashMultiStaffView::configureArrowsLayer()
{
    configureMarksLayer(*arrowsAndBracketsContainer, staffsArray, sss);
}

void QRVSlashMultiStaffView::configureDottedArrowsLayer()
{
    configureMarksLayer(*dottedArrowsAndBracketsContainer, staffsArray, sss);
    dottedArrowsAndBracketsContainer->setLineDashPattern({6, 3});
}

void QRVSlashMultiStaffView::updateNoteLinksAndTargetNotes(bool computeTargets)
{
    if (notesArray.empty())
        return;
    QRVSlashNotaStaff::linkChordNeighbours(notesArray);
    if (!computeTargets || sss.targetNoteID < 1)
        return;
    QRVLeadSheetBlocks::placeTargetNotes(notesArray, sss, [](const QRVSlashNotaStaff& note, size_t) {
        return QRVLeadSheetBlocks::computedTarget(note);
    });
}

void QRVSlashMultiStaffView::redrawScore(bool checkFrameChange, bool layoutNotes, bool showUpperStructures)
{
    sss.isForPrintableStaff = false;
    if (const auto song = QRVProgressions::sharedProgressions().loadedProgression; song && song->progHeader)
        sss.autoSteps = song->progHeader->timeSignature == 2 ? 3 : 2;
    updateModulationLabels();
    if (checkFrameChange && frameForContent() == previousFrame)
        return;
    ++layoutCount;
    roomAbove.clear();
    updateContentSize();
    updateNoteLinksAndTargetNotes(layoutNotes);
    if (layoutNotes) {
        if (sss.showGuitarChords && !sss.editModeIsOn)
            layoutGuitarChords();
        if (showUpperStructures && QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts)
            chooseUpperStructures();
    }
    // A line whose bars need more than its width goes on over more systems.
    if (QRVLeadSheetBlocks::spreadByWidth(
            staffsArray, [this](qint64 index) { return makeSystem(0, index); },
            [this](qint64 index) { return staffFrame(index); })) {
        renumberBars();
        updateContentSize();
    }
    QRVSlashStaffView::markShortSystems(staffsArray);
    for (size_t i = 0; i < staffsArray.size(); ++i) {
        staffsArray[i]->setFrame(staffFrame(qint64(i)));
        staffsArray[i]->layoutStaff(i == 0);
    }
    if (reserveRoomAboveFirstSystem()) {
        for (size_t i = 0; i < staffsArray.size(); ++i)
            staffsArray[i]->setFrame(staffFrame(qint64(i)));
        updateContentSize();
    }
    // The marks are drawn again, a few times at most, while those left out
    // for want of room above a system would fit with more room there.
    for (int pass = 0; pass < QRVLeadSheetBlocks::kRoomPasses; ++pass) {
        arrowsAndBracketsContainer->removeAllSublayers();
        dottedArrowsAndBracketsContainer->removeAllSublayers();
        arrowsAndBracketsContainer->setPath(QPainterPath());
        dottedArrowsAndBracketsContainer->setPath(QPainterPath());
        arrowsAndBracketsContainer->setHidden(!sss.showArrowsAndBrackets);
        dottedArrowsAndBracketsContainer->setHidden(!sss.showArrowsAndBrackets);
        marksLeftOut.clear();
        configureArrowsLayer();
        configureDottedArrowsLayer();
        layoutClefLayer();
        const std::vector<double> laidOut = roomAbove;
        if (!sss.showArrowsAndBrackets || !drawArrowsAndBrackets())
            break;
        // The last layout stands as it is: the room it was made with.
        if (pass + 1 == QRVLeadSheetBlocks::kRoomPasses) {
            roomAbove = laidOut;
            break;
        }
        for (size_t i = 0; i < staffsArray.size(); ++i)
            staffsArray[i]->setFrame(staffFrame(qint64(i)));
        updateContentSize();
    }
    update();
}

// The top of what a layer and its sublayers draw (texts, paths, music
// glyphs), in the layer's own coordinates; none when nothing is drawn.
static std::optional<double> drawnTop(const plat::Layer& layer)
{
    std::optional<double> top;
    const auto take = [&top](double y) { top = top ? std::min(*top, y) : y; };
    for (const auto& sub : layer.sublayers()) {
        if (sub->isHidden() || sub->opacity() <= 0)
            continue;
        const QRectF frame = sub->frame();
        if (const auto* text = dynamic_cast<const plat::TextLayer*>(sub.get())) {
            if (!text->string().trimmed().isEmpty())
                take(frame.top());
        } else if (const auto* shape = dynamic_cast<const plat::ShapeLayer*>(sub.get())) {
            if (!shape->path().isEmpty())
                take(frame.top() + shape->path().boundingRect().top() - sub->bounds().top() - shape->lineWidth() / 2);
        } else if (dynamic_cast<const QRVSmuflGlyphLayer*>(sub.get())) {
            take(frame.top());
        }
        if (const auto inner = drawnTop(*sub))
            take(frame.top() - sub->bounds().top() + *inner);
    }
    return top;
}

bool QRVSlashMultiStaffView::reserveRoomAboveFirstSystem()
{
    double drop = 0;
    if (!staffsArray.empty() && !staffsArray.front()->barArray.empty()) {
        const QRVSlashStaffView& first = *staffsArray.front();
        if (const auto top = drawnTop(*first.layer())) {
            // The title band's ink: the title, and the composer under it.
            double band = titleLayer->string().trimmed().isEmpty() ? 0 : titleLayer->frame().bottom();
            if (!realComposerString.trimmed().isEmpty())
                band = std::max(band, composerLayer->frame().bottom());
            const double plainTop = first.frame().top() - firstSystemDrop;
            drop = std::max(0.0, band + 0.5 * first.lineSpacing() - (plainTop + *top));
        }
    }
    if (std::abs(drop - firstSystemDrop) < 0.01)
        return false;
    firstSystemDrop = drop;
    return true;
}

bool QRVSlashMultiStaffView::drawArrowsAndBrackets()
{
    QRVArrowsAndBracketsOptions options = QRVArrowsAndBracketsOptions::forLeadSheet(sss);
    options.firstSystemCeiling =
        QRVArrowsAndBracketsMaster::inkBottom({titleLayer.get(), composerLayer.get()}, *rootLayer());
    const auto paths = QRVLeadSheetBlocks::drawMarks(staffsArray, barsArray, notesArray, *rootLayer(), options);
    marksLeftOut = paths ? paths->leftOut : std::vector<qint64>();
    if (!paths)
        return false;
    QRVArrowsAndBracketsMaster::applyArrowsAndBrackets(*paths, *arrowsAndBracketsContainer,
                                                       *dottedArrowsAndBracketsContainer, true);
    return QRVLeadSheetBlocks::makeRoomForMarks(*paths, staffsArray, roomAbove);
}

void QRVSlashMultiStaffView::applyColors()
{
    const QColor background =
        sss.colorIsOn && !sss.stageModeIsOn ? QColor::fromRgbF(1, 1, 1, 1) : appColors.scoreBackgroundCGColor();
    rootLayer()->setBackgroundColor(background);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);
    titleLayer->setForegroundColor(appColors.normalNoteStaffCGColor());
    composerLayer->setForegroundColor(appColors.normalNoteStaffCGColor());
    arrowsAndBracketsContainer->setStrokeColor(QRVLeadSheetBlocks::marksColor(sss.colorIsOn));
    dottedArrowsAndBracketsContainer->setStrokeColor(QRVLeadSheetBlocks::marksColor(sss.colorIsOn));
    for (const auto& system : staffsArray) {
        system->staffLines.staffLinesLayer->setNeedsDisplay();
        for (const auto& bar : system->barArray)
            bar->applyColors();
    }
}

void QRVSlashMultiStaffView::updateLoopHighlight()
{
    for (const auto& note : notesArray)
        note->highlightLayer->setBackgroundColor(QRVColor::sharedQRVColor().clear());
    for (qint64 i = 0; i < qint64(barsArray.size()); ++i) {
        const bool inLoop =
            sss.realIsLoopOn && sss.loopStartingBar <= i && i <= sss.loopStartingBar + sss.loopBarLength - 1;
        barsArray[size_t(i)]->setHighlighted(inLoop, false);
    }
}

void QRVSlashMultiStaffView::updateEditModeAppearance()
{
    if (sss.editModeIsOn) {
        rootLayer()->setBorderWidth(2);
        rootLayer()->setBorderColor(QColor(Qt::red));
    } else {
        rootLayer()->setBorderWidth(0);
        rootLayer()->setBorderColor(QRVColor::sharedQRVColor().clear());
    }
    arrowsAndBracketsContainer->setHidden(!sss.showArrowsAndBrackets);
    dottedArrowsAndBracketsContainer->setHidden(!sss.showArrowsAndBrackets);
}
