/*
 * Process-wide audio session state: one shared instance holds the category options and the
 * muted-play flag, along with a mutex-guarded list of route-change observers.
 */
#include "Platform/audio/AudioSession.h"

#include "Platform/foundation/Dispatch.h"

namespace plat {

AudioSession& AudioSession::shared()
{
    static AudioSession session;
    return session;
}

bool AudioSession::setPlaybackCategory(unsigned value)
{
    // Stored as given and never refused, so the result is always true.
    options = value;
    return true;
}

void AudioSession::addRouteChangeObserver(std::function<void()> observer)
{
    std::lock_guard lock(mutex);
    observers.push_back(std::move(observer));
}

void AudioSession::postRouteChange()
{
    // Observers are copied under the lock and called after it is released, so an observer may
    // register another without deadlocking; one added during the calls first runs at the next
    // post.
    Dispatch::mainAsync([this] {
        std::vector<std::function<void()>> current;
        {
            std::lock_guard lock(mutex);
            current = observers;
        }
        for (auto& observer : current)
            observer();
    });
}

} // namespace plat
