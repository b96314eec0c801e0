#include "Brevant/shell/ui/QRVMasterControllerManager.h"

#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Chordwell/core/DeviceType.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"

#include <QCoreApplication>

std::shared_ptr<QRVMasterControllerManager>& QRVMasterControllerManager::shared()
{
    static std::shared_ptr<QRVMasterControllerManager> instance;
    return instance;
}

namespace {

// Run as the application object goes, while widgets can still be freed: the
// shared manager goes first and takes the screens it made that nothing shows
// along (left to the end of the process, they could not be freed at all).
void releaseShared()
{
    QRVMasterControllerManager::shared().reset();
}

} // namespace

QRVMasterControllerManager& QRVMasterControllerManager::sharedManager()
{
    auto& instance = shared();
    if (!instance) {
        instance = std::make_shared<QRVMasterControllerManager>();
        // Once in the list, however often a manager is made.
        qRemovePostRoutine(releaseShared);
        qAddPostRoutine(releaseShared);
    }
    return *instance;
}

namespace {

// The screens reach the manager from the start of any program that holds it.
[[maybe_unused]] const bool accessProvided = (QRVMasterControllerManager::provideAccess(), true);

} // namespace

void QRVMasterControllerManager::provideAccess()
{
    QRVControllerManagerAccess::setProvider([](bool create) -> QRVControllerManagerAccess* {
        return create ? &sharedManager() : shared().get();
    });
}

QRVProgressionSaveDelegate& QRVMasterControllerManager::progressionEditor()
{
    return QRVMasterProgressionEditor::sharedMasterProgressionEditor();
}

QRVMasterControllerManager::QRVMasterControllerManager()
    : appDel(plat::Application::shared())
    , appName(plat::Bundle::applicationName())
    , appVersion(plat::Bundle::applicationVersion())
    , datix(QRVData::sharedQRVData())
{
    openControllerIDs.fill(false);
}

QRVMasterControllerManager::~QRVMasterControllerManager()
{
    // A screen shown somewhere stays with its holder there; one that nothing
    // shows had the manager as its only holder and goes with it. Widgets
    // outlive their application only as garbage: without one they stay.
    if (!QCoreApplication::instance())
        return;
    for (QPointer<plat::Screen>* field : screenFields()) {
        plat::Screen* screen = *field;
        *field = nullptr;
        if (screen && !screen->parentWidget())
            delete screen;
    }
}

std::array<QPointer<plat::Screen>*, 8> QRVMasterControllerManager::screenFields()
{
    return {&realMasterVC, &realWhatsNewVC, &realChorKeyboardVC, &realScaleKeyboardVC,
            &realGuitarVC, &realHistoryVC,  &realMapController,  &realMultiStaffController};
}

plat::Screen* QRVMasterControllerManager::masterVC()
{
    if (!realMasterVC) {
        realMasterVC =
            QRVInterfaceFiles::instantiate(DeviceType::IS_IPAD() ? QStringLiteral("QRVMasterViewController")
                                                                 : QStringLiteral("QRVMasterViewController_IPhone"));
    }
    return realMasterVC;
}

QString QRVMasterControllerManager::panelInterfaceFile(int forID)
{
    switch (forID) {
    case 4:
        return QStringLiteral("QRVScaleKayboardViewController");
    case 5:
        return QStringLiteral("QRVMapaViewController");
    case 6:
        return QStringLiteral("QRVMultiSlashStaffViewController");
    case 7:
        return QStringLiteral("QRVGuitarPanelViewController");
    case 8:
        return QStringLiteral("QRVHistoryStaffViewController");
    default:
        return QStringLiteral("QRVChordKeyboardViewController");
    }
}

const QPointer<plat::Screen>& QRVMasterControllerManager::panelField(int forID) const
{
    return const_cast<QRVMasterControllerManager*>(this)->panelField(forID);
}

QPointer<plat::Screen>& QRVMasterControllerManager::panelField(int forID)
{
    switch (forID) {
    case 4:
        return realScaleKeyboardVC;
    case 5:
        return realMapController;
    case 6:
        return realMultiStaffController;
    case 7:
        return realGuitarVC;
    case 8:
        return realHistoryVC;
    default:
        return realChorKeyboardVC;
    }
}

plat::Screen* QRVMasterControllerManager::panelController(int forID)
{
    QPointer<plat::Screen>& field = panelField(forID);
    if (!field)
        field = QRVInterfaceFiles::instantiate(panelInterfaceFile(forID));
    return field;
}

void QRVMasterControllerManager::release(QPointer<plat::Screen>& field)
{
    // A screen shown somewhere (inside another widget) stays with its holder
    // there; a loose one has nobody else and goes.
    plat::Screen* screen = field;
    field = nullptr;
    if (screen && !screen->parentWidget())
        screen->deleteLater();
}

void QRVMasterControllerManager::releasePanel(int forID)
{
    release(panelField(forID));
}

void QRVMasterControllerManager::closeAllPanels()
{
    openControllerIDs.fill(false);
    release(realGuitarVC);
    release(realMasterVC);
    release(realWhatsNewVC);
    release(realMapController);
    release(realChorKeyboardVC);
    release(realScaleKeyboardVC);
    release(realMultiStaffController);
}

void QRVMasterControllerManager::showRootAfterDelay(int kind)
{
    closeAllPanels();
    if (kind != 1)
        return;
    // The change belongs to the application running now: one that ends
    // before the half second is over takes it along, and no later
    // application's window is changed by it.
    const QPointer<plat::Application> requester = appDel ? appDel.data() : plat::Application::shared();
    plat::Dispatch::mainAfter(0.5, [requester] {
        // The manager may have been replaced meanwhile: use the current one.
        QRVMasterControllerManager& manager = sharedManager();
        plat::Application* app = requester.data();
        if (!app || !app->window())
            return;
        auto* navigation = new QRVNavigationViewController(manager.masterVC());
        app->window()->setRootScreen(navigation);
    });
    // The half second is a wait: the main screen and the map and lead-sheet
    // panels it shows first are made and loaded in it (the voicing player and
    // guitar shapes read, the map drawn), and the music font's engraving
    // values the lead sheet lays out with are read, so that little is left to
    // do when the main screen is shown.
    plat::Dispatch::mainAsync([requester] {
        if (!requester || !requester->window())
            return;
        QRVMasterControllerManager& manager = sharedManager();
        for (plat::Screen* screen : {manager.masterVC(), manager.panelController(5), manager.panelController(6)})
            if (screen)
                screen->loadViewIfNeeded();
        QRVEngravingDefaults::shared();
    });
}

bool QRVMasterControllerManager::checkIfNewVersion()
{
    const QString key = QStringLiteral("lastInstalledVersion");
    if (datix.isKeyPresentInUserDefaults(key))
        lastInstalledVersion = plat::UserDefaults::standard().stringForKey(key);
    if (appVersion == lastInstalledVersion)
        return false;
    lastInstalledVersion = appVersion;
    plat::UserDefaults::standard().setString(key, appVersion);
    return true;
}

void QRVMasterControllerManager::applyPendingTransposition()
{
    // The engine loads the playback settings when it is created.
    QRVConductor::shared();
    QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    const qint64 transposition = settings.transposition;
    if (transposition == 0)
        return;
    const int root = QRVGlobalMusicSettings::sharedGlobalMusicSettings()->gMMs->rootMod12();
    settings.transposition = 0;
    const int newRoot = int(((root + transposition + 12) % 12 + 12) % 12);
    QRVMapKeySharpsMinor& mapKey = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().originalMapKeySM;
    mapKey.rootMod12 = newRoot;
    // The map and its listeners move to the new key (its accidental and
    // minor flag as they were).
    QRVModulationMaster::sharedModulationMaster().changeMapKey(mapKey);
}

void QRVMasterControllerManager::setControllerOpen(int id, bool open)
{
    if (id >= 0 && id < int(openControllerIDs.size()))
        openControllerIDs[size_t(id)] = open;
}

plat::Screen* QRVMasterControllerManager::createdMasterVC() const
{
    return realMasterVC.data();
}

plat::Screen* QRVMasterControllerManager::createdPanel(int forID) const
{
    return panelField(forID).data();
}

bool QRVMasterControllerManager::isControllerOpen(int id) const
{
    return id >= 0 && id < int(openControllerIDs.size()) && openControllerIDs[size_t(id)];
}

bool QRVMasterControllerManager::toolBarOpen() const
{
    return isToolBarOpen;
}

void QRVMasterControllerManager::setToolBarOpen(bool open)
{
    isToolBarOpen = open;
}

bool QRVMasterControllerManager::loopPanelOpen() const
{
    return isLoopPanelOpen;
}

void QRVMasterControllerManager::setLoopPanelOpen(bool open)
{
    isLoopPanelOpen = open;
}

QRVProgressionSaveDelegate& QRVMasterControllerManager::songSaving()
{
    return progressionEditor();
}

bool QRVMasterControllerManager::holdsScreen(const plat::Screen* screen) const
{
    if (!screen)
        return false;
    for (const QPointer<plat::Screen>* field : const_cast<QRVMasterControllerManager*>(this)->screenFields()) {
        if (field->data() == screen)
            return true;
    }
    return false;
}
