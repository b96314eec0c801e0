/*
 * Checks how the map marks the open song: which cadence arrows and chord labels show, and how
 * chord symbols dim after a key change. Each song is written to file through songfiles, loaded
 * into a QRVProgression and set as the shared loaded progression, which the cadences master and
 * the map screen then read. The fixture sets the shared music and slash-staff settings before
 * every test, and TearDown clears the loaded progression and current function list so no song
 * outlives its test. The repeat test stands outside the fixture, sets its own state and clears the
 * loaded progression itself.
 */
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "brevant/songs/SongFiles.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A song of three bars: ii, V, I of the map (functions 1, 3, 0), loaded as
// the open song, with the map showing only what the song uses.
class MapBySong : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set in the environment before the catalogue is built or any song is loaded, so anything
        // they start can read it.
        qputenv("BREVANT_AUDIO_DRIVER", "none");
        // Called only to build the shared notes catalogue before the song is loaded.
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        const QString id = QStringLiteral("mapsong0000001");
        // Three plain bars with one chord each: functions 1, 3 and 0 at positions 0, 4 and 8, each
        // of length 3840.
        songfiles::write(id,
                         songfiles::song(id, QStringLiteral("Two five one"),
                                         {songfiles::plainBar(), songfiles::plainBar(), songfiles::plainBar()},
                                         {songfiles::chord(1, 3840, 0), songfiles::chord(3, 3840, 4),
                                          songfiles::chord(0, 3840, 8)}));
        song = std::make_shared<QRVProgression>();
        ASSERT_TRUE(song->load(id));
        // Three functions prove the file gave back every chord it was written with.
        ASSERT_EQ(song->functionsList->list.size(), 3u);
        QRVProgressions::sharedProgressions().loadedProgression = song;
        gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
        gms->showCadencesIsOn = true;
        gms->hideFunctionsNotInProgression = true;
        gms->curMapLevel = 7;
        // With edit mode off the map follows the song; the first test turns it on to show the
        // opposite case.
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn = false;
    }
    void TearDown() override
    {
        QRVProgressions::sharedProgressions().loadedProgression = nullptr;
        QRVStatusMaster::sharedStatusMaster().curFunctionList = nullptr;
    }

    std::shared_ptr<QRVProgression> song;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
};

TEST_F(MapBySong, OnlyTheCadencesTheSongPassesThroughAreShown)
{
    const auto& cadences = QRVCadencesMaster::sharedCadencesMaster();
    // Marking is recomputed here from the loaded progression and the settings set in SetUp.
    cadences->refreshCadences();
    const auto twoFive = cadences->cadence(1, 3);
    const auto fiveOne = cadences->cadence(3, 0);
    ASSERT_NE(twoFive, nullptr);
    ASSERT_NE(fiveOne, nullptr);
    // The first two chords mark their cadence like any later pair.
    EXPECT_TRUE(twoFive->isInCurrentProgression);
    EXPECT_TRUE(fiveOne->isInCurrentProgression);
    EXPECT_FALSE(twoFive->shape->isHidden());
    EXPECT_FALSE(fiveOne->shape->isHidden());
    std::size_t shown = 0;
    for (const auto& cadence : cadences->cadenceSpritesArray)
        shown += cadence->shape->isHidden() ? 0 : 1;
    // Two shown: ii to V and V to I, and no other sprite.
    EXPECT_EQ(shown, 2u);
    // In edit mode every cadence within the level shows.
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn = true;
    cadences->refreshCadences();
    shown = 0;
    for (const auto& cadence : cadences->cadenceSpritesArray)
        shown += cadence->shape->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, cadences->cadenceSpritesArray.size());
}

TEST_F(MapBySong, LabelsOfTheSongShowAtEveryLevelAndNoOthers)
{
    // A current function list makes the labels follow the song whatever the level.
    QRVStatusMaster::sharedStatusMaster().curFunctionList = song->functionsList;
    QRVMapaViewController screen;
    screen.resize(800, 600);
    screen.loadViewIfNeeded();
    for (const qint64 level : {1, 7}) {
        gms->curMapLevel = level;
        screen.refreshMap();
        const auto& labels = screen.mapaImageView->mapChordLayersArray;
        // A label's index is its function: the song uses functions 1, 3 and 0, so labels 0, 1 and
        // 3 show and label 2 stays hidden at both level 1 and level 7.
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i].containerLayer->isHidden(), !(i == 0 || i == 1 || i == 3)) << i << " level " << level;
    }
    // Without a current function list the level rule applies again.
    QRVStatusMaster::sharedStatusMaster().curFunctionList = nullptr;
    gms->curMapLevel = 7;
    screen.refreshMap();
    for (const auto& label : screen.mapaImageView->mapChordLayersArray)
        EXPECT_FALSE(label.containerLayer->isHidden());
}

TEST_F(MapBySong, AKeyChangeWithAnIntervalDimsTheSongsChordsOfOtherKeys)
{
    // The same song with its last chord (I) in another key (interval 5).
    const QString id = QStringLiteral("mapsong0000002");
    // Puts the function, the interval and the note index into an otherwise fixed chord record; the
    // first two chords get interval 2, the last interval 5.
    auto chordIn = [](qint64 function, qint64 interval, qint64 noteIndex) {
        return QStringLiteral("%1,0,0,-1,,,%2,0,0,3840,0,%3,0").arg(function).arg(interval).arg(noteIndex);
    };
    songfiles::write(id,
                     songfiles::song(id, QStringLiteral("Modulating"),
                                     {songfiles::plainBar(), songfiles::plainBar(), songfiles::plainBar()},
                                     {chordIn(1, 2, 0), chordIn(3, 2, 4), chordIn(0, 5, 8)}));
    song = std::make_shared<QRVProgression>();
    ASSERT_TRUE(song->load(id));
    QRVProgressions::sharedProgressions().loadedProgression = song;
    QRVMapaViewController screen;
    screen.resize(800, 600);
    screen.loadViewIfNeeded();
    QRVMapImageView* view = screen.mapaImageView;
    // Label 2 is a function the song never uses; its colour is kept to prove the key change leaves
    // it alone.
    const QColor untouched = view->mapChordLayersArray[2].chordSymbolLayer->foregroundColor();
    // Key 2: functions 1 and 3, written with interval 2, keep full alpha, while function 0,
    // written with interval 5, drops to 0.25.
    view->keyDidChange(2);
    auto alpha = [view](size_t i) { return view->mapChordLayersArray[i].chordSymbolLayer->foregroundColor().alphaF(); };
    EXPECT_NEAR(alpha(1), 1.0, 1e-3);
    EXPECT_NEAR(alpha(3), 1.0, 1e-3);
    EXPECT_NEAR(alpha(0), 0.25, 1e-3);
    EXPECT_EQ(view->mapChordLayersArray[2].chordSymbolLayer->foregroundColor(), untouched);
    // In edit mode nothing changes.
    view->refreshChordColors();
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn = true;
    view->highlightProgressionFunctions(2);
    EXPECT_NEAR(alpha(0), 1.0, 1e-3);
}

} // namespace

TEST(MapBySongRepeats, SongMarkingPlaysTheFormOnceWhateverTheRepeatCount)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    // I, ii, V: played once the song never goes from V back to I.
    const QString id = QStringLiteral("mapsong0000002");
    songfiles::write(
        id,
        songfiles::song(id, QStringLiteral("One two five"),
                        {songfiles::plainBar(), songfiles::plainBar(), songfiles::plainBar()},
                        {songfiles::chord(0, 3840, 0), songfiles::chord(1, 3840, 4), songfiles::chord(3, 3840, 8)}));
    auto song = std::make_shared<QRVProgression>();
    ASSERT_TRUE(song->load(id));
    QRVProgressions::sharedProgressions().loadedProgression = song;
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    sss.editModeIsOn = false;
    sss.repeatCount = 3;
    const auto& cadences = QRVCadencesMaster::sharedCadencesMaster();
    cadences->markCadencesInProgression();
    const auto twoFive = cadences->cadence(1, 3);
    const auto fiveOne = cadences->cadence(3, 0);
    ASSERT_NE(twoFive, nullptr);
    ASSERT_NE(fiveOne, nullptr);
    EXPECT_TRUE(twoFive->isInCurrentProgression);
    EXPECT_FALSE(fiveOne->isInCurrentProgression);
    // No fixture TearDown runs here, so the test clears the song itself.
    QRVProgressions::sharedProgressions().loadedProgression = nullptr;
}
