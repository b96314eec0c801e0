// The paths a user walks through the program, one after another in one
// launched program over one storage, each through the screens' own controls:
// a song opened from the song list, played and stopped with Space, two bars
// looped from a long press, its header and a chord edited and saved, the song
// duplicated, a chart typed and analysed, a MusicXML file imported from the
// share menu, the song printed to PDF, another staff preset used; then the
// program quits and starts again over the same storage, and everything left
// is found as it was left.
#include "brevant/shell/ui/UserPathsFixture.h"

using namespace songediting;
using namespace userpaths;

namespace {

TEST_F(UserPaths, AUsersSessionAndTheNextStartFindEverythingAsLeft)
{
    writeOtherSong();
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    app->window()->show();

    // The song list opens each song on the lead sheet.
    ASSERT_TRUE(openFromTheSongList(main, kOtherSong));
    EXPECT_EQ(sheetTitle(), QStringLiteral("Other Song"));
    EXPECT_EQ(sheetChordCount(), 4);
    EXPECT_EQ(main->gRepeatsButton->text(), QStringLiteral("x4"));
    ASSERT_TRUE(openFromTheSongList(main, songID()));
    EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Song"));
    ASSERT_EQ(sheetChordCount(), 7);
    EXPECT_EQ(main->gRepeatsButton->text(), QStringLiteral("x2"));

    // Space plays the song and Space stops it.
    QTest::keyClick(main, Qt::Key_Space);
    ASSERT_TRUE(pumpUntil([&] { return isPlaying(main); }));
    QTest::keyClick(main, Qt::Key_Space);
    EXPECT_TRUE(pumpUntil([&] { return !isPlaying(main); }));

    // A long press on bar 2 shows the loop; its button loops bars 2 and 3.
    QRVLoopPanel* panel = longPressOnNote(noteInBar(1));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(sss().realIsLoopOn);
    QTest::mouseClick(panel->loopButton, Qt::LeftButton);
    EXPECT_TRUE(sss().realIsLoopOn);
    EXPECT_TRUE(panel->loopButton->text().startsWith(QStringLiteral("Stop")));
    EXPECT_TRUE(panel->stateLabel->text().contains(QStringLiteral("2\u20133"))) << panel->stateLabel->text().toStdString();
    QTest::keyClick(app->window(), Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([] { return !QRVMasterControllerManager::sharedManager().isLoopPanelOpen; }));

    // Edit mode from the song header; the composer typed in, a chord written
    // from the map in the empty last bar, then saved.
    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->toggleEditModeButton->click();
    shelltest::drainMainQueue();
    ASSERT_TRUE(sss().editModeIsOn);
    EXPECT_TRUE(main->editButton->isSelected());
    header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->composerTextField->clear();
    QTest::keyClicks(header->composerTextField, QStringLiteral("Ada Writer"));
    closeMenu(main);
    writeChordFromMap(main, 28, 3);
    const std::vector<QString> edited = sheetChords();
    ASSERT_EQ(edited.size(), 8u);
    EXPECT_TRUE(shownTitle().endsWith(QLatin1Char('*'))) << "unsaved";
    leaveEditMode(main, QStringLiteral("SAVE"));
    EXPECT_FALSE(sss().editModeIsOn);
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << shownTitle().toStdString();
    EXPECT_EQ(sheetChords(), edited);
    ASSERT_NE(songOnDisk(songID()), nullptr);
    EXPECT_EQ(songOnDisk(songID())->progHeader->composerName, QStringLiteral("Ada Writer"));
    const auto editedChords = chordsOf(song());
    ASSERT_EQ(editedChords.size(), 8u);
    EXPECT_EQ(chordsOnDisk(songID()), editedChords);

    // Duplicate: the copy is current, saved under its own title.
    header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->duplicateButton->click();
    shelltest::drainMainQueue();
    shelltest::drainMainQueue();
    const QString copy = song()->progHeader->progID;
    ASSERT_NE(copy, songID());
    EXPECT_EQ(header->songNameTextField->text(), QStringLiteral("Edit Song (COPY)"));
    closeMenu(main);
    EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Song (COPY)"));
    ASSERT_NE(catalogueEntry(copy), nullptr);
    EXPECT_EQ(catalogueEntry(copy)->songName.toStdString(), "Edit Song (COPY)");
    EXPECT_EQ(chordsOnDisk(copy), editedChords);

    // A chart typed on the chart input and analysed becomes the current song.
    analyseTypedChart(main);
    if (HasFatalFailure())
        return;
    shelltest::drainMainQueue();
    const QString analysed = song()->progHeader->progID;
    EXPECT_EQ(sss().curProgressionCatID, analysed);
    EXPECT_TRUE(song()->progHeader->songName.endsWith(QStringLiteral(" (A)")))
        << song()->progHeader->songName.toStdString();
    EXPECT_EQ(sheetTitle(), song()->progHeader->songName);
    EXPECT_EQ(sheetChords(), (std::vector<QString>{QStringLiteral("E-7"), QStringLiteral("A7"), QStringLiteral("D-7"),
                                                   QStringLiteral("G7"), QStringLiteral("Cmaj7")}));
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), QStringLiteral("Analysis Ready")), alerts.end());
    EXPECT_NE(songOnDisk(analysed), nullptr);
    EXPECT_EQ(chordsOnDisk(copy), editedChords) << "the duplicate is left as it was";

    // A MusicXML file imported from the share menu opens on the chart input;
    // Done leaves the analysed song current.
    const QString sample =
        QStringLiteral(BREVANT_TEST_FIXTURES "/musicxml/leadsheets/005-TwoFiveOneMajorBrv01.musicxml");
    ASSERT_TRUE(QFileInfo::exists(sample));
    importFromShareMenu(main, sample);
    QRVBRVInputKeyboardViewController* input = chartInput(main);
    ASSERT_NE(input, nullptr) << "the imported chart is shown";
    EXPECT_TRUE(input->chordsTextView->toPlainText().startsWith(QStringLiteral("|RA D-7 - - - | G7 - - - | Cmaj7")))
        << input->chordsTextView->toPlainText().toStdString();
    EXPECT_TRUE(song()->progHeader->songName.startsWith(QStringLiteral("Two-Five-One in All Keys")))
        << song()->progHeader->songName.toStdString();
    closeChartInput(main);
    EXPECT_EQ(song()->progHeader->progID, analysed);
    EXPECT_EQ(sheetChordCount(), 5);

    // Print: the share menu's print row, the print screen, a PDF offered
    // under the song's title.
    const QString title = sheetTitle();
    main->toggleOpenClose(main->shareMenuButton);
    QRVPrintTableViewCell* printRow = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (printRow = main->findChild<QRVPrintTableViewCell*>()) != nullptr; }));
    printRow->printButton->click();
    QRVPrintableMultiStaffViewController* printScreen = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        printScreen = main->window()->findChild<QRVPrintableMultiStaffViewController*>();
        return printScreen && printScreen->printaButton->isEnabled();
    }));
    EXPECT_EQ(printScreen->printableStaff->titleLayer->string(), title);
    const QDir folder(testenv::storageRoot());
    QString offered;
    plat::PrintController::sharedPrintController().dialogRunner = [&](QPrintDialog& dialog) {
        offered = dialog.printer()->docName();
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(folder.filePath(offered));
        return true;
    };
    printScreen->printaButton->click();
    EXPECT_EQ(offered, title + QStringLiteral(".pdf"));
    EXPECT_GT(QFileInfo(folder.filePath(offered)).size(), 0);
    QFile::remove(folder.filePath(offered));
    printScreen->doneButton->click();
    ASSERT_TRUE(pumpUntil([main] { return main->presentedScreen() == nullptr; }));

    // Another staff preset, taken with its row's Use button.
    QRVStaffTemplatesTableViewController* list = presetsList(main);
    ASSERT_NE(list, nullptr);
    QRVStaffTemplateTableViewCell* other = presetNotInUse(list);
    ASSERT_NE(other, nullptr);
    auto* use = qobject_cast<plat::Button*>(other->loadButton.data());
    ASSERT_NE(use, nullptr);
    EXPECT_NE(use->text(), QStringLiteral("In use"));
    use->click();
    shelltest::drainMainQueue();
    EXPECT_EQ(use->text(), QStringLiteral("In use"));
    ASSERT_EQ(templates().realCurTemplateIndex, other->templateIndex);
    const QString preset = templates().list[size_t(other->templateIndex)]->id;
    EXPECT_EQ(sss().curTemplateID, preset);
    closeMenu(main);

    // Back to the edited song, quit with its two bars looping.
    ASSERT_TRUE(openFromTheSongList(main, songID()));
    EXPECT_FALSE(sss().realIsLoopOn) << "a song opens with its own repeats";
    panel = longPressOnNote(noteInBar(1));
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->loopButton, Qt::LeftButton);
    ASSERT_TRUE(sss().realIsLoopOn);

    main = restart();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(song()->progHeader->progID, songID()) << "the song left open opens again";
    EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Song"));
    EXPECT_EQ(sheetChords(), edited);
    EXPECT_EQ(song()->progHeader->composerName, QStringLiteral("Ada Writer"));
    header = headerCell(main);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->composerTextField->text(), QStringLiteral("Ada Writer"));
    closeMenu(main);
    EXPECT_FALSE(sss().realIsLoopOn);
    EXPECT_EQ(sss().repeatCount, 2) << "the song's own repeats";
    EXPECT_EQ(main->gRepeatsButton->text(), QStringLiteral("x2"));
    EXPECT_EQ(sss().curTemplateID, preset);
    EXPECT_EQ(templates().list[size_t(templates().realCurTemplateIndex)]->id, preset);
    // Every song saved in the session is listed and opens as it was saved.
    for (const QString& id : {songID(), copy, analysed, kOtherSong})
        EXPECT_NE(catalogueEntry(id), nullptr) << id.toStdString();
    ASSERT_TRUE(openFromTheSongList(main, copy));
    EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Song (COPY)"));
    EXPECT_EQ(sheetChords(), edited);
    ASSERT_TRUE(openFromTheSongList(main, analysed));
    EXPECT_EQ(sheetChordCount(), 5);
    // The presets list names the preset left in use.
    list = presetsList(main);
    ASSERT_NE(list, nullptr);
    int inUse = 0;
    for (int row = 0; row < list->tabla->numberOfRows(); ++row)
        if (auto* cell = qobject_cast<QRVStaffTemplateTableViewCell*>(list->tabla->cellForRow(row)))
            if (qobject_cast<plat::Button*>(cell->loadButton.data())->text() == QStringLiteral("In use")) {
                ++inUse;
                EXPECT_EQ(templates().list[size_t(cell->templateIndex)]->id, preset);
            }
    EXPECT_EQ(inUse, 1);
    closeMenu(main);
}

TEST_F(UserPaths, AChartTypedOverADuplicateAndAnalysedLeavesTheDuplicateListedAndOpensTheAnalysedSong)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->duplicateButton->click();
    shelltest::drainMainQueue();
    closeMenu(main);
    const QString copy = song()->progHeader->progID;
    ASSERT_NE(copy, songID());
    const auto copyChords = chordsOnDisk(copy);
    ASSERT_EQ(copyChords.size(), 7u);

    analyseTypedChart(main);
    ASSERT_FALSE(HasFatalFailure());
    const QString analysed = song()->progHeader->progID;
    EXPECT_NE(analysed, copy);
    EXPECT_FALSE(sss().editModeIsOn) << "the analysed song opens outside edit mode";
    EXPECT_FALSE(main->editButton->isSelected());
    EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Song (COPY) (A)"));
    ASSERT_NE(catalogueEntry(copy), nullptr) << "the duplicate stays on the song list";
    EXPECT_EQ(catalogueEntry(copy)->songName.toStdString(), "Edit Song (COPY)");
    ASSERT_NE(catalogueEntry(analysed), nullptr);
    EXPECT_EQ(songOnDisk(analysed)->progHeader->songName.toStdString(), "Edit Song (COPY) (A)");
    EXPECT_EQ(catalogueEntry(analysed)->songName.toStdString(), "Edit Song (COPY) (A)");
    EXPECT_EQ(chordsOnDisk(copy), copyChords);
    EXPECT_EQ(chordsOnDisk(analysed).size(), 5u) << "the typed chart is what the analysed song holds";
}

} // namespace
