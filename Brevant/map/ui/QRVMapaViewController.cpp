/*
 * Drives the map panel: a zoomable image of the current map with one label per chord function, an
 * All chords button with its hint, and the tap and long-press handling on the map. viewDidLoad
 * loads the map's pairs, builds the image view inside a zooming scroll view and hands the view to
 * the modulation master. The refresh methods redraw the background, which depends on the key's
 * minor flag and the map level, and decide which labels show. Layout fits and centres the map once
 * after loading or a size transition, and again whenever its container's size changes. Long
 * presses open a pair selector for the function under the finger.
 */
#include "Brevant/map/ui/QRVMapaViewController.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/QRVShowInversionChangesDelegate.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVPairSelectorViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ZoomingScrollView.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace {
// The ID under which the controller manager tracks this panel's open state.
constexpr int kMapPanelID = 5;
}

std::vector<QRVChordInMap>* QRVMapaViewController::chordLabels()
{
    // Null until setUpMapImageView has made the view.
    return mapaImageView ? &mapaImageView->mapChordLayersArray : nullptr;
}

bool QRVMapaViewController::isChordAvailable(qint64 index) const
{
    const QRVMapImageView* view = mapaImageView;
    // False when there is no view or the index is outside the availability list.
    return view && index >= 0 && index < qint64(view->isAvailableArray.size()) && view->isAvailableArray[size_t(index)];
}

void QRVMapaViewController::showPlayingSprite(qint64 atFunctionIndex, qint64 inversion)
{
    if (mapaImageView)
        mapaImageView->showPlayingSprite(atFunctionIndex, inversion);
}

void QRVMapaViewController::selectFunction(qint64 at)
{
    if (mapaImageView)
        mapaImageView->selectFunction(at);
}

void QRVMapaViewController::refreshChordColors()
{
    if (mapaImageView)
        mapaImageView->refreshChordColors();
}

void QRVMapaViewController::highlightProgressionFunctions(qint64 intervalID)
{
    if (mapaImageView)
        mapaImageView->highlightProgressionFunctions(intervalID);
}

void QRVMapaViewController::redrawMapView()
{
    if (mapaImageView)
        mapaImageView->update();
}

std::function<QRVShowInversionChangesDelegate*()>& QRVMapaViewController::inversionsPanelLookup()
{
    // One lookup shared by every instance; it stays empty until assigned, and while empty
    // mapChordPlayed finds no inversions panel.
    static std::function<QRVShowInversionChangesDelegate*()> lookup;
    return lookup;
}

void QRVMapaViewController::registerInterfaceFile()
{
    // Lets the interface files build this screen by its name; the panel host calls this before it
    // looks for a panel.
    QRVInterfaceFiles::registerScreen(QStringLiteral("QRVMapaViewController"),
                                      [] { return new QRVMapaViewController; });
}

// The pair parser belongs to this controller alone; the colour master and the music settings are
// the shared instances.
QRVMapaViewController::QRVMapaViewController(QWidget* parent)
    : plat::Screen(parent)
    , brvColorMaster(&QRVBRVColorMaster::sharedColorMaster())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , customMapaPairParser(std::make_shared<QRVCustomMapPairMaster>())
{
    setObjectName(QStringLiteral("QRVMapaViewController"));
}

QRVMapaViewController::~QRVMapaViewController()
{
    // Detaches the map view from the modulation master, which was given it in viewDidLoad.
    if (mapaImageView)
        QRVModulationMaster::sharedModulationMaster().removeDelegate(mapaImageView.data());
}

QString QRVMapaViewController::currentBackgroundName() const
{
    // The background follows both the key's minor flag and the map level, so a change of either
    // needs a new image.
    return brvColorMaster->backgroundImageName(gms->mapIsInMinor(), gms->curMapLevel);
}

void QRVMapaViewController::viewDidLoad()
{
    // The container is made first because the scroll view built in setUpMapImageView is its child.
    scrollContainerView = new QWidget(this);
    scrollContainerView->setObjectName(QStringLiteral("scrollContainerView"));
    scrollContainerView->setGeometry(rect());
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // The current map's pairs are loaded before the image view is made.
    customMapaPairParser->loadMap(status.mapas.value(int(status.curMapaInt)));
    setUpMapImageView();
    scrollContainerView->setAttribute(Qt::WA_TranslucentBackground);
    // The tap and long-press recognisers of the map view.
    plat::GestureHelper* gestures = new plat::GestureHelper(mapaImageView);
    gestures->onTap = [this](const QPointF& location) { handleTap(location); };
    gestures->onLongPress = [this](plat::GestureHelper::State state, const QPointF& location) {
        handleLongHoldTap(state, location);
    };
    // This screen takes the view's function clicks, which is how openPairSelector reaches
    // showPairSelector.
    mapaImageView->functionClickedDelegate = this;
    QRVModulationMaster::sharedModulationMaster().modulationMapDelegate = mapaImageView;

    auto* button = new plat::Button(this);
    button->setObjectName(QStringLiteral("allChordsButton"));
    button->setText(QStringLiteral("All chords"));
    button->setToolTip(QStringLiteral("Name every chord of the map, not only the song's"));
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(QColor(0, 122, 255, 190));
    button->setCornerRadius(6.0);
    button->setContentsMargins(10, 4, 10, 4);
    connect(button, &QAbstractButton::clicked, this, [this] { showAllChords(); });
    allChordsButton = button;
    auto* hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("blankBoxHint"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("QLabel { background: rgba(20, 20, 20, 225); color: white; padding: 6px; "
                                       "border: 1px solid rgba(211, 211, 211, 160); border-radius: 6px; }"));
    hint->setText(QStringLiteral("Only the chords of this song are named. \u201cAll chords\u201d names every "
                                 "chord of the map."));
    hint->hide();
    blankBoxHint = hint;
    // Runs last, once both the button and the hint exist, to set the button's visibility and place
    // it.
    refreshAllChordsButton();
}

void QRVMapaViewController::placeAllChordsButton()
{
    if (!allChordsButton)
        return;
    constexpr int margin = kAllChordsMargin;
    // The button is at least 96 by 28 and sits in the top-right corner, inset by the margin from
    // the top and right edges.
    const QSize size = allChordsButton->sizeHint().expandedTo(QSize(96, 28));
    allChordsButton->setGeometry(width() - size.width() - margin, margin, size.width(), size.height());
    allChordsButton->raise();
    if (blankBoxHint) {
        // The hint is 300 wide when the screen allows it, narrower on a small screen but never
        // under 120, and sits 6 below the button's bottom edge.
        const int hintWidth = std::min(300, std::max(120, width() - 2 * margin));
        blankBoxHint->setFixedWidth(hintWidth);
        blankBoxHint->adjustSize();
        blankBoxHint->move(width() - hintWidth - margin, allChordsButton->geometry().bottom() + 6);
        blankBoxHint->raise();
    }
}

void QRVMapaViewController::refreshAllChordsButton()
{
    if (!allChordsButton)
        return;
    const auto& songChords = QRVStatusMaster::sharedStatusMaster().curFunctionList;
    // The button shows only while labels are hidden by song and a song function list exists.
    const bool bySong = gms->hideFunctionsNotInProgression && songChords;
    const bool wasShown = !allChordsButton->isHidden();
    allChordsButton->setVisible(bySong);
    // Hiding the button also hides any hint it left open.
    if (!bySong && blankBoxHint)
        blankBoxHint->hide();
    placeAllChordsButton();
    // The map gives up or takes back the button's strip.
    if (wasShown != bySong)
        setNeedsLayout();
}

void QRVMapaViewController::showAllChords()
{
    // Clearing the flag turns off hiding by song, so the next visibility pass names every chord
    // again.
    gms->hideFunctionsNotInProgression = false;
    // The main screen relabels the map and shows its own button as on.
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    // The main screen is reached through the manager's master controller; if there is no manager,
    // or that controller is not a changes delegate, this panel refreshes itself.
    auto* host = manager ? dynamic_cast<QRVMapChangesDelegate*>(manager->masterVC()) : nullptr;
    if (host)
        host->progressionFunctionsVisibilityChanged();
    else
        refreshMap();
    // Runs after the flag change, so the button hides and the map takes back its strip.
    refreshAllChordsButton();
}

std::optional<qint64> QRVMapaViewController::blankBoxAt(const QPointF& location) const
{
    if (!mapaImageView)
        return std::nullopt;
    // All labels share the image's coordinates.
    const QPointF at = mapaImageView->imagePoint(location);
    const auto& labels = mapaImageView->mapChordLayersArray;
    for (size_t i = 0; i < labels.size(); ++i) {
        const QRVChordInMap& label = labels[i];
        // A hidden label keeps its place: its frame is the blank box's.
        if (label.containerLayer && label.chordSymbolLayer && label.containerLayer->isHidden() &&
            label.labelFrameInImage().contains(at))
            return qint64(i);
    }
    return std::nullopt;
}

void QRVMapaViewController::setUpMapImageView()
{
    // The image view starts with the current background and has its labels' visibility set before
    // it goes into the scroll view.
    mapaImageView = new QRVMapImageView(QRVMapImages::backgroundImage(currentBackgroundName()));
    mapaImageView->setObjectName(QStringLiteral("mapaImageView"));
    applyLabelVisibility();
    QRVCadencesMaster::sharedCadencesMaster()->refreshCadences();
    scrollView = new plat::ZoomingScrollView(scrollContainerView);
    scrollView->setObjectName(QStringLiteral("scrollView"));
    scrollView->setGeometry(scrollContainerView->rect());
    scrollView->setStyleSheet(QStringLiteral("background: transparent;"));
    scrollView->setZoomableContent(mapaImageView, mapaImageView);
    // isZoomingByUser tells a pinch apart from the zooming done during a size transition: only the
    // latter recentres on every zoom step, while the end of any zoom recentres once.
    scrollView->onWillBeginZooming = [this] { isZoomingByUser = true; };
    scrollView->onDidZoom = [this] {
        if (isTransitioning && !isZoomingByUser)
            centerMapImage();
    };
    scrollView->onDidEndZooming = [this] {
        centerMapImage();
        isZoomingByUser = false;
    };
    // Fits the map to the container as soon as the view exists.
    updateZoomScales();
}

void QRVMapaViewController::applyLabelVisibility()
{
    if (!mapaImageView)
        return;
    const auto& entries = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
    const std::shared_ptr<QRVFunctionsList> songChords = QRVStatusMaster::sharedStatusMaster().curFunctionList;
    // By default a label is hidden when the map level is below its minimum level: level 2 hides a
    // label whose minLevel is 3. When only the song's chords are shown, the song rule replaces the
    // level rule entirely.
    const bool bySong = gms->hideFunctionsNotInProgression && songChords;
    for (QRVChordInMap& label : mapaImageView->mapChordLayersArray) {
        bool hidden = gms->curMapLevel < label.chordData.minLevel;
        if (bySong) {
            const qint64 index = label.indexInMFCDataArray;
            // A label's entry index leads to the function's original ID; an index outside the data
            // gives -1.
            const qint64 id = index >= 0 && index < qint64(entries.size()) ? entries[size_t(index)].originalID : -1;
            hidden = std::none_of(songChords->list.begin(), songChords->list.end(), [id](const auto& g) {
                // Each song item counts by its pivot function when it has one, else by its plain
                // function; a label stays visible when any item's stored function has the same
                // original ID.
                const auto m = g ? (g->realPivotF ? g->realPivotF : g->realf) : nullptr;
                return m && m->storedFunction->sMFunction.originalID == id;
            });
        }
        label.containerLayer->setHidden(hidden);
    }
}

void QRVMapaViewController::refreshMap()
{
    if (!mapaImageView)
        return;
    // Redraws for the current level and key, in turn: background, label visibility, cadences and
    // the All chords button.
    mapaImageView->setImage(QRVMapImages::backgroundImage(currentBackgroundName()));
    applyLabelVisibility();
    QRVCadencesMaster::sharedCadencesMaster()->refreshCadences();
    refreshAllChordsButton();
}

void QRVMapaViewController::applyColorTheme()
{
    if (!mapaImageView)
        return;
    mapaImageView->setImage(QRVMapImages::backgroundImage(currentBackgroundName()));
    // Every label is recoloured from its availability before visibility and cadences are redone
    // and the view repaints.
    for (size_t i = 0; i < mapaImageView->mapChordLayersArray.size(); ++i) {
        QRVChordInMap& label = mapaImageView->mapChordLayersArray[i];
        label.chordSymbolLayer->setForegroundColor(label.labelCGColor(mapaImageView->isAvailableArray[i], false));
    }
    applyLabelVisibility();
    QRVCadencesMaster::sharedCadencesMaster()->refreshCadences();
    mapaImageView->update();
}

void QRVMapaViewController::selectMap(qint64 at)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // An out-of-range map number changes nothing.
    if (at < 0 || at >= status.mapas.size())
        return;
    status.curMapaInt = at;
    const QString name = status.mapas.at(int(at));
    customMapaPairParser->loadMap(name);
    // The map number, the pair data and the jazz flag change even when no view exists yet; labels
    // are refreshed only once there is a view.
    gms->isJazzOn = QRVMapaDataMaster::jazzMaps().contains(name);
    if (!mapaImageView)
        return;
    for (size_t i = 0; i < mapaImageView->mapChordLayersArray.size(); ++i)
        mapaImageView->mapChordLayersArray[i].refreshLabel(qint64(i));
    mapaImageView->update();
}

void QRVMapaViewController::showPlayingFunction(qint64 at, qint64 inversion, bool drawsCadence)
{
    if (!mapaImageView)
        return;
    mapaImageView->showPlayingSprite(at, inversion);
    if (!drawsCadence)
        return;
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // -1 means nothing has been played yet, so the first chord draws no cadence; later ones
    // highlight the cadence from the last played function to this one.
    if (status.lastFunctionIndexPlayed != -1) {
        const auto& cadences = QRVCadencesMaster::sharedCadencesMaster();
        cadences->highlightCadence(cadences->cadence(status.lastFunctionIndexPlayed, at),
                                   status.lastFunctionIndexPlayed, at);
    }
    // Remembered only when cadences are drawn, so a call with drawsCadence false leaves the
    // previous function in place.
    status.lastFunctionIndexPlayed = at;
}

void QRVMapaViewController::handleTap(const QPointF& location)
{
    if (!mapaImageView)
        return;
    // A blank box is a chord the map does not name while it shows only the
    // song's: the tap says how to see it instead of doing nothing.
    if (allChordsButton && allChordsButton->isVisible() && blankBoxAt(location)) {
        // The hint shows for five seconds, and the tap does nothing else.
        blankBoxHint->show();
        placeAllChordsButton();
        QPointer<QLabel> hint = blankBoxHint;
        // The timer's context is the hint, and the captured pointer is checked again, so a hint
        // already destroyed is not touched.
        QTimer::singleShot(5000, hint, [hint] {
            if (hint)
                hint->hide();
        });
        return;
    }
    // Any other tap goes to the map view in image coordinates.
    mapaImageView->handleTap(mapaImageView->imagePoint(location));
}

void QRVMapaViewController::handleLongHoldTap(plat::GestureHelper::State state, const QPointF& location)
{
    processLongPress(state, location);
}

void QRVMapaViewController::processLongPress(plat::GestureHelper::State state, const QPointF& location)
{
    // The recogniser reports a press when it begins, while it moves and when
    // it ends: only its beginning opens a selector, and not while one is
    // being opened or is on screen.
    if (state != plat::GestureHelper::State::began || longPressOpening || pairSelector())
        return;
    // The flag blocks further presses until the deferred call runs; the guarded pointer skips that
    // call if the screen is gone by then.
    longPressOpening = true;
    QPointer<QRVMapaViewController> self(this);
    // The opening runs later on the main queue, not inside the gesture callback.
    plat::Dispatch::mainAsync([self, location] {
        if (!self)
            return;
        self->longPressOpening = false;
        self->openPairSelector(location);
    });
}

void QRVMapaViewController::openPairSelector(const QPointF& location)
{
    // Checked again because a selector may have been presented between the press and this call.
    if (!mapaImageView || pairSelector())
        return;
    const std::optional<qint64> index = mapaImageView->functionIndex(mapaImageView->imagePoint(location));
    // A press that hits no function opens nothing; otherwise the view's click delegate, set to
    // this screen in viewDidLoad, presents the selector.
    if (index && mapaImageView->functionClickedDelegate)
        mapaImageView->functionClickedDelegate->showPairSelector(*index);
}

QRVPairSelectorViewController* QRVMapaViewController::pairSelector() const
{
    // Null when nothing is presented or the presented screen is another kind; this is how the long
    // press knows a selector is open.
    return dynamic_cast<QRVPairSelectorViewController*>(presentedScreen());
}

void QRVMapaViewController::showPairSelector(qint64 forFunctionAt)
{
    // The function index is stored in the status master before the selector is built and presented
    // as an animated page sheet.
    QRVStatusMaster::sharedStatusMaster().lastSimpleFunctionIndexRightClickedOnMap = forFunctionAt;
    auto* selector = new QRVPairSelectorViewController;
    selector->functionChangeDelegate = this;
    selector->setModalPresentationStyle(PresentationStyle::PageSheet);
    present(selector, true);
}

void QRVMapaViewController::applyPairSelection(qint64 functionIndex, qint64 pairIndex)
{
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    if (functionIndex < 0 || functionIndex >= qint64(functions.size()))
        return;
    // The pair choice is stored on the function; the label at the same index is then redrawn when
    // the view has one.
    functions[size_t(functionIndex)]->curPairIndex = pairIndex;
    if (mapaImageView && functionIndex < qint64(mapaImageView->mapChordLayersArray.size())) {
        mapaImageView->mapChordLayersArray[size_t(functionIndex)].refreshLabel(functionIndex);
        mapaImageView->update();
    }
}

void QRVMapaViewController::mapChordPlayed(qint64 bassMidiMod12)
{
    // The inversions panel is looked up on the first chord played and kept; a lookup that returns
    // null is tried again on the next chord.
    if (!chordPlayedDelegate && inversionsPanelLookup())
        chordPlayedDelegate = inversionsPanelLookup()();
    if (chordPlayedDelegate)
        chordPlayedDelegate->updateInversionButtons(bassMidiMod12);
}

void QRVMapaViewController::updateZoomScales()
{
    if (!scrollView || !mapaImageView || !scrollContainerView)
        return;
    const QSizeF container = scrollContainerView->size();
    const QSizeF map = mapaImageView->imageSize();
    // An empty image leaves the zoom as it is, which also avoids dividing by a zero size.
    if (map.isEmpty())
        return;
    scrollView->setMaximumZoomScale(4.0);
    // The minimum scale fits the whole map in the container and is applied at once. Example: a
    // 1600 by 1000 map in an 800 by 600 container gives min(0.6, 0.5) = 0.5.
    const double fit = std::min(container.height() / map.height(), container.width() / map.width());
    scrollView->setMinimumZoomScale(fit);
    scrollView->setZoomScale(fit);
}

void QRVMapaViewController::centerMapImage()
{
    if (!scrollContainerView || !mapaImageView)
        return;
    // The size is saved so that viewDidLayoutSubviews refits only when it changes.
    previousScrollContainerSize = scrollContainerView->size();
    const QSizeF container = previousScrollContainerSize;
    const QSizeF map = QSizeF(mapaImageView->size());
    // origin is the inset that centres a smaller map on each axis: a 600 by 400 view in 800 by 600
    // gives (100, 100). An axis at least as large as the container gets 0.
    origin = QPointF(map.width() < container.width() ? (container.width() - map.width()) / 2 : 0,
                     map.height() < container.height() ? (container.height() - map.height()) / 2 : 0);
    // The scroll view centres a smaller map itself; a larger one starts at 0.
    if (scrollView)
        scrollView->setAlignment(Qt::AlignCenter);
}

int QRVMapaViewController::allChordsStripHeight() const
{
    if (!allChordsButton || allChordsButton->isHidden())
        return 0;
    // Example: a button at the 28 minimum height gives 28 plus the margin above and below it.
    return allChordsButton->sizeHint().expandedTo(QSize(96, 28)).height() + 2 * kAllChordsMargin;
}

void QRVMapaViewController::viewDidLayoutSubviews()
{
    if (!scrollContainerView)
        return;
    // The "All chords" button has a strip of its own above the map: laid
    // in the map's corner, it covered a box there.
    scrollContainerView->setGeometry(rect().adjusted(0, allChordsStripHeight(), 0, 0));
    if (scrollView)
        scrollView->setGeometry(scrollContainerView->rect());
    placeAllChordsButton();
    // The first layout after loading or a size transition fits and centres the map and ends the
    // transition; later layouts redo this only when the container's size differs from the one
    // centerMapImage saved.
    if (!hasSetZoomScale) {
        updateZoomScales();
        centerMapImage();
        hasSetZoomScale = true;
        isTransitioning = false;
    } else if (QSizeF(scrollContainerView->size()) != previousScrollContainerSize) {
        updateZoomScales();
        centerMapImage();
    }
}

void QRVMapaViewController::viewWillTransitionToSize(const QSizeF& size)
{
    plat::Screen::viewWillTransitionToSize(size);
    // Clearing the flag makes the next layout refit; isTransitioning lets onDidZoom recentre the
    // map on each step of that zoom.
    hasSetZoomScale = false;
    isTransitioning = true;
}

void QRVMapaViewController::viewWillAppear(bool animated)
{
    plat::Screen::viewWillAppear(animated);
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setControllerOpen(kMapPanelID, true);
    // The button is re-evaluated each time the panel appears.
    refreshAllChordsButton();
}

void QRVMapaViewController::viewWillDisappear(bool animated)
{
    plat::Screen::viewWillDisappear(animated);
    // Clearing the flag makes the next appearance fit and centre the map again.
    hasSetZoomScale = false;
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setControllerOpen(kMapPanelID, false);
}
