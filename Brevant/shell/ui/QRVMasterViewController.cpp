/*
 * Builds the main screen and runs its early life cycle. The constructor takes the shared playback,
 * help-tip, voicing and staff-settings objects, makes the inversions panel and the split
 * controller, and builds the widgets. It also installs an application-wide key filter for Space
 * and Escape. The widgets are a navigation bar, a bar of global buttons, a content area with an
 * inversions strip below it, a right menu, a tool column, and an overlaid dismiss button and help
 * panel. viewDidLoad sets the button tags and the callbacks from the shared objects.
 * viewWillAppear embeds the help, split and inversions screens into their containers, and
 * viewDidAppear marks ID 1 open and opens the current song.
 */
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"

#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVPopOverTipViewController.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/QRVShowInversionChangesDelegate.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVProgressRelay.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/slashstaff/QRVLeadSheetRefresh.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVKeyboardTextMaster.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PresentationOverlay.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

using plat::SystemColors;

namespace {

// The items of a navigation bar side that still exist, in order.
std::vector<QWidget*> liveItems(const std::vector<QPointer<QWidget>>& list)
{
    // Each entry is a QPointer, which reads as null once its widget is destroyed, so items deleted
    // elsewhere are skipped and the order of the rest is kept.
    std::vector<QWidget*> items;
    for (const auto& item : list)
        if (item)
            items.push_back(item);
    return items;
}

// The right menu's fixed width; placeOverlays also uses it to move the help panel left while the
// menu is open.
constexpr int kMenuWidth = 340;
constexpr int kHelpWidth = 380;
// The tool column's fixed width, which is also the help panel's minimum gap from the right edge.
constexpr int kToolColumnWidth = 52;
constexpr int kNavigationHeight = 44;

} // namespace

// Hands the bass of every chord played on the map to the inversions panel.
class InversionsPanelForwarder : public QRVShowInversionChangesDelegate {
public:
    // The panel is held through a QPointer, so the forwarder outlives the panel without dangling.
    explicit InversionsPanelForwarder(QRVInversionsViewController* panel)
        : panel(panel)
    {
    }
    // The MIDI number is narrowed to int for the panel; once the panel is destroyed the call does
    // nothing.
    void updateInversionButtons(qint64 bassMidi) override
    {
        if (panel)
            panel->updateInversionButtons(int(bassMidi));
    }
    QPointer<QRVInversionsViewController> panel;
};

// The shared objects are bound once here; progressRelay is the only one the screen creates itself.
QRVMasterViewController::QRVMasterViewController(QWidget* parent)
    : plat::Screen(parent)
    , pam(QRVPlayAlongMaster::shared())
    , helpTipMaster(QRVHelpTipsMaster::sharedHelpTipsMaster())
    , player(QRVAudioPlayer::shared())
    , voicingsPairMaster(QRVPairVoicingsMaster::sharedPairVoicingsMaster())
    , sss(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs())
    , progressRelay(std::make_shared<QRVProgressRelay>())
{
    setObjectName(QStringLiteral("QRVMasterViewController"));
    playButton = new QRVOnOffButtonTwoImages;
    helpTipButton = new QRVOnOffButtonTwoImages;
    helpTipButton->setObjectName(QStringLiteral("helpTipButton"));
    editButton = new QRVOnOffButtonTwoImages;
    modulationButton = new plat::Button;
    // The panel is made from its interface file by class name. When that yields nothing or a
    // different type, qobject_cast gives null and a plain instance is made instead.
    inversionsPanelVC = qobject_cast<QRVInversionsViewController*>(
        QRVInterfaceFiles::instantiate(QStringLiteral("QRVInversionsViewController")));
    if (!inversionsPanelVC)
        inversionsPanelVC = new QRVInversionsViewController;
    splitController = qobject_cast<QRVAdjustableHorizontalSplitViewController*>(
        QRVInterfaceFiles::instantiate(QStringLiteral("QRVAdjustableHorizontalSplitViewController")));
    if (!splitController)
        splitController = new QRVAdjustableHorizontalSplitViewController;
    // The forwarder is created before the lookup below is installed, so the lookup always has an
    // object to return while the screen lives.
    inversionsForwarder = std::make_unique<InversionsPanelForwarder>(inversionsPanelVC);
    QPointer<QRVMasterViewController> self(this);
    // The lookup captures a QPointer to this screen and returns null once the screen is gone. The
    // destructor also clears it.
    QRVMapaViewController::inversionsPanelLookup() = [self]() -> QRVShowInversionChangesDelegate* {
        return self ? self->inversionsForwarder.get() : nullptr;
    };
    progressRelay->setHandlers(nullptr, [self](qint64 stage) { self->progressStage(stage); });
    buildView();
    // Filtering at the application level lets every key press in any widget reach eventFilter,
    // which then narrows it to this window.
    QCoreApplication::instance()->installEventFilter(this);
}

QRVMasterViewController::~QRVMasterViewController()
{
    // The lookup and relay handlers are cleared first, so no callback can reach the screen while
    // its parts are being freed.
    QRVMapaViewController::inversionsPanelLookup() = nullptr;
    progressRelay->clearHandlers();
    // The buttons and screens made with the screen go into it only when it
    // first appears: one that never appeared is still their only holder.
    const auto freeIfLoose = [](auto& part) {
        // A part that has a parent widget is deleted by that parent through Qt's ownership.
        // Deleting it here as well would free it twice.
        if (part && !part->parentWidget())
            delete part.data();
    };
    freeIfLoose(playButton);
    freeIfLoose(helpTipButton);
    freeIfLoose(editButton);
    freeIfLoose(modulationButton);
    freeIfLoose(inversionsPanelVC);
    freeIfLoose(splitController);
}

void QRVMasterViewController::buildView()
{
    // The dark window colour shows through the one-pixel spacing between the content and the side
    // columns.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(20, 20, 20));
    setPalette(palette);
    // The layout stacks four parts top to bottom: navigation bar, global bar, and the middle row,
    // which takes all the spare height.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Navigation bar: left items, then right items from the right edge in.
    navigationBar = new QWidget(this);
    navigationBar->setObjectName(QStringLiteral("navigationBar"));
    navigationBar->setFixedHeight(kNavigationHeight);
    navigationBar->setAutoFillBackground(true);
    column->addWidget(navigationBar);
    auto* bar = new QHBoxLayout(navigationBar);
    bar->setContentsMargins(10, 4, 10, 4);
    leftItems = new QHBoxLayout;
    rightItems = new QHBoxLayout;
    // Left and right items are separate layouts, so addLeftNavItem can append to the left side
    // without disturbing the right.
    rightItems->setSpacing(20);
    bar->addLayout(leftItems);
    progressIndicator = new QLabel(navigationBar);
    progressIndicator->setStyleSheet(QStringLiteral("color: #aaaaaa;"));
    progressIndicator->hide();
    // Equal stretches on both sides keep the progress label centred between the left and right
    // items.
    bar->addStretch(1);
    bar->addWidget(progressIndicator);
    bar->addStretch(1);
    bar->addLayout(rightItems);

    globalButtonsContainer = new QWidget(this);
    globalButtonsContainer->setObjectName(QStringLiteral("globalButtonsContainer"));
    buildGlobalBar(globalButtonsContainer);
    column->addWidget(globalButtonsContainer);

    auto* middle = new QWidget(this);
    auto* row = new QHBoxLayout(middle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto* left = new QWidget(middle);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    // The content area takes all spare height; the inversions strip below it stays 40 pixels high
    // and is shown or hidden by splitLayoutChanged.
    contentView = new QWidget(left);
    contentView->setObjectName(QStringLiteral("contentView"));
    inversionPanelContainerView = new QWidget(left);
    inversionPanelContainerView->setObjectName(QStringLiteral("inversionPanelContainerView"));
    inversionPanelContainerView->setFixedHeight(40);
    leftColumn->addWidget(contentView, 1);
    leftColumn->addWidget(inversionPanelContainerView);
    // The menu column starts in the layout but is hidden in viewDidLoad. The tool column is always
    // shown.
    rightMenuView = new QWidget(middle);
    rightMenuView->setObjectName(QStringLiteral("rightMenuView"));
    rightMenuView->setFixedWidth(kMenuWidth);
    rightToolBarView = new QWidget(middle);
    rightToolBarView->setObjectName(QStringLiteral("rightToolBarView"));
    rightToolBarView->setFixedWidth(kToolColumnWidth);
    buildToolColumn(rightToolBarView);
    // Only the left part stretches, so opening the menu narrows the content rather than the
    // columns.
    row->addWidget(left, 1);
    row->addWidget(rightMenuView);
    row->addWidget(rightToolBarView);
    column->addWidget(middle, 1);

    // Over the content: the transparent dismiss button and the help panel.
    dismissButton = new plat::Button(this);
    // The dismiss button and help panel are children of the screen but in no layout, so
    // placeOverlays sets their geometry on every resize.
    dismissButton->setObjectName(QStringLiteral("dismissButton"));
    dismissButton->hide();
    connect(dismissButton, &QAbstractButton::clicked, this, [this] { dimissAction(); });
    helpViewContainer = new QWidget(this);
    helpViewContainer->setObjectName(QStringLiteral("helpViewContainer"));
    helpViewContainer->hide();

    // The label lives inside contentView and is sized to it in placeOverlays. showEmptyState
    // raises it over the embedded split controller.
    emptyStateLabel = new QLabel(contentView);
    emptyStateLabel->setObjectName(QStringLiteral("emptyStateLabel"));
    emptyStateLabel->setAlignment(Qt::AlignCenter);
    emptyStateLabel->setWordWrap(true);
    emptyStateLabel->setStyleSheet(QStringLiteral("color: #dddddd; font-size: 16px; background: #262626;"));
    emptyStateLabel->setText(QStringLiteral(
        "There are no songs yet.\nOpen the song list (the list button at the right) to add a song, or open a "
        "MusicXML file or a song book with Brevant to import it."));
    emptyStateLabel->hide();
}

void QRVMasterViewController::buildGlobalBar(QWidget* parent)
{
    auto* row = new QHBoxLayout(parent);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    parent->setFixedHeight(44);
    // Each button is styled the same, stored in its field and returned, so the caller can connect
    // its click in the same expression.
    auto make = [parent, row](QPointer<plat::Button>& field, const QString& name, const QString& title,
                              const QString& tip) {
        auto* button = new plat::Button(parent);
        button->setObjectName(name);
        button->setText(title);
        button->setToolTip(tip);
        button->setTitleColor(SystemColors::lightGray());
        button->setBorderWidth(0.5);
        button->setBorderColor(SystemColors::white(0.4));
        button->setCornerRadius(6);
        button->setContentInsets(QMarginsF(8, 2, 8, 2));
        // The bar is driven by the mouse; Space belongs to playback.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        field = button;
        return button;
    };
    connect(make(bigPlayButton, "bigPlayButton", "PLAY", "Play or stop the song (Space)"), &QAbstractButton::clicked,
            this, [this] { playByBigButtonAction(); });
    connect(make(gTempoButton, "gTempoButton", "120 bpm", "Tempo"), &QAbstractButton::clicked, this,
            [this] { loadTempoAction(); });
    // The repeats button gets no click connection here.
    make(gRepeatsButton, "gRepeatsButton", "x3", "Repeats of the song");
    connect(make(gKeyButton, "gKeyButton", "C", "Key of the song"), &QAbstractButton::clicked, this,
            [this] { loadKeyAction(); });
    connect(make(gGrooveButton, "gGrooveButton", "Groove", "Groove"), &QAbstractButton::clicked, this,
            [this] { loadGrooveAction(); });
    connect(make(gMixerButton, "gMixerButton", "Mixer", "Mixer: volumes and reverb"), &QAbstractButton::clicked, this,
            [this] { loadMixerAction(); });
    connect(make(gPlayersButton, "gPlayersButton", "Players", "Voicing player"), &QAbstractButton::clicked, this,
            [this] { loadPlayersAction(); });
    connect(make(gInstrumentsButton, "gInstrumentsButton", "Sounds", "Sounds of the instruments"),
            &QAbstractButton::clicked, this, [this] { loadInstrumentsAction(); });
    // The tooltips name the layouts once the templates are known.
    plat::Button* minus =
        make(gStaffMinusPresetsButton, "gStaffMinusPresetsButton", "< Layout", "Previous staff layout");
    // Both layout buttons call the same action with the pressed button; only the next button
    // carries tag 1, the previous one has no tag.
    plat::Button* plus = make(gStaffPresetsButton, "gStaffPresetsButton", "Layout >", "Next staff layout");
    plus->setProperty("tag", 1);
    connect(minus, &QAbstractButton::clicked, this, [this, minus] { ToggleStafPresetsAction(minus); });
    connect(plus, &QAbstractButton::clicked, this, [this, plus] { ToggleStafPresetsAction(plus); });
    connect(make(gDoubleBreaksButton, "gDoubleBreaksButton", "Breaks", "Double line breaks in the lead sheet"),
            &QAbstractButton::clicked, this, [this] { toggleDoubleBreaksAction(); });
    connect(make(gAutoSpacingButton, "gAutoSpacingButton", "Spacing", "Automatic spacing of the lead sheet"),
            &QAbstractButton::clicked, this, [this] { toggleAutoSpacingAction(); });
    connect(make(gStageModeButton, "gStageModeButton", "Stage", "Stage mode: dark lead sheet"),
            &QAbstractButton::clicked, this, [this] { toggleStageModeAction(); });
    connect(make(gMapButton, "gMapButton", "Map", "Show or hide the map"), &QAbstractButton::clicked, this,
            [this] { toggleShowMapAction(); });
    connect(make(gAllChordsButton, "gAllChordsButton", "All chords",
                 "All chords: show every chord of the map's level, not only the song's"),
            &QAbstractButton::clicked, this, [this] { showAllChordsAction(); });
    connect(make(gFunctionalButton, "gFunctionalButton", "Functions",
                 "Functions: label the map's chords with roman numerals instead of chord symbols"),
            &QAbstractButton::clicked, this, [this] { toggleFunctionalAction(); });
    // The trailing stretch keeps the buttons packed at the left edge of the bar.
    row->addStretch(1);
}

// Builds the tool buttons from a table of field, object name, symbol name and tooltip. Every
// button is 38 by 38, takes no focus and sends its click to toggleOpenClose. Their tags are set
// later, in viewDidLoad.
void QRVMasterViewController::buildToolColumn(QWidget* parent)
{
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(10);
    struct Tool {
        QPointer<plat::Button>* field;
        const char* name;
        const char* symbol;
        const char* tip;
    };
    const Tool tools[] = {
        {&playAlongToolButton, "playAlongToolButton", "slider.horizontal.3",
         "Play-along: tempo, mixer, groove, key, players, sounds"},
        {&catalogToolButton, "catalogToolButton", "music.note.list", "Song list"},
        {&mapToolButton, "mapToolButton", "map", "Map menu: levels, key, colours"},
        {&instrumentsPanelButton, "instrumentsPanelButton", "guitars", "Panels"},
        {&editorToolButton, "editorToolButton", "square.and.pencil", "Song editor"},
        {&staffTemplatesButton, "staffTemplatesButton", "rectangle.grid.1x2.fill", "Staff layouts"},
        {&toolsMenuButton, "toolsMenuButton", "wrench", "Tools"},
        {&shareMenuButton, "shareMenuButton", "square.and.arrow.up", "Share"},
        {&globalSettingsMenuButton, "globalSettingsMenuButton", "gear", "Settings"},
    };
    for (const Tool& tool : tools) {
        auto* button = new plat::Button(parent);
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setNormalImage(plat::SystemSymbols::image(QString::fromLatin1(tool.symbol), 22.0));
        button->setImageScaledToFit(true);
        button->setToolTip(QString::fromLatin1(tool.tip));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(38, 38);
        column->addWidget(button);
        *tool.field = button;
        // The lambda captures the button itself, so toggleOpenClose knows which tool was pressed.
        connect(button, &QAbstractButton::clicked, this, [this, button] { toggleOpenClose(button); });
    }
    column->addStretch(1);
}

// The overlays sit outside the layouts, so they are placed again after every size change.
void QRVMasterViewController::resizeEvent(QResizeEvent* event)
{
    plat::Screen::resizeEvent(event);
    placeOverlays();
}

// Takes Space and, while the help panel or a menu is open, Escape, for this window only. For
// example, Space typed into a QLineEdit passes through, while Space on a button of this window
// starts or stops playback and is swallowed.
bool QRVMasterViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Events other than key presses, non-widget targets and a hidden screen fall through to the
    // base filter.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isVisible())
        return plat::Screen::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys in other windows, and keys with any modifier such as Shift+Space, are left alone.
    if (target->window() != window() || key->modifiers() != Qt::NoModifier)
        return plat::Screen::eventFilter(watched, event);
    // Text fields keep their keys; a presentation over the window takes them.
    if (qobject_cast<QLineEdit*>(target) || qobject_cast<QTextEdit*>(target) || qobject_cast<QPlainTextEdit*>(target) ||
        qobject_cast<QAbstractSpinBox*>(target))
        return plat::Screen::eventFilter(watched, event);
    if (plat::PresentationOverlay::showsOver(this))
        return plat::Screen::eventFilter(watched, event);
    // The action runs after the key event: it may take widgets away.
    QPointer<QRVMasterViewController> self(this);
    // Auto-repeats are swallowed without action, so holding Space down toggles playback only once.
    if (key->key() == Qt::Key_Space) {
        if (!key->isAutoRepeat())
            plat::Dispatch::mainAsync([self] {
                if (self)
                    self->playStopAction();
            });
        return true;
    }
    // Escape is consumed only when there is something to dismiss; otherwise it goes on to its
    // target.
    if (key->key() == Qt::Key_Escape && (helpIsOpen || menuIsOpen)) {
        plat::Dispatch::mainAsync([self] {
            if (self)
                self->dimissAction();
        });
        return true;
    }
    return plat::Screen::eventFilter(watched, event);
}

// Places the overlays over the area below the navigation bar. Example: width 1200, bar 44 high,
// menu open gives right = 340 + 52 = 392, so the help panel spans x 428 to 808 from y 44.
void QRVMasterViewController::placeOverlays()
{
    const int top = navigationBar ? navigationBar->height() : 0;
    // The dismiss button covers the whole area below the bar, tool column included, so any click
    // outside the help panel reaches dimissAction.
    dismissButton->setGeometry(0, top, width(), height() - top);
    // The help panel sits at the right edge, left of an open menu.
    const int right = menuIsOpen ? kMenuWidth + kToolColumnWidth : kToolColumnWidth;
    helpViewContainer->setGeometry(width() - right - kHelpWidth, top, kHelpWidth, height() - top);
    if (helpController)
        helpController->setGeometry(helpViewContainer->rect());
    // contentView's own rect is used, since the label is a child of contentView.
    if (emptyStateLabel)
        emptyStateLabel->setGeometry(contentView->rect());
}

// Life cycle

void QRVMasterViewController::viewDidLoad()
{
    // The navigation bar's palette is set here rather than in buildView; autoFillBackground was
    // enabled there so that this colour is painted.
    QPalette palette = navigationBar->palette();
    palette.setColor(QPalette::Window, SystemColors::white(0.15));
    navigationBar->setPalette(palette);
    progressIndicator->hide();
    // The voicing player is loaded for the status master's current map value.
    voicingsPairMaster->loadPlayer(QRVStatusMaster::sharedStatusMaster().curMapaInt);
    // The guitar shapes of every chord-scale pair, for the guitar panel and
    // the lead sheet's diagrams.
    QRVPairsGuitarChordsMaster& guitarShapes = QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster();
    guitarShapes.buildPairsGuitarChords();
    plat::Console::log(guitarShapes.summaryLine());
    // The tags follow this table rather than the column's order; for example share is 4 while
    // tools, above it, is 5.
    const std::pair<plat::Button*, int> tags[] = {
        {playAlongToolButton, 0},    {catalogToolButton, 1},    {mapToolButton, 2},
        {instrumentsPanelButton, 3}, {toolsMenuButton, 5},      {globalSettingsMenuButton, 10},
        {shareMenuButton, 4},        {staffTemplatesButton, 6}, {editorToolButton, 7},
    };
    for (const auto& [button, tag] : tags)
        button->setProperty("tag", tag);
    // Marks the main screen's ID 1 as open in the manager.
    QRVMasterControllerManager::sharedManager().setControllerOpen(1, true);
    rightMenuView->hide();
    resetToolButtonTints();
    loadShortcutsSetting();
    refreshToggleStates();
    // The staff menu's cells ask for their lead-sheet updates here.
    QPointer<QRVMasterViewController> self(this);
    // Assigning replaces any earlier callback. The QPointer check makes a call after the screen is
    // destroyed do nothing.
    QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates().currentTemplateChanged = [self] {
        if (self)
            self->layoutInUseChanged();
    };
    // The lead sheet is found only if it has already been created. A reflow step reflows it and
    // stops there. A modulation step applies the change to its staff view and then refreshes the
    // appearance, and every other step only refreshes.
    QRVLeadSheetRefresh::setHandler([self](QRVLeadSheetRefresh::Step step) {
        if (!self)
            return;
        auto* sheet = dynamic_cast<QRVMultiSlashStaffViewController*>(QRVLeadSheetAccess::currentIfCreated());
        switch (step) {
        case QRVLeadSheetRefresh::Step::reflowBarsIntoSystems:
            if (sheet)
                sheet->reflow();
            return;
        case QRVLeadSheetRefresh::Step::applyModulationChange:
            if (sheet && sheet->multiStaffView)
                sheet->multiStaffView->applyModulationChange();
            self->refreshStaffAppearance();
            return;
        default:
            self->refreshStaffAppearance();
        }
    });
}

// Runs on every appearance; both calls below are built to be repeated.
void QRVMasterViewController::viewWillAppear(bool)
{
    embedHelpAndPanels();
    setupNavigationBar();
}

void QRVMasterViewController::embedHelpAndPanels()
{
    // The help screen is embedded once and kept: showing the main screen
    // again keeps the one it has.
    if (!helpController) {
        // As with the inversions panel, the interface file is tried first and a plain instance is
        // the fallback.
        helpController = qobject_cast<QRVHelpViewController*>(
            QRVInterfaceFiles::instantiate(QStringLiteral("QRVHelpViewController")));
        if (!helpController)
            helpController = new QRVHelpViewController;
        embedChildScreen(helpController, helpViewContainer);
        helpController->delegate = this;
    }
    // A help panel left open when the screen disappeared is shown again.
    helpViewContainer->setHidden(!helpIsOpen);

    // Embedding only when this screen is not already its parent keeps a repeated appearance from
    // embedding the split twice.
    if (splitController->parentScreen() != this) {
        embedChildScreen(splitController, contentView);
        splitController->navDelegate = this;
        splitController->splitDelegate = this;
    }
    // Panel 5 goes to the bottom and panel 6 to the top, as in loadPanelOnBottom and
    // loadPanelOnTop. The map is looked up after showPanel, because mapControllerIfOpen returns it
    // only while ID 5 is marked open.
    splitController->showPanel(5, false);
    if (auto* map = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen()))
        QRVModulationMaster::sharedModulationMaster().modulationMapDelegate = map->mapaImageView.data();
    splitController->showPanel(6, true);
    // The announcement delegate is set only on a lead sheet that already exists.
    if (QRVLeadSheetAccess* leadSheet = QRVLeadSheetAccess::currentIfCreated())
        leadSheet->setAnnouncementDelegate(this);
    if (inversionsPanelVC->parentScreen() != this)
        embedChildScreen(inversionsPanelVC, inversionPanelContainerView);
    // Chords played on the map then reach the inversions panel through the forwarder.
    if (auto* map = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen()))
        map->chordPlayedDelegate = inversionsForwarder.get();
    // The split's contents were just embedded into contentView, so the label is raised again to
    // stay above them.
    emptyStateLabel->raise();
    placeOverlays();
}

void QRVMasterViewController::viewDidAppear(bool)
{
    // Set again on each appearance because viewWillDisappear clears the flag.
    QRVMasterControllerManager::sharedManager().setControllerOpen(1, true);
    openCurrentSong();
}

void QRVMasterViewController::viewWillDisappear(bool)
{
    QRVMasterControllerManager::sharedManager().setControllerOpen(1, false);
}

void QRVMasterViewController::viewDidDisappear(bool)
{
    // Nothing to do unless this screen is presenting another.
    if (!presentedScreen())
        return;
    // While the window closes, Qt hides its children one by one: taking the
    // presentation away in the middle of that walk would pull a child out of
    // the list being walked. It goes on the next turn of the event loop.
    if (window() && !window()->isVisible()) {
        QPointer<QRVMasterViewController> self(this);
        plat::Dispatch::mainAsync([self] {
            if (self && self->presentedScreen())
                self->dismiss(false);
        });
        return;
    }
    dismiss(false);
}

void QRVMasterViewController::didReceiveMemoryWarning()
{
    // Only informs the user; the alert has a single OK action and triggers nothing else.
    plat::Alert alert(QStringLiteral("Low Memory Warning"),
                      QStringLiteral("The computer's memory is almost full. Try quitting other programs running in "
                                     "the background. Brevant uses high-quality sounds that need a large amount of "
                                     "free memory to play properly. You may also try quitting and restarting "
                                     "Brevant to free up memory."));
    alert.addAction(QStringLiteral("OK"), plat::AlertAction::Style::Default);
    plat::AlertPresenter::present(alert, this);
}

void QRVMasterViewController::showEmptyState(bool empty)
{
    // Hiding only hides; showing also raises the label and sizes it to the content.
    emptyStateLabel->setVisible(empty);
    if (empty) {
        emptyStateLabel->raise();
        placeOverlays();
    }
}

// The help panel

void QRVMasterViewController::showMenu()
{
    // Toggles the help panel. Closing hides the panel and the dismiss button and drops focus.
    if (helpIsOpen) {
        helpViewContainer->hide();
        helpIsOpen = false;
        dismissButton->hide();
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        return;
    }
    placeOverlays();
    // The dismiss button is raised before the help panel, so the panel ends up above it and only
    // clicks outside the panel dismiss.
    dismissButton->show();
    dismissButton->raise();
    helpViewContainer->show();
    helpViewContainer->raise();
    helpIsOpen = true;
}

void QRVMasterViewController::dimissAction()
{
    // Closes the help panel first, if it is open.
    if (helpIsOpen)
        showMenu();
    // While the keyboard text is visible, dismissing only drops focus. Otherwise an open menu is
    // closed by toggling the button that opened it.
    if (QRVKeyboardTextMaster::shared().isVisible) {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
    } else if (menuIsOpen && curOnButton) {
        toggleOpenClose(curOnButton);
    }
}

// Panels

void QRVMasterViewController::loadPanelOnTop(int controllerID)
{
    // After the panel is shown, menu controller 3, when it implements the delegate, is told which
    // panel was loaded.
    splitController->showPanel(controllerID, true);
    instrumentsPanelDelegate = dynamic_cast<QRVInstrumentsPanelDelegate*>(menuController(3));
    if (instrumentsPanelDelegate)
        instrumentsPanelDelegate->panelWasLoaded(controllerID);
}

void QRVMasterViewController::loadPanelOnBottom(int controllerID)
{
    splitController->showPanel(controllerID, false);
}

void QRVMasterViewController::splitLayoutChanged(bool topVisible, bool showInversions)
{
    // The inversions strip follows the split's choice, and the toggles are refreshed to match.
    inversionPanelContainerView->setVisible(showInversions);
    refreshToggleStates();
    // Clearing hasSetZoomScale and flagging a transition makes an open map compute its zoom again
    // at the next layout.
    if (auto* map = dynamic_cast<QRVMapaViewController*>(mapControllerIfOpen())) {
        map->hasSetZoomScale = false;
        map->isTransitioning = true;
        map->setNeedsLayout();
    }
    if (topVisible)
        return;
    // When the top half is hidden, the panel menu is told -1, the value used here for no panel.
    if (auto* panels = dynamic_cast<QRVInstrumentsPanelDelegate*>(menuController(3))) {
        instrumentsPanelDelegate = panels;
        panels->panelWasLoaded(-1);
    }
}

plat::Screen* QRVMasterViewController::mapControllerIfOpen()
{
    QRVMasterControllerManager& manager = QRVMasterControllerManager::sharedManager();
    // The open flag is checked first because panelController creates the panel on first request;
    // this keeps a closed map from being created.
    if (!manager.openControllerIDs[5])
        return nullptr;
    return manager.panelController(5);
}

// Left navigation items

void QRVMasterViewController::addLeftNavItem(QWidget* item, int id)
{
    // A null item is ignored. The item is reparented into the bar and the ID records its position,
    // so a second item with the same ID overwrites the earlier mapping.
    if (!item)
        return;
    item->setParent(navigationBar);
    leftItems->addWidget(item);
    item->show();
    leftItemList.push_back(item);
    leftNavItemIDsToIndexInNavigation[id] = int(leftItemList.size()) - 1;
    navigationBar->update();
    QPointer<QWidget> anchor(item);
    QPointer<QRVMasterViewController> self(this);
    // The tip is posted to the next turn of the event loop, after the item is in the bar, and is
    // skipped if the screen or the item is gone by then.
    plat::Dispatch::mainAsync([self, anchor] {
        if (!self || !anchor)
            return;
        QRVHelpTipsMaster& tips = self->helpTipMaster;
        // The re-split tip, as any other, shows once.
        tips.showTip(101, anchor, self);
    });
}

void QRVMasterViewController::removeLeftNavItem(int id)
{
    // An unknown ID, or a recorded position outside the list, leaves everything unchanged.
    const auto found = leftNavItemIDsToIndexInNavigation.constFind(id);
    if (found == leftNavItemIDsToIndexInNavigation.constEnd())
        return;
    const int position = *found;
    if (position < 0 || position >= int(leftItemList.size()))
        return;
    // deleteLater defers destruction until control returns to the event loop. A null entry is not
    // deleted but is still erased from the list.
    if (QWidget* item = leftItemList[size_t(position)])
        item->deleteLater();
    leftItemList.erase(leftItemList.begin() + position);
    leftNavItemIDsToIndexInNavigation.remove(id);
    navigationBar->update();
}

std::vector<QWidget*> QRVMasterViewController::leftNavigationItems() const
{
    // Both sides return only the items that still exist, in their order in the bar.
    return liveItems(leftItemList);
}

std::vector<QWidget*> QRVMasterViewController::rightNavigationItems() const
{
    return liveItems(rightItemList);
}
