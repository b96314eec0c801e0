#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/songs/QRVEditorPanelDelegate.h"

#include <QPointer>

class QRVAnnounceButton;
class QRVProgressionDataDelegate;
namespace plat {
class Screen;
}

// The editor menu's second row: the two ways of writing a chord chart, a
// new song or the current one edited, both ending on the chord-chart input
// screen. A new song is preceded by the save question; a song delivered
// with the program is first copied as "<title> (A)" (once: not again while
// edit mode is on). The song editor, the new-song options and the lead sheet
// are reached through the hooks the shell fills (QRVSongEditorHooks).
class QRVAnalyzerTableViewCell : public QRVExpandableTableViewCell, public QRVEditorPanelDelegate {
    Q_OBJECT
public:
    explicit QRVAnalyzerTableViewCell(QWidget* parent = nullptr);
    ~QRVAnalyzerTableViewCell() override;

    QPointer<QRVAnnounceButton> newSongButton;
    QPointer<QRVAnnounceButton> editCurrentSongButton;
    QRVProgressionDataDelegate* delegate = nullptr;
    QPointer<QRVAnnounceButton> scanSongButton;

    double openHeight() const override { return 416.0; }
    int helpTipID() const override { return 77; }
    void setOpen(bool open) override;

    void progressionChanged() override;
    void editModeChanged() override { }

    void newSong();
    void startNewSong();
    void presentNewSongOptions();
    void editCurrentSong();
    void renameCopyLater();
    void renameCopy();
    void openInputScreenLater();
    // The chart input with the scanner over it: a printed chart read from an
    // image or the camera, handed to the chart input.
    void scanSong();
    void presentNewProgressionOptions(plat::Screen* from);

private:
    void refreshEnabled();
};
