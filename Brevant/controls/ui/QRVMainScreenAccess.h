#pragma once
#include <QtGlobal>
#include <memory>

class QRVInversionsPanelAccess;
class QRVOnOffButtonTwoImages;
class QRVPairVoicingsMaster;
namespace plat {
class Screen;
}

// What the screens of the songs, the menus and the lead sheet ask of the main
// screen beyond the delegates it implements (QRVMapChangesDelegate,
// QRVMultiStaffAnnouncementDelegate, QRVMenuPlaybackDelegate...): its
// toggles and edit button, the map it shows, the chart input, the voicing
// players, the inversions panel. The main screen (shell) implements it.
class QRVMainScreenAccess {
public:
    virtual ~QRVMainScreenAccess() = default;

    // The tool buttons follow the settings again.
    virtual void refreshToggleStates() = 0;
    // The edit-mode button, null before it is made.
    virtual QRVOnOffButtonTwoImages* editModeButton() = 0;
    // The map screen when the main screen shows it, else null.
    virtual plat::Screen* mapControllerIfOpen() = 0;
    // After the open song was deleted: the first song there is, or the empty
    // state when none is left.
    virtual void openDeletedSongsSuccessor() = 0;
    // The chart input, empty or at the page scanner.
    virtual void openInputKeyboard() = 0;
    virtual void openInputKeyboardToScan() = 0;
    virtual void selectVoicingPlayer(qint64 playerIndex) = 0;
    // The voicing players of the map's functions.
    virtual std::shared_ptr<QRVPairVoicingsMaster> voicingPlayers() const = 0;
    // True when the main screen asked for the saved song to load at launch.
    virtual bool initialProgressionLoadingRequested() const = 0;
    // The inversions panel, or null.
    virtual QRVInversionsPanelAccess* inversionsPanel() = 0;

    // The main screen's calls when the screen is the main screen, else null.
    static QRVMainScreenAccess* of(plat::Screen* screen);
};
