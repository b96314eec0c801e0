// The program launched offscreen from a fresh storage root, as the main
// screen tests drive it.
#pragma once
#include "Brevant/shell/AppDelegate.h"
#include "Brevant/shell/QRVMasterControllerManager.h"
#include "Brevant/shell/QRVMasterViewController.h"
#include "Brevant/shell/QRVNavigationViewController.h"
#include "Brevant/shell/SongChordsPlaceholder.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/shell/ShellTestSupport.h"

#include <QTest>
#include <functional>
#include <memory>
#include <vector>

namespace launched {

// The shell tests' event-loop pump, also under this namespace.
using shelltest::pumpUntil;

inline QRVMasterViewController* mainScreenOf(plat::Application& app)
{
    auto* navigation = qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen());
    return navigation ? qobject_cast<QRVMasterViewController*>(navigation->rootScreen()) : nullptr;
}

// The engine of the playback tests (no device, two MIDI destinations) under
// a launched program whose version was seen before, so that it goes straight
// to the main screen.
class LaunchedProgram : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            alerts.push_back(alert.title);
            return 0;
        });
    }
    void TearDown() override
    {
        plat::AlertPresenter::setTestResponder({});
        PlaybackFixture::TearDown();
    }
    QRVMasterViewController* launch(bool versionSeenBefore = true)
    {
        delegate = std::make_unique<AppDelegate>();
        if (versionSeenBefore)
            plat::UserDefaults::standard().setString(QStringLiteral("lastInstalledVersion"),
                                                     plat::Bundle::applicationVersion());
        app = std::make_unique<plat::Application>(delegate.get());
        app->finishLaunching();
        if (!pumpUntil([this] { return mainScreenOf(*app) != nullptr; }))
            return nullptr;
        QRVMasterViewController* main = mainScreenOf(*app);
        pumpUntil([main] { return main->appearanceState() == plat::Screen::AppearanceState::Appeared; });
        return main;
    }
    SongChordsPlaceholder* leadSheet()
    {
        return qobject_cast<SongChordsPlaceholder*>(
            QRVMasterControllerManager::sharedManager().realMultiStaffController.data());
    }
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<plat::Application> app;
    std::vector<QString> alerts;
};

} // namespace launched
