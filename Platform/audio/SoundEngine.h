#pragma once
#include "Platform/audio/AudioNode.h"
#include "Platform/audio/OutputWatchdog.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_sequencer_t fluid_sequencer_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;
class QTimer;

namespace plat {

// The sound engine: pulls its output node's audio graph and plays it through
// FluidSynth's audio driver (PulseAudio or PipeWire's Pulse server, then ALSA).
// Without a device it runs a paced silent output, so that sequences and their
// events keep real time. Stopped, it renders offline on the caller's thread:
// the same graph and the same sample clock, block by block, deterministic.
//
// The sample clock also drives the engine's FluidSynth sequencer: sequenced
// events fire when the rendering reaches their time, whichever way it runs.
// While a device plays, a check every second notices when it stops pulling
// audio (a device lost) and posts the audio session's route change.
class SoundEngine {
public:
    // Called on the rendering thread before each block with the engine's
    // sequencer time in milliseconds.
    using BlockHook = std::function<void(unsigned int nowMs)>;

    explicit SoundEngine(double sampleRate = 44100.0);
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    double sampleRate() const { return rate; }

    void setOutput(std::shared_ptr<AudioNode> node);
    std::shared_ptr<AudioNode> output() const;

    // Starts real-time output: a device when one opens, else the silent pace.
    // BREVANT_AUDIO_DRIVER names one FluidSynth driver to try ("none" for the
    // silent output). True when running (also silent).
    bool start();
    void stop();
    bool isRunning() const { return running.load(); }
    bool isSilent() const { return running.load() && !driver; }
    QString driverName() const { return activeDriver; }

    // Renders frames of stereo audio, interleaved. Only while stopped; empty
    // when running.
    std::vector<float> renderOffline(int frames);
    quint64 renderedFrames() const { return frameClock.load(); }

    fluid_sequencer_t* sequencer() const { return seq; }
    unsigned int sequencerTimeMs() const;

    int addBlockHook(BlockHook hook);
    void removeBlockHook(int id);

private:
    static int driverCallback(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    void render(float* left, float* right, int frames);
    void paceSilently();
    void watchDevice();

    double rate;
    fluid_settings_t* settings = nullptr;
    fluid_sequencer_t* seq = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    QString activeDriver;

    mutable std::recursive_mutex renderMutex;
    std::shared_ptr<AudioNode> outputNode;
    quint64 cycle = 0;
    std::atomic<quint64> frameClock{0};
    // Frames the synthesisers have rendered in their own blocks, and those
    // of them not handed out yet.
    quint64 synthFrames = 0;
    int bufferedFrames = 0;
    std::mutex hookMutex;
    std::vector<std::pair<int, BlockHook>> hooks;
    int nextHookID = 1;

    std::unique_ptr<QTimer> watchdogTimer;
    OutputWatchdog watchdog;
    std::atomic<bool> running{false};
    std::atomic<bool> silentStop{false};
    std::thread silentThread;
};

} // namespace plat
