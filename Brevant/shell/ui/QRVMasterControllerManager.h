#pragma once
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Platform/ui/Application.h"

#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QRVData;
class QRVProgressionSaveDelegate;
namespace plat {
class Application;
class Screen;
} // namespace plat

// Holds the root screens and the panel screens of the program: creates the
// main screen and each panel on first request and keeps it, records which
// screens are open (indexed by controller ID), knows the program's name and
// version, and replaces the window's root screen after launch. The screens
// reach it through QRVControllerManagerAccess, which it hands down at start.
//
// Controller IDs: 0 what's-new pager, 1 main screen, 3 chord keyboard,
// 4 scale keyboard, 5 map, 6 lead sheet, 7 guitar, 8 history staff.
class QRVMasterControllerManager : public QRVControllerManagerAccess {
public:
    // The process-wide instance; empty until a user creates it.
    static std::shared_ptr<QRVMasterControllerManager>& shared();
    // The shared instance, created first when it is empty.
    static QRVMasterControllerManager& sharedManager();
    // The song editor, for the screens outside song editing that save the
    // loaded song or change its saved mark.
    static QRVProgressionSaveDelegate& progressionEditor();

    // Hands the shared manager down to the screens (QRVControllerManagerAccess):
    // done at start, again harmless.
    static void provideAccess();

    QRVMasterControllerManager();
    // Frees the screens it made that nothing shows (no parent widget); the
    // shared one goes as the application object goes.
    ~QRVMasterControllerManager() override;

    // The application the manager was made for (cleared when it goes).
    QPointer<plat::Application> appDel;
    std::array<bool, 18> openControllerIDs{};
    QString appName;
    QString appVersion;
    QRVData& datix;
    QString lastInstalledVersion = QStringLiteral("0.0");
    QPointer<plat::Screen> realMasterVC;
    QPointer<plat::Screen> realWhatsNewVC;
    QPointer<plat::Screen> realChorKeyboardVC;
    QPointer<plat::Screen> realScaleKeyboardVC;
    QPointer<plat::Screen> realGuitarVC;
    QPointer<plat::Screen> realHistoryVC;
    QPointer<plat::Screen> realMapController;
    QPointer<plat::Screen> realMultiStaffController;
    bool isToolBarOpen = false;
    bool isLoopPanelOpen = false;

    // The main screen, created on first request.
    plat::Screen* masterVC() override;
    // The panel screen of the ID, created on first request (IDs other than
    // 4 to 8 ask for the chord keyboard).
    plat::Screen* panelController(int forID) override;
    // Forgets the panel of an ID, so that the next request makes a new one:
    // one shown somewhere stays with its holder there, one nothing shows goes.
    void releasePanel(int forID);
    void closeAllPanels();
    // Kind 1: closes the panels and, half a second later, makes the main
    // screen inside a navigation controller the window's root. The main
    // screen is made and loaded during that half second.
    void showRootAfterDelay(int kind);
    bool checkIfNewVersion();
    // Applies a transposition left pending in the playback settings to the
    // key of the map: the settings' transposition goes back to 0 first, so
    // it applies once however often it is called; the new root becomes the
    // slash-staff settings' original map key.
    void applyPendingTransposition();

    // Sets or clears the open flag of an ID; IDs outside the array (-1 for
    // an empty half) are ignored.
    void setControllerOpen(int id, bool open) override;
    // What the screens read and set through QRVControllerManagerAccess.
    plat::Screen* createdMasterVC() const override;
    plat::Screen* createdPanel(int forID) const override;
    bool isControllerOpen(int id) const override;
    bool toolBarOpen() const override;
    void setToolBarOpen(bool open) override;
    bool loopPanelOpen() const override;
    void setLoopPanelOpen(bool open) override;
    QRVProgressionSaveDelegate& songSaving() override;

    // True when the manager holds this screen in one of its fields.
    bool holdsScreen(const plat::Screen* screen) const;

    // The interface file (class name) of the panel of an ID.
    static QString panelInterfaceFile(int forID);

private:
    // Every field that holds a screen.
    std::array<QPointer<plat::Screen>*, 8> screenFields();
    QPointer<plat::Screen>& panelField(int forID);
    const QPointer<plat::Screen>& panelField(int forID) const;
    static void release(QPointer<plat::Screen>& field);
};
