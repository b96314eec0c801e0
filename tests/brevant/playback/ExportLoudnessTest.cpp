// Exported songs sit at one loudness: each export is measured and brought
// down to a target with every channel's expression.
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVExportLoudness.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/audio/StandardMidiFile.h"

#include <QRandomGenerator>

#include <cmath>
#include <set>

using namespace playbacktest;

namespace {

QString bank()
{
    return *QRVData::sharedQRVData().bundleURL("pianos", "sf2", false);
}

// A generated song of 24 beats: a piano part of 1 to 6 notes a beat, a bass,
// and a drum part or none, at a channel volume and velocities of its own.
plat::StandardMidiFile::Contents generatedSong(QRandomGenerator& random)
{
    plat::StandardMidiFile::Contents c;
    c.tempo = 60 + random.bounded(120);
    const int density = 1 + random.bounded(6);
    const int velocity = 40 + random.bounded(87);
    const bool drums = random.bounded(2) == 1;
    plat::StandardMidiFile::Track piano{"Piano", {}, {{0.0, 0xB1, 7, quint8(60 + random.bounded(68))}}};
    plat::StandardMidiFile::Track bass{"Bass", {}, {{0.0, 0xC2, 33, 0}, {0.0, 0xB2, 7, 127}}};
    plat::StandardMidiFile::Track kit{"Drums", {}, {{0.0, 0xB9, 7, 110}}};
    for (int beat = 0; beat < 24; ++beat) {
        for (int k = 0; k < density; ++k)
            piano.notes.push_back({quint8(55 + random.bounded(20)), quint8(velocity), 1, plat::MusicDuration(0.9),
                                   plat::MusicDuration(beat)});
        bass.notes.push_back({quint8(36 + beat % 7), quint8(velocity), 2, plat::MusicDuration(0.9),
                              plat::MusicDuration(beat)});
        if (drums)
            kit.notes.push_back({quint8(beat % 2 ? 38 : 36), 110, 9, plat::MusicDuration(0.2),
                                 plat::MusicDuration(beat)});
    }
    c.tracks = {piano, bass, kit};
    return c;
}

TEST(ExportLoudness, TheExpressionTakesALoudSongToTheTargetAndLeavesASoftOneAlone)
{
    const double t = QRVExportLoudness::targetDb;
    const struct {
        double measured;
        int expression;
    } cases[] = {{t - 10.0, 127}, {t, 127}, {t + 0.01, 127}, {t + 6.0, 90}, {t + 20.0, 40}, {t + 200.0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(QRVExportLoudness::expressionFor(c.measured), c.expression) << c.measured - t;
    EXPECT_EQ(QRVExportLoudness::expressionFor(-200.0), 127);
}

// The music runs from the first audible sample to the last, the very first
// and the very last included; silence around it does not count, and a silent
// render has no music (and measures as silence).
TEST(ExportLoudness, TheMusicSpansFromTheFirstAudibleSampleToTheLast)
{
    const struct {
        std::vector<float> samples;
        std::size_t first, last;
    } cases[] = {
        {{0.5f, 0.0f, 0.0f, 0.0f}, 0, 1},
        {{0.0f, 0.0f, 0.0f, -0.5f}, 3, 4},
        {{0.0f, 0.2f, 0.0f, 0.3f, 0.0f, 0.0f}, 1, 4},
        {{0.0005f, 0.2f, 0.0009f}, 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRVExportLoudness::musicSpan(c.samples), std::make_pair(c.first, c.last)) << c.samples.size();
    const auto silent = QRVExportLoudness::musicSpan({0.0f, 0.0005f});
    EXPECT_GE(silent.first, silent.second);
    EXPECT_EQ(QRVExportLoudness::musicRmsDb({0.0f, 0.0005f}), -200.0);
    // A full-scale first sample alone: 0 dBFS over a span of one sample.
    EXPECT_NEAR(QRVExportLoudness::musicRmsDb({1.0f, 0.0f, 0.0f}), 0.0, 1e-9);
}

// Generated songs from sparse to dense, loud and soft, with and without
// drums: after the target each one that was louder measures at the target,
// each one that was softer is as it was, and every channel that plays
// carries the same expression.
TEST(ExportLoudness, GeneratedSongsEndWithinHalfADecibelOfTheTarget)
{
    QRandomGenerator random(61);
    int brought = 0;
    for (int i = 0; i < 8; ++i) {
        auto song = generatedSong(random);
        const double before = QRVExportLoudness::measuredDb(song, bank());
        ASSERT_GT(before, -90.0);
        const quint8 expression = QRVExportLoudness::applyTarget(song, bank());
        const double after = QRVExportLoudness::measuredDb(song, bank());
        SCOPED_TRACE(testing::Message() << "song " << i << ": " << before << " dBFS, expression " << int(expression));
        if (before > QRVExportLoudness::targetDb) {
            ++brought;
            EXPECT_NEAR(after, QRVExportLoudness::targetDb, 0.5);
            // The independent figure: expression scales by (value / 127) squared.
            EXPECT_NEAR(before - after, 40.0 * std::log10(127.0 / expression), 0.3);
        } else {
            EXPECT_EQ(expression, 127);
            EXPECT_NEAR(after, before, 0.01);
        }
        for (const auto& track : song.tracks) {
            std::set<int> played, expressed;
            for (const auto& n : track.notes)
                played.insert(n.channel);
            for (const auto& m : track.messages)
                if ((m.status & 0xF0) == 0xB0 && m.data1 == 11) {
                    expressed.insert(m.status & 0x0F);
                    EXPECT_EQ(m.data2, expression);
                    EXPECT_EQ(m.position, 0.0);
                }
            for (int channel : played)
                EXPECT_TRUE(expressed.count(channel)) << track.name.toStdString();
        }
    }
    EXPECT_GE(brought, 2);
}

class ExportedLevel : public PlaybackFixture { };

// The exported file holds the expression: a dense, loud song comes out
// below full expression, and its file measures at the target.
TEST_F(ExportedLevel, AnExportCarriesItsExpressionOnEveryChannel)
{
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.setTimeSignatureInt(0);
    r.setTempo(160);
    r.metronomeCountOffIsOn = false;
    for (int beat = 0; beat < 64; ++beat) {
        for (int n : {60, 64, 67, 71, 74})
            conductor->pianoTrack->add(quint8(n), 127, plat::MusicDuration(beat), plat::MusicDuration(0.9), 1);
        conductor->bassTrack->add(48, 127, plat::MusicDuration(beat), plat::MusicDuration(0.9), 2);
        conductor->drumsTrack->add(beat % 2 ? 38 : 36, 127, plat::MusicDuration(beat), plat::MusicDuration(0.2), 9);
    }
    ASSERT_TRUE(conductor->exportMidiFile(false, "Loud"));
    auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(contents);
    int expression = -1;
    for (const auto& track : contents->tracks) {
        if (track.notes.empty())
            continue;
        bool found = false;
        for (const auto& m : track.messages)
            if ((m.status & 0xF0) == 0xB0 && m.data1 == 11 && (m.status & 0x0F) == track.notes.front().channel) {
                found = true;
                expression = m.data2;
            }
        EXPECT_TRUE(found) << track.name.toStdString();
    }
    EXPECT_GT(expression, 0);
    EXPECT_LT(expression, 127);
    EXPECT_NEAR(QRVExportLoudness::measuredDb(*contents, bank()), QRVExportLoudness::targetDb, 0.5);
}

} // namespace
