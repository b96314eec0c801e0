// Whole songs of the preloaded book built into the play-along sequence: the
// grooves of their styles, every chord voiced and given its bass, the index
// events, the target-note line when asked.
#include "PlaybackTestSupport.h"
#include "SongChordsSupport.h"
#include "SongRender.h"

#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/songs/QRVProgression.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/SequenceTrack.h"

#include <QFile>

#include <algorithm>

using namespace playbacktest;

namespace {

using songrender::bookSongs;

class SongPlayAlong : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        loadJazzMap();
    }
    bool open(QRVProgression& song, const QByteArray& text) { return songrender::openSong(song, text); }
    QRVProgressionChordMidiPlayer player;
};

TEST_F(SongPlayAlong, EveryBookSongBuildsDrumsBassAndPianoOverItsChords)
{
    const auto songs = bookSongs();
    ASSERT_GE(songs.size(), 10);
    int threeFour = 0;
    for (const QByteArray& text : songs) {
        QRVProgression song;
        ASSERT_TRUE(open(song, text));
        const QString name = song.progHeader->songName;
        ASSERT_TRUE(player.preparePlayAlongSequence(song, false, false)) << name.toStdString();
        // Every style has drums but the chorale, which has none.
        EXPECT_EQ(conductor->drumsTrack->isEmpty(), song.progHeader->styleID == 21) << name.toStdString();
        EXPECT_FALSE(conductor->bassTrack->isEmpty()) << name.toStdString();
        EXPECT_FALSE(conductor->pianoTrack->isEmpty()) << name.toStdString();
        EXPECT_TRUE(conductor->patternsTrack->isEmpty());
        EXPECT_FALSE(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().randomizeUsts);
        // Every chord gets a piano hit (the forced chords are on) and the bass
        // line has a note on every chord's first beat sounding its real bass.
        const auto& entries = player.beatFwisInForm.beatFwiInArray;
        ASSERT_EQ(entries.size(), song.form->noteIndexArray.size());
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            EXPECT_FALSE(entries[i]->midiNoteDataArray.empty()) << name.toStdString() << " chord " << i;
        const auto bass = song.bassTrackCalc->getMIDINoteData();
        for (const auto& e : entries) {
            const auto first = std::find_if(bass.begin(), bass.end(),
                                            [&](const auto& n) { return n.position.beats >= double(e->beat) - 0.05; });
            ASSERT_NE(first, bass.end()) << name.toStdString();
            if (std::abs(first->position.beats - double(e->beat)) < 0.05) {
                EXPECT_EQ(first->noteNumber % 12, e->fwi->bassMidiMod12()) << name.toStdString() << " beat " << e->beat;
            }
        }
        if (song.progHeader->timeSignature == 2) {
            ++threeFour;
            EXPECT_EQ(QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove()->timeSignatureInt, 2);
        }
    }
    EXPECT_GE(threeFour, 1);
}

TEST_F(SongPlayAlong, TargetNotesFillThePatternsTrackOnlyWhenAsked)
{
    QRVProgression song;
    ASSERT_TRUE(open(song, bookSongs().front()));
    ASSERT_TRUE(player.preparePlayAlongSequence(song, true, false));
    EXPECT_FALSE(song.patternsTrackCalc->isEmpty());
    EXPECT_FALSE(conductor->patternsTrack->isEmpty());
    ASSERT_TRUE(player.preparePlayAlongSequence(song, false, false));
    EXPECT_TRUE(song.patternsTrackCalc->isEmpty());
    // The randomising switch is off after the build whatever it was before.
    QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().randomizeUsts = true;
    ASSERT_TRUE(player.preparePlayAlongSequence(song, false, true));
    EXPECT_FALSE(QRVUSTGlobalPreferences::sharedUSTGlobalPreferences().randomizeUsts);
}

TEST_F(SongPlayAlong, AnEmptyPlayedOrderBuildsNothing)
{
    QRVProgression song;
    EXPECT_FALSE(player.preparePlayAlongSequence(song, false, false));
    EXPECT_TRUE(conductor->drumsTrack->isEmpty());
    // A played order computed before the last chord was removed reaches past
    // the chords: nothing is built from it.
    QRVProgression shrunk;
    ASSERT_TRUE(open(shrunk, bookSongs().front()));
    const auto& played = shrunk.form->functionListIndexArray;
    ASSERT_EQ(*std::max_element(played.begin(), played.end()), qint64(shrunk.functionsList->list.size()) - 1);
    shrunk.functionsList->list.pop_back();
    EXPECT_FALSE(player.preparePlayAlongSequence(shrunk, false, false));
    EXPECT_TRUE(conductor->drumsTrack->isEmpty());
}

TEST_F(SongPlayAlong, SlowSongsOfABrushesGrooveLoadTheBrushKit)
{
    QRVProgression song;
    ASSERT_TRUE(open(song, bookSongs().front()));
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    grooves.curGrooveIndex = grooves.grooveIndex(2); // Jazz Ballad, brushes below 80
    song.progHeader->timeSignature = 0;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(66);
    QRVCondutorGlobalSettings::shared().drumsPreset = 2;
    ASSERT_TRUE(player.preparePlayAlongSequence(song, false, false));
    EXPECT_EQ(QRVCondutorGlobalSettings::shared().drumsPreset, 4);
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(120);
    QRVCondutorGlobalSettings::shared().drumsPreset = 2;
    ASSERT_TRUE(player.preparePlayAlongSequence(song, false, false));
    EXPECT_EQ(QRVCondutorGlobalSettings::shared().drumsPreset, 2);
}

} // namespace
