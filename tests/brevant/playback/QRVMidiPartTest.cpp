#include "Brevant/playback/QRVMidiPart.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVMIDINoteData.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/foundation/RandomSource.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class QRVMidiPartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Never a real device: the engine the play-along master uses gets an
        // in-process MIDI back end and no audio driver.
        qputenv("BREVANT_AUDIO_DRIVER", "none");
        QRVCondutorGlobalSettings::resetShared();
        QRVConductor::setShared(
            std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{"Synth A"})));
    }
    void SetUp() override { QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0); }

    // A 4/4 part of `bars` bars; bar b holds note 60 + b on beat 0 and, on
    // beat 2, note 80 + b (the notes on one position tell the bars apart).
    static std::unique_ptr<plat::SequenceTrack> part(int bars)
    {
        auto track = std::make_unique<plat::SequenceTrack>();
        for (int b = 0; b < bars; ++b) {
            track->add(quint8(60 + b), 90, plat::MusicDuration(4.0 * b), plat::MusicDuration(1.0), 0);
            track->add(quint8(80 + b), 90, plat::MusicDuration(4.0 * b + 2), plat::MusicDuration(1.0), 0);
        }
        return track;
    }

    // The bar of the part heard at each song bar.
    static std::vector<int> barsHeard(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes, qint64 firstBar)
    {
        std::vector<int> bars;
        for (const auto& n : notes) {
            if (n->noteNumber >= 80)
                continue;
            EXPECT_DOUBLE_EQ(n->position.beats, 4.0 * double(firstBar + qint64(bars.size())));
            bars.push_back(n->noteNumber - 60);
        }
        return bars;
    }
};

TEST_F(QRVMidiPartTest, ReadsTheBarsOfTheSequence)
{
    const auto track = part(3);
    QRVMidiPart piano(*track, 0, 1, false);
    EXPECT_EQ(piano.barCount, 3);
    ASSERT_EQ(piano.midiBarsArray.size(), 3u);
    EXPECT_EQ(piano.midiBarsArray[1].notes.size(), 2u);
    EXPECT_EQ(piano.midiBarsArray[1].timeSignatureInt, 0);
    EXPECT_TRUE(QRVMidiPart(plat::SequenceTrack(), 0, 1, false).randomizedBars(4, 0).empty());
}

TEST_F(QRVMidiPartTest, BarCycling)
{
    plat::RandomSource::seed(11);
    // Drums and short running parts always begin with their first bar.
    const auto five = part(5);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(barsHeard(QRVMidiPart(*five, 0, 1, true).randomizedBars(3, 0), 0), (std::vector<int>{0, 1, 2}));
    const auto three = part(3);
    EXPECT_EQ(barsHeard(QRVMidiPart(*three, 0, 3, false).randomizedBars(7, 10), 10),
              (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // A closing part never begins elsewhere.
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(barsHeard(QRVMidiPart(*five, 0, 2, false).randomizedBars(2, 0), 0).front(), 0);

    // A running piano part of 5 bars begins on bar 0 or 2.
    std::set<std::vector<int>> seen;
    QRVMidiPart running(*five, 0, 4, false);
    for (int k = 0; k < 40; ++k)
        seen.insert(barsHeard(running.randomizedBars(4, 2), 2));
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{0, 1, 2, 3}, {2, 3, 4, 0}}));

    // The same seed gives the same choices.
    plat::RandomSource::seed(5);
    const auto first = barsHeard(running.randomizedBars(4, 0), 0);
    plat::RandomSource::seed(5);
    EXPECT_EQ(barsHeard(running.randomizedBars(4, 0), 0), first);
}

TEST_F(QRVMidiPartTest, NotesOfOnePositionKeepTheOrderOfTheBars)
{
    // A one-bar part asked for two bars from bar 0: both copies of the bar are
    // sorted by position; notes sharing a position keep the bars' order.
    plat::SequenceTrack track;
    track.add(60, 90, plat::MusicDuration(0.0), plat::MusicDuration(1.0), 0);
    track.add(64, 90, plat::MusicDuration(0.0), plat::MusicDuration(1.0), 0);
    track.add(67, 90, plat::MusicDuration(0.0), plat::MusicDuration(1.0), 0);
    const auto notes = QRVMidiPart(track, 0, 2, true).randomizedBars(2, 0);
    ASSERT_EQ(notes.size(), 6u);
    const int expected[] = {60, 64, 67, 60, 64, 67};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(notes[size_t(i)]->noteNumber, expected[i]);
        EXPECT_DOUBLE_EQ(notes[size_t(i)]->position.beats, i < 3 ? 0.0 : 4.0);
    }
}

} // namespace
