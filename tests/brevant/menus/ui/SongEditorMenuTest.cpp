// The editor menu through the program's main screen: the song header cell
// (delivered songs, new, duplicate, edit mode, the hand-over when the menu
// closes), the chord-chart cell (new song, edit current song with its
// " (A)" copy), the new-song options and the song details screen, and
// header texts that must survive saving, reopening and the catalogue.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/input/ui/QRVScannerViewController.h"
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"
#include "Brevant/playback/QRVSongStyle.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFormLayouts.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/ui/QRVEditorViewController.h"
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"
#include "Brevant/songs/ui/QRVProgressionMetaData.h"
#include "Brevant/songs/ui/QRVSingleLineTextView.h"
#include "Brevant/songs/ui/QRVSongHeaderTableViewCell.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/ui/Switch.h"
#include "brevant/songs/ui/SongEditingSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>

using namespace songediting;

namespace {

// Fixture helpers that drive the editor menu, which is tool menu 7 of the main screen: they open
// and close that menu, reach its header and chord-chart rows, and wait for screens presented over
// the main screen.
class SongEditorMenu : public SongEditing {
protected:
    // Toggles only when no menu is open or another tool menu is showing, because closeMenu uses
    // the same toggle to close an open menu 7. It then drains the queue so queued layout work has
    // run, and returns null if controller 7 is not a QRVEditorViewController.
    QRVEditorViewController* openMenu(QRVMasterViewController* main)
    {
        if (!main->menuIsOpen || main->curToolsMenuID != 7)
            main->toggleOpenClose(main->toolButton(7));
        shelltest::drainMainQueue();
        return qobject_cast<QRVEditorViewController*>(main->menuController(7));
    }
    // Drains twice so that work posted during the first drain has also run, such as the header
    // hand-over that the tests read back from disk and from the catalogue right after closing.
    void closeMenu(QRVMasterViewController* main)
    {
        if (main->menuIsOpen)
            main->toggleOpenClose(main->toolButton(7));
        shelltest::drainMainQueue();
        shelltest::drainMainQueue();
    }
    // Row 0 of the editor menu is the song header cell. Returns null when the menu could not be
    // reached, so callers must ASSERT before using the result.
    QRVSongHeaderTableViewCell* headerCell(QRVMasterViewController* main)
    {
        QRVEditorViewController* menu = openMenu(main);
        return menu ? openRow<QRVSongHeaderTableViewCell>(menu, 0) : nullptr;
    }
    static plat::Screen* presented(QRVMasterViewController* main) { return main->presentedScreen(); }
    // Pumps until the presented screen casts to T, then casts again. If pumpUntil gives up, the
    // result is null rather than a screen of another type.
    template <typename T>
    T* presentedAs(QRVMasterViewController* main)
    {
        pumpUntil([main] { return qobject_cast<T*>(main->presentedScreen()) != nullptr; });
        return qobject_cast<T*>(main->presentedScreen());
    }
    // Dismisses without animation and waits until the main screen has nothing presented. The two
    // drains run even when nothing was presented, so later steps start from a settled queue.
    void dismissPresented(QRVMasterViewController* main)
    {
        if (plat::Screen* screen = main->presentedScreen()) {
            screen->dismiss(false);
            pumpUntil([main] { return main->presentedScreen() == nullptr; });
        }
        shelltest::drainMainQueue();
        shelltest::drainMainQueue();
    }
    // A null widget counts as not visible, so a missing button fails the expectation instead of
    // crashing.
    static bool visible(QWidget* w) { return w && !w->isHidden(); }
};

// open(true) loads a delivered song. Its header offers only Duplicate and New, and the copy it
// makes is an ordinary song that can enter edit mode.
TEST_F(SongEditorMenu, ADeliveredSongShowsOnlyDuplicateAndNewAndItsCopyIsEditable)
{
    QRVMasterViewController* main = open(true);
    ASSERT_NE(main, nullptr);
    QRVSongHeaderTableViewCell* cell = headerCell(main);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->editStackView->isHidden());
    EXPECT_TRUE(cell->metaDataScrollView->isHidden());
    EXPECT_TRUE(visible(cell->duplicateButton));
    EXPECT_TRUE(visible(cell->newButton));
    // The cell's full height is 166 while only the buttons show. It grows to 566 once edit mode
    // reveals the metadata scroll view.
    EXPECT_EQ(cell->realMaxAltura, 166.0);
    cell->duplicateButton->click();
    shelltest::drainMainQueue();
    // After Duplicate the loaded song is the copy, so its ID is read from the current song and
    // compared with the delivered ID.
    const QString copy = song()->progHeader->progID;
    EXPECT_NE(copy, songID());
    EXPECT_EQ(sss().curProgressionCatID, copy);
    EXPECT_FALSE(song()->progHeader->comesWithApp);
    EXPECT_FALSE(cell->editStackView->isHidden());
    cell->toggleEditModeButton->click();
    shelltest::drainMainQueue();
    EXPECT_TRUE(sss().editModeIsOn);
    EXPECT_EQ(cell->toggleEditModeButton->text(), QStringLiteral("EDITING"));
    EXPECT_FALSE(cell->metaDataScrollView->isHidden());
    EXPECT_TRUE(cell->duplicateButton->isHidden());
    // In edit mode Duplicate is hidden and the metadata is shown, which accounts for the larger
    // height.
    EXPECT_EQ(cell->realMaxAltura, 566.0);
    // The delivered song's file is untouched and still in the catalogue.
    ASSERT_NE(catalogueEntry(songID()), nullptr);
    EXPECT_TRUE(catalogueEntry(songID())->comesWithApp);
    ASSERT_NE(catalogueEntry(copy), nullptr);
}

// Saving happens only when the header cell closes and only for fields that changed. Opening other
// rows, or opening the header without edits, must leave the file byte for byte as it was.
TEST_F(SongEditorMenu, TheHeaderCellHandsOverOnlyChangedFieldsOfItsOwnSong)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    // The raw file bytes are kept so that any rewrite shows up, even one with identical field
    // values.
    const QByteArray before = songfiles::read(songID());
    // Opening only the chord-chart row: nothing of the header is touched.
    QRVEditorViewController* menu = openMenu(main);
    ASSERT_NE(menu, nullptr);
    // Row 1 is the chord-chart cell; only that row is opened here.
    openRow<QRVAnalyzerTableViewCell>(menu, 1);
    closeMenu(main);
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Edit Song"));
    EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Edit Song"));
    EXPECT_EQ(songfiles::read(songID()), before);
    // The header opened and closed unchanged: still nothing.
    headerCell(main);
    closeMenu(main);
    EXPECT_EQ(songfiles::read(songID()), before);
    // In edit mode, a title typed and a tempo that is no number: both go to
    // the song.
    main->toggleEditMode();
    // Each case pairs the tempo text typed with the tempo expected afterwards. Text that is not a
    // number, like "abc", or an empty field keeps 120, while "96" is stored as 96.
    struct Case {
        const char* tempo;
        qint64 stored;
    };
    for (const Case c : {Case{"abc", 120}, Case{"", 120}, Case{"96", 96}}) {
        SCOPED_TRACE(c.tempo);
        // The header cell is reopened on every pass, so each close hands over that pass's title
        // and tempo, which are then checked in memory, on disk and in the catalogue.
        QRVSongHeaderTableViewCell* cell = headerCell(main);
        ASSERT_NE(cell, nullptr);
        cell->songNameTextField->setText(QStringLiteral("Renamed %1").arg(c.tempo));
        cell->tempoTextField->setText(QString::fromLatin1(c.tempo));
        closeMenu(main);
        EXPECT_EQ(song()->progHeader->tempo, c.stored);
        const auto stored = songOnDisk(songID());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->progHeader->songName, QStringLiteral("Renamed %1").arg(c.tempo));
        EXPECT_EQ(stored->progHeader->tempo, c.stored);
        EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Renamed %1").arg(c.tempo));
    }
}

// The open header cell is the editor's panel delegate. It must stop being the delegate when it
// closes, and none may remain once the whole menu closes.
TEST_F(SongEditorMenu, ClosingTheHeaderCellStopsItsEditorPanelCalls)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVSongHeaderTableViewCell* cell = headerCell(main);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(editor().editorPanelDelegate, static_cast<QRVEditorPanelDelegate*>(cell));
    // openCell toggles the cell, so calling it on an open cell closes it.
    cell->openCell(); // closes it
    shelltest::drainMainQueue();
    EXPECT_FALSE(cell->isOpen);
    EXPECT_NE(editor().editorPanelDelegate, static_cast<QRVEditorPanelDelegate*>(cell));
    closeMenu(main);
    EXPECT_EQ(editor().editorPanelDelegate, nullptr);
}

// In the notes view, Return ends editing by dropping focus and inserting nothing. A paste of "
// line one\nline two\r\nthree" after "intro" becomes "intro line one line two three": each \n or
// \r\n turns into one space, and the pasted leading space separates the words.
TEST_F(SongEditorMenu, ATypedLineBreakEndsEditingAndPastedOnesBecomeSpaces)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    main->toggleEditMode();
    QRVSongHeaderTableViewCell* cell = headerCell(main);
    ASSERT_NE(cell, nullptr);
    QRVSingleLineTextView* notes = cell->notasTextView;
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("intro"));
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->text(), QStringLiteral("intro"));
    EXPECT_FALSE(notes->hasFocus());
    QMimeData pasted;
    pasted.setText(QStringLiteral(" line one\nline two\r\nthree"));
    notes->moveCursor(QTextCursor::End);
    notes->insertFromMimeData(&pasted);
    EXPECT_EQ(notes->text(), QStringLiteral("intro line one line two three"));
}

// Pressing New asks about saving only when the song is being edited. Each case sets the answer the
// alert will get, and states whether a new song results and whether the old song was written
// first.
TEST_F(SongEditorMenu, NewAsksOnlyWhenTheSongIsUnsavedOrEdited)
{
    struct Case {
        const char* what;
        bool editing;
        const char* answer; // none: no question expected
        bool newSong;
        bool savedFirst;
    };
    // Cancel keeps the song, Don't Save discards the edit and starts a new song, and Save writes
    // "Changed Title" to disk before starting one.
    const Case cases[] = {
        {"saved and edit mode off", false, nullptr, true, false},
        {"editing, CANCEL", true, "CANCEL", false, false},
        {"editing, DON'T SAVE", true, "DON'T SAVE", true, false},
        {"editing, SAVE", true, "SAVE", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pass may have left the app closed, so it is reopened before the main screen is looked
        // up.
        if (!app) {
            ASSERT_NE(open(), nullptr);
        }
        QRVMasterViewController* main = launched::mainScreenOf(*app);
        dismissPresented(main);
        // A pass that ended in edit mode is left by answering DON'T SAVE, so the edit never
        // reaches the file that later passes compare against "Edit Song".
        if (main->editButton->isSelected()) {
            answers.push_back(QStringLiteral("DON'T SAVE"));
            main->toggleEditMode();
            shelltest::drainMainQueue();
        }
        // The loaded song is cleared so loadProgression really reloads. The wait for 7 sheet
        // chords ensures the song is fully on the sheet.
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        main->loadProgression(songID());
        ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() == 7; }));
        // The flags are forced so every pass starts saved and out of edit mode, whatever the
        // reload left behind.
        sss().editModeIsOn = false;
        sss().progressionIsSaved = true;
        if (c.editing) {
            main->toggleEditMode();
            // Changing the sheet title gives the Save answer something visible to write, checked
            // through the title stored on disk.
            sheetView()->realTitleString = QStringLiteral("Changed Title"); // an edit SAVE must write
        }
        QRVSongHeaderTableViewCell* cell = headerCell(main);
        ASSERT_NE(cell, nullptr);
        // seen collects the alerts shown. Comparing its size before and after the click tells
        // whether a question was asked.
        const size_t asked = seen.size();
        if (c.answer)
            answers.push_back(QString::fromLatin1(c.answer));
        cell->newButton->click();
        shelltest::drainMainQueue();
        EXPECT_EQ(seen.size() > asked, c.answer != nullptr);
        if (c.answer) {
            const plat::Alert& alert = seen.back();
            EXPECT_EQ(alert.title, QStringLiteral("Save Current Progression"));
            EXPECT_EQ(alert.message, QStringLiteral("Do you want to save the current progression before proceeding?"));
            // The alert has three actions, and the third is the cancel one.
            ASSERT_EQ(alert.actions.size(), 3u);
            EXPECT_EQ(alert.actions[2].style, plat::AlertAction::Style::Cancel);
        }
        // A new song is detected by the current song's ID no longer being the loaded song's ID.
        EXPECT_EQ(song()->progHeader->progID != songID(), c.newSong);
        if (c.newSong)
            EXPECT_NE(presentedAs<QRVNewProgressionOptionsViewController>(main), nullptr);
        else
            EXPECT_EQ(presented(main), nullptr);
        const auto stored = songOnDisk(songID());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->progHeader->songName,
                  c.savedFirst ? QStringLiteral("Changed Title") : QStringLiteral("Edit Song"));
        dismissPresented(main);
        closeMenu(main);
        // Only Cancel keeps the song, and it must also keep edit mode on.
        if (!c.newSong) {
            // Still the song, still being edited.
            EXPECT_EQ(song()->progHeader->progID, songID());
            EXPECT_TRUE(sss().editModeIsOn);
        }
    }
}

// Applying the new-song options unchanged gives the default header, a sheet with the first form
// layout's bar count, edit mode on and map level 7. The empty song is also written to disk and
// listed in the catalogue.
TEST_F(SongEditorMenu, AnUntouchedNewSongGetsTheDefaultHeaderAndOpensInEditMode)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const qint64 map = QRVStatusMaster::sharedStatusMaster().curMapaInt;
    QRVSongHeaderTableViewCell* cell = headerCell(main);
    ASSERT_NE(cell, nullptr);
    cell->newButton->click();
    auto* options = presentedAs<QRVNewProgressionOptionsViewController>(main);
    ASSERT_NE(options, nullptr);
    // The picker lists 10 maps and preselects the current map index; the meter starts at segment
    // 0.
    EXPECT_EQ(options->mapPicker->count(), 10);
    EXPECT_EQ(options->mapPicker->currentRow(), int(map));
    EXPECT_EQ(options->timesignaturepopup->selectedSegmentIndex(), 0);
    options->applyButton->click();
    pumpUntil([main] { return main->presentedScreen() == nullptr; });
    shelltest::drainMainQueue();
    shelltest::drainMainQueue();
    const auto h = song()->progHeader;
    EXPECT_NE(h->progID, songID());
    // The sheet's placeholders are never the song's words.
    EXPECT_EQ(h->songName, QStringLiteral("Untitled"));
    EXPECT_TRUE(h->composerName.isEmpty());
    EXPECT_EQ(h->tempo, 120);
    EXPECT_EQ(h->catID, 0);
    EXPECT_EQ(h->timeSignature, 0);
    // The map file name is looked up in the status master's list at the index that was current
    // when the test began.
    EXPECT_EQ(h->mapXMLName, QRVStatusMaster::sharedStatusMaster().mapas.value(int(map)));
    const auto& first = QRVFormLayouts::shared().formLayouts.front();
    EXPECT_EQ(qint64(sheetView()->barsArray.size()), first->barCount);
    EXPECT_TRUE(sss().editModeIsOn);
    EXPECT_EQ(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapLevel, 7);
    EXPECT_NE(catalogueEntry(h->progID), nullptr);
    EXPECT_NE(songOnDisk(h->progID), nullptr) << "the empty song is written";
}

// The options screen shows the 6/8 meter on segment 1, and lists a map without a read title under
// its file name. Selecting a map switches it at once, keeps the meter, and ignores indexes outside
// 0 to 9.
TEST_F(SongEditorMenu, TheOptionsShowSixEightAsThreeFourAndSwitchTheMapAtOnce)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(3); // 6/8
    // A map whose title was not read shows its file name.
    auto& names = customMapNameParser::shared();
    const auto keptTitles = names.mapTitles;
    // Shrinking the title list to 8 entries leaves no title for the last map, so item 9 must read
    // "mapa10". Item 0 still shows its read title.
    names.mapTitles.resize(8);
    auto* options = new QRVNewProgressionOptionsViewController;
    main->present(options, false);
    shelltest::drainMainQueue();
    EXPECT_EQ(options->timesignaturepopup->selectedSegmentIndex(), 1);
    ASSERT_EQ(options->mapPicker->count(), 10);
    EXPECT_EQ(options->mapPicker->item(9)->text(), QStringLiteral("mapa10"));
    EXPECT_EQ(options->mapPicker->item(0)->text(), keptTitles[0].title);
    // The titles are restored right after the list is checked, before any map is selected.
    names.mapTitles = keptTitles;
    // Picks a map other than the current one, so the switch is observable.
    const qint64 other = QRVStatusMaster::sharedStatusMaster().curMapaInt == 4 ? 5 : 4;
    options->selectMap(int(other));
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().curMapaInt, other) << "switched before the screen closes";
    EXPECT_EQ(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt(), 3) << "the meter kept";
    // Indexes 10 and -1 are outside the ten maps and must leave the current map unchanged.
    options->selectMap(10);
    options->selectMap(-1);
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().curMapaInt, other);
    dismissPresented(main);
}

// Edit Current Song on a delivered song makes one copy titled with " (A)" and ends on the chart
// input. It leaves the delivered file as it was, turns edit mode on, and resets map level and
// inversion.
TEST_F(SongEditorMenu, EditCurrentSongCopiesADeliveredSongOnceAsItsTitleWithA)
{
    QRVMasterViewController* main = open(true);
    ASSERT_NE(main, nullptr);
    const QByteArray delivered = songfiles::read(songID());
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Inversion 2 and map level 3 are set so the reset to 0 and 7 can be seen.
    gms->curInversion = 2;
    gms->curMapLevel = 3;
    QRVEditorViewController* menu = openMenu(main);
    auto* cell = openRow<QRVAnalyzerTableViewCell>(menu, 1);
    ASSERT_NE(cell, nullptr);
    cell->editCurrentSongButton->click();
    EXPECT_NE(presentedAs<QRVBRVInputKeyboardViewController>(main), nullptr) << "ends on the chart input";
    shelltest::drainMainQueue();
    const QString copy = song()->progHeader->progID;
    EXPECT_NE(copy, songID());
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Edit Song (A)"));
    EXPECT_FALSE(song()->progHeader->comesWithApp);
    EXPECT_EQ(catalogueEntry(copy)->songName, QStringLiteral("Edit Song (A)"));
    EXPECT_EQ(songfiles::read(songID()), delivered);
    EXPECT_TRUE(sss().editModeIsOn);
    EXPECT_EQ(gms->curMapLevel, 7);
    EXPECT_EQ(gms->curInversion, 0);
    // Again while editing: no second copy.
    dismissPresented(main);
    const size_t songs = QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size();
    menu = openMenu(main);
    cell = openRow<QRVAnalyzerTableViewCell>(menu, 1);
    ASSERT_NE(cell, nullptr);
    cell->editCurrentSong();
    shelltest::drainMainQueue();
    EXPECT_EQ(song()->progHeader->progID, copy);
    EXPECT_EQ(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size(), songs);
    dismissPresented(main);
}

// New Song in the chord-chart cell asks nothing when the song is saved and not being edited. The
// new ID exists before the options are applied, and applying them leads to the chart input titled
// "Untitled".
TEST_F(SongEditorMenu, TheChordChartCellsNewSongGoesThroughTheOptionsToTheChartInput)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVEditorViewController* menu = openMenu(main);
    auto* cell = openRow<QRVAnalyzerTableViewCell>(menu, 1);
    ASSERT_NE(cell, nullptr);
    // The open chord-chart cell takes over as the editor's panel delegate.
    EXPECT_EQ(editor().editorPanelDelegate, static_cast<QRVEditorPanelDelegate*>(cell));
    const size_t asked = seen.size();
    cell->newSongButton->click();
    auto* options = presentedAs<QRVNewProgressionOptionsViewController>(main);
    ASSERT_NE(options, nullptr) << "saved and not editing: no question";
    EXPECT_EQ(seen.size(), asked);
    EXPECT_NE(song()->progHeader->progID, songID());
    options->applyButton->click();
    // The chords come from the chart input (edit mode is the header cell's
    // way, not this one's).
    EXPECT_NE(presentedAs<QRVBRVInputKeyboardViewController>(main), nullptr);
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Untitled"));
    dismissPresented(main);
}

// "Scan song" in the chord-chart row did nothing: it opens the chart input
// with the scanner over it, whose chart goes to that input.
TEST_F(SongEditorMenu, TheChordChartCellsScanSongOpensTheScannerOverTheChartInput)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVEditorViewController* menu = openMenu(main);
    auto* cell = openRow<QRVAnalyzerTableViewCell>(menu, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->scanSongButton->isEnabled());
    cell->scanSongButton->click();
    auto* input = presentedAs<QRVBRVInputKeyboardViewController>(main);
    ASSERT_NE(input, nullptr);
    pumpUntil([input] { return qobject_cast<QRVScannerViewController*>(input->presentedScreen()) != nullptr; });
    auto* scanner = qobject_cast<QRVScannerViewController*>(input->presentedScreen());
    ASSERT_NE(scanner, nullptr);
    // The scanner's chartReceiver writes a scanned chart into the input's chord text view, and
    // currentChart reads that text back.
    ASSERT_TRUE(scanner->chartReceiver);
    scanner->chartReceiver(QStringLiteral("| Dm7 - G7 - | Cmaj7 - - - |"));
    EXPECT_EQ(input->chordsTextView->toPlainText(), QStringLiteral("| Dm7 - G7 - | Cmaj7 - - - |"));
    ASSERT_TRUE(scanner->currentChart);
    EXPECT_EQ(scanner->currentChart(), input->chordsTextView->toPlainText());
    // The scanner is dismissed from the input first, and then the input is dismissed from the main
    // screen.
    scanner->dismiss(false);
    pumpUntil([input] { return input->presentedScreen() == nullptr; });
    dismissPresented(main);
}

// With no loaded song and the saved flag off, Edit and Duplicate are disabled, and New goes
// straight to the options without a save question.
TEST_F(SongEditorMenu, WithoutACurrentSongEditAndDuplicateAreOffAndNewStartsAtOnce)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    sss().progressionIsSaved = false;
    QRVProgressions::sharedProgressions().loadedProgression.reset();
    QRVEditorViewController* menu = openMenu(main);
    auto* chart = openRow<QRVAnalyzerTableViewCell>(menu, 1);
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->editCurrentSongButton->isEnabled());
    // The actions behind the disabled buttons are called directly too, before New is checked.
    chart->editCurrentSong();
    auto* header = openRow<QRVSongHeaderTableViewCell>(menu, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->duplicateButton->isEnabled());
    header->duplicateSong();
    const size_t asked = seen.size();
    header->newSong();
    EXPECT_EQ(seen.size(), asked) << "nothing to save: no question";
    ASSERT_NE(song(), nullptr);
    EXPECT_NE(presentedAs<QRVNewProgressionOptionsViewController>(main), nullptr);
    dismissPresented(main);
}

// For a song with chords, the details screen locks meter and template, so the hand-over carries no
// form layout. Picking a 3/4 style fills its tempo and unchecks the switch, but the global meter
// stays at 0.
TEST_F(SongEditorMenu, TheDetailsScreenKeepsTemplateAndMeterForSongsWithoutChords)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // A song with chords: meter and template are locked; the hand-over
    // carries no template.
    auto* details = new QRVProgressionMetaData;
    details->delegate = QRVLeadSheetAccess::current()->progressionDataDelegate();
    main->present(details, false);
    shelltest::drainMainQueue();
    EXPECT_FALSE(details->timesignaturepopup->isEnabled());
    EXPECT_FALSE(details->leyoutTemplateButton->isEnabled());
    details->selectTemplate(1);
    EXPECT_EQ(details->chosenFormLayout, nullptr);
    // A 3/4 style turns the switch off; the meter stays until it is touched.
    int waltz = -1;
    const auto& styles = QRVSongStyles::shared().list;
    // Finds the first style whose meter value is 2, the 3/4 value in the test's comment. A null
    // entry in the list is skipped.
    for (size_t i = 0; i < styles.size() && waltz < 0; ++i)
        if (styles[i] && styles[i]->timeSignatureInt == 2)
            waltz = int(i);
    ASSERT_GE(waltz, 0) << "a 3/4 style";
    details->stylepopup->setCurrentRow(waltz);
    EXPECT_FALSE(details->timesignaturepopup->isChecked());
    EXPECT_EQ(details->tempoTextField->text(), QString::number(styles[size_t(waltz)]->tempo));
    EXPECT_EQ(rhythm.timeSignatureInt(), 0);
    details->songNameTextField->setText(QStringLiteral("Detailed"));
    // Dismissing the screen hands over its fields. The name and style reach the song, while the
    // meter and the 7 chords stay as they were.
    dismissPresented(main);
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Detailed"));
    EXPECT_EQ(song()->progHeader->styleID, styles[size_t(waltz)]->styleID);
    EXPECT_EQ(song()->progHeader->timeSignature, 0);
    EXPECT_EQ(sheetChordCount(), 7);
}

// Presenting and dismissing the details screen alone clears the delivered mark of a song that came
// with the app.
TEST_F(SongEditorMenu, TheDetailsScreenClearsTheDeliveredMark)
{
    QRVMasterViewController* main = open(true);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(song()->progHeader->comesWithApp);
    auto* details = new QRVProgressionMetaData;
    details->delegate = QRVLeadSheetAccess::current()->progressionDataDelegate();
    main->present(details, false);
    shelltest::drainMainQueue();
    dismissPresented(main);
    EXPECT_FALSE(song()->progHeader->comesWithApp);
}

// Title, composer, tags and notes containing &, <, >, commas, quotes, slashes and pasted line
// breaks must come back unchanged from the file, the catalogue, a re-read catalogue, and a reload
// after saving.
TEST_F(SongEditorMenu, HeaderTextsWithMarkupCommasQuotesAndBreaksSurviveSaveReopenAndTheCatalogue)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    main->toggleEditMode();
    QRVSongHeaderTableViewCell* cell = headerCell(main);
    ASSERT_NE(cell, nullptr);
    const QString title = QStringLiteral("Rock & Roll <Live>, \"Take 2\" / 'B'");
    const QString composer = QStringLiteral("A&B, C/D");
    const QString tags = QStringLiteral("jazz, <tag>, \"x\"");
    cell->songNameTextField->setText(title);
    cell->composerTextField->setText(composer);
    cell->tagsTextField->setText(tags);
    QMimeData pasted;
    pasted.setText(QStringLiteral("first & <second>\nthird, \"fourth\"\r\n/fifth"));
    cell->notasTextView->setText(QString());
    cell->notasTextView->insertFromMimeData(&pasted);
    // The pasted \n and \r\n each become one space, giving the single-line notes text compared
    // everywhere below.
    const QString notes = QStringLiteral("first & <second> third, \"fourth\" /fifth");
    EXPECT_EQ(cell->notasTextView->text(), notes);
    closeMenu(main);
    // Compares all four header texts, tagging any failure with where the header came from.
    const auto check = [&](const QRVProgressionHeader& h, const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(h.songName, title);
        EXPECT_EQ(h.composerName, composer);
        EXPECT_EQ(h.tags, tags);
        EXPECT_EQ(h.notas, notes);
    };
    const auto stored = songOnDisk(songID());
    ASSERT_NE(stored, nullptr);
    check(*stored->progHeader, "file");
    check(*catalogueEntry(songID()), "catalogue");
    // Read again from its file; the same catalogue object, as the song
    // editor keeps it for the whole run.
    QRVProgressionsCatalogue& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    // Emptying and rereading the shared catalogue forces the entry to be parsed from the stored
    // files.
    catalogue.songsList.clear();
    catalogue.readCatalogue();
    ASSERT_NE(catalogueEntry(songID()), nullptr);
    check(*catalogueEntry(songID()), "catalogue read again");
    // Leaving edit mode asks about saving; SAVE is queued so the reload below reads what was
    // written.
    answers.push_back(QStringLiteral("SAVE"));
    main->toggleEditMode();
    shelltest::drainMainQueue();
    main->loadProgression(songID());
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() == 7; }));
    check(*song()->progHeader, "reopened");
    // The sheet's title string must also match the stored title after the reload.
    EXPECT_EQ(sheetView()->realTitleString, title);
}

} // namespace
