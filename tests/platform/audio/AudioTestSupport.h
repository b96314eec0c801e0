/*
 * Shared helpers for audio tests. The listener stores note messages under a mutex, so MIDI
 * callbacks and the test's reads can run on different threads.
 */
#pragma once
#include "Platform/audio/MidiListener.h"
#include "Platform/audio/SoundEngine.h"
#include "common/AudioMeasures.h"

#include <cmath>
#include <mutex>
#include <vector>

namespace audiotest {

// Path of the General MIDI bank the build machine has installed.
inline const char* gmBank()
{
    return BREVANT_GM_BANK;
}

// Records every note message with the engine's sample clock at arrival.
class RecordingListener : public plat::MidiListener {
public:
    struct Message {
        bool on;
        int note, velocity, channel;
        // The engine's renderedFrames() at arrival, or 0 when no engine was given.
        quint64 frame;
    };
    explicit RecordingListener(const plat::SoundEngine* clock = nullptr)
        : engine(clock)
    {
    }
    // The timestamp arguments are ignored; only the engine clock is recorded.
    void receivedMIDINoteOn(quint8 n, quint8 v, quint8 c, quint32, double) override
    {
        std::lock_guard lock(mutex);
        messages.push_back({true, n, v, c, engine ? engine->renderedFrames() : 0});
    }
    void receivedMIDINoteOff(quint8 n, quint8 v, quint8 c, quint32, double) override
    {
        std::lock_guard lock(mutex);
        messages.push_back({false, n, v, c, engine ? engine->renderedFrames() : 0});
    }
    std::vector<Message> ons() const
    {
        std::lock_guard lock(mutex);
        std::vector<Message> result;
        for (const auto& m : messages)
            if (m.on && m.velocity > 0)
                result.push_back(m);
        return result;
    }
    std::vector<Message> all() const
    {
        std::lock_guard lock(mutex);
        // This returns a copy taken under the lock, so callers can iterate it while messages keep
        // arriving.
        return messages;
    }

private:
    const plat::SoundEngine* engine;
    mutable std::mutex mutex;
    std::vector<Message> messages;
};

using audiomeasure::rmsDb;

} // namespace audiotest
