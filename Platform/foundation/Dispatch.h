#pragma once
#include <functional>
#include <memory>

class QTimer;

namespace plat {

// Dispatch onto the main queue (the Qt event loop of the main thread), delayed
// dispatch, the serial queue "com.app.queue" and a background-priority pool.
class Dispatch {
public:
    static void mainAsync(std::function<void()> work);
    static void mainAfter(double seconds, std::function<void()> work);
    // Serial: jobs run one at a time in submission order off the main thread.
    static void appQueueAsync(std::function<void()> work);
    static QString appQueueLabel(); // "com.app.queue"
    static void backgroundAsync(std::function<void()> work);
    // Blocks until the serial queue and the pool are idle (tests, shutdown).
    static void waitForBackgroundWork();
};

// A repeating timer on the main run loop.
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
};

} // namespace plat
