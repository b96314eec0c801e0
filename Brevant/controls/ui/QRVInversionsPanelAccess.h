#pragma once

namespace plat {
class Screen;
}

// What the lead sheet asks of the main screen's inversions panel while it
// shows a chosen or a playing chord: the inversion button to light, and the
// bass whose motion the panel counts.
class QRVInversionsPanelAccess {
public:
    virtual ~QRVInversionsPanelAccess() = default;
    // Shows inversion id as chosen without changing the settings.
    virtual void selectInversionButton(int id) = 0;
    // A new bass (pitch class); -1 forgets the previous bass.
    virtual void detectBassMotion(int newBassMidi) = 0;

    // The panel's calls when the screen is the inversions panel (which
    // implements them), else null.
    static QRVInversionsPanelAccess* of(plat::Screen* screen);
    // The inversions panel of the controller manager's main screen (the main
    // screen is created when the manager holds none), or null.
    static QRVInversionsPanelAccess* ofMainScreen();
};
