#pragma once
#include "Brevant/playback/QRVAudioPlayer.h"
#include "Platform/ui/Screen.h"

#include <QRectF>
#include <memory>

// What the instrument panels (guitar 7, voicings keyboard 3, scales keyboard
// 4) share: the shared chord player, taken at creation, whose listener slot
// the panel fills while it is on screen; its open flag in the controller
// manager; closing what it presents when it leaves the screen. A panel
// answers the chord-player events it shows and ignores the others.
class QRVInstrumentPanelScreen : public plat::Screen, public QRVChordPlayedDelegate {
    Q_OBJECT
public:
    using ListenerSlot = QRVChordPlayedDelegate* QRVAudioPlayer::*;

    QRVInstrumentPanelScreen(int panelID, ListenerSlot slot, QWidget* parent = nullptr);
    ~QRVInstrumentPanelScreen() override;

    std::shared_ptr<QRVAudioPlayer> player;

    void showPlayedChord(const QRVEnhanceVoicingInfo&, const QString&) override { }
    void showPlayedScale(const std::vector<QRVKeyboardMidiNote>&, const QString&) override { }
    void addPlayedChordToHistory(const QRVEnhanceVoicingInfo&, const QString&,
                                 const std::shared_ptr<QRVSimpleFunctionWithInversion>&) override
    {
    }

protected:
    // Marks the panel open in the controller manager (its view loaded).
    void markOpen();
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // True once per change of the container's frame (kept in `last`).
    static bool containerMoved(const QWidget* container, QRectF& last);

private:
    int panelID;
    ListenerSlot slot;
};
