#include "AudioTestSupport.h"

#include "Platform/audio/MixerNode.h"
#include "Platform/audio/OfflineMidiRender.h"
#include "Platform/audio/ReverbNode.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SharedSynthesiser.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/audio/WetDryBlend.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plat;

namespace {

// A band of two samplers on one synthesiser beside a sampler of its own, all
// mixed: each sampler's bus, pulled for one cycle.
struct Band {
    SoundEngine engine;
    std::shared_ptr<SharedSynthesiser> synthesiser = std::make_shared<SharedSynthesiser>(engine.sampleRate(), 2);
    std::shared_ptr<SamplerInstrument> piano = std::make_shared<SamplerInstrument>(synthesiser);
    std::shared_ptr<SamplerInstrument> bass = std::make_shared<SamplerInstrument>(synthesiser);
    std::shared_ptr<MixerNode> mixer = std::make_shared<MixerNode>(std::vector<std::shared_ptr<AudioNode>>{piano, bass});
    Band()
    {
        EXPECT_TRUE(piano->loadSoundFont(audiotest::gmBank(), 0, 0));
        EXPECT_TRUE(bass->loadSoundFont(audiotest::gmBank(), 33, 0));
        engine.setOutput(mixer);
    }
};

double rmsOf(const std::vector<float>& audio)
{
    return audiotest::rmsDb(audio, 2000, audio.size() / 2);
}

TEST(SharedSynthesiser, EachSamplerHearsOnlyItsOwnNotesOnItsOwnChannels)
{
    Band band;
    // The same channel number on both samplers: two instruments, not one.
    ASSERT_TRUE(band.piano->play(60, 100, 1));
    EXPECT_GT(band.piano->activeVoiceCount(), 0);
    EXPECT_EQ(band.bass->activeVoiceCount(), 0);
    double piano = 0.0, bass = 0.0;
    for (int cycle = 2; cycle < 200; ++cycle) {
        const AudioBus& p = band.piano->pull(quint64(cycle), 64);
        for (int i = 0; i < 64; ++i)
            piano += std::abs(p.dryL[std::size_t(i)]);
        const AudioBus& b = band.bass->pull(quint64(cycle), 64);
        for (int i = 0; i < 64; ++i)
            bass += std::abs(b.dryL[std::size_t(i)]);
    }
    EXPECT_GT(piano, 1.0);
    EXPECT_EQ(bass, 0.0);
    // All notes off on one sampler leaves the other's notes sounding.
    ASSERT_TRUE(band.bass->play(40, 100, 1));
    band.piano->allNotesOff();
    EXPECT_GT(band.bass->activeVoiceCount(), 0);
}

// A sampler's level (sound gain times volume) on a shared synthesiser is
// what it is on a synthesiser of its own, to FluidSynth's 0.1 dB steps,
// whichever sampler is the loudest.
TEST(SharedSynthesiser, ASamplersLevelIsItsOwnWhicheverIsLoudest)
{
    const struct {
        double soundGain, volume, otherGain;
    } cases[] = {{0.5, 1.0, 0.5}, {0.5, 0.5, 2.0}, {1.3, 0.8, 0.2}, {0.25, 0.1, 1.0}, {2.0, 1.0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soundGain << " x " << c.volume << " beside " << c.otherGain);
        Band band;
        band.piano->setSoundGain(c.soundGain);
        band.piano->setVolume(c.volume);
        band.bass->setSoundGain(c.otherGain);
        EXPECT_DOUBLE_EQ(band.piano->soundGain(), c.soundGain);
        band.piano->play(60, 110, 0);
        const double shared = rmsOf(band.engine.renderOffline(22050));

        SoundEngine engine;
        auto alone = std::make_shared<SamplerInstrument>(engine.sampleRate());
        ASSERT_TRUE(alone->loadSoundFont(audiotest::gmBank(), 0, 0));
        engine.setOutput(alone);
        alone->setSoundGain(c.soundGain);
        alone->setVolume(c.volume);
        alone->play(60, 110, 0);
        const double own = rmsOf(engine.renderOffline(22050));
        EXPECT_NEAR(shared, own, 0.1);
    }
}

// One reverb for the band: its return comes out of the first sampler that
// sends into it, and a sampler whose reverb is off sends nothing.
TEST(SharedSynthesiser, OneReverbReturnsThroughTheFirstSamplerThatSendsToIt)
{
    Band band;
    EXPECT_EQ(band.synthesiser->reverbReturnPart(), -1);
    const auto p = ReverbNode::parameters(ReverbNode::mediumHall);
    band.bass->setReverb(true, p.roomSize, p.damping, p.width, p.level);
    EXPECT_EQ(band.synthesiser->reverbReturnPart(), 1);
    band.piano->setReverb(true, p.roomSize, p.damping, p.width, p.level);
    EXPECT_EQ(band.synthesiser->reverbReturnPart(), 0);

    auto wetOf = [](SamplerInstrument& s, quint64 cycles) {
        double sum = 0.0;
        for (quint64 c = 1; c <= cycles; ++c) {
            const AudioBus& bus = s.pull(c + 1000, 64);
            for (int i = 0; i < 64; ++i)
                sum += std::abs(bus.wetL[std::size_t(i)]);
        }
        return sum;
    };
    // The bass sends: the reverb of the bass comes out of the piano.
    band.bass->play(40, 110, 0);
    EXPECT_GT(wetOf(*band.piano, 300), 0.1);
    band.bass->allNotesOff();

    // Without a send from the bass, its notes leave the reverb silent.
    Band dry;
    dry.piano->setReverb(true, p.roomSize, p.damping, p.width, p.level);
    dry.bass->play(40, 110, 0);
    EXPECT_LT(wetOf(*dry.piano, 300), 1e-3);
    // A third sampler finds no part left.
    SamplerInstrument third(dry.synthesiser);
    EXPECT_FALSE(third.loadSoundFont(audiotest::gmBank(), 0, 0));
    EXPECT_FALSE(third.play(60, 100, 0));
}

// A file's notes rendered as a General MIDI player renders them: its channel
// volume and expression set the level by (value / 127) squared.
TEST(OfflineMidiRender, PlaysTheFilesNotesAtItsChannelVolumeAndExpression)
{
    auto contents = [](quint8 volume, quint8 expression) {
        StandardMidiFile::Contents c;
        c.tempo = 120.0;
        StandardMidiFile::Track track;
        track.messages = {{0.0, 0xB0, 7, volume}, {0.0, 0xB0, 11, expression}};
        for (int beat = 0; beat < 8; ++beat)
            track.notes.push_back({quint8(60 + beat % 3), 100, 0, MusicDuration(0.9), MusicDuration(beat)});
        c.tracks.push_back(track);
        return c;
    };
    const auto full = OfflineMidiRender::render(contents(127, 127), audiotest::gmBank(), 22050.0, 0.0);
    // To the last note's end (7.9 beats at 120) and a second of release.
    EXPECT_EQ(full.size(), std::size_t((7.9 * 0.5 + 1.0) * 22050) * 2);
    const double level = audiotest::rmsDb(full, 0, full.size() / 2);
    EXPECT_GT(level, -60.0);
    const auto half = OfflineMidiRender::render(contents(127, 90), audiotest::gmBank(), 22050.0, 0.0);
    EXPECT_NEAR(level - audiotest::rmsDb(half, 0, half.size() / 2), 40.0 * std::log10(127.0 / 90.0), 0.2);
    const auto quieter = OfflineMidiRender::render(contents(90, 127), audiotest::gmBank(), 22050.0, 2.0);
    EXPECT_EQ(quieter.size(), std::size_t(2.0 * 22050) * 2);
    EXPECT_TRUE(OfflineMidiRender::render(contents(127, 127), "/no/such/bank.sf2", 22050.0, 0.0).empty());
}

} // namespace
