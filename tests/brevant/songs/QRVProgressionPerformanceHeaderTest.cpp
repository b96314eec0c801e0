#include "Brevant/songs/QRVProgressionPerformanceHeader.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(QRVProgressionPerformanceHeader, NewAndUnsetDifferOnlyInAddMissingNotes)
{
    QRVProgressionPerformanceHeader fresh;
    QRVProgressionPerformanceHeader unset;
    unset.tempo = 100;
    unset.playersFilename = QStringLiteral("p");
    unset.markUnset();
    EXPECT_TRUE(fresh.addMissingNotes);
    EXPECT_FALSE(unset.addMissingNotes);
    unset.addMissingNotes = true;
    EXPECT_EQ(unset.encodedString(), fresh.encodedString());
    EXPECT_EQ(fresh.encodedString(),
              QStringLiteral("0,1,1,1,-1,-1,,0,-1,3,-1.00,-1.00,-1.00,-1.00,-1.00,-1,-1,-1,-1,"));
}

TEST(QRVProgressionPerformanceHeader, RecordRoundTripWithTwoDecimals)
{
    QRVProgressionPerformanceHeader p;
    p.prioritizeSameVoicing = true;
    p.addMissingNotes = false;
    p.nonTransposedVoicingsMaxMidi = 82;
    p.nonTransposedVoicingsMinMidi = 38;
    p.playersFilename = QStringLiteral("jazzplayer1");
    p.tempo = 132;
    p.repeats = 5;
    p.mainVolume = 0.9;
    p.pianoVolume = 0.123;
    p.bassVolume = 0.0001;
    p.drumsVolume = 1;
    p.reverb = 0.456;
    p.grooveID = 12;
    p.pianoSoundIndex = 3;
    p.bassSoundIndex = 1;
    p.drumsSoundsIndex = 0;
    const QString record = p.encodedString();
    EXPECT_EQ(record, QStringLiteral("1,1,1,0,82,38,jazzplayer1,0,132,5,0.90,0.12,0.00,1.00,0.46,12,3,1,0,"));
    EXPECT_EQ(record.split(QLatin1Char(',')).size(), 20);
    QRVProgressionPerformanceHeader back;
    back.read(record);
    EXPECT_EQ(back.encodedString(), record);
    EXPECT_DOUBLE_EQ(back.pianoVolume, 0.12);
}

TEST(QRVProgressionPerformanceHeader, ShortAndBadRecords)
{
    QRVProgressionPerformanceHeader p;
    p.tempo = 99;
    p.read(QStringLiteral("1"));
    EXPECT_TRUE(p.prioritizeSameVoicing);
    EXPECT_EQ(p.tempo, 99);
    EXPECT_TRUE(p.addMissingNotes);

    p.read(QStringLiteral("x,x,x,x,a,b,name,0,,z,?,?,?,?,?,?,?,?,?,"));
    EXPECT_FALSE(p.bassUsesChromaticeApproaches);
    EXPECT_EQ(p.nonTransposedVoicingsMaxMidi, 84);
    EXPECT_EQ(p.nonTransposedVoicingsMinMidi, 40);
    EXPECT_EQ(p.tempo, 60);
    EXPECT_EQ(p.repeats, 3);
    EXPECT_DOUBLE_EQ(p.mainVolume, 1.0);
    EXPECT_DOUBLE_EQ(p.pianoVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.bassVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.drumsVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.reverb, 0.5);
    EXPECT_EQ(p.grooveID, 0);
    EXPECT_EQ(p.drumsSoundsIndex, 0);
    EXPECT_EQ(p.playersFilename, QStringLiteral("name"));
}

TEST(QRVProgressionPerformanceHeader, RegressionPlayersFileNameWithMarkupOrPathIsRefused)
{
    for (const char* bad : {"<x>", "a&b", "../players", "dir/file"}) {
        QRVProgressionPerformanceHeader p;
        p.playersFilename = QStringLiteral("kept");
        p.read(QStringLiteral("0,0,0,0,1,1,%1,0,").arg(QString::fromLatin1(bad)));
        EXPECT_EQ(p.playersFilename, QStringLiteral("kept")) << bad;
    }
}

} // namespace

#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/InProcessMidiBackEnd.h"

namespace {

class PerformanceCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never a real device.
        qputenv("BREVANT_AUDIO_DRIVER", "none");
        QRVCondutorGlobalSettings::resetShared();
        QRVConductor::setShared(
            std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{"Synth A"})));
        QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
        status.nonTransposedVoicingsMinMidi = 40;
        status.nonTransposedVoicingsMaxMidi = 84;
    }
    void TearDown() override
    {
        QRVCondutorGlobalSettings::shared().transposition = 0;
        QRVConductor::setShared(nullptr);
    }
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
    back.applyToPlayback();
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
    unset.applyToPlayback(); // no players file: nothing at all
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount, 6);

    unset.playersFilename = QStringLiteral("player1");
    unset.applyToPlayback(); // -1 values leave the settings alone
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
        applied.applyToPlayback();
        EXPECT_EQ(grooves.curGrooveIndex, c.expectedIndex) << c.meter << " " << c.grooveID;
    }
    // Without a players file nothing is applied, the groove neither.
    grooves.curGrooveIndex = 2;
    QRVProgressionPerformanceHeader unset;
    unset.grooveID = fourList[3]->grooveID;
    unset.applyToPlayback();
    EXPECT_EQ(grooves.curGrooveIndex, 2);
    rhythm.setTimeSignatureInt(0);
    grooves.curGrooveIndex = 0;
}

} // namespace
