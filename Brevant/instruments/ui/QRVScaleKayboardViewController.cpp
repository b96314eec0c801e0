/*
 * Panel 4 screen. It builds the shared panel parts plus a Tensions check box and owns a
 * QRVMIDIKeyKeyboard inside the parts' container. showPlayedScale displays each scale it receives
 * and keeps its notes for the play button. viewDidLoad sets up a two-octave keyboard and seeds the
 * switch from stored defaults. Layout passes resize the keyboard only when the container has
 * moved. The switch only sets a flag on the keys, which takes effect the next time notes are
 * marked.
 */
#include "Brevant/instruments/ui/QRVScaleKayboardViewController.h"

#include "Brevant/instruments/ui/QRVInstrumentPanelParts.h"
#include "Brevant/instruments/ui/QRVMIDIKeyKeyboard.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Button.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kScaleKeyboardID = 4;
}

QRVScaleKayboardViewController::QRVScaleKayboardViewController(QWidget* parent)
    : QRVInstrumentPanelScreen(kScaleKeyboardID, &QRVAudioPlayer::scaleInPanelDelegate, parent)
{
    setObjectName(QStringLiteral("QRVScaleKayboardViewController"));
    const QRVInstrumentPanelParts parts =
        QRVInstrumentPanelParts::build(this, false, QStringLiteral("Play the scale up and down"));
    keyboardContainer = parts.container;
    scaleNameLabel = parts.chordscaleLabel;
    scaleNameLabel->setObjectName(QStringLiteral("scaleNameLabel"));
    playButton = parts.playButton;
    chordtonesButton = new QCheckBox(QStringLiteral("Tensions"), this);
    chordtonesButton->setObjectName(QStringLiteral("chordtonesButton"));
    chordtonesButton->setToolTip(QStringLiteral("Show tensions and avoid notes in their colours from the next chord"));
    chordtonesButton->setStyleSheet(QStringLiteral("color: #dddddd;"));
    // The check box goes into the layout's first row after its first widget; if item 0 is not a
    // horizontal box layout, the box stays an unplaced child of the screen.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()->itemAt(0)->layout()))
        row->insertWidget(1, chordtonesButton);
    keyboardView = new QRVMIDIKeyKeyboard(keyboardContainer);
    keyboardView->setObjectName(QStringLiteral("keyboardView"));
    connect(playButton, &QAbstractButton::clicked, this, [this] { playScaleAction(); });
    // Bound to toggled, so every change of state runs applyTensionSwitch, which is why viewDidLoad
    // blocks signals while seeding the box.
    connect(chordtonesButton, &QAbstractButton::toggled, this, [this] { applyTensionSwitch(); });
}

void QRVScaleKayboardViewController::viewDidLoad()
{
    // Range 0–24 gives 25 keys over two octaves, 14 white keys, with no closing key.
    keyboardView->configure(0, 24, false);
    // Read only: nothing writes the key, so the switch starts off.
    plat::UserDefaults& defaults = plat::UserDefaults::standard();
    if (defaults.contains(QStringLiteral("showTensionsInKeyboard"))) {
        const bool show = defaults.boolForKey(QStringLiteral("showTensionsInKeyboard"));
        // The flag is written on the keys as well as on the keyboard, because the keys read their
        // own copy when they are marked.
        for (QRVKeyLayer& key : keyboardView->keysArray)
            key.isShowingTension = show;
        keyboardView->realShowTensions = show;
    }
    // The blocker keeps the programmatic setChecked from firing toggled and running
    // applyTensionSwitch during setup.
    const QSignalBlocker quiet(chordtonesButton);
    chordtonesButton->setChecked(keyboardView->realShowTensions);
    scaleNameLabel->clear();
    // Play and the switch stay hidden until showPlayedScale brings the first scale.
    playButton->hide();
    chordtonesButton->hide();
    markOpen();
}

void QRVScaleKayboardViewController::viewDidLayoutSubviews()
{
    // Relayout happens only when containerMoved reports a change against previousFrame.
    if (containerMoved(keyboardContainer, previousFrame))
        layoutKeyboard();
}

void QRVScaleKayboardViewController::showPlayedScale(const std::vector<QRVKeyboardMidiNote>& notes,
                                                     const QString& chordScaleName)
{
    // The notes are kept so that playScaleAction can replay the last scale shown.
    curScaleMidis = notes;
    keyboardView->showScaleNotes(notes);
    scaleNameLabel->setText(chordScaleName);
    playButton->show();
    chordtonesButton->show();
}

void QRVScaleKayboardViewController::applyTensionSwitch()
{
    // The keys keep their colours until they are next marked.
    const bool show = chordtonesButton->isChecked();
    for (QRVKeyLayer& key : keyboardView->keysArray)
        key.isShowingTension = show;
    keyboardView->realShowTensions = show;
}

void QRVScaleKayboardViewController::layoutKeyboard()
{
    keyboardView->setGeometry(QRVInstrumentPanelParts::fittedBox(keyboardContainer->size(), 2.9).toRect());
    // The keys are reshaped to the keyboard's new size without being recreated.
    keyboardView->drawKeys(false);
}

void QRVScaleKayboardViewController::playScaleAction()
{
    // Nothing is played before a first scale has arrived.
    if (curScaleMidis.empty())
        return;
    std::vector<qint64> degrees;
    // Only the MIDI numbers go to the player; the tension, chord-tone and avoid flags are dropped.
    for (const QRVKeyboardMidiNote& note : curScaleMidis)
        degrees.push_back(note.midi());
    player->playScale(degrees, true);
}
