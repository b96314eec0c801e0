// The editing coordinator through the program's main screen: leaving edit
// mode always asks, SAVE leaves file, catalogue and title in agreement,
// DON'T SAVE brings back the song as last saved (also after tools that wrote
// the file), a song without chords is written, a write that fails keeps the
// "*" and says so, the map shows the level's chords only in edit mode, and
// nothing breaks without a current song.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "SongEditingSupport.h"

#include <QDir>
#include <QFile>

using namespace songediting;

namespace {

// Adds to the shared song-editing fixture two steps that drive edit mode through the master
// controller's own toggle. Each step drains the main queue afterwards, so that queued UI work has
// run before the test checks any state.
class EditingCoordinator : public SongEditing {
protected:
    // Edit mode entered as the edit button does it.
    void enterEditMode(QRVMasterViewController* main)
    {
        main->toggleEditMode();
        shelltest::drainMainQueue();
    }
    // The answer must be queued before the toggle. Turning edit mode off shows the save prompt,
    // and the queued answer picks its action. The drain then lets that action finish before the
    // caller checks files or flags.
    void leaveEditMode(QRVMasterViewController* main, const QString& answer)
    {
        answers.push_back(answer);
        main->toggleEditMode();
        shelltest::drainMainQueue();
    }
};

// The prompt appears even when nothing was edited, and it offers exactly two actions in the order
// SAVE, DON'T SAVE.
TEST_F(EditingCoordinator, LeavingEditModeAlwaysAsksAlsoWhenNothingChanged)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    enterEditMode(main);
    EXPECT_TRUE(sss().editModeIsOn);
    EXPECT_TRUE(sss().progressionIsSaved) << "turning edit mode on changes nothing";
    EXPECT_TRUE(main->editButton->isSelected());
    leaveEditMode(main, QStringLiteral("SAVE"));
    // The seen list holds the alerts shown so far, and its last entry is the save prompt raised by
    // the toggle.
    ASSERT_FALSE(seen.empty());
    const plat::Alert& alert = seen.back();
    EXPECT_EQ(alert.title, QStringLiteral("Save Current Progression"));
    EXPECT_EQ(alert.message, QStringLiteral("Do you want to save the current progression before proceeding?"));
    ASSERT_EQ(alert.actions.size(), 2u);
    EXPECT_EQ(alert.actions[0].title, QStringLiteral("SAVE"));
    EXPECT_EQ(alert.actions[1].title, QStringLiteral("DON'T SAVE"));
    EXPECT_FALSE(sss().editModeIsOn);
    EXPECT_FALSE(main->editButton->isSelected());
}

TEST_F(EditingCoordinator, SaveLeavesFileCatalogueAndTitleInAgreementAndNamesTheSongCurrent)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    enterEditMode(main);
    // A chord erased and the title changed: what SAVE must write.
    sheetView()->eraseChord(8);
    song()->progHeader->songName = QStringLiteral("Saved Song");
    sheetView()->realTitleString = QStringLiteral("Saved Song");
    // The catalogue id is cleared so that the last check proves SAVE sets it back to this song's
    // id.
    sss().curProgressionCatID.clear();
    leaveEditMode(main, QStringLiteral("SAVE"));
    const auto stored = songOnDisk(songID());
    ASSERT_NE(stored, nullptr);
    // The fixture song holds seven chords (the restore checks below count seven), so erasing the
    // chord at note 8 leaves six in the file.
    EXPECT_EQ(stored->functionsList->list.size(), 6u);
    EXPECT_EQ(stored->progHeader->songName, QStringLiteral("Saved Song"));
    ASSERT_NE(catalogueEntry(songID()), nullptr);
    EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Saved Song"));
    EXPECT_TRUE(sss().progressionIsSaved);
    // The title layer ends with a '*' while the song is unsaved, and a successful SAVE must drop
    // it.
    EXPECT_FALSE(sheetView()->titleLayer->string().endsWith(QLatin1Char('*')));
    EXPECT_EQ(sss().curProgressionCatID, songID());
}

TEST_F(EditingCoordinator, DontSaveAfterABarToolAndAChordRestoresTheSongAsLastSaved)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const QByteArray before = songfiles::read(songID());
    enterEditMode(main);
    // A bar tool from the panel (the lead sheet writes the file after it) and
    // a chord erased.
    auto* bar = longPress(pointOfNote(8));
    ASSERT_NE(bar, nullptr);
    // The panel is told the press landed on the right side of bar index 2, with no note index. The
    // Fine mark therefore goes to that bar's right edge, which marks(2).hasFineRight then shows.
    bar->lastClickResultado = {std::nullopt, 2, false};
    press(bar, "fineButton");
    EXPECT_TRUE(marks(2).hasFineRight);
    closeToolBar();
    sheetView()->eraseChord(4);
    // The sheet writes the file itself here, so the file already differs from what it was before
    // edit mode. DON'T SAVE must still bring back the bytes read before editing began.
    sheetView()->saveNonEmptySong(false);
    ASSERT_NE(songfiles::read(songID()), before) << "the sheet wrote its edits";
    leaveEditMode(main, QStringLiteral("DON'T SAVE"));
    EXPECT_EQ(songfiles::read(songID()), before);
    // The erased chord is back: seven chords, as in the file read before editing.
    EXPECT_EQ(sheetChordCount(), 7);
    EXPECT_FALSE(marks(2).hasFineRight);
    EXPECT_TRUE(sss().progressionIsSaved);
    EXPECT_FALSE(sss().editModeIsOn);
    EXPECT_FALSE(sheetView()->titleLayer->string().endsWith(QLatin1Char('*')));
    EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Edit Song"));
}

TEST_F(EditingCoordinator, DontSaveGoesBackToTheLastSaveNotToWhereEditingBegan)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    enterEditMode(main);
    sheetView()->eraseChord(0);
    // An explicit save during editing moves the restore point. DON'T SAVE must then give six
    // chords (seven less the one at note 0), not the original seven.
    ASSERT_TRUE(editor().saveCurrentProgression());
    const QByteArray saved = songfiles::read(songID());
    sheetView()->eraseChord(4);
    sheetView()->saveNonEmptySong(false);
    leaveEditMode(main, QStringLiteral("DON'T SAVE"));
    EXPECT_EQ(songfiles::read(songID()), saved);
    EXPECT_EQ(sheetChordCount(), 6);
}

// A title changed while editing reaches the file and the catalogue; DON'T
// SAVE lists the song under its old title again, in the catalogue file too,
// with the file as it was.
TEST_F(EditingCoordinator, DontSaveAfterARenameListsTheSongUnderItsOldTitle)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    const QByteArray before = songfiles::read(songID());
    // The catalogue file sits one folder above the folder of the song file. cleanPath folds the
    // ".." so the path reads plainly.
    const QString catalogue =
        QDir::cleanPath(QFileInfo(songfiles::pathOf(songID())).absolutePath() + QStringLiteral("/../pcatalogue.xml"));
    const auto readCatalogue = [&catalogue] {
        QFile file(catalogue);
        // An unreadable catalogue yields an empty string, so the contains checks fail instead of
        // passing by accident.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    enterEditMode(main);
    const QString renamed = QStringLiteral("Renamed Song");
    sheetView()->realTitleString = renamed;
    sheetView()->saveNonEmptySong(false);
    // The renamed header is pushed into the shared catalogue, which also rewrites the catalogue
    // file, as the next two assertions confirm.
    QRVProgressionsCatalogue::sharedProgressionsCatalogue().updateHeader(song()->progHeader);
    ASSERT_EQ(catalogueEntry(songID())->songName, renamed);
    ASSERT_TRUE(readCatalogue().contains(renamed));
    ASSERT_NE(songfiles::read(songID()), before);
    leaveEditMode(main, QStringLiteral("DON'T SAVE"));
    EXPECT_EQ(songfiles::read(songID()), before);
    ASSERT_NE(catalogueEntry(songID()), nullptr);
    EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Edit Song"));
    EXPECT_EQ(song()->progHeader->songName, QStringLiteral("Edit Song"));
    // These checks read the catalogue file again from disk, so the old title must be written back
    // and not only restored in memory.
    EXPECT_FALSE(readCatalogue().contains(renamed));
    EXPECT_TRUE(readCatalogue().contains(QStringLiteral("Edit Song")));
}

TEST_F(EditingCoordinator, SavingASongWithoutChordsWritesItSoItsOldChordsDoNotReturn)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    enterEditMode(main);
    // Each note that holds a chord is erased in turn; the count check below proves that none is
    // left.
    for (qint64 n = 0; n < qint64(sheetView()->notesArray.size()); ++n)
        if (sheetView()->notesArray[size_t(n)]->functionWI)
            sheetView()->eraseChord(n);
    ASSERT_EQ(sheetChordCount(), 0);
    sheetView()->realTitleString = QStringLiteral("Emptied");
    ASSERT_TRUE(editor().saveCurrentProgression());
    const auto stored = songOnDisk(songID());
    ASSERT_NE(stored, nullptr);
    // The empty chord list must reach the file. If the write were skipped for a song without
    // chords, loading it would bring the old chords back.
    EXPECT_TRUE(stored->functionsList->list.empty());
    EXPECT_EQ(stored->progHeader->songName, QStringLiteral("Emptied"));
    EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Emptied"));
}

TEST_F(EditingCoordinator, AnUnwritableSongFileKeepsTheStarTheCatalogueAndAlerts)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    enterEditMode(main);
    const QString path = songfiles::pathOf(songID());
    const QString catalogue = QDir::cleanPath(QFileInfo(path).absolutePath() + QStringLiteral("/../pcatalogue.xml"));
    const auto readCatalogue = [&catalogue] {
        QFile file(catalogue);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray catalogueBefore = readCatalogue();
    // A folder where the song file should be: no one can write the file.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    sheetView()->realTitleString = QStringLiteral("Never Written");
    const size_t alertsBefore = seen.size();
    // The failed write must leave everything as it was: no saved flag, the '*' still shown, a
    // "Save failed" alert, and the catalogue file unchanged byte for byte.
    EXPECT_FALSE(editor().saveCurrentProgression());
    EXPECT_FALSE(sss().progressionIsSaved);
    EXPECT_TRUE(sheetView()->titleLayer->string().endsWith(QLatin1Char('*')));
    ASSERT_GT(seen.size(), alertsBefore);
    EXPECT_EQ(seen.back().title, QStringLiteral("Save failed"));
    EXPECT_EQ(readCatalogue(), catalogueBefore);
    EXPECT_EQ(catalogueEntry(songID())->songName, QStringLiteral("Edit Song")) << "the catalogue entry is left";
    // The folder is removed so that storage is not left with a directory at the song's path.
    QDir().rmdir(path);
}

TEST_F(EditingCoordinator, TheMapShowsTheLevelsChordsOnlyInEditMode)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(map, nullptr);
    QRVMapImageView* view = map->mapaImageView;
    ASSERT_TRUE(pumpUntil([view] { return view && !view->mapChordLayersArray.empty(); }));
    // The level is set before openProgressionInViews so that the refresh uses level 7.
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapLevel = 7;
    // A map function of a level the song does not use (not I, IV or V7).
    const qint64 unused = 1;
    // Index 1 must exist among the map's chord layers before its container is read.
    ASSERT_LT(unused, qint64(view->mapChordLayersArray.size()));
    const auto hidden = [&] { return view->mapChordLayersArray[size_t(unused)].containerLayer->isHidden(); };
    editor().openProgressionInViews();
    EXPECT_TRUE(hidden()) << "outside edit mode only the song's chords";
    enterEditMode(main);
    EXPECT_FALSE(hidden()) << "in edit mode every chord of the level";
    // In edit mode, the setting that hides functions outside the progression is off.
    EXPECT_FALSE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression);
}

TEST_F(EditingCoordinator, WithoutACurrentSongSavingAskingAndRefreshingOnlySetTheFlags)
{
    QRVMasterViewController* main = open();
    ASSERT_NE(main, nullptr);
    // With no loaded song, saving still reports success and sets the saved flag, and a DON'T SAVE
    // answer only turns edit mode off.
    QRVProgressions::sharedProgressions().loadedProgression = nullptr;
    sss().progressionIsSaved = false;
    EXPECT_TRUE(editor().saveCurrentProgression());
    EXPECT_TRUE(sss().progressionIsSaved);
    // Edit mode is switched on directly so that the prompt's DON'T SAVE answer has a mode to turn
    // off.
    sss().editModeIsOn = true;
    editor().openProgressionInViews();
    answers.push_back(QStringLiteral("DON'T SAVE"));
    editor().confirmSaveBeforeProceeding();
    shelltest::drainMainQueue();
    EXPECT_FALSE(sss().editModeIsOn);
    EXPECT_TRUE(sss().progressionIsSaved);
}

TEST(EditingCoordinatorTempo, ATempoTextThatIsNoIntegerGives120)
{
    // Only a whole string that parses as an int counts, and a leading sign is allowed: "+140"
    // gives 140 and "-5" stays -5. Empty text, trailing letters, a leading space, a decimal, a
    // lone "+" and 99999999999 (larger than 2147483647) all give 120.
    const struct {
        const char* text;
        int tempo;
    } cases[] = {{"96", 96},   {"+140", 140}, {"-5", -5},   {"", 120},  {"abc", 120},
                 {"12a", 120}, {" 90", 120},  {"9.5", 120}, {"+", 120}, {"99999999999", 120}};
    for (const auto& c : cases)
        EXPECT_EQ(QRVMasterProgressionEditor::tempoFromText(QString::fromLatin1(c.text)), c.tempo) << c.text;
}

} // namespace
