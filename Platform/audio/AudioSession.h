#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

// The process's audio session: its category (a desktop has no session to
// negotiate, so every category is accepted), playing while muted, and the
// route-change signal. Observers of a route change always run on the main
// thread, whichever thread posts it.
class AudioSession {
public:
    enum CategoryOption : unsigned {
        mixWithOthers = 0x1,
        allowBluetoothA2DP = 0x20,
        allowAirPlay = 0x40,
    };

    static AudioSession& shared();

    bool setPlaybackCategory(unsigned options);
    unsigned categoryOptions() const { return options; }
    void setPlaysWhileMuted(bool value) { playsWhileMuted = value; }
    bool playsWhenMuted() const { return playsWhileMuted; }

    void addRouteChangeObserver(std::function<void()> observer);
    // Any thread: the observers run on the main thread.
    void postRouteChange();

private:
    unsigned options = 0;
    bool playsWhileMuted = false;
    std::mutex mutex;
    std::vector<std::function<void()>> observers;
};

} // namespace plat
