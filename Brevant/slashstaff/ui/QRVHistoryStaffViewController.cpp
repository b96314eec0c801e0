/*
 * A panel showing the chord history on a grand staff inside a horizontally scrolling area, under a
 * row of toggle buttons. The four show flags are read from user defaults in viewDidLoad and reach
 * the staff through updateButtons when the panel appears. The toggles change them, and they go
 * back to user defaults when the panel disappears. While visible, the panel is the audio player's
 * history delegate, and it gives the tempo back when it leaves or is destroyed. An event filter on
 * the staff host notices changed app colours before each paint and reapplies them.
 */
#include "Brevant/slashstaff/ui/QRVHistoryStaffViewController.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/notation/QRVStaffSignature.h"
#include "Chordwell/pitch/QRVKeySignature.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/ui/QRVStaffViewHost.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ScrollView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These are the keys of the four show flags; a key not yet stored leaves the member's own default.
const QString kShowArrowsKey = QStringLiteral("historyshowArrowsAndBrackets");
const QString kShowChordsKey = QStringLiteral("historyshowChordSymbols");
const QString kShowScalesKey = QStringLiteral("historyshowScales");
const QString kShowFunctionsKey = QStringLiteral("historyshowFunctions");

// The staff's least width: eight whole-note chords with their texts.
constexpr int kStaffMinimumWidth = 900;

} // namespace

// The seven letter names in order from A, built on the first call.
const QStringList& letterNamesFromA()
{
    static const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                   QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G")};
    return names;
}

const QStringList& accidentalTexts()
{
    // The order must match the alteration table in alterationOfAccidental, position by position.
    static const QStringList texts{QStringLiteral("#"), QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("bb")};
    return texts;
}

int alterationOfAccidental(const QString& accidental)
{
    static const int alterations[] = {1, -1, 2, -2};
    const qsizetype i = accidentalTexts().indexOf(accidental);
    // The text's position picks its alteration in semitones, and text not in the list, such as "B"
    // or "n", gives 0. Example: "bb" is at position 3, giving -2.
    return i < 0 ? 0 : alterations[i];
}

QRVHistoryStaffViewController::QRVHistoryStaffViewController(QWidget* parent)
    : plat::Screen(parent)
    , datix(QRVData::sharedQRVData())
    , gms(QRVGlobalMusicSettings::sharedGlobalMusicSettings())
    , rm(QRVRhythmMaster::sharedRhythmMaster())
    , staffView(std::make_shared<QRVStaffViewWithFunctions>())
    , keySignature(std::make_shared<QRVKeySignature>())
    , functionsList(std::make_unique<QRVFunctionsList>())
    , relay(makeRelay(this))
{
    setObjectName(QStringLiteral("QRVHistoryStaffViewController"));
    buildViews();
}

void QRVHistoryStaffViewController::buildViews()
{
    // A column with the button row on top and the staff area taking all the remaining height.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    menuView = new QWidget(this);
    menuView->setObjectName(QStringLiteral("menuView"));
    menuView->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(menuView);
    row->setContentsMargins(8, 4, 8, 4);
    // Buttons join the row as they are made, so the call order below is their order on screen,
    // each 36 by 36.
    const auto makeButton = [this, row](const char* name, const QString& tip) {
        auto* button = new QRVOnOffButtonTwoImages(menuView);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(tip);
        button->setFixedSize(36, 36);
        row->addWidget(button);
        return button;
    };
    playButton = makeButton("playButton", QStringLiteral("Play the history, one chord a second"));
    row->addSpacing(16);
    chordSymbolButton = makeButton("chordSymbolButton", QStringLiteral("Show chord symbols"));
    scaleButton = makeButton("scaleButton", QStringLiteral("Show chord-scales"));
    functionalButton = makeButton("functionalButton", QStringLiteral("Show functions"));
    cadenceButton = makeButton("cadenceButton", QStringLiteral("Show cadence arrows and brackets"));
    tensionsButton = makeButton("tensionsButton", QStringLiteral("Tensions in chord symbols"));
    // The stretch pushes Clear to the right end of the row.
    row->addStretch(1);
    clearButton = new plat::Button(menuView);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    clearButton->setText(QStringLiteral("Clear"));
    clearButton->setToolTip(QStringLiteral("Empty the history"));
    row->addWidget(clearButton);
    column->addWidget(menuView);

    staffContainerScrollView = new plat::ScrollView(this);
    staffContainerScrollView->setObjectName(QStringLiteral("staffContainerScrollView"));
    // Only horizontal scrolling happens, because redrawStaff sizes the staff to the viewport
    // height.
    staffContainerScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    staffHost = new QRVStaffViewHost(staffView);
    staffHost->setObjectName(QStringLiteral("staffView"));
    staffContainerScrollView->setWidget(staffHost);
    // The filter lets eventFilter check the colours before each paint of the staff.
    staffHost->installEventFilter(this);
    column->addWidget(staffContainerScrollView, 1);

    // Each connection uses this panel as its context, so it ends with the panel.
    connect(playButton, &QAbstractButton::clicked, this, [this] { playStopAction(); });
    connect(cadenceButton, &QAbstractButton::clicked, this, [this] { toggleShowArrows(); });
    connect(chordSymbolButton, &QAbstractButton::clicked, this, [this] { toggleShowChords(); });
    connect(scaleButton, &QAbstractButton::clicked, this, [this] { toggleShowScales(); });
    connect(functionalButton, &QAbstractButton::clicked, this, [this] { toggleShowFunctions(); });
    connect(tensionsButton, &QAbstractButton::clicked, this, [this] { toggleTensionsInChords(); });
    connect(clearButton, &QAbstractButton::clicked, this, [this] { clearStaffAction(); });
}

QRVHistoryStaffViewController::~QRVHistoryStaffViewController()
{
    // A history playback left running gives the tempo back with the panel.
    restoreTempo();
    auto player = QRVAudioPlayer::shared();
    // The delegate is cleared only while it still names this panel, so a registration made by
    // another panel survives.
    if (player->historyPanelDelegate == this)
        player->historyPanelDelegate = nullptr;
    staffView->staffWithFunctionsdelegate = nullptr;
}

void QRVHistoryStaffViewController::viewDidLoad()
{
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setControllerOpen(kPanelID, true);
    QPointer<QRVHistoryStaffViewController> self(this);
    // The tap handler holds a guarded pointer, so a tap arriving after the panel is gone does
    // nothing.
    staffHost->gestures().onTap = [self](const QPointF& location) {
        if (self)
            self->handleTap(location);
    };
    staffView->staffWithFunctionsdelegate = this;
    staffView->overrideTimeSignature = true;
    setupHistoryStaff();
    // Loading only sets the flags; they reach the staff layers through updateButtons when the
    // panel appears.
    loadShowSettings();
}

void QRVHistoryStaffViewController::viewWillAppear(bool)
{
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setControllerOpen(kPanelID, true);
    QRVAudioPlayer::shared()->historyPanelDelegate = this;
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colors.scoreBackgroundCGColor());
    setPalette(p);
    QPalette menu = menuView->palette();
    menu.setColor(QPalette::Window, colors.mapContainerBackgroundCGColor());
    menuView->setPalette(menu);
    // The history is reset before the buttons are set up, and updateButtons then applies the flags
    // to the staff.
    resetHistory();
    updateButtons();
}

void QRVHistoryStaffViewController::viewDidLayoutSubviews()
{
    if (!staffContainerScrollView)
        return;
    const QRectF frame = staffContainerScrollView->geometry();
    // Layout passes that keep the scroll area's frame skip the redraw.
    if (frame == lastFrame)
        return;
    lastFrame = frame;
    redrawStaff();
}

void QRVHistoryStaffViewController::viewWillDisappear(bool)
{
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setControllerOpen(kPanelID, false);
    auto player = QRVAudioPlayer::shared();
    if (player->historyPanelDelegate == this)
        player->historyPanelDelegate = nullptr;
    saveShowSettings();
    // Leaving the panel does not stop a running history playback, but the
    // tempo goes back now: whatever plays or saves next uses the song's.
    restoreTempo();
}

void QRVHistoryStaffViewController::viewDidDisappear(bool)
{
    dismiss(false);
}

void QRVHistoryStaffViewController::redrawStaff()
{
    if (!staffHost || !staffContainerScrollView)
        return;
    const QSize viewport = staffContainerScrollView->viewport()->size();
    // The staff is at least 900 wide, so narrower viewports scroll, and at least 1 high. Example:
    // a 600 by 200 viewport gives 900 by 200, while 1200 by 200 stays 1200 by 200.
    staffHost->resize(std::max(kStaffMinimumWidth, viewport.width()), std::max(1, viewport.height()));
    staffHost->displayStaff();
}

void QRVHistoryStaffViewController::setupHistoryStaff()
{
    staffView->staffVerticalInset = 5.0;
    staffView->createGrandStaffWithLedgerLinesAbove(6, 2, false, false, 1);
    // The colours in use are recorded so eventFilter can tell when the app colours change.
    appliedBackground = QRVAppColors::sharedAppColors().scoreBackgroundUIColor();
    appliedInk = staffView->appColors->normalNoteStaffCGColor();
    staffView->setBackgroundColor(appliedBackground);
}

void QRVHistoryStaffViewController::applyColors()
{
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    appliedBackground = colors.scoreBackgroundUIColor();
    appliedInk = staffView->appColors->normalNoteStaffCGColor();
    staffView->setBackgroundColor(appliedBackground);
    // The arrow and bracket containers take the new ink as well as the background.
    staffView->arrowsAndBracketsContainer->setStrokeColor(appliedInk);
    staffView->dottedArrowsAndBracketsContainer->setStrokeColor(appliedInk);
    redrawStaff();
}

bool QRVHistoryStaffViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == staffHost && event->type() == QEvent::Paint) {
        const QRVAppColors& colors = QRVAppColors::sharedAppColors();
        // While the recorded colours are still current, a paint costs one comparison. A change
        // recolours and redraws before the paint goes on.
        if (colors.scoreBackgroundUIColor() != appliedBackground ||
            staffView->appColors->normalNoteStaffCGColor() != appliedInk)
            applyColors();
    }
    // The event is always passed on, so the paint itself still happens.
    return plat::Screen::eventFilter(watched, event);
}

void QRVHistoryStaffViewController::loadShowSettings()
{
    auto& store = plat::UserDefaults::standard();
    const auto load = [&](const QString& key, bool& field) {
        if (datix.isKeyPresentInUserDefaults(key))
            field = store.boolForKey(key);
    };
    load(kShowArrowsKey, showArrowsAndBrackets);
    load(kShowChordsKey, showChordSymbols);
    load(kShowScalesKey, showScales);
    load(kShowFunctionsKey, showFunctions);
}

void QRVHistoryStaffViewController::saveShowSettings()
{
    auto& store = plat::UserDefaults::standard();
    store.setBool(kShowArrowsKey, showArrowsAndBrackets);
    store.setBool(kShowChordsKey, showChordSymbols);
    store.setBool(kShowScalesKey, showScales);
    store.setBool(kShowFunctionsKey, showFunctions);
}

void QRVHistoryStaffViewController::applyLayersVisibility()
{
    // Only layer visibility changes here; update schedules a repaint of the host without calling
    // redrawStaff.
    staffView->setLayersVisible(showArrowsAndBrackets, showScales, showFunctions, showChordSymbols);
    if (staffHost)
        staffHost->update();
}

void QRVHistoryStaffViewController::toggleShowArrows()
{
    // toggleOnOff flips the button and returns its new state, which becomes the flag.
    showArrowsAndBrackets = cadenceButton->toggleOnOff();
    // Arrows are never shown without the chord symbols they join.
    if (showArrowsAndBrackets && !showChordSymbols) {
        showChordSymbols = true;
        chordSymbolButton->setSelected(true);
        chordSymbolButton->updateTint();
    }
    applyLayersVisibility();
}

void QRVHistoryStaffViewController::toggleShowChords()
{
    showChordSymbols = chordSymbolButton->toggleOnOff();
    // Hiding chord symbols hides the arrows too, and the arrow button shows it, the reverse of
    // toggleShowArrows.
    if (!showChordSymbols) {
        showArrowsAndBrackets = false;
        cadenceButton->setSelected(false);
        cadenceButton->updateTint();
    }
    applyLayersVisibility();
}

void QRVHistoryStaffViewController::toggleShowScales()
{
    showScales = scaleButton->toggleOnOff();
    applyLayersVisibility();
}

void QRVHistoryStaffViewController::toggleShowFunctions()
{
    showFunctions = functionalButton->toggleOnOff();
    applyLayersVisibility();
}

void QRVHistoryStaffViewController::toggleTensionsInChords()
{
    // The tensions flag lives in the global music settings, so it reaches beyond this panel.
    // Changed chord texts need a full redraw of the history rather than a visibility change.
    gms->showTensionsInChordSymbols = tensionsButton->toggleOnOff();
    drawHistory();
}

void QRVHistoryStaffViewController::updateButtons()
{
    const QColor on = plat::SystemColors::lightGray();
    const QColor off = plat::SystemColors::darkGray();
    chordSymbolButton->setupOnSymbol(QStringLiteral("g.circle.fill"), QStringLiteral("g.circle"), true,
                                     showChordSymbols, false, on, off);
    scaleButton->setupOnSymbol(QStringLiteral("s.circle.fill"), QStringLiteral("s.circle"), true, showScales, false, on,
                               off);
    functionalButton->setupOnSymbol(QStringLiteral("florinsign.circle.fill"), QStringLiteral("florinsign.circle"), true,
                                    showFunctions, false, on, off);
    tensionsButton->setup(QStringLiteral("jazzon.fill"), QStringLiteral("jazzon"), true,
                          gms->showTensionsInChordSymbols, false, on, off);
    cadenceButton->setup(QStringLiteral("cadbutton.fill"), QStringLiteral("cadbutton"), true, showArrowsAndBrackets,
                         false, on, off);
    // The play button always starts in its off state.
    playButton->setupOnSymbol(QStringLiteral("arrowtriangle.right.square.fill"),
                              QStringLiteral("arrowtriangle.right.square"), true, false, false, on, off);
    // Applying visibility last brings the flags loaded from user defaults onto the staff.
    applyLayersVisibility();
}

void QRVHistoryStaffViewController::handleTap(const QPointF& location)
{
    // The staff view handles the tap itself; the host is repainted to show any change.
    staffView->handleTap(location);
    if (staffHost)
        staffHost->update();
}
