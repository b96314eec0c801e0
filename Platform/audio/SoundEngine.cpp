#include "Platform/audio/SoundEngine.h"

#include "Platform/audio/AudioSession.h"
#include "Platform/foundation/Console.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace plat {

namespace {

// FluidSynth reports a missing device as an error; the engine handles that
// by running silent, so the library's own messages stay out of the console.
void quietLog(int, const char*, void*) { }

void quietFluidSynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quietLog, nullptr);
    });
}

constexpr int blockFrames = 64;         // FluidSynth's own block: events land on its edges
constexpr int silentPeriodFrames = 256; // about 6 ms, as a sound card's period

} // namespace

SoundEngine::SoundEngine(double sampleRate)
    : rate(sampleRate)
{
    quietFluidSynth();
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.polyphony", 1);
    fluid_settings_setint(settings, "audio.period-size", 256);
    clockSynth = new_fluid_synth(settings);
    seq = new_fluid_sequencer2(0); // driven by the sample clock, not the system timer
    if (seq && clockSynth)
        fluid_sequencer_register_fluidsynth(seq, clockSynth);
    scratch.resize(blockFrames * 2);
}

SoundEngine::~SoundEngine()
{
    stop();
    if (seq)
        delete_fluid_sequencer(seq);
    if (clockSynth)
        delete_fluid_synth(clockSynth);
    if (settings)
        delete_fluid_settings(settings);
}

void SoundEngine::setOutput(std::shared_ptr<AudioNode> node)
{
    std::lock_guard lock(renderMutex);
    outputNode = std::move(node);
}

std::shared_ptr<AudioNode> SoundEngine::output() const
{
    std::lock_guard lock(renderMutex);
    return outputNode;
}

unsigned int SoundEngine::sequencerTimeMs() const
{
    return seq ? fluid_sequencer_get_tick(seq) : 0;
}

int SoundEngine::addBlockHook(BlockHook hook)
{
    std::lock_guard lock(hookMutex);
    hooks.push_back({nextHookID, std::move(hook)});
    return nextHookID++;
}

void SoundEngine::removeBlockHook(int id)
{
    std::lock_guard lock(hookMutex);
    std::erase_if(hooks, [id](const auto& h) { return h.first == id; });
}

void SoundEngine::render(float* left, float* right, int frames)
{
    std::lock_guard lock(renderMutex);
    int done = 0;
    while (done < frames) {
        const int n = std::min(blockFrames, frames - done);
        {
            std::lock_guard hookLock(hookMutex);
            const unsigned int now = sequencerTimeMs();
            for (auto& [id, hook] : hooks)
                hook(now);
        }
        // The clock synthesiser goes first: its block runs the sequencer,
        // whose events reach the instruments before they render this block.
        float* clockOut[2] = {scratch.data(), scratch.data() + blockFrames};
        std::fill(scratch.begin(), scratch.end(), 0.0f);
        if (clockSynth)
            fluid_synth_process(clockSynth, n, 0, nullptr, 2, clockOut);
        ++cycle;
        if (outputNode) {
            const AudioBus& bus = outputNode->pull(cycle, n);
            for (int i = 0; i < n; ++i) {
                left[done + i] += bus.dryL[std::size_t(i)];
                right[done + i] += bus.dryR[std::size_t(i)];
            }
        }
        done += n;
        frameClock.fetch_add(quint64(n));
    }
}

int SoundEngine::driverCallback(void* data, int len, int, float*[], int nout, float* out[])
{
    auto* engine = static_cast<SoundEngine*>(data);
    if (nout < 2)
        return FLUID_FAILED;
    std::memset(out[0], 0, sizeof(float) * std::size_t(len));
    std::memset(out[1], 0, sizeof(float) * std::size_t(len));
    engine->render(out[0], out[1], len);
    return FLUID_OK;
}

bool SoundEngine::start()
{
    if (running.load())
        return true;
    QStringList candidates = {QStringLiteral("pulseaudio"), QStringLiteral("alsa")};
    const QString chosen = qEnvironmentVariable("BREVANT_AUDIO_DRIVER");
    if (!chosen.isEmpty())
        candidates = chosen == QLatin1String("none") ? QStringList() : QStringList{chosen};
    for (const QString& name : candidates) {
        fluid_settings_setstr(settings, "audio.driver", name.toLatin1().constData());
        driver = new_fluid_audio_driver2(settings, &SoundEngine::driverCallback, this);
        if (driver) {
            activeDriver = name;
            running.store(true);
            watchDevice();
            return true;
        }
    }
    activeDriver = QStringLiteral("silent");
    silentStop.store(false);
    running.store(true);
    silentThread = std::thread([this] { paceSilently(); });
    return true;
}

void SoundEngine::paceSilently()
{
    std::vector<float> left(silentPeriodFrames), right(silentPeriodFrames);
    const auto period = std::chrono::duration<double>(silentPeriodFrames / rate);
    auto next = std::chrono::steady_clock::now();
    while (!silentStop.load()) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        render(left.data(), right.data(), silentPeriodFrames);
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        std::this_thread::sleep_until(next);
    }
}

void SoundEngine::watchDevice()
{
    // Needs the main thread's event loop; without one nothing is watched.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    watchdog = OutputWatchdog();
    watchdogTimer = std::make_unique<QTimer>();
    watchdogTimer->setInterval(1000);
    QObject::connect(watchdogTimer.get(), &QTimer::timeout, [this] {
        if (watchdog.observe(renderedFrames(), running.load()))
            AudioSession::shared().postRouteChange();
    });
    watchdogTimer->start();
}

void SoundEngine::stop()
{
    watchdogTimer.reset();
    if (!running.load())
        return;
    if (driver) {
        delete_fluid_audio_driver(driver);
        driver = nullptr;
    }
    if (silentThread.joinable()) {
        silentStop.store(true);
        silentThread.join();
    }
    running.store(false);
    activeDriver.clear();
}

std::vector<float> SoundEngine::renderOffline(int frames)
{
    if (running.load() || frames <= 0)
        return {};
    std::vector<float> left(std::size_t(frames), 0.0f), right(std::size_t(frames), 0.0f);
    render(left.data(), right.data(), frames);
    std::vector<float> interleaved(std::size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        interleaved[std::size_t(2 * i)] = left[std::size_t(i)];
        interleaved[std::size_t(2 * i + 1)] = right[std::size_t(i)];
    }
    return interleaved;
}

} // namespace plat
