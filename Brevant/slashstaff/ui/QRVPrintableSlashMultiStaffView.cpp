// The printable lead sheet's pages: page geometry, pagination of the
// systems, title, composer, footers and page labels, the clef, the two
// layers of the analysis marks and the drawing cycle that ends in telling
// the print screen that the sheet is ready.
#include "Brevant/slashstaff/ui/QRVPrintableSlashMultiStaffView.h"

#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/leadsheet/QRVLeadSheetBlocks.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVChordSymbolSetting.h"
#include "Brevant/slashstaff/QRVPrintableSlashMultiStaffViewDelegate.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVForm.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/ImageLayer.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

const QString kTitleFont = QStringLiteral("Times New Roman");
constexpr int kFooterPages = 6;
// Footers and page labels: 7 points on paper once the page is fitted to it.
const double kFooterFontSize = QRVChordSymbolSetting::onPaper(QRVChordSymbolSetting::printedTextPoints);
// The title stands this much larger than the composer.
constexpr double kTitleOverComposer = 1.5;

QImage imageNamed(const QString& name)
{
    const auto path = plat::Bundle::framework().pathForResource(name, QStringLiteral("png"));
    return path ? QImage(*path) : QImage();
}

void configureTextLayer(plat::TextLayer& layer)
{
    layer.setContentsScale(2);
    layer.setFontName(K::timesCGFont().value_or(kTitleFont));
    layer.setBackgroundColor(QRVColor::sharedQRVColor().clear());
    layer.setForegroundColor(QRVAppColors::sharedAppColors().normalNoteStaffCGColor());
}

double composerSize(const QRVSlashStaffViewSettigs& sss, double block, double systemHeight)
{
    // A third of the title block, at least the text floor in staff spaces of
    // a five-line staff in systems of that height, and never under the
    // printed floor.
    const double L = systemHeight * sss.staffHeightFactor / 4.1;
    const double size = QRVChordSymbolSetting::atLeast(0.32 * block, kTitleFont, QRVChordSymbolSetting::textFloor, L);
    return std::max(size, QRVChordSymbolSetting::onPaper(QRVChordSymbolSetting::printedTextPoints));
}

} // namespace

QRVPrintableSlashMultiStaffView::QRVPrintableSlashMultiStaffView(QWidget* parent)
    : plat::LayerHostView(parent)
    , gusts(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , appColors(QRVAppColors::sharedAppColors())
    , sss(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
    , titleLayer(std::make_shared<plat::TextLayer>())
    , composerLayer(std::make_shared<plat::TextLayer>())
    , arrowsAndBracketsContainer(std::make_shared<plat::ShapeLayer>())
    , dottedArrowsAndBracketsContainer(std::make_shared<plat::ShapeLayer>())
    , trebleImage(imageNamed(QStringLiteral("clef")))
    , bassImage(imageNamed(QStringLiteral("bassclef")))
    , clefLayer(std::make_shared<plat::ImageLayer>())
    , fl(std::make_shared<QRVForm>())
{
    setObjectName(QStringLiteral("QRVPrintableSlashMultiStaffView"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    screenNotes = &QRVPrintableSlashMultiStaffView::notesOfScreenLeadSheet;
}

QRVPrintableSlashMultiStaffView::~QRVPrintableSlashMultiStaffView()
{
    removeSystems();
}

void QRVPrintableSlashMultiStaffView::collectBarsFromStaffs()
{
    QRVLeadSheetBlocks::collect(staffsArray, barsArray, notesArray);
}

double QRVPrintableSlashMultiStaffView::titleBlock() const
{
    return 0.7 * sss.titleHeightFactor * pageHeight();
}

double QRVPrintableSlashMultiStaffView::systemPitchFactor() const
{
    // The spacing slider reaches -3: a pitch at or below zero would stack
    // systems on one another or turn the staff height negative.
    return std::max(0.05, 1 + sss.verticalSpacingBetweenStavesFactor);
}

qint64 QRVPrintableSlashMultiStaffView::plannedSystemsPerPage() const
{
    return std::max<qint64>(1, sss.visibleCount);
}

QRectF QRVPrintableSlashMultiStaffView::trebleClefFrame() const
{
    const double h = trebleSizeFactor * staffHeight();
    const double ratio = trebleImage.isNull() || trebleImage.height() == 0
        ? 0.37
        : double(trebleImage.width()) / double(trebleImage.height());
    return QRectF(0.03 * pageWidthUnits * hq, titleBlock(), h * ratio, h);
}

QRectF QRVPrintableSlashMultiStaffView::bassClefFrame() const
{
    const double h = bassSizeFactor * staffHeight();
    const double ratio =
        bassImage.isNull() || bassImage.height() == 0 ? 0.9 : double(bassImage.width()) / double(bassImage.height());
    return QRectF(0.03 * pageWidthUnits * hq, titleBlock(), h * ratio, h);
}

void QRVPrintableSlashMultiStaffView::setupClefLayer()
{
    clefLayer->removeAllSublayers();
    auto* image = static_cast<plat::ImageLayer*>(clefLayer.get());
    const QImage& source = sss.clefInt != 0 ? bassImage : trebleImage;
    const auto tinted = source.isNull() ? std::nullopt : maskWithColor(source, appColors.normalNoteStaff());
    image->setImage(tinted.value_or(source));
    image->setContentsGravity(plat::ImageLayer::Gravity::resizeAspect);
    clefLayer->setMasksToBounds(false);
}

void QRVPrintableSlashMultiStaffView::layoutClefLayer()
{
    // Every system draws its own clefs at its start, in the music font,
    // where the layout has them (a grand staff; a staff of target notes);
    // the sheet's single clef picture would stand beside them.
    clefLayer->setHidden(true);
}

void QRVPrintableSlashMultiStaffView::bringLayerToFront(const std::shared_ptr<plat::Layer>& layer)
{
    layer->removeFromSuperlayer();
    rootLayer()->addSublayer(layer);
}

void QRVPrintableSlashMultiStaffView::removeSystems()
{
    for (const auto& system : staffsArray)
        system->detachFromSheet();
    staffsArray.clear();
}

void QRVPrintableSlashMultiStaffView::resetLayers()
{
    removeSystems();
    barsArray.clear();
    notesArray.clear();
    const auto root = rootLayer();
    root->removeAllSublayers();
    leftFooterLayers.clear();
    pageNumberLayers.clear();
    yOffsets.clear();
    finalPrintPageCount = 0;
    ready = false;
    root->addSublayer(arrowsAndBracketsContainer);
    root->addSublayer(dottedArrowsAndBracketsContainer);
    configureTitleLayer();
    configureComposerLayer();
    root->addSublayer(titleLayer);
    root->addSublayer(composerLayer);
    root->addSublayer(clefLayer);
    makeFooterLayers();
    configureArrowsLayer();
    configureDottedArrowsLayer();
}

void QRVPrintableSlashMultiStaffView::configureMarksLayer(plat::ShapeLayer& layer) const
{
    QRVLeadSheetBlocks::styleMarksLayer(
        layer, sss.colorIsOn,
        staffsArray.empty() ? 1.0 : sss.arrowsAndBracketsWidthFactor * staffsArray.front()->lineSpacing());
}

void QRVPrintableSlashMultiStaffView::configureArrowsLayer()
{
    configureMarksLayer(*arrowsAndBracketsContainer);
}

void QRVPrintableSlashMultiStaffView::configureDottedArrowsLayer()
{
    configureMarksLayer(*dottedArrowsAndBracketsContainer);
    dottedArrowsAndBracketsContainer->setLineDashPattern({16, 10});
}

double QRVPrintableSlashMultiStaffView::staffHeight() const
{
    const double H = pageHeight();
    const double m = pageMargin();
    const double t = sss.titleHeightFactor;
    const double S0 = ((0.96 - t) * H - m - 0.7 * t * H) / (systemPitchFactor() * double(plannedSystemsPerPage()));
    double S = S0 < 50 ? 50 : std::min(S0, 8000 * hq);
    S = std::max(S, smallestStaffHeightForPrintedText());
    const double W = pageWidthUnits * hq;
    if (sss.minProportion > 0 && sss.minProportion * S > W)
        S = W / sss.minProportion;
    // The staff space never comes out under its floor on paper, whatever
    // the proportion asks (the staff is a share of the system's height).
    if (sss.staffHeightFactor > 0.001) {
        const double space =
            QRVChordSymbolSetting::onPaper(QRVChordSymbolSetting::printedStaffSpaceMillimetres * 72 / 25.4);
        S = std::max(S, space * 4.1 / sss.staffHeightFactor);
    }
    return S;
}

// On paper the texts keep their printed floors whatever the template's
// factors make of a small staff (a layout of ten or twelve systems a page):
// the band from the chord row down to the next row (the scale names, else
// the staff) holds a chord symbol's box at its floor (the chord font's line,
// raised extensions included, is about 1.65 of its size), and the band from
// the scale row down to the staff holds a scale name's box (1.25 of its
// size). Fewer systems then go on a page.
double QRVPrintableSlashMultiStaffView::smallestStaffHeightForPrintedText() const
{
    double smallest = 0;
    const auto need = [&smallest](double band, double textSize) {
        if (band > 0.01)
            smallest = std::max(smallest, textSize / band);
    };
    const bool scales = sss.showScales && sss.scalesYFactor < sss.staffYFactor;
    if (sss.showChords)
        need((scales ? sss.scalesYFactor : sss.staffYFactor) - sss.chordsYFactor,
             1.65 * QRVChordSymbolSetting::onPaper(QRVChordSymbolSetting::printedChordPoints));
    if (scales)
        need(sss.staffYFactor - sss.scalesYFactor,
             1.25 * QRVChordSymbolSetting::onPaper(QRVChordSymbolSetting::printedTextPoints));
    return smallest;
}

// A grand staff's system is taller than the staff height S by its second
// staff (QRVSlashStaffView::systemHeightRatio); the space between systems
// stays. Both as multiples of S.
static double printedSystemHeightShare()
{
    return QRVSlashStaffView::systemHeightRatio();
}

static double printedSystemPitchShare(double pitchFactor)
{
    return pitchFactor + printedSystemHeightShare() - 1;
}

QRectF QRVPrintableSlashMultiStaffView::staffFrame(qint64 index) const
{
    const double l = titleBlock();
    const double S = staffHeight();
    const double shift = index >= 0 && index < qint64(yOffsets.size()) ? yOffsets[size_t(index)] : 0;
    const double y = shift + 2 * l + pageMargin() + double(index) * S * printedSystemPitchShare(systemPitchFactor());
    return QRectF(0, y, pageWidthUnits * hq, S * printedSystemHeightShare());
}

void QRVPrintableSlashMultiStaffView::paginate()
{
    yOffsets.clear();
    const double H = pageHeight();
    const double m = pageMargin();
    const double l = titleBlock();
    const double S = staffHeight();
    const double pitch = S * printedSystemPitchShare(systemPitchFactor());
    const double systemHeight = S * printedSystemHeightShare();
    qint64 page = 1;
    double shift = 0;
    for (qint64 i = 0; i < qint64(staffsArray.size()); ++i) {
        // The room kept above a system for its marks, on a new page too.
        const double room = size_t(i) < roomAbove.size() ? roomAbove[size_t(i)] : 0;
        shift += room;
        const double top = shift + 2 * l + m + double(i) * pitch;
        if (top + systemHeight > double(page) * H - m) {
            shift += (double(page) * H - top) + m + l + room;
            ++page;
        }
        staffsArray[size_t(i)]->printPageNumber = page - 1;
        yOffsets.push_back(shift);
    }
    finalPrintPageCount = page;
    for (const auto& system : staffsArray)
        system->totalPageCount = finalPrintPageCount;
}

void QRVPrintableSlashMultiStaffView::configureTitleLayer()
{
    configureTextLayer(*titleLayer);
    titleLayer->setAnchorPoint(QPointF(0.5, 0.5));
    titleLayer->setAlignmentMode(plat::TextLayer::Alignment::center);
}

void QRVPrintableSlashMultiStaffView::configureComposerLayer()
{
    configureTextLayer(*composerLayer);
    composerLayer->setAnchorPoint(QPointF(1, 0));
    composerLayer->setAlignmentMode(plat::TextLayer::Alignment::right);
}

void QRVPrintableSlashMultiStaffView::makeFooterLayers()
{
    for (int c = 0; c < kFooterPages; ++c) {
        auto footer = std::make_shared<plat::TextLayer>();
        auto label = std::make_shared<plat::TextLayer>();
        configureTextLayer(*footer);
        configureTextLayer(*label);
        leftFooterLayers.push_back(footer);
        pageNumberLayers.push_back(label);
        rootLayer()->addSublayer(footer);
        rootLayer()->addSublayer(label);
    }
}

void QRVPrintableSlashMultiStaffView::updateTitleLayer()
{
    const double l = titleBlock();
    const double size = std::max(0.65 * l, kTitleOverComposer * composerSize(sss, l, staffHeight()));
    titleLayer->setString(realTitleString);
    titleLayer->setFontSize(size);
    titleLayer->setBounds(layerBounds(realTitleString, kTitleFont, size, 1, 1));
    titleLayer->setPosition(QPointF(pageWidthUnits * hq / 2, pageMargin() + 0.5 * l));
}

QString QRVPrintableSlashMultiStaffView::pageLabel(qint64 page) const
{
    return page == 0 ? QString() : realTitleString + QStringLiteral(" PAGE ") + QString::number(page + 1);
}

void QRVPrintableSlashMultiStaffView::updateFooterLayers()
{
    const double H = pageHeight();
    const double middle = pageWidthUnits * hq / 2;
    for (size_t c = 0; c < leftFooterLayers.size() && c < pageNumberLayers.size(); ++c) {
        auto& footer = *leftFooterLayers[c];
        footer.setString(leftFooterString);
        footer.setAnchorPoint(QPointF(0.5, 0.5));
        footer.setAlignmentMode(plat::TextLayer::Alignment::center);
        footer.setFontSize(kFooterFontSize);
        footer.setBounds(layerBounds(leftFooterString, kTitleFont, kFooterFontSize, 1, 1));
        footer.setPosition(QPointF(middle, double(c + 1) * H - footer.bounds().height()));

        auto& label = *pageNumberLayers[c];
        const QString text = pageLabel(qint64(c));
        label.setString(text);
        label.setAnchorPoint(QPointF(0.5, 0));
        label.setAlignmentMode(plat::TextLayer::Alignment::center);
        label.setFontSize(kFooterFontSize);
        label.setBounds(layerBounds(text, kTitleFont, kFooterFontSize, 1, 1));
        label.setPosition(QPointF(middle, double(c) * H));
    }
}

void QRVPrintableSlashMultiStaffView::updateComposerLayer()
{
    const double l = titleBlock();
    const double size = composerSize(sss, l, staffHeight());
    const QString text =
        sss.targetNoteID < 1 ? realComposerString : QRVTargetNotesMaster::sharedTargetNotesMaster().targetNoteName();
    // In italics, as a title block sets the composer.
    composerLayer->setFontSize(size);
    composerLayer->setAttributedString({plat::AttributedRun{text, QString(), size, QColor(), true, 0}});
    const QSizeF drawn = composerLayer->preferredSize();
    composerLayer->setBounds(QRectF(0, 0, drawn.width(), drawn.height()));
    composerLayer->setPosition(QPointF(0.89 * pageWidthUnits * hq, pageMargin() + 0.8 * l));
}

qint64 QRVPrintableSlashMultiStaffView::pageCount() const
{
    const qint64 n = plannedSystemsPerPage();
    return (qint64(staffsArray.size()) + n - 1) / n;
}

qint64 QRVPrintableSlashMultiStaffView::printPageCount() const
{
    return std::max<qint64>({pageCount(), finalPrintPageCount, 1});
}

QRectF QRVPrintableSlashMultiStaffView::pageRect(qint64 page) const
{
    return QRectF(0, double(page) * pageHeight(), pageWidthUnits * hq, pageHeight());
}

void QRVPrintableSlashMultiStaffView::setSheetFrame(const QRectF& frame)
{
    sheetFrameRect = frame;
    const double z = previewZoom;
    setGeometry(QRectF(frame.topLeft() * z, frame.size() * z).toAlignedRect());
    rootLayer()->setBounds(QRectF(QPointF(0, 0), frame.size()));
    // The widget that holds the sheet (the print screen's scroll content)
    // grows to show all of it.
    if (QWidget* holder = parentWidget()) {
        const QSize needed(int(std::ceil(frame.right() * z)), int(std::ceil((frame.bottom() + frame.top()) * z)));
        if (holder->width() < needed.width() || holder->height() < needed.height())
            holder->resize(holder->size().expandedTo(needed));
    }
}

void QRVPrintableSlashMultiStaffView::setPreviewScale(double scale)
{
    scale = std::clamp(scale, 0.1, 1.0);
    if (std::abs(scale - previewZoom) < 1e-9)
        return;
    previewZoom = scale;
    setSheetFrame(sheetFrameRect);
    update();
}

void QRVPrintableSlashMultiStaffView::redraw(bool checkFrameChange)
{
    sss.isForPrintableStaff = true;
    if (checkFrameChange && sheetFrameRect == previousFrame)
        return;
    updateNoteLinksAndTargetNotes(true);
    // A line whose bars need more than the page's width goes on over more
    // systems (before the pages are counted).
    const auto makeSystem = [this](qint64 index) {
        auto system = std::make_unique<QRVSlashStaffView>(0, staffFrame(index));
        rootLayer()->addSublayer(system->layer());
        return system;
    };
    if (QRVLeadSheetBlocks::spreadByWidth(staffsArray, makeSystem, [this](qint64 index) { return staffFrame(index); }))
        renumberBars();
    previousFrame = sheetFrameRect;
    const double W = pageWidthUnits * hq;
    setSheetFrame(QRectF(0, 40, W, pageHeight() * double(pageCount())));
    updateTitleLayer();
    updateComposerLayer();
    updateFooterLayers();
    roomAbove.clear();
    // Laid out again, a few times at most, while marks left out for want of
    // room above a system would fit with more room there.
    for (int pass = 0; pass < QRVLeadSheetBlocks::kRoomPasses; ++pass) {
        const std::vector<double> laidOut = roomAbove;
        if (!layoutSystemsAndMarks())
            break;
        // The last layout stands as it is: the room it was made with.
        if (pass + 1 == QRVLeadSheetBlocks::kRoomPasses)
            roomAbove = laidOut;
    }
    update();
}

bool QRVPrintableSlashMultiStaffView::layoutSystemsAndMarks()
{
    const double W = pageWidthUnits * hq;
    paginate();
    // The pagination may need more pages than planned (a staff height raised
    // to its floor): the sheet grows so that no system lies below it. A
    // sheet without systems keeps one page for its title and footer.
    setSheetFrame(QRectF(0, 40, W, pageHeight() * double(printPageCount())));
    QRVSlashStaffView::markShortSystems(staffsArray);
    for (size_t i = 0; i < staffsArray.size(); ++i) {
        staffsArray[i]->setFrame(staffFrame(qint64(i)));
        staffsArray[i]->layoutStaff(i == 0);
    }
    configureArrowsLayer();
    configureDottedArrowsLayer();
    arrowsAndBracketsContainer->removeAllSublayers();
    dottedArrowsAndBracketsContainer->removeAllSublayers();
    arrowsAndBracketsContainer->setHidden(!sss.showArrowsAndBrackets);
    dottedArrowsAndBracketsContainer->setHidden(!sss.showArrowsAndBrackets);
    marksLeftOut.clear();
    layoutClefLayer();
    // The marks follow the layout (the platform's drawing pass does this
    // on the tablet).
    return sss.showArrowsAndBrackets && drawArrowsAndBrackets();
}

bool QRVPrintableSlashMultiStaffView::drawArrowsAndBrackets()
{
    QRVArrowsAndBracketsOptions options = QRVArrowsAndBracketsOptions::forPrintableSheet(sss);
    options.firstSystemCeiling =
        QRVArrowsAndBracketsMaster::inkBottom({titleLayer.get(), composerLayer.get()}, *rootLayer());
    // A later page's first system: up to the page's top margin, under its
    // page label.
    for (qint64 page = 0; page < printPageCount(); ++page) {
        double ceiling = pageRect(page).top() + pageMargin();
        if (size_t(page) < pageNumberLayers.size())
            if (const auto label =
                    QRVArrowsAndBracketsMaster::inkBottom({pageNumberLayers[size_t(page)].get()}, *rootLayer()))
                ceiling = std::max(ceiling, *label);
        options.pageCeilings.push_back(ceiling);
    }
    const auto paths = QRVLeadSheetBlocks::drawMarks(staffsArray, barsArray, notesArray, *rootLayer(), options);
    marksLeftOut = paths ? paths->leftOut : std::vector<qint64>();
    if (!paths)
        return false;
    QRVArrowsAndBracketsMaster::applyArrowsAndBrackets(*paths, *arrowsAndBracketsContainer,
                                                       *dottedArrowsAndBracketsContainer, false);
    // Both above every system, the dotted strokes above the solid ones.
    bringLayerToFront(arrowsAndBracketsContainer);
    bringLayerToFront(dottedArrowsAndBracketsContainer);
    return QRVLeadSheetBlocks::makeRoomForMarks(*paths, staffsArray, roomAbove);
}

void QRVPrintableSlashMultiStaffView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.fillRect(event->rect(),
                     rootLayer()->backgroundColor().alpha() > 0 ? rootLayer()->backgroundColor() : QColor(Qt::white));
    painter.scale(previewZoom, previewZoom);
    plat::LayerRenderer::render(painter, *rootLayer());
    painter.end();
    // The marks are drawn by each layout step (redraw, finishLoading, the
    // completion), not here: setting their paths asks for another paint.
    if (isDrawingLastTime) {
        isDrawingLastTime = false;
        queueStep(&QRVPrintableSlashMultiStaffView::tellDelegateTheProgressionIsLoaded);
    }
}

void QRVPrintableSlashMultiStaffView::queueStep(void (QRVPrintableSlashMultiStaffView::*step)())
{
    // The sheet may be gone when the step's turn comes.
    plat::Dispatch::mainAsync([self = QPointer<QRVPrintableSlashMultiStaffView>(this), step] {
        if (self)
            (self.data()->*step)();
    });
}

void QRVPrintableSlashMultiStaffView::finishLoading()
{
    redraw(false);
    // A sheet that is not on screen gets no paint event: its completion
    // follows at once (a view in the print screen is drawn first).
    if (!isVisible() || visibleRegion().isEmpty()) {
        queueStep(&QRVPrintableSlashMultiStaffView::tellDelegateTheProgressionIsLoaded);
        return;
    }
    isDrawingLastTime = true;
    update();
}

void QRVPrintableSlashMultiStaffView::tellDelegateTheProgressionIsLoaded()
{
    redraw(false);
    ready = true;
    if (delegate)
        delegate->finishPreparingPrint();
}
