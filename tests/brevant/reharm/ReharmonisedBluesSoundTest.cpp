// The Bb blues reharmonised and played by the trio: it lasts as long as the
// blues as written and is as loud, and inside every chord the piano keeps to
// that chord's own chord-scale about as well as in the blues as written (the
// tritone substitutes and clichés included: a new chord voiced in the wrong
// key or on the wrong pair would pull the share down).
#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/playback/SongChordsSupport.h"
#include "brevant/playback/SongRender.h"

#include "Brevant/analysis/QRVReharmMaster.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/core/XMLString.h"
#include "common/AudioMeasures.h"

#include <QTemporaryDir>

#include <cmath>
#include <set>

using namespace playbacktest;

namespace {

class ReharmonisedBlues : public PlaybackFixture {
protected:
    struct Share {
        int inScale = 0;
        int heard = 0;
        int substitutes = 0;
    };

    // The piano notes played well inside each chord (not the anticipations
    // of the next chord, a swung eighth early) and how many of them belong to
    // the chord's chord-scale.
    Share share(QRVProgression& song) const
    {
        const auto starts = song.form->playedChordStartBeats(song.progHeader->timeSignature, *song.functionsList);
        const auto notes = conductor->pianoTrack->getMIDINoteData();
        auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        Share s;
        for (size_t j = 0; j < starts.size(); ++j) {
            const auto& chord = *song.functionsList->list[size_t(song.form->functionListIndexArray[j])];
            const double from = double(starts[j]);
            const double to = from + rhythm.ticksToBeats(chord.durationInTicks) - 0.5;
            std::set<int> scale;
            for (int pc : chord.activePair().relativeMidisMod12InScale())
                scale.insert((pc + int(chord.myRoot)) % 12);
            const qint64 f = QRVReharmMaster::functionID(chord);
            s.substitutes += f == 15 || f == 18 || f == 44 || f == 46 || f == 47 || f == 48 ? 1 : 0;
            for (const auto& n : notes) {
                const double at = n.position.beats;
                if (at < from || at >= to || at - std::floor(at) > 0.5)
                    continue;
                ++s.heard;
                s.inScale += scale.count(n.noteNumber % 12) ? 1 : 0;
            }
        }
        return s;
    }

    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        loadJazzMap();
        conductor->soundEngine().stop();
    }
};

TEST_F(ReharmonisedBlues, PianoPlaysEachNewChordsScaleAndTheSongKeepsItsLength)
{
    const QByteArray text = songrender::bookSong(QStringLiteral("BluesInBbBrevant0001"));
    ASSERT_FALSE(text.isEmpty());
    QRVProgression written;
    ASSERT_TRUE(songrender::openSong(written, text));
    songrender::SongAudio plain;
    ASSERT_TRUE(songrender::renderSong(*conductor, written, plain, false));
    const Share writtenShare = share(written);
    ASSERT_GT(writtenShare.heard, 50);

    QRVProgression source;
    ASSERT_TRUE(source.loadFromData(text));
    plat::RandomSource::seed(21);
    source.functionsList =
        QRVReharmMaster::sharedReharmMaster().reharmonize(*source.functionsList, 2, 2, 1, 3, 1, 1, 0, 1, false);
    QRVProgression song;
    ASSERT_TRUE(songrender::openSong(song, source.xmlString(false).xmlString.toUtf8()));
    songrender::SongAudio audio;
    ASSERT_TRUE(songrender::renderSong(*conductor, song, audio, false));
    EXPECT_NEAR(double(audio.mix.size()), double(plain.mix.size()), 0.05 * double(plain.mix.size()));
    EXPECT_GT(audiomeasure::wholeRmsDb(audio.mix), audiomeasure::wholeRmsDb(plain.mix) - 3.0);

    const Share reharmonised = share(song);
    ASSERT_GT(reharmonised.heard, 50);
    EXPECT_GE(reharmonised.inScale * 100 / reharmonised.heard, writtenShare.inScale * 100 / writtenShare.heard - 12)
        << reharmonised.inScale << " of " << reharmonised.heard << " against " << writtenShare.inScale << " of "
        << writtenShare.heard;
    EXPECT_GT(reharmonised.substitutes, 0);

    // Kept for listening.
    QTemporaryDir folder;
    const QString wav = folder.filePath(QStringLiteral("reharmonised-blues.wav"));
    ASSERT_TRUE(writeWav(wav, audio.mix, int(rate())));
    keepArtifact(wav);
}

} // namespace
