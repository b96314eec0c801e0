// The user-paths fixture: one launched program over one storage with the
// editing tests' song, driven through the main screen's own controls, able
// to quit and start again over the same storage.
#pragma once
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/leadsheet/ui/QRVStaffTemplatesTableViewCell.h"
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"
#include "Brevant/menus/ui/QRVPrintTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStaffTemplateTableViewCell.h"
#include "Brevant/menus/ui/QRVStaffTemplatesTableViewController.h"
#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplate.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Brevant/slashstaff/ui/QRVPrintableSlashMultiStaffView.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PrintController.h"
#include "brevant/shell/ui/MainScreenControls.h"
#include "brevant/songs/SongFiles.h"
#include "brevant/songs/ui/SongEditingSupport.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <tuple>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace userpaths {

using namespace songediting;

inline const QString kOtherSong = QStringLiteral("UserPathOther001");

// A second song of the user's own beside the editing tests' one: four bars
// repeated four times, one chord a bar.
inline void writeOtherSong()
{
    const QString bar = songfiles::plainBar();
    songfiles::write(kOtherSong,
                     songfiles::song(kOtherSong, QStringLiteral("Other Song"), QStringList(4, bar),
                                     {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4),
                                      songfiles::chord(4, 3840, 8), songfiles::chord(0, 3840, 12)},
                                     QStringLiteral("0,1,1,1,84,40,player1,0,100,4,1.00,0.80,0.80,0.80,"
                                                    "0.50,0,0,0,0,")));
}

// Fixture that drives a launched program through its main screen. It adds a restart over the same
// storage, helpers that open the song list, menus, rows and presets list, and a TearDown that
// clears test hooks and shared state left by a test.
class UserPaths : public launched::MainScreenControls<SongEditing> {
protected:
    // Clears the file chooser, print dialog runner and print pages installed by tests, and
    // discards an import still waiting in the shared detector. The base teardown runs after these,
    // and the UST preferences are reset last.
    void TearDown() override
    {
        QRVImportTableViewCell::setFileChooser({});
        plat::PrintController::sharedPrintController().dialogRunner = {};
        plat::PrintController::sharedPrintController().clearPages();
        QRVMusicXMLDetector& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
        // takeURLToImport hands over the waiting file, if any. Discarding it keeps a leftover
        // import in the shared detector from reaching the next test.
        if (const auto waiting = detector.takeURLToImport())
            QRVMusicXMLDetector::discardImportedFile(*waiting);
        MainScreenControls::TearDown();
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
    }
    // Quits as the window's close does and starts again over the same
    // storage: the shared objects are read again as a new process reads them.
    QRVMasterViewController* restart()
    {
        // The order matters: terminate first, then drop the application and its delegate.
        // Background work is waited for and posted events are delivered, so nothing queued by the
        // old program runs after the shared objects below are reset.
        app->terminate();
        app.reset();
        delegate.reset();
        plat::Dispatch::waitForBackgroundWork();
        QCoreApplication::sendPostedEvents();
        // Each shared object the program reads at start is dropped or reset here, so launch()
        // builds it again from storage.
        shelltest::FreshProgramState::dropScreenManager();
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        QRVGlobalMusicSettings::resetShared();
        QRVCondutorGlobalSettings::resetShared();
        QRVSlashStaffViewSettigs::resetShared();
        QRVStaffPreferencesTemplates::resetShared();
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
        // The song list is emptied before readCatalogue, so the list after restart starts empty
        // and is rebuilt from what was read.
        QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
        catalogue.songsList.clear();
        catalogue.readCatalogue();
        QRVMasterViewController* main = launch();
        // A failed launch returns null without waiting. The wait's result is not checked, so
        // callers must test the sheet themselves.
        if (main)
            pumpUntil([this] { return sheetChordCount() > 0; });
        return main;
    }
    static QRVStaffPreferencesTemplates& templates()
    {
        return QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    }
    QRVStaffTemplatesTableViewController* presetsList(QRVMasterViewController* main)
    {
        // The menu is toggled only when it is closed or open on another button. Toggling the staff
        // templates menu while it is already open would close it.
        if (!main->menuIsOpen || main->curOnButton != main->staffTemplatesButton)
            main->toggleOpenClose(main->staffTemplatesButton);
        auto* menu = dynamic_cast<QRVStaffMenuContentViewController*>(main->menuController(6));
        // Returns null when the menu is not a staff menu, or when its rows never appear within
        // pumpUntil's wait.
        if (!menu || !pumpUntil([menu] { return menu->tabla->cellForRow(2) != nullptr; }))
            return nullptr;
        auto* cell = openRow<QRVStaffTemplatesTableViewCell>(menu, 1);
        if (!cell || !cell->templatesListController)
            return nullptr;
        // The cast gives null for any other controller type. The lambda guards against that, and
        // the list is returned even if its first row never showed.
        auto* list = qobject_cast<QRVStaffTemplatesTableViewController*>(cell->templatesListController.data());
        pumpUntil([list] { return list && list->tabla->cellForRow(0) != nullptr; });
        return list;
    }
    // The chords of a song, in song order, as function, scale and place.
    static std::vector<std::tuple<qint64, qint64, qint64>> chordsOf(const std::shared_ptr<QRVProgression>& song)
    {
        // A null song gives an empty vector. Each tuple holds realChordID, realScaleID and
        // noteIndexFromProgressionXML, in functionsList order.
        std::vector<std::tuple<qint64, qint64, qint64>> chords;
        if (song)
            for (const auto& chord : song->functionsList->list)
                chords.emplace_back(chord->realChordID, chord->realScaleID, chord->noteIndexFromProgressionXML);
        return chords;
    }
    static std::vector<std::tuple<qint64, qint64, qint64>> chordsOnDisk(const QString& id)
    {
        // A song that cannot be read from storage gives an empty vector, the same result as a song
        // with no chords.
        return chordsOf(songOnDisk(id));
    }
    // "Edit current song" from the song editor menu, the chart cleared and
    // typed on the chart input, then analysed: the main screen opens the
    // analysed song (five chords).
    void analyseTypedChart(QRVMasterViewController* main)
    {
        QRVAnalyzerTableViewCell* row = chartRow(main);
        ASSERT_NE(row, nullptr);
        row->editCurrentSongButton->click();
        QRVBRVInputKeyboardViewController* input = chartInput(main);
        ASSERT_NE(input, nullptr);
        // Clicking "Edit current song" is expected to close the menu as it brings up the chart
        // input.
        EXPECT_FALSE(main->menuIsOpen);
        // Clear asks first; the user confirms. Then alerts are answered
        // with their first action again, as the launched program's are.
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            this->alerts.push_back(alert.title);
            for (size_t i = 0; i < alert.actions.size(); ++i)
                if (alert.actions[i].style != plat::AlertAction::Style::Cancel)
                    return int(i);
            return -1;
        });
        input->clearButton->click();
        // Events are processed so the Clear confirmation is answered by this responder before it
        // is replaced below.
        QCoreApplication::processEvents();
        // From here every alert gets index 0, whatever its style.
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            this->alerts.push_back(alert.title);
            return 0;
        });
        EXPECT_TRUE(input->chordsTextView->toPlainText().trimmed().isEmpty());
        input->chordsTextView->setFocus();
        // Five chord symbols over three bars: Em7, A7, Dm7, G7 and Cmaj7. That is the count of 5
        // awaited below.
        QTest::keyClicks(input->chordsTextView, QStringLiteral("| Em7 - A7 - | Dm7 - G7 - | Cmaj7 - - - |"));
        ASSERT_TRUE(analyseChart(main, input));
        ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() == 5; }));
    }
    bool isPlaying(QRVMasterViewController* main) { return main->playButton->isSelected(); }
    // The first row of the presets list whose preset is not in use.
    static QRVStaffTemplateTableViewCell* presetNotInUse(QRVStaffTemplatesTableViewController* list)
    {
        // Rows whose cell is not a template cell are skipped. The result is null when the list is
        // empty or every listed preset is the one in use.
        for (int row = 0; row < list->tabla->numberOfRows(); ++row)
            if (auto* cell = qobject_cast<QRVStaffTemplateTableViewCell*>(list->tabla->cellForRow(row)))
                if (cell->templateIndex != templates().realCurTemplateIndex)
                    return cell;
        return nullptr;
    }
    // The song editor menu's "Chord chart" row, opened.
    QRVAnalyzerTableViewCell* chartRow(QRVMasterViewController* main)
    {
        // Returns null when that menu is not a tool menu; otherwise row 1 is opened through
        // openRow.
        auto* songMenu = qobject_cast<QRVToolMenuViewController*>(openMenu(main, 7));
        return songMenu ? openRow<QRVAnalyzerTableViewCell>(songMenu, 1) : nullptr;
    }
    // The tools menu's upper-structure row, opened.
    QRVUpperStructuresTableViewCell* upperStructuresRow(QRVMasterViewController* main)
    {
        auto* tools = qobject_cast<QRVToolMenuViewController*>(openMenu(main, 5));
        // The rows are searched by cell type rather than at a fixed row, once the first row
        // exists.
        if (!tools || !pumpUntil([tools] { return tools->tabla->cellForRow(0) != nullptr; }))
            return nullptr;
        for (int row = 0; row < tools->tabla->numberOfRows(); ++row)
            if (qobject_cast<QRVUpperStructuresTableViewCell*>(tools->tabla->cellForRow(row)))
                return openRow<QRVUpperStructuresTableViewCell>(tools, row);
        return nullptr;
    }
    // The song list opened, with the card of the song opened on it.
    QRVProgressionsHeaderTableViewCell* openCard(QRVMasterViewController* main, const QString& id)
    {
        // Same guard as in presetsList: the song list is opened only if it is not already the open
        // menu.
        if (!main->menuIsOpen || main->curOnButton != main->catalogToolButton)
            main->toggleOpenClose(main->catalogToolButton);
        // The main queue is drained so the song list controller exists before menuController(1) is
        // asked for it.
        shelltest::drainMainQueue();
        auto* list = qobject_cast<QRVSongListTableViewController*>(main->menuController(1));
        if (!list)
            return nullptr;
        // Filters are applied so activePHs matches the list on screen. A song that the filters
        // hide is not found, and the result is null.
        list->applyFilters();
        for (int row = 0; row < int(list->activePHs.size()); ++row)
            if (list->activePHs[size_t(row)]->progID == id) {
                // If the card never appears, card(row) may still be null; the caller then receives
                // null.
                pumpUntil([list, row] { return list->card(row) != nullptr; });
                QRVProgressionsHeaderTableViewCell* card = list->card(row);
                // A card that is already open is left open, since openCell is called only on a
                // closed one.
                if (card && !card->isOpen) {
                    card->openCell();
                    shelltest::drainMainQueue();
                }
                return card;
            }
        return nullptr;
    }
};

} // namespace userpaths
