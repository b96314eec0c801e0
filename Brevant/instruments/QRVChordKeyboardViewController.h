#pragma once
#include "Brevant/instruments/QRVInstrumentPanelScreen.h"
#include "Brevant/playback/QRVEnhanceVoicingInfo.h"

#include <QPointer>
#include <QRectF>
#include <memory>

class QLabel;
class QRVMIDIKeyKeyboard;
namespace plat {
class Button;
}

// The voicings keyboard (panel 3): while on screen it shows the voicing of
// each chord played on the function map on a four-octave keyboard (the
// first note in the root colour) under the chord-scale name, plays it again
// and steps through the current voicing player's other voicings, numbered.
class QRVChordKeyboardViewController : public QRVInstrumentPanelScreen {
    Q_OBJECT
public:
    explicit QRVChordKeyboardViewController(QWidget* parent = nullptr);

    QRVEnhanceVoicingInfo lastEVPlayed;
    QPointer<QWidget> keyboardContainer;
    QPointer<plat::Button> prevVButton;
    QPointer<QLabel> voicingIndexLabel;
    QPointer<plat::Button> nextVButton;
    QPointer<plat::Button> playButton;
    QPointer<QLabel> chordscaleLabel;
    QPointer<QRVMIDIKeyKeyboard> keyboardView;
    QRectF lastFrame;

    void showPlayedChord(const QRVEnhanceVoicingInfo& voicingInfo, const QString& chordScaleName) override;
    virtual void stepVoicing(bool forward);
    virtual void resetPanel();
    virtual void layoutKeyboard();
    void playLastChord();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
