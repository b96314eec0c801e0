// The program launched offscreen from a fresh storage root, as the main
// screen tests drive it.
#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "FreshProgramState.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "ShellTestSupport.h"
#include "brevant/playback/PlaybackTestSupport.h"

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
        fresh = std::make_unique<shelltest::FreshProgramState>();
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            alerts.push_back(alert.title);
            return 0;
        });
    }
    void TearDown() override
    {
        plat::AlertPresenter::setTestResponder({});
        // The program ends before its shared objects are put back.
        app.reset();
        delegate.reset();
        fresh.reset();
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
    QRVMultiSlashStaffViewController* leadSheet()
    {
        return qobject_cast<QRVMultiSlashStaffViewController*>(
            QRVMasterControllerManager::sharedManager().realMultiStaffController.data());
    }
    QRVSlashMultiStaffView* sheetView()
    {
        QRVMultiSlashStaffViewController* sheet = leadSheet();
        return sheet ? sheet->multiStaffView.data() : nullptr;
    }
    // The title the lead sheet shows (empty without a sheet).
    QString sheetTitle()
    {
        QRVSlashMultiStaffView* view = sheetView();
        return view ? view->realTitleString : QString();
    }
    // The chords on the lead sheet, in reading order, as their symbols.
    std::vector<QString> sheetChords()
    {
        std::vector<QString> chords;
        if (QRVSlashMultiStaffView* view = sheetView())
            for (const auto& note : view->notesArray)
                if (note->functionWI)
                    chords.push_back(note->functionWI->displayChordSymbol());
        return chords;
    }
    int sheetChordCount() { return int(sheetChords().size()); }
    // The cell of a row of an open menu, opened as a touch on its header does.
    template <typename T>
    static T* openRow(QRVToolMenuViewController* menu, int row)
    {
        auto* cell = qobject_cast<T*>(menu->tabla->cellForRow(row));
        if (cell && !cell->isOpen) {
            cell->openCell();
            shelltest::drainMainQueue();
        }
        return cell;
    }
    // The slash note lit as sounding (-1 for none).
    int playingNote()
    {
        QRVSlashMultiStaffView* view = sheetView();
        if (!view)
            return -1;
        const QColor playing = QRVAppColors::sharedAppColors().slashPlaying();
        for (const auto& note : view->notesArray)
            if (note->highlightLayer->backgroundColor() == playing)
                return int(note->globalIndex);
        return -1;
    }
    std::unique_ptr<shelltest::FreshProgramState> fresh;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<plat::Application> app;
    std::vector<QString> alerts;
};

} // namespace launched
