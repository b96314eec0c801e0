/*
 * Shows a guitar shape of the chord-scale pair for each chord the player reports, and lets the
 * user play it and cycle through the pair's other shapes. showPlayedChord picks the shape nearest
 * the last shape played. showGuitarChord stores that shape with its root, name and pair in the cur
 * fields and draws it. playCurrentGuitarChord plays it and records it in the status master, which
 * steers the next pick. An empty curChordData marks a chord with no shape, and playing and
 * stepping then do nothing.
 */
#include "Brevant/instruments/ui/QRVGuitarPanelViewController.h"

#include "Brevant/instruments/QRVGuitarChordsMaster.h"
#include "Brevant/instruments/ui/QRVGuitarView.h"
#include "Brevant/instruments/ui/QRVInstrumentPanelParts.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/ui/Button.h"

#include <QLabel>

namespace {
constexpr int kGuitarPanelID = 7;
}

QRVGuitarPanelViewController::QRVGuitarPanelViewController(QWidget* parent)
    : QRVSteppingPanelScreen(kGuitarPanelID, &QRVAudioPlayer::guitarInPanelDelegate,
                             QStringLiteral("Play the guitar chord"), parent)
    , guitarChordsMaster(QRVGuitarChordsMaster::sharedGuitarChordsMaster())
    , pairGMaster(QRVPairsGuitarChordsMaster::sharedPairsGuitarChordsMaster())
{
    setObjectName(QStringLiteral("QRVGuitarPanelViewController"));
    prevVButton->setToolTip(QStringLiteral("Previous guitar chord"));
    nextVButton->setToolTip(QStringLiteral("Next guitar chord"));
    guitarView = new QRVGuitarView(keyboardContainer);
    guitarView->setObjectName(QStringLiteral("guitarView"));
    connect(playButton, &QAbstractButton::clicked, this, [this] { playCurrentGuitarChord(); });
    connect(prevVButton, &QAbstractButton::clicked, this, [this] { previousVoicing(); });
    connect(nextVButton, &QAbstractButton::clicked, this, [this] { nextVoicing(); });
}

void QRVGuitarPanelViewController::viewDidLayoutSubviews()
{
    if (containerMoved(keyboardContainer, lastFrame))
        layoutGuitarView();
}

void QRVGuitarPanelViewController::setButtonsVisible(bool visible)
{
    playButton->setVisible(visible);
    prevVButton->setVisible(visible);
    nextVButton->setVisible(visible);
}

void QRVGuitarPanelViewController::resetPanel()
{
    // Rebuilds the neck with 14 frets and hides every dot.
    guitarView->setFretCount(14);
    chordscaleLabel->clear();
    setButtonsVisible(false);
    voicingIndexLabel->hide();
}

void QRVGuitarPanelViewController::layoutGuitarView()
{
    // A box 2.9 times as wide as high, centred in the container.
    const QRectF box = QRVInstrumentPanelParts::fittedBox(keyboardContainer->size(), 2.9);
    guitarView->setGeometry(box.toRect());
    guitarView->redraw();
}

void QRVGuitarPanelViewController::showPlayedChord(const QRVEnhanceVoicingInfo& voicingInfo,
                                                   const QString& chordScaleName)
{
    lastEVPlayed = voicingInfo;
    const QRVGuitarChordData& last = QRVStatusMaster::sharedStatusMaster().lastGuitarChordCDataPlayed;
    // cuerdaRoot counts strings from 1, hence the minus one: root string 5 reads noteDataArray[4].
    // Its relative fret is the reference for choosing the closest shape.
    const qint64 previous = last.noteDataArray[size_t(last.cuerdaRoot - 1)].relativeFretNum;
    const std::optional<QRVGuitarChordData> shape =
        pairGMaster.closestGuitarChord(voicingInfo.pairCatID, voicingInfo.rootMidiMod12, previous);
    chordscaleLabel->show();
    if (!shape) {
        // A pair without shapes: its name over an empty neck, nothing to play.
        curChordData.reset();
        // Root, name and pair are still stored, while the reset optional makes play and step
        // return at once.
        curRootMidi = voicingInfo.rootMidiMod12;
        curPairString = chordScaleName;
        curPairCatMID = voicingInfo.pairCatID;
        guitarView->clearChord();
        guitarView->redraw();
        chordscaleLabel->setText(chordScaleName + QLatin1Char('\n') + noShapeText());
        setButtonsVisible(false);
        return;
    }
    showGuitarChord(*shape, voicingInfo.rootMidiMod12, chordScaleName, voicingInfo.pairCatID);
    // The buttons appear only when a shape exists.
    setButtonsVisible(true);
}

void QRVGuitarPanelViewController::showGuitarChord(const QRVGuitarChordData& shape, qint64 rootMidi,
                                                   const QString& pairString, qint64 pairCatID)
{
    // Stepping and playing read these fields, not the view.
    curChordData = shape;
    curRootMidi = rootMidi;
    curPairString = pairString;
    curPairCatMID = pairCatID;
    guitarView->showChord(shape, rootMidi);
    guitarView->redraw();
    // The pair's name, then what this shape holds of it: a shape that adds
    // a tension or leaves a chord tone out says so under the name.
    const QString tones = pairGMaster.shapeTonesText(shape, pairCatID);
    // An empty tones text leaves the name alone on one line.
    chordscaleLabel->setText(tones.isEmpty() ? pairString : pairString + QLatin1Char('\n') + tones);
}

void QRVGuitarPanelViewController::playCurrentGuitarChord()
{
    if (!curChordData)
        return;
    player->playMidiString(curChordData->midiNotesText(curRootMidi));
    // This is recorded only on play, so the next chord's shape is sought near the last one heard,
    // not the last one shown.
    QRVStatusMaster::sharedStatusMaster().lastGuitarChordCDataPlayed = *curChordData;
}

void QRVGuitarPanelViewController::stepVoicing(bool forward)
{
    if (!curChordData)
        return;
    // Only the shapes that fit this root above the nut.
    const std::vector<QRVGuitarChordData> list = pairGMaster.shapesAboveTheNut(curPairCatMID, curRootMidi);
    if (list.empty())
        return;
    // With three shapes, last is 2. From 1, next gives 2 and then 0. From 0, previous gives 2. A
    // left-over index of 5 gives 0 going forward and 2 going back.
    const qint64 last = qint64(list.size()) - 1;
    // The index kept from a longer list of an earlier chord may lie past this
    // one: next then starts over, previous lands on the last shape.
    if (forward)
        curGPairIndex = curGPairIndex >= last ? 0 : curGPairIndex + 1;
    else
        curGPairIndex = curGPairIndex <= 0 || curGPairIndex > last ? last : curGPairIndex - 1;
    showGuitarChord(list[size_t(curGPairIndex)], curRootMidi, curPairString, curPairCatMID);
    // A step also plays the new shape, which makes it the last played.
    playCurrentGuitarChord();
}

QString QRVGuitarPanelViewController::noShapeText()
{
    return QStringLiteral("No guitar shape fits this chord");
}

void QRVGuitarPanelViewController::previousVoicing()
{
    stepVoicing(false);
}

void QRVGuitarPanelViewController::nextVoicing()
{
    stepVoicing(true);
}
