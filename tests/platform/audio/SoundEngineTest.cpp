/*
 * Checks the engine's offline rendering, along with sampler instruments, note maps, the MIDI file
 * reader, concurrent bank reloads and the output watchdog. renderOffline returns interleaved
 * stereo, so n frames give 2n samples. Levels are compared in dB from audiotest::rmsDb, and
 * several renders skip the first 2000 frames of onset.
 */
#include "AudioTestSupport.h"

#include "Platform/audio/MixerNode.h"
#include "Platform/audio/OutputWatchdog.h"
#include "Platform/audio/ReverbNode.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/audio/WetDryBlend.h"
#include "common/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace plat;

namespace {

TEST(SoundEngine, WithoutADeviceItRunsSilentAndRendersOfflineOnlyWhenStopped)
{
    // With no device the engine still starts, as a silent driver. While it is running, offline
    // rendering is refused and returns nothing, and after stop it renders and counts exactly the
    // frames asked for.
    const testenv::ScopedEnvironmentVariable driver("BREVANT_AUDIO_DRIVER", "none");
    SoundEngine engine;
    EXPECT_EQ(engine.renderOffline(64).size(), 128u);
    ASSERT_TRUE(engine.start());
    EXPECT_TRUE(engine.isRunning());
    EXPECT_TRUE(engine.isSilent());
    EXPECT_EQ(engine.driverName(), "silent");
    EXPECT_TRUE(engine.renderOffline(64).empty());
    engine.stop();
    EXPECT_FALSE(engine.isRunning());
    const quint64 before = engine.renderedFrames();
    engine.renderOffline(100);
    EXPECT_EQ(engine.renderedFrames(), before + 100);
}

TEST(SamplerInstrument, LoadsPresetsOfABankAndRefusesWhatIsNotThere)
{
    // Fourth and later loadSoundFont calls give path, program and bank. play takes note, velocity
    // and channel, so note 128 and channel 16 fall outside the accepted ranges.
    SamplerInstrument sampler(44100);
    EXPECT_FALSE(sampler.play(60, 100, 0)); // nothing loaded
    EXPECT_FALSE(sampler.loadSoundFont("/no/such/bank.sf2", 0, 0));
    ASSERT_TRUE(sampler.loadSoundFont(audiotest::gmBank(), 0, 0));
    EXPECT_FALSE(sampler.loadSoundFont(audiotest::gmBank(), 0, 77)); // no such bank
    // The refused load of bank 77 leaves the earlier program 0 in place.
    EXPECT_EQ(sampler.loadedProgram(), 0);
    EXPECT_TRUE(sampler.play(60, 100, 3));
    EXPECT_FALSE(sampler.play(128, 100, 3));
    EXPECT_FALSE(sampler.play(60, 100, 16));
    EXPECT_TRUE(sampler.stop(61, 3)); // releasing a silent note is harmless
}

TEST(SamplerInstrument, GainAndMixerScaleTheOutput)
{
    SoundEngine engine;
    auto sampler = std::make_shared<SamplerInstrument>(engine.sampleRate());
    ASSERT_TRUE(sampler->loadSoundFont(audiotest::gmBank(), 0, 0));
    auto mixer = std::make_shared<MixerNode>(std::vector<std::shared_ptr<AudioNode>>{sampler});
    engine.setOutput(mixer);
    sampler->play(60, 110, 0);
    const double full = audiotest::rmsDb(engine.renderOffline(22050), 2000, 22050);
    sampler->stop(60, 0);
    // A second of rendering after the note-off lets the release die away before the quieter note
    // is measured.
    engine.renderOffline(44100);
    mixer->setVolume(0.5);
    sampler->play(60, 110, 0);
    const double half = audiotest::rmsDb(engine.renderOffline(22050), 2000, 22050);
    // A mixer volume of 0.5 is 20·log10(0.5) ≈ −6.02 dB.
    EXPECT_NEAR(full - half, 6.02, 0.3);
}

TEST(SamplerInstrument, ANoteMapSoundsAnotherKeyOnItsChannel)
{
    // Each render builds a fresh engine and sampler, so two renders of the same sound can be
    // compared sample for sample.
    auto render = [](bool mapped, int note) {
        SoundEngine engine;
        auto sampler = std::make_shared<SamplerInstrument>(engine.sampleRate());
        sampler->setPercussionChannel(13, true);
        EXPECT_TRUE(sampler->loadSoundFont(audiotest::gmBank(), 0, 128));
        if (mapped)
            sampler->setNoteMap(13, {{58, 77}});
        engine.setOutput(sampler);
        EXPECT_TRUE(sampler->play(note, 100, 13));
        return engine.renderOffline(8820);
    };
    const auto mappedClick = render(true, 58);
    EXPECT_EQ(mappedClick, render(false, 77));
    EXPECT_NE(mappedClick, render(false, 58));
    // The level check rules out both renders being silence, which would make the equality pass
    // trivially.
    EXPECT_GT(audiotest::rmsDb(mappedClick, 0, 8820), -60.0);
}

TEST(StandardMidiFile, ReadsFormatZeroWithRunningStatusAndNoteOnZeroAsOff)
{
    const unsigned char bytes[] = {'M',  'T',  'h',  'd', 0, 0,  0, 6,
                                   0,    0,    0,    1,   0, 96,        // format 0, one track, 96 per quarter
                                   'M',  'T',  'r',  'k', 0, 0,  0, 17, // 17 bytes
                                   0x00, 0x92, 40,   90,                // note on, channel 2
                                   0x60, 40,   0,                       // a quarter later, running status, off
                                   0x00, 43,   80,                      // next note on
                                   0x30, 43,   0,                       // an eighth later off
                                   0x00, 0xFF, 0x2F, 0x00};
    auto contents = StandardMidiFile::read(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes));
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->tracks.size(), 1u);
    const auto& notes = contents->tracks[0].notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].noteNumber, 40);
    EXPECT_EQ(notes[0].channel, 2);
    EXPECT_DOUBLE_EQ(notes[0].duration.beats, 1.0);
    // The second note's zero delta follows the off a quarter in, so it starts at beat 1. Its off
    // 48 ticks later, at 96 per quarter, gives half a beat.
    EXPECT_DOUBLE_EQ(notes[1].position.beats, 1.0);
    EXPECT_DOUBLE_EQ(notes[1].duration.beats, 0.5);
}

} // namespace

namespace {

// Notes from another thread (the MIDI thread) while the bank is reloaded and
// the graph renders: every call returns and the last load holds.
TEST(SamplerInstrument, ReloadingTheBankWhileAnotherThreadPlaysIsSafe)
{
    SoundEngine engine;
    auto sampler = std::make_shared<SamplerInstrument>(engine.sampleRate());
    engine.setOutput(sampler);
    ASSERT_TRUE(sampler->loadSoundFont(audiotest::gmBank(), 0, 0));
    std::atomic<bool> done{false};
    std::atomic<int> played{0};
    std::thread midiThread([&] {
        for (int i = 0; !done.load(); ++i) {
            // Plays and releases notes across channels 0 to 15 until told to stop, while the main
            // thread reloads the bank and renders.
            sampler->play(40 + i % 40, 90, i % 16);
            sampler->stop(40 + (i + 20) % 40, i % 16);
            ++played;
        }
    });
    // Waits for the first note so the reloads really overlap playing.
    while (played.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 40; ++i) {
        // The program alternates between 0 and 33. The last pass, i = 39, is odd and loads 33,
        // which is what the final check expects.
        EXPECT_TRUE(sampler->loadSoundFont(audiotest::gmBank(), i % 2 ? 33 : 0, 0));
        engine.renderOffline(256);
    }
    done.store(true);
    // The join comes before the check, so no play call runs against the sampler while
    // loadedProgram is read.
    midiThread.join();
    EXPECT_EQ(sampler->loadedProgram(), 33);
}

} // namespace

namespace {

TEST(OutputWatchdog, ReportsAStalledRunningOutputOnceUntilItMovesAgain)
{
    // Traced through the table: the second running check with unchanged frames reports (checks 2
    // and 3 at 512), and later unchanged checks stay quiet until frames move. Stopped checks never
    // report and restart the count, so after resuming at 1024 the report comes again only on the
    // second running check (check 9).
    OutputWatchdog watchdog(2);
    const struct {
        quint64 frames;
        bool running;
        bool report;
    } checks[] = {{0, true, false},    {512, true, false},  {512, true, false},   {512, true, true},
                  {512, true, false},  {1024, true, false}, {1024, false, false}, {1024, false, false},
                  {1024, true, false}, {1024, true, true},  {1024, true, false}};
    for (std::size_t i = 0; i < std::size(checks); ++i)
        EXPECT_EQ(watchdog.observe(checks[i].frames, checks[i].running), checks[i].report) << "check " << i;
}

} // namespace
