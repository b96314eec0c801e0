/*
 * Shows each voicing the chord player reports on a MIDI keyboard and lets the user replay it or
 * step to neighbouring voicings. showPlayedChord arrives through the player's listener slot, which
 * the base fills while the panel is on screen. It keeps the voicing in lastEVPlayed, which
 * playLastChord replays and stepVoicing replaces with its neighbour. The keyboard sits inside
 * keyboardContainer and is refitted only when that container's frame changes.
 */
#include "Brevant/instruments/ui/QRVChordKeyboardViewController.h"

#include "Brevant/instruments/ui/QRVInstrumentPanelParts.h"
#include "Brevant/instruments/ui/QRVMIDIKeyKeyboard.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/ui/Button.h"

#include <QLabel>

namespace {
constexpr int kChordKeyboardID = 3;
}

QRVChordKeyboardViewController::QRVChordKeyboardViewController(QWidget* parent)
    : QRVSteppingPanelScreen(kChordKeyboardID, &QRVAudioPlayer::keyboardInPanelDelegate,
                             QStringLiteral("Play the voicing again"), parent)
{
    setObjectName(QStringLiteral("QRVChordKeyboardViewController"));
    // Parented to the container, so the box from fittedBox is in the container's coordinates.
    keyboardView = new QRVMIDIKeyKeyboard(keyboardContainer);
    keyboardView->setObjectName(QStringLiteral("keyboardView"));
    connect(playButton, &QAbstractButton::clicked, this, [this] { playLastChord(); });
    connect(prevVButton, &QAbstractButton::clicked, this, [this] { stepVoicing(false); });
    connect(nextVButton, &QAbstractButton::clicked, this, [this] { stepVoicing(true); });
}

void QRVChordKeyboardViewController::viewDidLayoutSubviews()
{
    // containerMoved also stores the new frame in lastFrame, so a layout pass with an unchanged
    // container skips the refit.
    if (containerMoved(keyboardContainer, lastFrame))
        layoutKeyboard();
}

void QRVChordKeyboardViewController::resetPanel()
{
    chordscaleLabel->clear();
    playButton->hide();
    prevVButton->hide();
    nextVButton->hide();
    voicingIndexLabel->hide();
    keyboardView->configure(36, 84, true);
}

void QRVChordKeyboardViewController::layoutKeyboard()
{
    // Width 5.1 times height, centred: a 510 by 120 container yields a 510 by 100 keyboard at y
    // 10.
    keyboardView->setGeometry(QRVInstrumentPanelParts::fittedBox(keyboardContainer->size(), 5.1).toRect());
    keyboardView->drawKeys(false);
}

void QRVChordKeyboardViewController::showPlayedChord(const QRVEnhanceVoicingInfo& voicingInfo,
                                                     const QString& chordScaleName)
{
    playButton->show();
    prevVButton->show();
    nextVButton->show();
    // The number is a position among neighbours and is known only after a step, so a new chord
    // hides it.
    voicingIndexLabel->hide();
    chordscaleLabel->setText(chordScaleName);
    keyboardView->showMidiString(voicingInfo.midiString());
    lastEVPlayed = voicingInfo;
}

void QRVChordKeyboardViewController::stepVoicing(bool forward)
{
    voicingIndexLabel->show();
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    // The neighbour is searched within the status master's transposed voicing MIDI range, starting
    // from the voicing last shown.
    const auto neighbour = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->neighbourVoicing(
        lastEVPlayed, forward, status.transposedVoicingsMaxMidi(), status.transposedVoicingsMinMidi(), true);
    lastEVPlayed = neighbour.voicing;
    // Positions count from 0 and the label from 1, so position 0 reads "1".
    voicingIndexLabel->setText(QString::number(neighbour.position + 1));
    const QString midiString = lastEVPlayed.midiString();
    keyboardView->showMidiString(midiString);
    player->playMidiString(midiString);
}

void QRVChordKeyboardViewController::playLastChord()
{
    player->playMidiString(lastEVPlayed.midiString());
}
