#include "Platform/audio/SoundEngine.h"

#include "Platform/audio/AudioSession.h"
#include "Platform/foundation/Console.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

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

// A long render's memory in large pages where the system gives them on
// request: a minute of audio is 5 MB, and its first writes would otherwise
// fault in 4 kB pages one by one.
void adviseLargePages(void* data, std::size_t bytes)
{
    constexpr std::uintptr_t large = 2 * 1024 * 1024;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + large - 1) & ~(large - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(large - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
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
    fluid_settings_setint(settings, "audio.period-size", 256);
    // Driven by the sample clock (each block advances it), not the system
    // timer.
    seq = new_fluid_sequencer2(0);
}

SoundEngine::~SoundEngine()
{
    stop();
    if (seq)
        delete_fluid_sequencer(seq);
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
        // The synthesisers render whole blocks of their own and hand them
        // out in the pieces asked for (a render's last piece may be short).
        // When one of their blocks starts in this piece, the sequencer runs
        // first, at that block's time: its events reach the instruments
        // before they render the block, on the block's edge.
        if (n > bufferedFrames) {
            if (seq)
                fluid_sequencer_process(seq, unsigned(1000.0 * double(synthFrames) / rate));
            synthFrames += blockFrames;
            bufferedFrames += blockFrames;
        }
        bufferedFrames -= n;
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
    // Rendered a period at a time into small buffers and appended
    // interleaved: only the result is as long as the render, and it is
    // written once (never zeroed first).
    std::vector<float> interleaved;
    interleaved.reserve(std::size_t(frames) * 2);
    adviseLargePages(interleaved.data(), interleaved.capacity() * sizeof(float));
    std::vector<float> left(silentPeriodFrames), right(silentPeriodFrames), pairs(2 * silentPeriodFrames);
    for (int done = 0; done < frames; done += silentPeriodFrames) {
        const int n = std::min(silentPeriodFrames, frames - done);
        std::fill_n(left.begin(), n, 0.0f);
        std::fill_n(right.begin(), n, 0.0f);
        render(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i) {
            pairs[std::size_t(2 * i)] = left[std::size_t(i)];
            pairs[std::size_t(2 * i + 1)] = right[std::size_t(i)];
        }
        interleaved.insert(interleaved.end(), pairs.begin(), pairs.begin() + 2 * n);
    }
    return interleaved;
}

} // namespace plat
