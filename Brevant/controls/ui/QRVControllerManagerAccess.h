#pragma once
#include <functional>

class QRVProgressionSaveDelegate;
namespace plat {
class Screen;
}

// What the screens ask of the holder of the program's root and panel screens
// (the shell's controller manager): the main screen and the panels by
// controller ID, made on first request; which of them are open; the tool bar
// and loop panel flags; the song editor's saving. The shell implements it and
// hands it down at start (setProvider); in a program without the shell there
// is none, and the screens do without.
//
// Controller IDs: 0 what's-new pager, 1 main screen, 3 chord keyboard,
// 4 scale keyboard, 5 map, 6 lead sheet, 7 guitar, 8 history staff.
class QRVControllerManagerAccess {
public:
    virtual ~QRVControllerManagerAccess() = default;

    // The main screen, made on first request.
    virtual plat::Screen* masterVC() = 0;
    // The panel screen of the ID, made on first request.
    virtual plat::Screen* panelController(int forID) = 0;
    // The main screen or the panel of the ID when it is made, else null.
    virtual plat::Screen* createdMasterVC() const = 0;
    virtual plat::Screen* createdPanel(int forID) const = 0;
    // The open flag of an ID (false outside the IDs).
    virtual bool isControllerOpen(int id) const = 0;
    virtual void setControllerOpen(int id, bool open) = 0;
    // The song editor's tool bar and the loop panel, presented over the main
    // screen.
    virtual bool toolBarOpen() const = 0;
    virtual void setToolBarOpen(bool open) = 0;
    virtual bool loopPanelOpen() const = 0;
    virtual void setLoopPanelOpen(bool open) = 0;
    // The song editor, for the screens outside song editing that save the
    // loaded song or change its saved mark.
    virtual QRVProgressionSaveDelegate& songSaving() = 0;

    // The shell's manager: made when there is none (shared) or only when it
    // is made already (sharedIfCreated); null without a provider.
    static QRVControllerManagerAccess* shared();
    static QRVControllerManagerAccess* sharedIfCreated();
    // Given the shell's manager, making it first when `create`.
    using Provider = std::function<QRVControllerManagerAccess*(bool create)>;
    static void setProvider(Provider provider);
};
