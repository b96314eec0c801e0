#include "PlaybackTestSupport.h"
#include "SongChordsSupport.h"

#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/SequenceTrack.h"

using namespace playbacktest;

namespace {

// Run in one process, a menu cell's test made the play-along master first,
// with a conductor of its own: the song tests after it started and stopped
// that conductor, not theirs. This case leaves such a master behind for the
// tests below (gtest runs a file's tests in order).
TEST(PlayAlongMasterOfAnEarlierTest, HoldsAnotherConductor)
{
    auto other = std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{"Other"}));
    QRVPlayAlongMaster::shared()->conductor = other;
    EXPECT_EQ(QRVPlayAlongMaster::shared()->conductor, other);
}

class SongBuilder : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        map = loadJazzMap();
    }
    // A song of the chords with the played order given as positions in its
    // functions list; note indexes count the chords' slots.
    QRVProgression song(const std::vector<std::shared_ptr<QRVStoredFunction>>& chords,
                        const std::vector<qint64>& playedPositions)
    {
        QRVProgression p;
        qint64 noteIndex = 0;
        for (const auto& c : chords) {
            c->noteIndexFromProgressionXML = noteIndex;
            noteIndex += c->durationInTicks / 960;
            p.functionsList->list.push_back(c);
        }
        for (qint64 at : playedPositions) {
            p.form->noteIndexArray.push_back(chords[size_t(at)]->noteIndexFromProgressionXML);
            p.form->functionListIndexArray.push_back(at);
        }
        for (qint64 i = 0; i < noteIndex; ++i)
            p.form->finalFormNoteIndexes.push_back(i);
        return p;
    }
    std::shared_ptr<QRVMapaDataMaster> map;
    QRVProgressionChordMidiPlayer player;
};

TEST_F(SongBuilder, ChordEventsFollowEachOtherInPlayedOrder)
{
    const auto two = makeChord(*map, "1", 0, 1920);
    const auto one = makeChord(*map, "5", 0, 960);
    player.makeChordList(song({two, one}, {0, 1}), false);
    ASSERT_EQ(player.pureChordMidiList.list.size(), 2u);
    EXPECT_EQ(player.pureChordMidiList.list[0]->startInTicks, 0);
    EXPECT_EQ(player.pureChordMidiList.list[1]->startInTicks, 1920);
    EXPECT_EQ(player.pureChordMidiList.nextNoteStartInTicks, 2880);

    // A repeat lists the chords again; each keeps its note index.
    player.makeChordList(song({two, one}, {0, 1, 0, 1}), false);
    std::vector<qint64> starts, indexes;
    for (const auto& c : player.pureChordMidiList.list) {
        starts.push_back(c->startInTicks);
        indexes.push_back(c->noteIndex);
    }
    EXPECT_EQ(starts, (std::vector<qint64>{0, 1920, 2880, 4800}));
    EXPECT_EQ(indexes, (std::vector<qint64>{0, 2, 0, 2}));
    // A played position outside the functions list is skipped.
    auto broken = song({two, one}, {0, 1});
    broken.form->functionListIndexArray[1] = 9;
    player.makeChordList(broken, false);
    EXPECT_EQ(player.pureChordMidiList.list.size(), 1u);
}

TEST_F(SongBuilder, VoicingPlayerChordsStartWithTheirBassAndPlayAlongChordsHaveNone)
{
    const std::vector<std::shared_ptr<QRVStoredFunction>> chords{makeChord(*map, "1"), makeChord(*map, "6"),
                                                                 makeChord(*map, "2", 1), makeChord(*map, "5")};
    const auto s = song(chords, {0, 1, 2, 3});
    const qint64 lowest = QRVStatusMaster::sharedStatusMaster().transposedVoicingsMinMidi();
    player.makeChordList(s, true);
    for (size_t i = 0; i < chords.size(); ++i) {
        const auto& midis = player.pureChordMidiList.list[i]->midis;
        ASSERT_GE(midis.size(), 2u);
        EXPECT_EQ(midis.front() % 12, chords[i]->bassMidiMod12()) << i;
    }
    player.makeChordList(s, false);
    for (const auto& c : player.pureChordMidiList.list)
        for (qint64 m : c->midis)
            EXPECT_GE(m, lowest) << c->midiString.toStdString();
}

TEST_F(SongBuilder, ABuildStartsFromACleanTopNoteHistoryButFollowsTheLastVoicing)
{
    auto& master = *player.pairVoicingsMaster;
    master.accumulatedHighNotes4090.assign(51, 9);
    player.makeChordList(song({makeChord(*map, "1")}, {}), false);
    EXPECT_EQ(master.accumulatedHighNotes4090, std::vector<qint64>(51, 0));
    player.makeChordList(song({makeChord(*map, "1"), makeChord(*map, "4")}, {0, 1}), false);
    EXPECT_FALSE(master.lastMidiStringNoBassPlayed.isEmpty());
}

TEST_F(SongBuilder, TheChordSequenceFillsThePianoAndBassTracks)
{
    const std::vector<std::shared_ptr<QRVStoredFunction>> chords{makeChord(*map, "1"), makeChord(*map, "4")};
    EXPECT_FALSE(player.prepareChordSequence(song(chords, {})));
    ASSERT_TRUE(player.prepareChordSequence(song(chords, {0, 1})));
    const auto piano = conductor->pianoTrack->getMIDINoteData();
    const auto bass = conductor->bassTrack->getMIDINoteData();
    ASSERT_FALSE(piano.empty());
    EXPECT_FALSE(conductor->indexTrack->getMIDINoteData().empty());
    // With the bass in the voicings (the default) each chord's bass goes to
    // the bass track.
    if (!bass.empty()) {
        EXPECT_EQ(bass.size(), 2u);
        EXPECT_EQ(bass[0].channel, 2);
    }
}

TEST_F(SongBuilder, PressingPlayWhilePlayingStopsAndClearsTheListeners)
{
    ASSERT_TRUE(player.prepareChordSequence(song({makeChord(*map, "1"), makeChord(*map, "4")}, {0, 1})));
    player.togglePlayAlong(false);
    EXPECT_TRUE(conductor->sequenceIsPlaying);
    player.togglePlayAlong(false);
    EXPECT_FALSE(conductor->sequenceIsPlaying);
}

} // namespace
