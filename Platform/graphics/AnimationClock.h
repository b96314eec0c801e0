#pragma once
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <map>

class QTimer;

namespace plat {

// The time base of layer animations, counted in microseconds. Normally it
// follows the monotonic clock and, while anything listens, ticks every
// listener on the main loop about sixty times a second. Switched to manual,
// its time stands still until advance() moves it on, and each advance ticks
// every listener at once, without the event loop: tests drive animations
// step by step this way, whatever the machine's speed. Main thread only.
class AnimationClock {
public:
    using Tick = std::function<void(qint64 nowMicroseconds)>;

    // The clock every layer animation runs on (kept for the whole process).
    static AnimationClock& shared();

    AnimationClock();
    ~AnimationClock();
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    qint64 now() const;

    // Switching keeps the current time: a running animation neither jumps
    // nor goes back.
    void setManual(bool manual);
    bool isManual() const;
    // Manual clock only (ignored otherwise, and for negative or not-a-number
    // times): moves the time on and ticks every listener once.
    void advance(double seconds);

    // Registers a listener; the returned id removes it. A listener added or
    // removed during a tick takes effect from the next tick on.
    quint64 addListener(Tick tick);
    void removeListener(quint64 id);
    bool hasListeners() const;

private:
    void tick();
    // Runs the frame timer exactly while the clock is automatic and has listeners.
    void updateFrameTimer();

    bool manual = false;
    qint64 manualNow = 0;
    qint64 offset = 0; // added to the monotonic clock, so switching back continues
    quint64 lastId = 0;
    std::map<quint64, Tick> listeners;
    QPointer<QTimer> frameTimer; // owned by the application object
};

} // namespace plat
