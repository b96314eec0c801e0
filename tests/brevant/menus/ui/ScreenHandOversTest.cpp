// Where one screen hands over to the next, through the running program's
// own controls: a chart imported from the share menu opens on the chart
// input, "Edit current song" shows the current song, edit mode ends with the
// sheet and its buttons as they were, and a duplicate keeps its own title.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVAnalyzerTableViewCell.h"
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/ui/QRVEditorViewController.h"
#include "Brevant/songs/ui/QRVSongHeaderTableViewCell.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "brevant/import/MusicXmlScore.h"
#include "brevant/shell/ui/MainScreenControls.h"
#include "brevant/songs/ui/SongEditingSupport.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <QTest>

using namespace songediting;

namespace {

// Runs the program's main screen with the song-editing helpers. TearDown undoes what imports leave
// in shared state before handing over to the base.
class ScreenHandOvers : public launched::MainScreenControls<SongEditing> {
protected:
    void TearDown() override
    {
        // Clears any file chooser a test installed on the import cell.
        QRVImportTableViewCell::setFileChooser({});
        QRVMusicXMLDetector& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
        // Any URL still waiting in the shared detector is taken and its file discarded, so the
        // next test does not start with an import pending.
        if (const auto waiting = detector.takeURLToImport())
            QRVMusicXMLDetector::discardImportedFile(*waiting);
        MainScreenControls::TearDown();
    }
    // The files waiting in the storage's inbox.
    static QStringList inbox()
    {
        // Asks storage for the path of a file named "x" in the inbox only to find the inbox
        // folder; only that path's folder is used. If no path comes back, the list is empty.
        const auto any = QRVData::sharedQRVData().urlForDataStorage(QStringLiteral("x"), QStringLiteral("inbox"));
        if (!any)
            return {};
        // Lists file names only; subfolders are left out.
        return QDir(QFileInfo(*any).absolutePath()).entryList(QDir::Files);
    }
    // Drops the file on the middle of the window, as a file manager does.
    bool dropOnWindow(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        plat::MainWindow* window = app->window();
        // The drop point is the middle of the window in window coordinates: a 1280x800 window
        // gives (640, 400).
        const QPointF middle(window->width() / 2.0, window->height() / 2.0);
        // The enter event is sent first. If the window does not accept it, no drop is sent and the
        // method returns false.
        QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        if (!enter.isAccepted())
            return false;
        // The drop uses the same point, action and data, and the method returns whether the window
        // accepted it.
        QDropEvent dropped(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &dropped);
        return dropped.isAccepted();
    }
    // A two-bar lead sheet, written as a user's file.
    static QString writeLeadSheet(const QTemporaryDir& dir, const QString& name,
                                  const QString& title = QStringLiteral("Shared Tune"))
    {
        const QString path = dir.filePath(name);
        // Builds two bars with two chords each, Bbmaj7 and G7 then Cm7 and F7, under the given
        // work title. The chart tests expect to see those chords.
        const QByteArray bytes = mxl::score(
            mxl::bar(1,
                     mxl::attributes() + mxl::harmony("Bb", "major-seventh") + mxl::note(2) +
                         mxl::harmony("G", "dominant") + mxl::note(2)) +
                mxl::bar(2, mxl::harmony("C", "minor-seventh") + mxl::note(2) + mxl::harmony("F", "dominant") +
                                mxl::note(2)),
            QStringLiteral("<work><work-title>%1</work-title></work>").arg(title));
        QFile file(path);
        // If the file cannot be opened, an empty path is returned, and callers assert on that.
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return path;
    }
};

TEST_F(ScreenHandOvers, ALeadSheetImportedFromTheShareMenuOpensOnTheChartInputAndLeavesNoInboxCopy)
{
    QTemporaryDir dir;
    const QString path = writeLeadSheet(dir, QStringLiteral("Shared Tune.musicxml"));
    ASSERT_FALSE(path.isEmpty());
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);

    importFromShareMenu(main, path);
    QRVBRVInputKeyboardViewController* input = chartInput(main);
    ASSERT_NE(input, nullptr) << "the imported chart is shown";
    const QString chart = input->chordsTextView->toPlainText();
    EXPECT_TRUE(chart.startsWith(QStringLiteral("| Bbmaj7 - G7 - | Cm7 - F7 - |"))) << chart.toStdString();
    EXPECT_TRUE(song()->progHeader->songName.startsWith(QStringLiteral("Shared Tune")))
        << song()->progHeader->songName.toStdString();
    // After the import, no URL is left waiting in the detector and no copy stays in the inbox.
    EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport);
    EXPECT_TRUE(inbox().isEmpty()) << inbox().join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(main->menuIsOpen) << "the menu gives way to the chart input";
    closeChartInput(main);
}

TEST_F(ScreenHandOvers, AFileDroppedWhileTheChartInputIsOpenReplacesItsChartAndLeavesNothingWaiting)
{
    QTemporaryDir dir;
    const QString first = writeLeadSheet(dir, QStringLiteral("First.musicxml"), QStringLiteral("First Tune"));
    const QString second = writeLeadSheet(dir, QStringLiteral("Second.musicxml"), QStringLiteral("Second Tune"));
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    // The song count before any import, compared again after Done.
    const size_t songs = QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size();
    importFromShareMenu(main, first);
    QRVBRVInputKeyboardViewController* input = chartInput(main);
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(song()->progHeader->songName.startsWith(QStringLiteral("First Tune")));

    // The second file is read by the same chart input. The drop is handled later, so pumpUntil
    // waits for the song name to change.
    ASSERT_TRUE(dropOnWindow(second));
    ASSERT_TRUE(pumpUntil([] { return song()->progHeader->songName.startsWith(QStringLiteral("Second Tune")); }))
        << song()->progHeader->songName.toStdString();
    EXPECT_EQ(main->presentedScreen(), input) << "the same chart input reads it";
    EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport);
    EXPECT_TRUE(inbox().isEmpty()) << inbox().join(QLatin1Char(' ')).toStdString();
    // The first chart, never analysed, left no song behind; Done leaves the
    // song list as it was.
    closeChartInput(main);
    EXPECT_EQ(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size(), songs);
    // songID() names the fixture's current song, which must be current again after Done.
    EXPECT_EQ(song()->progHeader->progID, songID());
}

TEST_F(ScreenHandOvers, EditCurrentSongShowsTheCurrentSongAndNotAFileLeftInTheInbox)
{
    QTemporaryDir dir;
    const QString path = writeLeadSheet(dir, QStringLiteral("Left Over.musicxml"));
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const QString before = song()->progHeader->progID;
    // A file handed over that no screen took (as an earlier import left it).
    ASSERT_TRUE(QRVMusicXMLDetector::sharedMusicXMLDetector().keepForImport(path));

    // The cast shows menu 7 is the tool menu; its row 1 is the analyzer row that holds the button.
    auto* menu = qobject_cast<QRVToolMenuViewController*>(openMenu(main, 7));
    ASSERT_NE(menu, nullptr);
    auto* cell = openRow<QRVAnalyzerTableViewCell>(menu, 1);
    ASSERT_NE(cell, nullptr);
    cell->editCurrentSongButton->click();
    QRVBRVInputKeyboardViewController* input = chartInput(main);
    ASSERT_NE(input, nullptr);
    const QString chart = input->chordsTextView->toPlainText();
    // The chart must not be the waiting lead sheet's (no Bbmaj7), and it must not be blank.
    EXPECT_FALSE(chart.contains(QStringLiteral("Bbmaj7"))) << chart.toStdString();
    EXPECT_FALSE(chart.trimmed().isEmpty()) << "the current song's chart";
    EXPECT_EQ(song()->progHeader->progID, before);
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Edit Song"));
    closeChartInput(main);
}

TEST_F(ScreenHandOvers, DoneOnAnImportedChartNotAnalysedKeepsTheCurrentSongAndLeavesNoEmptySong)
{
    QTemporaryDir dir;
    const QString path = writeLeadSheet(dir, QStringLiteral("Shared Tune.musicxml"));
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const size_t songs = QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size();
    importFromShareMenu(main, path);
    ASSERT_NE(chartInput(main), nullptr);
    // Before Done, the import already has its own progID, different from the current song's.
    const QString imported = song()->progHeader->progID;
    ASSERT_NE(imported, songID());
    closeChartInput(main);

    // After Done, the current song is back, the import has neither a catalogue entry nor a file,
    // the song counts as saved, and the sheet shows the current song's 7 chords.
    EXPECT_EQ(song()->progHeader->progID, songID());
    EXPECT_EQ(sss().curProgressionCatID, songID());
    EXPECT_EQ(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size(), songs);
    EXPECT_EQ(catalogueEntry(imported), nullptr);
    EXPECT_EQ(songOnDisk(imported), nullptr);
    EXPECT_TRUE(sss().progressionIsSaved);
    EXPECT_EQ(shownTitle(), QStringLiteral("Edit Song"));
    EXPECT_EQ(sheetChordCount(), 7);
}

TEST_F(ScreenHandOvers, DoneOnAChartHandedOverAtStartOpensTheCurrentSong)
{
    QTemporaryDir dir;
    const QString path = writeLeadSheet(dir, QStringLiteral("At Start.musicxml"), QStringLiteral("At Start"));
    // The current song is written before launch, so it exists when the program starts.
    writeSong();
    // A file named on the command line waits until the main screen shows.
    ASSERT_TRUE(QRVMusicXMLDetector::sharedMusicXMLDetector().keepForImport(path));
    // The program starts with the file already waiting, and the chart input comes up without any
    // menu action.
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    QRVBRVInputKeyboardViewController* input = chartInput(main);
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->chordsTextView->toPlainText().startsWith(QStringLiteral("| Bbmaj7")));
    const QString imported = song()->progHeader->progID;
    closeChartInput(main);
    // The sheet fills later, so the test waits for its 7 chords before comparing ids and the
    // title.
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() == 7; })) << "the current song is on the sheet";
    EXPECT_EQ(song()->progHeader->progID, songID());
    EXPECT_EQ(sheetTitle(), QStringLiteral("Edit Song"));
    EXPECT_EQ(catalogueEntry(imported), nullptr);
    EXPECT_TRUE(inbox().isEmpty());
}

TEST_F(ScreenHandOvers, AnAnalysedImportShowsOneTempoInTheSongRowTheButtonBarAndItsFile)
{
    QTemporaryDir dir;
    const QString path = writeLeadSheet(dir, QStringLiteral("Shared Tune.musicxml"));
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    importFromShareMenu(main, path);
    QRVBRVInputKeyboardViewController* input = chartInput(main);
    ASSERT_NE(input, nullptr);
    // Analysing turns the chart into a song. The sheet then holds the lead sheet's 4 chords, and
    // the name gains " (A)".
    ASSERT_TRUE(analyseChart(main, input));
    ASSERT_TRUE(pumpUntil([this] { return sheetChordCount() == 4; }));
    shelltest::drainMainQueue();
    const QString id = song()->progHeader->progID;
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Shared Tune (A)"));

    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    // The song row's tempo field, the tempo button's label (the same number plus " bpm") and the
    // playing tempo must all agree.
    const QString songRow = header->tempoTextField->text();
    const int playing = int(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters());
    EXPECT_EQ(songRow, QString::number(playing));
    EXPECT_EQ(main->gTempoButton->text(), songRow + QStringLiteral(" bpm"));
    closeMenu(main);
    // Closing the menu wrote the song, so the stored header tempo can be compared with the song
    // row.
    const auto stored = songOnDisk(id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(QString::number(stored->progHeader->tempo), songRow);
    // Reopened, the song plays at the tempo its playback record keeps, or
    // at its header's when it keeps none.
    const qint64 reopened =
        stored->performanceHeader->tempo > 0 ? stored->performanceHeader->tempo : stored->progHeader->tempo;
    // Reopening uses the playback record's tempo when it is above zero, and the header's
    // otherwise. For example, 0 and 120 give 120.
    EXPECT_EQ(QString::number(reopened), songRow);
}

TEST_F(ScreenHandOvers, AChordWrittenAfterTheHeaderWasSavedShowsTheUnsavedMarkAgain)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    // Edit mode is switched through the header. The header cell is looked up again after the drain
    // before its composer field is set.
    header->toggleEditModeButton->click();
    shelltest::drainMainQueue();
    ASSERT_TRUE(sss().editModeIsOn);
    header = headerCell(main);
    header->composerTextField->setText(QStringLiteral("New Composer"));
    // Closing the menu saves the header: the new composer is on disk, and the title carries no
    // trailing '*'.
    closeMenu(main);
    ASSERT_EQ(songOnDisk(songID())->progHeader->composerName, QStringLiteral("New Composer"));
    ASSERT_FALSE(shownTitle().endsWith(QLatin1Char('*'))) << "the closing menu saved the header";

    // A chord written from the map brings the sheet to 8 chords and marks the song unsaved, which
    // the title shows with a trailing '*'.
    writeChordFromMap(main, 28, 3);
    ASSERT_EQ(sheetChordCount(), 8);
    EXPECT_FALSE(sss().progressionIsSaved);
    EXPECT_TRUE(shownTitle().endsWith(QLatin1Char('*'))) << shownTitle().toStdString();

    // DON'T SAVE drops the chord, keeps the saved composer, and the map and
    // its switch agree: only the song's chords, "All chords" off.
    leaveEditMode(main, QStringLiteral("DON'T SAVE"));
    // After DON'T SAVE, the sheet is back to 7 chords, the saved composer stays, and the '*' is
    // gone.
    EXPECT_EQ(sheetChordCount(), 7);
    EXPECT_EQ(songOnDisk(songID())->progHeader->composerName, QStringLiteral("New Composer"));
    EXPECT_FALSE(shownTitle().endsWith(QLatin1Char('*')));
    // allShown is the inverse of hideFunctionsNotInProgression, and the All chords switch must
    // match it.
    const bool allShown = !QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression;
    EXPECT_FALSE(allShown);
    EXPECT_EQ(main->gAllChordsButton->isSelected(), allShown);
}

TEST_F(ScreenHandOvers, EditCurrentSongThenDoneLeavesTheEditButtonToEndEditMode)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    auto* menu = qobject_cast<QRVToolMenuViewController*>(openMenu(main, 7));
    ASSERT_NE(menu, nullptr);
    auto* cell = openRow<QRVAnalyzerTableViewCell>(menu, 1);
    ASSERT_NE(cell, nullptr);
    cell->editCurrentSongButton->click();
    ASSERT_NE(chartInput(main), nullptr);
    // Done after Edit current song leaves edit mode on. The edit button is shown and selected, and
    // the map shows all chords.
    closeChartInput(main);
    ASSERT_TRUE(sss().editModeIsOn);
    EXPECT_FALSE(main->editButton->isHidden()) << "the way out of edit mode is on the navigation bar";
    EXPECT_TRUE(main->editButton->isSelected());
    // The map shows all chords while editing, and its switch says so.
    EXPECT_TRUE(main->gAllChordsButton->isSelected());
    leaveEditMode(main, QStringLiteral("DON'T SAVE"));
    EXPECT_FALSE(sss().editModeIsOn);
    EXPECT_FALSE(main->editButton->isSelected());
    // Leaving without saving turns the edit button and the All chords switch off together.
    EXPECT_FALSE(main->gAllChordsButton->isSelected());
}

TEST_F(ScreenHandOvers, DuplicateSavesTheCopyUnderItsOwnTitle)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    QRVSongHeaderTableViewCell* header = headerCell(main);
    ASSERT_NE(header, nullptr);
    header->duplicateButton->click();
    shelltest::drainMainQueue();
    shelltest::drainMainQueue();
    // The copy becomes the current song, with a progID different from the original's.
    const QString copy = song()->progHeader->progID;
    ASSERT_NE(copy, songID());
    const QString title = QStringLiteral("Edit Song (COPY)");
    EXPECT_EQ(song()->progHeader->songName, title);
    // The copy's title must appear the same way in the catalogue, on disk and in the header's name
    // field.
    ASSERT_NE(catalogueEntry(copy), nullptr);
    EXPECT_EQ(catalogueEntry(copy)->songName, title);
    ASSERT_NE(songOnDisk(copy), nullptr);
    EXPECT_EQ(songOnDisk(copy)->progHeader->songName, title);
    EXPECT_EQ(header->songNameTextField->text(), title);
    // The song copied keeps its own title.
    EXPECT_EQ(songOnDisk(songID())->progHeader->songName, QStringLiteral("Edit Song"));
    EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Edit Song"));
    closeMenu(main);
    // Once the menu closes, the sheet shows the copy's title.
    EXPECT_EQ(sheetTitle(), title);
}

} // namespace
