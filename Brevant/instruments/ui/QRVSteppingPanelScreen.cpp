/*
 * Builds the shared control row with its stepping controls and keeps each part in a member for
 * subclasses. When the view loads, it marks the panel open and then calls the subclass's
 * resetPanel.
 */
#include "Brevant/instruments/ui/QRVSteppingPanelScreen.h"

#include "Brevant/instruments/ui/QRVInstrumentPanelParts.h"
#include "Platform/ui/Button.h"

#include <QLabel>

QRVSteppingPanelScreen::QRVSteppingPanelScreen(int panelID, ListenerSlot slot, const QString& playTip, QWidget* parent)
    : QRVInstrumentPanelScreen(panelID, slot, parent)
{
    const QRVInstrumentPanelParts parts = QRVInstrumentPanelParts::build(this, true, playTip);
    keyboardContainer = parts.container;
    chordscaleLabel = parts.chordscaleLabel;
    prevVButton = parts.prevVButton;
    voicingIndexLabel = parts.voicingIndexLabel;
    nextVButton = parts.nextVButton;
    playButton = parts.playButton;
}

void QRVSteppingPanelScreen::viewDidLoad()
{
    markOpen();
    resetPanel();
}
