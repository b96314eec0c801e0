#pragma once
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace plat {

// Dispatch onto the main queue (the Qt event loop of the main thread), delayed
// dispatch, the serial queue "com.app.queue" and a background-priority pool.
// Every function may be called from any thread.
class Dispatch {
public:
    // Runs `work` on the main thread from the event loop, after the events
    // already posted; jobs posted from one thread run in posting order.
    static void mainAsync(std::function<void()> work);
    // Runs `work` on the main thread about `seconds` later (negative: at once,
    // through the event loop).
    static void mainAfter(double seconds, std::function<void()> work);
    // Serial: jobs run one at a time in submission order, on one worker
    // thread that is not the main thread.
    static void appQueueAsync(std::function<void()> work);
    static QString appQueueLabel(); // "com.app.queue"
    // Concurrent jobs on the shared thread pool.
    static void backgroundAsync(std::function<void()> work);
    // Blocks until the serial queue and the pool are idle (tests, shutdown).
    // Main thread only; jobs must not wait for the main thread meanwhile.
    static void waitForBackgroundWork();

    // A request that long jobs on the queues end early: a job that works in
    // steps asks between two steps and stops, leaving what it finished
    // whole. Set when the program is quitting; it holds until cleared.
    static void requestBackgroundStop();
    static bool backgroundStopRequested();
    static void clearBackgroundStop();
};

struct RepeatingTimerState;

// A repeating timer on the main run loop: `tick` runs every interval until the
// timer is invalidated or destroyed. Create it on the main thread. The first
// tick comes one interval after creation; a non-positive interval becomes
// 1 ms. The tick may invalidate or even destroy its own timer.
class RepeatingTimer {
public:
    RepeatingTimer(double intervalSeconds, std::function<void()> tick);
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;
    void invalidate();
    bool isValid() const;

private:
    std::unique_ptr<QTimer> timer;
    std::shared_ptr<RepeatingTimerState> state;
};

} // namespace plat
