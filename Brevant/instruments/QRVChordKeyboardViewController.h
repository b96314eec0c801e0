#pragma once
#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVEnhanceVoicingInfo.h"
#include "Platform/ui/Screen.h"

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
class QRVChordKeyboardViewController : public plat::Screen, public QRVChordPlayedDelegate {
    Q_OBJECT
public:
    explicit QRVChordKeyboardViewController(QWidget* parent = nullptr);
    ~QRVChordKeyboardViewController() override;

    std::shared_ptr<QRVAudioPlayer> player;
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
    void showPlayedScale(const std::vector<QRVKeyboardMidiNote>&, const QString&) override { }
    void addPlayedChordToHistory(const QRVEnhanceVoicingInfo&, const QString&,
                                 const std::shared_ptr<QRVSimpleFunctionWithInversion>&) override
    {
    }
    virtual void stepVoicing(bool forward);
    virtual void resetPanel();
    virtual void layoutKeyboard();
    void playLastChord();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
};
