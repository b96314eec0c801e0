#pragma once
#include "Brevant/instruments/ui/QRVSteppingPanelScreen.h"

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
class QRVChordKeyboardViewController : public QRVSteppingPanelScreen {
    Q_OBJECT
public:
    explicit QRVChordKeyboardViewController(QWidget* parent = nullptr);

    QPointer<QRVMIDIKeyKeyboard> keyboardView;

    void showPlayedChord(const QRVEnhanceVoicingInfo& voicingInfo, const QString& chordScaleName) override;
    virtual void stepVoicing(bool forward);
    void resetPanel() override;
    virtual void layoutKeyboard();
    void playLastChord();

protected:
    void viewDidLayoutSubviews() override;
};
