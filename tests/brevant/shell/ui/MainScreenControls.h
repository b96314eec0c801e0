// The main screen's own controls as a user works them in a launched program:
// the side menus, the song list's cards, a long press on the lead sheet, the
// song header row, the map's labels, the edit button, the share menu's import
// row and the chart input. Mixed into a fixture that launches the program
// (LaunchedProgram, or SongEditing where the answers to alerts matter).
#pragma once
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/playback/ui/QRVLoopPanel.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/ui/QRVSongHeaderTableViewCell.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Platform/graphics/Layer.h"
#include "brevant/shell/ui/LaunchedProgram.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace launched {

template <class Base>
class MainScreenControls : public Base {
protected:
    // Opens the tool menu of the button's tag (closing another one first).
    plat::Screen* openMenu(QRVMasterViewController* main, int tag)
    {
        if (main->menuIsOpen && main->curToolsMenuID != tag)
            main->toggleOpenClose(main->toolButton(main->curToolsMenuID));
        if (!main->menuIsOpen)
            main->toggleOpenClose(main->toolButton(tag));
        shelltest::drainMainQueue();
        return main->menuController(tag);
    }
    void closeMenu(QRVMasterViewController* main)
    {
        if (main->menuIsOpen)
            main->toggleOpenClose(main->toolButton(main->curToolsMenuID));
        shelltest::drainMainQueue();
        shelltest::drainMainQueue();
    }
    // Opens a song as a card of the song list does and waits for its sheet.
    bool openFromTheSongList(QRVMasterViewController* main, const QString& id)
    {
        if (!main->menuIsOpen || main->curOnButton != main->catalogToolButton)
            main->toggleOpenClose(main->catalogToolButton);
        auto* list = qobject_cast<QRVSongListTableViewController*>(main->menuController(1));
        if (!list || !list->progressionsDelegate)
            return false;
        list->progressionsDelegate->loadProgression(id);
        const bool opened = pumpUntil([this, id] {
            const auto song = QRVProgressions::sharedProgressions().loadedProgression;
            return this->leadSheet() && song && song->progHeader->progID == id && this->sheetChordCount() > 0;
        });
        if (main->menuIsOpen)
            main->toggleOpenClose(main->curOnButton);
        return opened;
    }
    // The first slash note of bar b (counted from 0).
    qint64 noteInBar(qint64 b)
    {
        return this->sheetView()->barsArray[size_t(b)]->slashNotesArray.front()->globalIndex;
    }
    // The centre of a slash note in the lead-sheet view's coordinates.
    QPoint centreOfNote(qint64 n)
    {
        QRVSlashMultiStaffView* view = this->sheetView();
        const auto& layer = view->notesArray[size_t(n)]->containerLayer;
        return view->rootLayer()->convertPointFrom(layer->bounds().center(), layer.get()).toPoint();
    }
    // A press held on the note until the long press begins, then released:
    // the loop panel it opens (none when nothing opened).
    QRVLoopPanel* longPressOnNote(qint64 n)
    {
        QRVSlashMultiStaffView* view = this->sheetView();
        const QPoint at = centreOfNote(n);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        pumpUntil([] { return QRVMasterControllerManager::sharedManager().isLoopPanelOpen; });
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at);
        QRVLoopPanel* panel = nullptr;
        pumpUntil([this, &panel] {
            panel = this->app->window()->template findChild<QRVLoopPanel*>();
            return panel && panel->appearanceState() == plat::Screen::AppearanceState::Appeared;
        });
        return panel;
    }
    // The chart input once it shows over the main screen.
    QRVBRVInputKeyboardViewController* chartInput(QRVMasterViewController* main)
    {
        if (!pumpUntil([main] { return qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen()); }))
            return nullptr;
        auto* input = qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen());
        pumpUntil([input] { return input->appearanceState() == plat::Screen::AppearanceState::Appeared; });
        return input;
    }
    // Analyse on the chart input, then Analyze on its analysis screen; true
    // once the analysed song is back on the main screen. The chart's text
    // goes into the message when no analysis screen opens.
    ::testing::AssertionResult analyseChart(QRVMasterViewController* main, QRVBRVInputKeyboardViewController* input)
    {
        input->analyseButton->click();
        auto* analysis = qobject_cast<QRVAnalyzerActionViewController*>(input->presentedScreen());
        if (!analysis)
            return ::testing::AssertionFailure()
                   << "no analysis screen for " << input->chordsTextView->toPlainText().toStdString();
        pumpUntil([analysis] { return analysis->appearanceState() == plat::Screen::AppearanceState::Appeared; });
        analysis->analyzeButton->click();
        analysis->startAnalysis();
        if (!pumpUntil([main] { return main->presentedScreen() == nullptr; }))
            return ::testing::AssertionFailure()
                   << "the analysed song did not come back to the main screen: "
                   << main->presentedScreen()->metaObject()->className() << " is shown, the last alert says "
                   << plat::AlertPresenter::lastAlert().value_or(plat::Alert()).message.toStdString();
        return ::testing::AssertionSuccess();
    }
    void closeChartInput(QRVMasterViewController* main)
    {
        if (auto* input = qobject_cast<QRVBRVInputKeyboardViewController*>(main->presentedScreen()))
            input->doneButton->click();
        pumpUntil([main] { return main->presentedScreen() == nullptr; });
        shelltest::drainMainQueue();
    }
    // The song editor menu's header row, opened.
    QRVSongHeaderTableViewCell* headerCell(QRVMasterViewController* main)
    {
        auto* menu = qobject_cast<QRVToolMenuViewController*>(openMenu(main, 7));
        return menu ? this->template openRow<QRVSongHeaderTableViewCell>(menu, 0) : nullptr;
    }
    QRVMapImageView* mapView(QRVMasterViewController* main)
    {
        auto* screen = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
        QRVMapImageView* map = screen ? screen->mapaImageView.data() : nullptr;
        if (!map || !pumpUntil([map] { return map->zoomScale() > 0 && !map->mapChordLayersArray.empty(); }))
            return nullptr;
        return map;
    }
    // A chord written as a user does: a beat chosen on the sheet, a label
    // of the map clicked.
    void writeChordFromMap(QRVMasterViewController* main, qint64 beat, qint64 label)
    {
        QRVMapImageView* map = mapView(main);
        ASSERT_NE(map, nullptr);
        this->sheetView()->showSelectedNote(beat);
        const QRectF frame = map->mapChordLayersArray[size_t(label)].labelFrameInImage();
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, (frame.center() * map->zoomScale()).toPoint());
        shelltest::drainMainQueue();
    }
    QString shownTitle() { return this->sheetView()->titleLayer->string(); }
    // Leaves edit mode with the navigation bar's edit button and the answer.
    void leaveEditMode(QRVMasterViewController* main, const QString& answer)
    {
        this->answers.push_back(answer);
        main->editButton->click();
        shelltest::drainMainQueue();
        shelltest::drainMainQueue();
    }
    // Imports the file with the share menu's import row, as a user picks it.
    void importFromShareMenu(QRVMasterViewController* main, const QString& path)
    {
        QRVImportTableViewCell::setFileChooser([path](QWidget*) { return path; });
        auto* menu = qobject_cast<QRVToolMenuViewController*>(openMenu(main, 4));
        ASSERT_NE(menu, nullptr);
        auto* row = this->template openRow<QRVImportTableViewCell>(menu, 0);
        ASSERT_NE(row, nullptr);
        row->chooseButton->click();
    }
};

} // namespace launched
