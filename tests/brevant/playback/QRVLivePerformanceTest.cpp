// A song's performance record against the playback engine: captured from
// the settings and the engine in force (the engine's part through the
// live-performance delegate), applied back to them.
#include "Brevant/playback/QRVLivePerformance.h"

#include "LivePerformanceScope.h"

#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

class PerformanceCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        live.emplace();
        QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        status.nonTransposedVoicingsMinMidi = 40;
        status.nonTransposedVoicingsMaxMidi = 84;
    }
    void TearDown() override { live.reset(); }
    std::optional<playbacktest::LivePerformanceScope> live;
};

TEST_F(PerformanceCaptureTest, CaptureWithTranspositionTwoAndApplyBack)
{
    QRVCondutorGlobalSettings& settings = QRVCondutorGlobalSettings::shared();
    settings.transposition = 2;
    settings.pianoVolume = 0.5;
    settings.bassVolume = 1.0;
    settings.drumsVolume = 0.0;
    settings.playAlongMixerVolume = 0.7;
    settings.reverbValue = 0.25;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(132);
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = 4;
    QRVStatusMaster::sharedStatusMaster().prioritizeSameVoicing = true;

    // The second player of the current map plays.
    const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    voicings->setPlayer(QRVStatusMaster::sharedStatusMaster().curMapaInt, 1);
    QRVStatusMaster::sharedStatusMaster().nonTransposedVoicingsMinMidi = 40;
    QRVStatusMaster::sharedStatusMaster().nonTransposedVoicingsMaxMidi = 84;

    QRVProgressionChordMidiPlayer::shared().addMissingNotes = false;

    QRVProgressionPerformanceHeader p;
    const QString record = p.captureLivePerformance();
    EXPECT_FALSE(p.addMissingNotes);
    EXPECT_EQ(p.nonTransposedVoicingsMinMidi, 38);
    EXPECT_EQ(p.nonTransposedVoicingsMaxMidi, 82);
    EXPECT_EQ(p.tempo, 132);
    EXPECT_EQ(p.repeats, 4);
    EXPECT_TRUE(p.prioritizeSameVoicing);
    EXPECT_DOUBLE_EQ(p.pianoVolume, 0.01); // 10^(4 * 0.5) / 10000
    EXPECT_DOUBLE_EQ(p.bassVolume, 1.0);
    EXPECT_DOUBLE_EQ(p.drumsVolume, 0.0001);
    EXPECT_DOUBLE_EQ(p.mainVolume, 0.7);
    EXPECT_DOUBLE_EQ(p.reverb, 0.25);
    EXPECT_EQ(record, p.encodedString());
    EXPECT_FALSE(p.playersFilename.isEmpty());
    EXPECT_EQ(p.playersFilename, voicings->playersFilename);

    // Applying the record (with a players file) sets the status range to the
    // stored values, the tempo and the repeats.
    QRVProgressionPerformanceHeader back;
    back.read(record);
    // Another player of the map is chosen first; the song's player comes back.
    const QString songPlayer = p.playersFilename;
    const QStringList& players =
        voicings->playersNamesArrayByMap.at(size_t(QRVStatusMaster::sharedStatusMaster().curMapaInt));
    ASSERT_GE(players.size(), 2);
    voicings->setPlayer(QRVStatusMaster::sharedStatusMaster().curMapaInt, players.indexOf(songPlayer) == 0 ? 1 : 0);
    EXPECT_NE(voicings->playersFilename, songPlayer);
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(90);
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = 3;
    QRVStatusMaster::sharedStatusMaster().prioritizeSameVoicing = false;
    QRVProgressionChordMidiPlayer::shared().addMissingNotes = true;
    QRVLivePerformance::applyToPlayback(back);
    // The piano's forced chords follow the song.
    EXPECT_FALSE(QRVProgressionChordMidiPlayer::shared().addMissingNotes);
    QRVProgressionChordMidiPlayer::shared().addMissingNotes = true;
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().nonTransposedVoicingsMinMidi, 38);
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().nonTransposedVoicingsMaxMidi, 82);
    EXPECT_DOUBLE_EQ(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempo(), 132);
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount, 4);
    EXPECT_TRUE(QRVStatusMaster::sharedStatusMaster().prioritizeSameVoicing);
    EXPECT_EQ(voicings->playersFilename, songPlayer);
}

TEST_F(PerformanceCaptureTest, UnsetValuesApplyNothing)
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(90);
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = 6;
    QRVProgressionPerformanceHeader unset;
    unset.markUnset();
    unset.repeats = 9;
    QRVLivePerformance::applyToPlayback(unset); // no players file: nothing at all
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount, 6);

    unset.playersFilename = QStringLiteral("player1");
    QRVLivePerformance::applyToPlayback(unset); // -1 values leave the settings alone
    EXPECT_DOUBLE_EQ(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempo(), 90);
    // The range stays the one of the player chosen (no stored range).
    const auto& player = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayer;
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().nonTransposedVoicingsMinMidi, player->minMidi);
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount, 9);
}

// The groove is stored by its id and found again in the list of the meter in
// force; an id the meter's list lacks selects its first groove.
TEST_F(PerformanceCaptureTest, GrooveIsCapturedByIdAndAppliedInTheCurrentMeter)
{
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    rhythm.setTimeSignatureInt(2);
    ASSERT_GE(grooves.drumsGrooves->meterList().size(), 2u);
    grooves.curGrooveIndex = 1;
    const qint64 waltzID = grooves.curDrumsGroove()->grooveID;
    QRVProgressionPerformanceHeader p;
    p.captureLivePerformance();
    EXPECT_EQ(p.grooveID, waltzID);

    struct Case {
        qint64 meter, grooveID, startIndex, expectedIndex;
    };
    rhythm.setTimeSignatureInt(0);
    const auto& fourList = grooves.drumsGrooves->meterList();
    ASSERT_GE(fourList.size(), 4u);
    const Case cases[] = {
        {2, waltzID, 0, 1},               // found in the 3/4 list
        {0, fourList[3]->grooveID, 0, 3}, // found in the 4/4 list
        {0, waltzID, 2, 0},               // a 3/4 groove id in 4/4: the first groove
        {0, -1, 2, 2},                    // not stored: left alone
    };
    for (const Case& c : cases) {
        rhythm.setTimeSignatureInt(c.meter);
        grooves.curGrooveIndex = c.startIndex;
        QRVProgressionPerformanceHeader applied;
        applied.playersFilename = QStringLiteral("player1");
        applied.grooveID = c.grooveID;
        QRVLivePerformance::applyToPlayback(applied);
        EXPECT_EQ(grooves.curGrooveIndex, c.expectedIndex) << c.meter << " " << c.grooveID;
    }
    // Without a players file nothing is applied, the groove neither.
    grooves.curGrooveIndex = 2;
    QRVProgressionPerformanceHeader unset;
    unset.grooveID = fourList[3]->grooveID;
    QRVLivePerformance::applyToPlayback(unset);
    EXPECT_EQ(grooves.curGrooveIndex, 2);
    rhythm.setTimeSignatureInt(0);
    grooves.curGrooveIndex = 0;
}

} // namespace
