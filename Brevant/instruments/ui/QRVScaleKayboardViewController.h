#pragma once
#include "Brevant/instruments/ui/QRVInstrumentPanelScreen.h"

#include <QPointer>
#include <QRectF>
#include <memory>

class QCheckBox;
class QLabel;
class QRVMIDIKeyKeyboard;
namespace plat {
class Button;
}

// The scales keyboard (panel 4): while on screen it shows the scale of each
// chord played on the function map on a two-octave keyboard, chord tones in
// the root colour and, with its switch on, tensions and avoid notes in their
// own colours (from the next chord on); it plays the scale up and down.
class QRVScaleKayboardViewController : public QRVInstrumentPanelScreen {
    Q_OBJECT
public:
    explicit QRVScaleKayboardViewController(QWidget* parent = nullptr);

    QPointer<plat::Button> playButton;
    QPointer<QWidget> keyboardContainer;
    QPointer<QRVMIDIKeyKeyboard> keyboardView;
    QPointer<QCheckBox> chordtonesButton;
    QPointer<QLabel> scaleNameLabel;
    std::vector<QRVKeyboardMidiNote> curScaleMidis;
    QRectF previousFrame;

    void showPlayedScale(const std::vector<QRVKeyboardMidiNote>& notes, const QString& chordScaleName) override;
    virtual void applyTensionSwitch();
    virtual void layoutKeyboard();
    void playScaleAction();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
