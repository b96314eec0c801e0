#pragma once
#include "Brevant/instruments/ui/QRVInstrumentPanelScreen.h"
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"

#include <QPointer>
#include <QRectF>
#include <QString>

class QLabel;
namespace plat {
class Button;
}

// What the panels that step through a chord's shapes share (the voicings
// keyboard 3 and the guitar panel 7): the row of controls (previous, number,
// next, play, chord-scale name) over the instrument's container, the last
// chord heard and the container's last frame. The panel starts reset when its
// view loads.
class QRVSteppingPanelScreen : public QRVInstrumentPanelScreen {
    Q_OBJECT
public:
    QRVSteppingPanelScreen(int panelID, ListenerSlot slot, const QString& playTip, QWidget* parent = nullptr);

    QPointer<QWidget> keyboardContainer;
    QPointer<plat::Button> prevVButton;
    QPointer<QLabel> voicingIndexLabel;
    QPointer<plat::Button> nextVButton;
    QPointer<plat::Button> playButton;
    QPointer<QLabel> chordscaleLabel;
    QRVEnhanceVoicingInfo lastEVPlayed;
    QRectF lastFrame;

    // The empty panel: no chord name, the buttons hidden.
    virtual void resetPanel() = 0;

protected:
    void viewDidLoad() override;
};
