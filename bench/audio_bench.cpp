// Real-time delivery of sequenced events and offline render speed of the
// audio layer. Run by hand: build/bin/audio_bench
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/MixerNode.h"
#include "Platform/audio/ReverbNode.h"
#include "Platform/audio/SamplerInstrument.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/audio/WetDryBlend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class ArrivalListener : public plat::MidiListener {
public:
    void receivedMIDINoteOn(quint8, quint8 velocity, quint8, quint32, double) override
    {
        if (velocity == 0)
            return;
        std::lock_guard lock(mutex);
        arrivals.push_back(Clock::now());
    }
    void receivedMIDINoteOff(quint8, quint8, quint8, quint32, double) override { }
    std::mutex mutex;
    std::vector<Clock::time_point> arrivals;
};

// 500 notes at 120 bpm (sixteenth notes: 62.5 s) through the paced silent
// output to the virtual input's listener. Jitter: each arrival's distance
// from its ideal time on a grid anchored at the mean latency.
void sequencedEventJitter(benchmark::State& state)
{
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    constexpr int noteCount = 500;
    constexpr double spacingBeats = 0.25;
    for (auto _ : state) {
        plat::SoundEngine engine;
        plat::MidiIO io(std::make_unique<plat::InProcessMidiBackEnd>());
        io.createVirtualInputPort();
        auto listener = std::make_shared<ArrivalListener>();
        io.addListener(listener);
        plat::MidiSequencer sequencer(&engine);
        auto track = sequencer.newTrack("Piano");
        track->setMidiOutput(plat::MidiEndpoint::virtualInput(&io));
        for (int i = 0; i < noteCount; ++i)
            track->add(60, 100, plat::MusicDuration(i * spacingBeats), plat::MusicDuration(0.1), 1);
        sequencer.setTempo(120);
        engine.start();
        const auto start = Clock::now();
        sequencer.play();
        const double total = noteCount * spacingBeats * 0.5;
        std::this_thread::sleep_for(std::chrono::duration<double>(total + 0.5));
        sequencer.stop();
        engine.stop();
        std::vector<double> offsets;
        {
            std::lock_guard lock(listener->mutex);
            for (std::size_t i = 0; i < listener->arrivals.size(); ++i) {
                const double actual = std::chrono::duration<double, std::milli>(listener->arrivals[i] - start).count();
                offsets.push_back(actual - double(i) * spacingBeats * 500.0);
            }
        }
        double mean = 0.0;
        for (double o : offsets)
            mean += o;
        mean /= std::max<std::size_t>(1, offsets.size());
        double meanDeviation = 0.0, maxDeviation = 0.0;
        for (double o : offsets) {
            meanDeviation += std::abs(o - mean);
            maxDeviation = std::max(maxDeviation, std::abs(o - mean));
        }
        meanDeviation /= std::max<std::size_t>(1, offsets.size());
        state.counters["notes"] = double(offsets.size());
        state.counters["latency_ms"] = mean;
        state.counters["jitter_mean_ms"] = meanDeviation;
        state.counters["jitter_max_ms"] = maxDeviation;
    }
}
BENCHMARK(sequencedEventJitter)->Iterations(1)->Unit(benchmark::kSecond);

// Ten seconds of a four-voice chord a beat with bass and drums, through the
// engine's graph with its reverb, rendered offline.
void offlineRenderSpeed(benchmark::State& state)
{
    constexpr double seconds = 10.0;
    double renderSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        plat::SoundEngine engine;
        auto piano = std::make_shared<plat::SamplerInstrument>(engine.sampleRate());
        auto bass = std::make_shared<plat::SamplerInstrument>(engine.sampleRate());
        auto drums = std::make_shared<plat::SamplerInstrument>(engine.sampleRate());
        drums->setPercussionChannel(9, true);
        piano->loadSoundFont(BREVANT_GM_BANK, 0, 0);
        bass->loadSoundFont(BREVANT_GM_BANK, 33, 0);
        drums->loadSoundFont(BREVANT_GM_BANK, 0, 128);
        auto mixer = std::make_shared<plat::MixerNode>(std::vector<std::shared_ptr<plat::AudioNode>>{piano, drums});
        auto reverb = std::make_shared<plat::ReverbNode>(mixer, 0.5);
        auto blend = std::make_shared<plat::WetDryBlend>(mixer, reverb, 0.3);
        engine.setOutput(std::make_shared<plat::MixerNode>(std::vector<std::shared_ptr<plat::AudioNode>>{blend, bass}));
        plat::MidiSequencer sequencer(&engine);
        auto chords = sequencer.newTrack("Piano");
        auto low = sequencer.newTrack("Bass");
        auto kit = sequencer.newTrack("Drums");
        chords->setMidiOutput(plat::MidiEndpoint::sampler(piano, "Chords"));
        low->setMidiOutput(plat::MidiEndpoint::sampler(bass, "Bass"));
        kit->setMidiOutput(plat::MidiEndpoint::sampler(drums, "Drums"));
        for (int beat = 0; beat < 20; ++beat) {
            for (int n : {60, 64, 67, 71})
                chords->add(quint8(n), 80, plat::MusicDuration(beat), plat::MusicDuration(0.9), 1);
            low->add(36, 90, plat::MusicDuration(beat), plat::MusicDuration(0.9), 2);
            kit->add(beat % 2 ? 38 : 36, 100, plat::MusicDuration(beat), plat::MusicDuration(0.2), 9);
        }
        sequencer.setTempo(120);
        sequencer.play();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(engine.renderOffline(int(seconds * engine.sampleRate())));
        renderSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["x_real_time"] = seconds * double(state.iterations()) / renderSeconds;
}
BENCHMARK(offlineRenderSpeed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
