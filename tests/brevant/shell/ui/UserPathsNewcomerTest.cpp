// The paths a newcomer walks where the program used to trip them, each
// through the main screen's own controls in a launched program: the open
// song deleted from its card, a new song begun and cancelled, the tool bar
// and the unsaved mark after analysis and edit mode.
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/menus/ui/QRVToolsMenuContentViewController.h"
#include "Chordwell/structures/QRVStructure.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"
#include "Chordwell/core/QRVData.h"
#include "brevant/shell/ui/UserPathsFixture.h"

#include <QListWidget>

using namespace songediting;
using namespace userpaths;

namespace {

// The new-song options sheet once it shows over the main screen.
QRVNewProgressionOptionsViewController* newSongOptions(QRVMasterViewController* main)
{
    QRVNewProgressionOptionsViewController* options = nullptr;
    pumpUntil([&] {
        options = qobject_cast<QRVNewProgressionOptionsViewController*>(main->presentedScreen());
        return options && options->appearanceState() == plat::Screen::AppearanceState::Appeared;
    });
    return options;
}

// Songs listed whose title or composer is one of the sheet's placeholders.
std::vector<QString> placeholderSongs()
{
    std::vector<QString> found;
    for (const auto& header : QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList)
        if (header && (header->songName.startsWith(QStringLiteral("Title")) ||
                       header->composerName == QStringLiteral("Composer")))
            found.push_back(header->songName + QStringLiteral(" / ") + header->composerName);
    return found;
}

// How many song files the storage holds.
qsizetype songFilesOnDisk()
{
    const auto any = QRVData::sharedQRVData().urlForDataStorage(QStringLiteral("x.xml"), QRVProgression::songsFolder());
    return any ? QFileInfo(*any).dir().entryList({QStringLiteral("*.xml")}, QDir::Files).size() : -1;
}

// The triads over the lead sheet's chords, in reading order.
std::vector<QString> sheetTriads(QRVSlashMultiStaffView* view)
{
    std::vector<QString> triads;
    for (const auto& note : view->notesArray)
        if (note->functionWI && note->functionWI->curUst)
            triads.push_back(note->ustLayer->string());
    return triads;
}

// The name a layout button's tooltip promises ("Next staff layout: X (now: Y)").
QString promisedLayout(const plat::Button* button)
{
    const QString tip = button->toolTip();
    const qsizetype colon = tip.indexOf(QStringLiteral(": "));
    const qsizetype now = tip.indexOf(QStringLiteral(" (now: "));
    return colon < 0 ? QString() : tip.mid(colon + 2, now < 0 ? -1 : now - colon - 2);
}

QString layoutInUse()
{
    const auto current = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates().currentTemplate();
    return current ? current->name : QString();
}

std::string joined(const std::vector<QString>& texts)
{
    QStringList list(texts.begin(), texts.end());
    return list.join(QStringLiteral("; ")).toStdString();
}

TEST_F(UserPaths, RegressionDeletingTheOpenSongTakesItOffTheSheetAndOutOfEditMode)
{
    writeOtherSong();
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->resize(1280, 800);
    app->window()->show();
    // The song is being edited when it is deleted.
    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->toggleEditModeButton->click();
    shelltest::drainMainQueue();
    ASSERT_TRUE(sss().editModeIsOn);
    closeMenu(main);

    QRVProgressionsHeaderTableViewCell* card = openCard(main, songID());
    ASSERT_NE(card, nullptr);
    QRVAnnounceButton* trash = card->trashButton();
    ASSERT_FALSE(trash->isHidden());
    answers.push_back(QStringLiteral("DELETE"));
    QTest::mouseClick(trash, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] {
        return std::find(alerts.begin(), alerts.end(), QStringLiteral("Delete Progression?")) != alerts.end();
    }));
    // The button shows its check mark beside its word while it answers.
    if (trash->isSelected())
        EXPECT_LE(trash->sizeHint().width(), trash->width()) << "the Delete button's word is cut";

    ASSERT_TRUE(pumpUntil([&] { return song() && song()->progHeader->progID == kOtherSong && sheetChordCount() == 4; }))
        << "the deleted song stays open";
    EXPECT_EQ(sheetTitle(), QStringLiteral("Other Song"));
    EXPECT_EQ(sss().curProgressionCatID, kOtherSong);
    EXPECT_FALSE(sss().editModeIsOn);
    EXPECT_FALSE(main->editButton->isSelected());
    EXPECT_EQ(catalogueEntry(songID()), nullptr);
    EXPECT_EQ(songOnDisk(songID()), nullptr);
    // Saving now saves the song that is open, and nothing brings the deleted one back.
    header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->saveButton->click();
    shelltest::drainMainQueue();
    EXPECT_EQ(std::find(alerts.begin(), alerts.end(), QStringLiteral("Save failed")), alerts.end());
    EXPECT_EQ(songOnDisk(songID()), nullptr);
    closeMenu(main);
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << shownTitle().toStdString();
}

// The ways a user closes the options sheet without a new song, by the two
// rows that begin one.
TEST_F(UserPaths, RegressionANewSongGivenUpOnItsOptionsLeavesNoSongAndReopensTheSongBefore)
{
    struct Case {
        const char* name;
        bool fromChartRow;
        bool byEscape;
    };
    const Case cases[] = {
        {"header row, Cancel", false, false},
        {"header row, Escape", false, true},
        {"chart row, Cancel", true, false},
        {"chart row, Escape", true, true},
    };
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->resize(1600, 1000);
    app->window()->show();
    const size_t listed = QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromChartRow) {
            QRVAnalyzerTableViewCell* row = chartRow(main);
            ASSERT_NE(row, nullptr);
            row->newSongButton->click();
        } else {
            QRVSongHeaderTableViewCell* header = headerCell(main);
            ASSERT_NE(header, nullptr);
            header->newButton->click();
        }
        QRVNewProgressionOptionsViewController* options = newSongOptions(main);
        ASSERT_NE(options, nullptr);
        ASSERT_FALSE(options->cancelButton.isNull());
        EXPECT_TRUE(options->cancelButton->isVisible());
        if (c.byEscape)
            QTest::keyClick(options->layoutTemplateButton.data(), Qt::Key_Escape);
        else
            QTest::mouseClick(options->cancelButton.data(), Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));
        ASSERT_TRUE(pumpUntil([this] { return song() && song()->progHeader->progID == songID() && sheetChordCount() == 7; }))
            << "the song before opens again";
        shelltest::drainMainQueue();
        EXPECT_EQ(main->presentedScreen(), nullptr) << "no chart input after the options were given up";
        EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Song"));
        EXPECT_EQ(sss().curProgressionCatID, songID());
        EXPECT_FALSE(sss().editModeIsOn);
        EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << shownTitle().toStdString();
        EXPECT_EQ(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size(), listed);
        EXPECT_EQ(songFilesOnDisk(),
                  1)
            << "the given-up song's file is gone";
        closeMenu(main);
    }
}

TEST_F(UserPaths, RegressionANewSongTypedOnTheChartInputIsListedOnceUnderItsOwnName)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->resize(1280, 800);
    app->window()->show();
    QRVAnalyzerTableViewCell* row = chartRow(main);
    ASSERT_NE(row, nullptr);
    row->newSongButton->click();
    QRVNewProgressionOptionsViewController* options = newSongOptions(main);
    ASSERT_NE(options, nullptr);
    options->applyButton->click();
    QRVBRVInputKeyboardViewController* input = chartInput(main);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Untitled"));
    EXPECT_TRUE(song()->progHeader->composerName.isEmpty()) << song()->progHeader->composerName.toStdString();
    EXPECT_TRUE(placeholderSongs().empty()) << joined(placeholderSongs());
    input->chordsTextView->setFocus();
    QTest::keyClicks(input->chordsTextView, QStringLiteral("| Em7 - A7 - | Dm7 - G7 - | Cmaj7 - - - |"));
    ASSERT_TRUE(analyseChart(main, input));
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() == 5; }));
    EXPECT_EQ(sheetTitle(), QStringLiteral("Untitled (A)"));
    EXPECT_TRUE(placeholderSongs().empty()) << joined(placeholderSongs());
    // Listed: the song of the editing tests and the analysed one, nothing
    // empty beside them, on the list and on disk alike.
    std::vector<QString> names;
    for (const auto& header : QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList) {
        ASSERT_NE(header, nullptr);
        names.push_back(header->songName);
        const auto stored = songOnDisk(header->progID);
        ASSERT_NE(stored, nullptr) << header->songName.toStdString();
        EXPECT_FALSE(stored->functionsList->list.empty()) << header->songName.toStdString() << " is listed empty";
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Edit Song"), QStringLiteral("Untitled (A)")}));
    EXPECT_EQ(songFilesOnDisk(),
              2);
}

// "*" marks a song with edits not saved: none of these changes anything.
TEST_F(UserPaths, RegressionTheUnsavedMarkShowsOnlyOnceSomethingChanged)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->resize(1600, 1000);
    app->window()->show();
    ASSERT_FALSE(shownTitle().endsWith(QLatin1Char('*')));

    // TURN EDIT ON on the song just opened (saved).
    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->toggleEditModeButton->click();
    shelltest::drainMainQueue();
    ASSERT_TRUE(sss().editModeIsOn);
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << "after TURN EDIT ON";
    closeMenu(main);

    // The Final-bar question answered Cancel.
    answers = {QStringLiteral("Cancel")};
    QRVProgressionEditorToolBarController* panel = longPress(pointOfBarSide(3, false));
    ASSERT_NE(panel, nullptr);
    press(panel, "endBarlineButton");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(sheetView()->barsArray.size(), 8u);
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << "after the Final-bar question was cancelled";
    // Answered Remove, the bars go and the mark shows.
    answers = {QStringLiteral("Remove")};
    panel = longPress(pointOfBarSide(3, false));
    ASSERT_NE(panel, nullptr);
    press(panel, "endBarlineButton");
    ASSERT_TRUE(pumpUntil([this] { return sheetView()->barsArray.size() == 4u; }));
    EXPECT_TRUE(shownTitle().endsWith(QLatin1Char('*'))) << "bars removed";
    closeToolBar();
    leaveEditMode(main, QStringLiteral("SAVE"));
    ASSERT_FALSE(sss().editModeIsOn);
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*')));

    // "Edit current song", then Done on the chart input without an edit.
    QRVAnalyzerTableViewCell* row = chartRow(main);
    ASSERT_NE(row, nullptr);
    row->editCurrentSongButton->click();
    ASSERT_NE(chartInput(main), nullptr);
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << "with the chart input open";
    closeChartInput(main);
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << "after Done with no edit";
}

// The presets in use as the list marks them.
std::vector<qint64> markedInUse(QRVStaffTemplatesTableViewController* list)
{
    std::vector<qint64> marked;
    for (int row = 0; row < list->tabla->numberOfRows(); ++row)
        if (auto* cell = qobject_cast<QRVStaffTemplateTableViewCell*>(list->tabla->cellForRow(row)))
            if (qobject_cast<plat::Button*>(cell->loadButton.data())->text() == QStringLiteral("In use"))
                marked.push_back(cell->templateIndex);
    return marked;
}

TEST_F(UserPaths, RegressionLayoutButtonsAndPresetsListAlwaysNameTheLayoutInUse)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->resize(1600, 1000);
    app->window()->show();
    // A preset taken with Use: the buttons' tooltips start from it.
    QRVStaffTemplatesTableViewController* list = presetsList(main);
    ASSERT_NE(list, nullptr);
    QRVStaffTemplateTableViewCell* other = presetNotInUse(list);
    ASSERT_NE(other, nullptr);
    qobject_cast<plat::Button*>(other->loadButton.data())->click();
    shelltest::drainMainQueue();
    EXPECT_TRUE(main->gStaffPresetsButton->toolTip().endsWith(QStringLiteral("(now: ") + layoutInUse() + ")"))
        << main->gStaffPresetsButton->toolTip().toStdString();
    // Each button goes where its tooltip says, and the open list moves its mark.
    for (plat::Button* button : {main->gStaffPresetsButton.data(), main->gStaffMinusPresetsButton.data(),
                                 main->gStaffMinusPresetsButton.data()}) {
        const QString promised = promisedLayout(button);
        button->click();
        shelltest::drainMainQueue();
        EXPECT_EQ(layoutInUse(), promised) << button->text().toStdString();
        EXPECT_EQ(markedInUse(list), std::vector<qint64>{templates().realCurTemplateIndex});
    }
    closeMenu(main);

    // Upper structures switched on choose their own layout: "< Layout" still
    // goes where it says.
    QRVUpperStructuresTableViewCell* usts = upperStructuresRow(main);
    ASSERT_NE(usts, nullptr);
    usts->ustsOnButton->click();
    shelltest::drainMainQueue();
    ASSERT_TRUE(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts);
    ASSERT_EQ(templates().currentTemplate()->id, QRVUpperStructuresTableViewCell::upperStructuresTemplateID());
    closeMenu(main);
    const QString promised = promisedLayout(main->gStaffMinusPresetsButton);
    main->gStaffMinusPresetsButton->click();
    shelltest::drainMainQueue();
    EXPECT_EQ(layoutInUse(), promised);
}

TEST_F(UserPaths, RegressionUpperStructureTriadsStayAcrossLayoutSwitchesAndReadAsMusiciansWriteThem)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->resize(1280, 800);
    app->window()->show();
    QRVUpperStructuresTableViewCell* usts = upperStructuresRow(main);
    ASSERT_NE(usts, nullptr);
    usts->ustsOnButton->click();
    shelltest::drainMainQueue();
    closeMenu(main);
    ASSERT_TRUE(pumpUntil([this] { return sheetTriads(sheetView()).size() == 7u; }));
    const std::vector<QString> first = sheetTriads(sheetView());
    for (const QString& triad : first) {
        // A quartal triad reads 7sus4, never "47".
        EXPECT_FALSE(triad.endsWith(QStringLiteral("47"))) << triad.toStdString();
        EXPECT_FALSE(triad.isEmpty());
    }
    // Layout switches draw no new triads.
    for (plat::Button* button : {main->gStaffPresetsButton.data(), main->gStaffMinusPresetsButton.data(),
                                 main->gStaffMinusPresetsButton.data(), main->gStaffPresetsButton.data()}) {
        button->click();
        shelltest::drainMainQueue();
        shelltest::drainMainQueue();
        if (QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().showUsts)
            EXPECT_EQ(sheetTriads(sheetView()), first) << "after " << button->text().toStdString();
    }
}

// The global bar tells the song's own repeats, whatever the loop panel or
// the chart input did meanwhile.
TEST_F(UserPaths, RegressionTheRepeatsButtonShowsTheSongsRepeatsWithOrWithoutALoop)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->show();
    ASSERT_EQ(main->gRepeatsButton->text(), QStringLiteral("x2"));
    QRVLoopPanel* panel = longPressOnNote(noteInBar(1));
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->loopButton, Qt::LeftButton);
    ASSERT_TRUE(sss().realIsLoopOn);
    QTest::keyClick(app->window(), Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([] { return !QRVMasterControllerManager::sharedManager().isLoopPanelOpen; }));
    const QString withLoop = main->gRepeatsButton->text();
    EXPECT_EQ(withLoop, QStringLiteral("x2"));
    // The chart input opened and closed with the same loop on.
    QRVAnalyzerTableViewCell* row = chartRow(main);
    ASSERT_NE(row, nullptr);
    row->editCurrentSongButton->click();
    ASSERT_NE(chartInput(main), nullptr);
    closeChartInput(main);
    closeMenu(main);
    if (sss().realIsLoopOn)
        EXPECT_EQ(main->gRepeatsButton->text(), withLoop) << "the same loop shows the same count";
    else
        EXPECT_EQ(main->gRepeatsButton->text(), QStringLiteral("x") + QString::number(sss().repeatCount));
}

// After a chart is analysed into a new song, the global bar shows the new
// song's groove and repeats, not the song's before.
TEST_F(UserPaths, RegressionTheGlobalBarFollowsTheAnalysedSong)
{
    writeOtherSong();
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->show();
    analyseTypedChart(main);
    ASSERT_FALSE(HasFatalFailure());
    shelltest::drainMainQueue();
    closeMenu(main);
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    ASSERT_NE(groove, nullptr);
    EXPECT_EQ(main->gGrooveButton->text(), groove->name);
    EXPECT_EQ(main->gRepeatsButton->text(), QStringLiteral("x") + QString::number(sss().songRepeatCount()));
    // The groove is the one of the song's style.
    const auto analysed = song();
    ASSERT_NE(analysed, nullptr);
    ASSERT_NE(analysed->performanceHeader, nullptr);
    EXPECT_EQ(groove->grooveID, analysed->performanceHeader->grooveID);
}

} // namespace

namespace {

// A new song begun from the song row's New takes the style, groove and tempo
// its options give it: the global bar shows them at once, with the song
// menu still open, not the song's before.
TEST_F(UserPaths, RegressionTheGlobalBarFollowsANewSongAtOnce)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->resize(1600, 1000);
    app->window()->show();
    // The song before plays another groove at another tempo than a new
    // song's.
    main->gGrooveButton->setText(QStringLiteral("Shuffle Blues"));
    main->gTempoButton->setText(QStringLiteral("84 bpm"));
    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->newButton->click();
    QRVNewProgressionOptionsViewController* options = newSongOptions(main);
    ASSERT_NE(options, nullptr);
    options->applyButton->click();
    ASSERT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));
    shelltest::drainMainQueue();
    ASSERT_TRUE(main->menuIsOpen);
    const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
    ASSERT_NE(groove, nullptr);
    ASSERT_NE(groove->name, QStringLiteral("Shuffle Blues"));
    EXPECT_EQ(main->gGrooveButton->text(), groove->name);
    EXPECT_EQ(main->gTempoButton->text(),
              main->tempoTitle(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters()));
}

} // namespace

namespace {

// A chord is named one way: the panels (guitar, keyboards, history) name it
// as its box on the map does. A typed Dm7 read "D-7" on the jazz map and
// "Dm7" on the guitar panel; a jazz A7b9 read "A7" there.
TEST_F(UserPaths, RegressionThePanelsNamedAChordOtherwiseThanTheMap)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    ASSERT_FALSE(functions.empty());
    const bool minusBefore = gms->isBerkleeOn;
    const bool jazzBefore = gms->isJazzOn;
    int minors = 0;
    for (const bool jazz : {true, false})
        for (const bool minus : {true, false}) {
            SCOPED_TRACE(std::string(jazz ? "jazz map" : "other map") + (minus ? ", - for minor" : ", m for minor"));
            gms->isJazzOn = jazz;
            gms->isBerkleeOn = minus;
            for (const auto& f : functions) {
                // The box's label as the map writes it, in plain letters.
                const QString box = QRVStructure::chordSymbolAsNormalText(
                    f->chordSymbol(gms->rootMod12(), gms->rootAccID(), gms->simpleAccidentals(), false, 0, -1, 0,
                                   gms->isJazzOn, gms->isBerkleeOn));
                const QString panel = f->chordScaleName();
                EXPECT_TRUE(panel.startsWith(box + QStringLiteral(" - "))) << panel.toStdString() << " for the box "
                                                                           << box.toStdString();
                if (box.contains(minus ? QStringLiteral("-7") : QStringLiteral("m7")))
                    ++minors;
            }
        }
    EXPECT_GT(minors, 0) << "the map has minor sevenths to name";
    gms->isBerkleeOn = minusBefore;
    gms->isJazzOn = jazzBefore;
}

} // namespace
