// Exported songs as another player sounds them: the trio's balance carried
// by the tracks' channel volumes, and the file starting with the music (its
// count-off) rather than with the silent lead-in bars.
#include "FluidsynthCommand.h"
#include "BookSongFixture.h"
#include "PlaybackTestSupport.h"
#include "SongRender.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/RandomSource.h"
#include "common/AudioMeasures.h"
#include "common/TestEnvironment.h"

#include <QTemporaryDir>

#include <cmath>

using namespace playbacktest;

namespace {

class ExportedSongs : public BookSongFixture {
protected:
    // The book song opened and built as the program plays it.
    void build(QRVProgression& song, const QString& id)
    {
        const QByteArray text = songrender::bookSong(id);
        ASSERT_FALSE(text.isEmpty()) << id.toStdString();
        ASSERT_TRUE(songrender::openAsTheProgramPlaysIt(song, text)) << id.toStdString();
    }
    QTemporaryDir folder;
};

// Energy of a render in dB (sum of squares): independent of how long the
// render runs past the music.
double energyDb(const std::vector<float>& audio)
{
    double sum = 1e-12;
    for (const float x : audio)
        sum += double(x) * double(x);
    return 10.0 * std::log10(sum);
}

// Without channel volumes the fluidsynth command played every track at its
// own default level: the piano 3-7 dB under the bass there, 1-4 dB over it
// in the program. The balance of piano and drums against the bass in the
// command's render of the export is the program's, within 2 dB.
TEST_F(ExportedSongs, RegressionAnotherPlayerKeepsTheTriosBalance)
{
    if (fluidsynthcommand::path().isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("the fluidsynth command is not installed (scripts/setup.sh installs it)");
    for (const char* id : {"BluesInFBrevant00001", "WaltzForTeaBrevant01", "BossaBrevantOriginal"}) {
        SCOPED_TRACE(id);
        QRVProgression song;
        build(song, id);
        songrender::SongAudio ours;
        ASSERT_TRUE(songrender::renderSong(*conductor, song, ours));
        ASSERT_TRUE(conductor->exportMidiFile(song.progHeader->timeSignature == 2, QStringLiteral("balance")));
        const auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
        ASSERT_TRUE(contents);
        ASSERT_EQ(contents->tracks.size(), 4u); // piano, patterns, bass, drums
        // Each track alone, its channel settings kept.
        double theirs[4] = {};
        for (const std::size_t solo : {0u, 2u, 3u}) {
            auto one = *contents;
            for (std::size_t t = 0; t < one.tracks.size(); ++t)
                if (t != solo)
                    one.tracks[t].notes.clear();
            const QString midi = folder.filePath(QStringLiteral("solo%1.mid").arg(solo));
            QFile file(midi);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(plat::StandardMidiFile::write(one));
            file.close();
            const auto audio = fluidsynthcommand::render(midi, folder.filePath(QStringLiteral("solo%1.wav").arg(solo)));
            ASSERT_FALSE(audio.empty());
            theirs[solo] = energyDb(audio);
        }
        const double piano = energyDb(ours.piano), bass = energyDb(ours.bass), drums = energyDb(ours.drums);
        std::printf("%s: piano-bass %.1f dB (ours) %.1f dB (fluidsynth), drums-bass %.1f / %.1f dB\n", id,
                    piano - bass, theirs[0] - theirs[2], drums - bass, theirs[3] - theirs[2]);
        EXPECT_NEAR(theirs[0] - theirs[2], piano - bass, 2.0) << "piano against bass";
        EXPECT_NEAR(theirs[3] - theirs[2], drums - bass, 2.0) << "drums against bass";
    }
}

// The export of a song without drums (a chorale) began with three silent
// bars: the bar the sequence leaves for the count-off and the two lead-in
// bars (10 s at a chorale's tempo). Every export now starts with a sound:
// the count-off, as it clicks live, on the drum channel's wood blocks, and
// the drums' intro after its last click; without a count-off (or without
// drums to carry it) the beat of the first note, a chord rolled onto the
// first bar keeping its lead in a pickup bar.
TEST_F(ExportedSongs, RegressionTheExportStartsWithTheCountOffNotSilentBars)
{
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    const bool countOffWas = rhythm.metronomeCountOffIsOn;
    struct Case {
        const char* id;
        bool countOff;
        bool clicks;         // the count-off sounds in the file
        double chordsInBars; // where the chords start, after any pickup
    };
    const Case cases[] = {
        // The count-off's two bars, then two bars of the drums' intro.
        {"BluesInFBrevant00001", true, true, 4.0},
        {"WaltzForTeaBrevant01", true, true, 4.0},
        // The drums' intro first.
        {"BluesInFBrevant00001", false, false, 2.0},
        // No drums: the chords at once, count-off or not.
        {"ChoraleOldHundredth1", true, false, 0.0},
        {"ChoraleOldHundredth1", false, false, 0.0},
        {"ShenandoahTradFolk01", false, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.countOff ? " with count-off" : " without"));
        QRVProgression song;
        build(song, c.id);
        rhythm.metronomeCountOffIsOn = c.countOff;
        // Every seed: some roll the first chord, some do not.
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            plat::RandomSource::seed(seed);
            ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false));
            ASSERT_TRUE(conductor->exportMidiFile(song.progHeader->timeSignature == 2, QStringLiteral("start")));
            const auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
            ASSERT_TRUE(contents);
            const double bar = rhythm.barInBeats();
            const auto firstOf = [](const plat::StandardMidiFile::Track& t) {
                double first = 1e9;
                for (const auto& n : t.notes)
                    first = std::min(first, n.position.beats);
                return first;
            };
            double first = 1e9;
            for (const auto& t : contents->tracks)
                first = std::min(first, firstOf(t));
            EXPECT_LT(first, 1.0) << "the file starts within a beat of its first sound";
            // A pickup bar ahead of the song's meter.
            ASSERT_FALSE(contents->timeSignatures.empty());
            const double pickup = contents->timeSignatures.back().position;
            EXPECT_LT(pickup, 1.0 + 1e-6);
            const double bassStart = firstOf(contents->tracks[2]);
            EXPECT_NEAR(bassStart, pickup + c.chordsInBars * bar, 0.01) << "the bass on the first bar's line";
            int clicks = 0;
            double lastClick = -1.0, drumsAfterClicks = 1e9;
            for (const auto& n : contents->tracks[3].notes) {
                if (n.noteNumber == 76 || n.noteNumber == 77) {
                    ++clicks;
                    lastClick = std::max(lastClick, n.position.beats);
                } else {
                    drumsAfterClicks = std::min(drumsAfterClicks, n.position.beats);
                }
            }
            EXPECT_EQ(clicks, c.clicks ? int(rhythm.metronomeTotalCountOffCount()) : 0);
            // The drums' intro starts after the count-off's last click,
            // within a beat of its end.
            if (c.clicks) {
                EXPECT_GT(drumsAfterClicks, lastClick);
                EXPECT_LE(drumsAfterClicks - lastClick, 2.0 + 1e-6);
            }
        }
    }
    rhythm.metronomeCountOffIsOn = countOffWas;
}

} // namespace
