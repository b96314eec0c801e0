#include "Platform/foundation/Dispatch.h"

#include "Platform/foundation/Console.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <limits>

namespace plat {

namespace {
QThreadPool& appQueue()
{
    // One thread, never retired, so the queue keeps its worker; QThreadPool
    // takes queued jobs of equal priority first in, first out.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setObjectName(QStringLiteral("com.app.queue"));
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    (void)configured;
    return pool;
}

int toMilliseconds(double seconds, int minimum)
{
    if (std::isnan(seconds))
        return minimum;
    const double ms = std::round(seconds * 1000.0);
    if (ms < minimum)
        return minimum;
    if (ms > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(ms);
}

std::atomic<bool>& stopFlag()
{
    static std::atomic<bool> flag{false};
    return flag;
}

bool onMainThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}
} // namespace

void Dispatch::mainAsync(std::function<void()> work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        Console::warning(QStringLiteral("Dispatch: no application object; main-queue work dropped"));
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void Dispatch::mainAfter(double seconds, std::function<void()> work)
{
    const int ms = toMilliseconds(seconds, 0);
    if (ms == 0) {
        mainAsync(std::move(work));
        return;
    }
    // The timer must live in the main thread: start it there.
    auto start = [ms, work = std::move(work)]() mutable {
        QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), std::move(work));
    };
    if (onMainThread())
        start();
    else
        mainAsync(std::move(start));
}

void Dispatch::appQueueAsync(std::function<void()> work)
{
    appQueue().start(std::move(work));
}

QString Dispatch::appQueueLabel()
{
    return QStringLiteral("com.app.queue");
}

void Dispatch::backgroundAsync(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void Dispatch::waitForBackgroundWork()
{
    // A job of one queue may post to the other: wait until both are idle at
    // the same time. A pool with queued jobs always has an active thread.
    QThreadPool& serial = appQueue();
    QThreadPool& pool = *QThreadPool::globalInstance();
    do {
        serial.waitForDone();
        pool.waitForDone();
    } while (serial.activeThreadCount() > 0 || pool.activeThreadCount() > 0);
}

void Dispatch::requestBackgroundStop()
{
    stopFlag().store(true);
}

bool Dispatch::backgroundStopRequested()
{
    return stopFlag().load();
}

void Dispatch::clearBackgroundStop()
{
    stopFlag().store(false);
}

struct RepeatingTimerState {
    std::function<void()> tick;
    bool ticking = false;
};

RepeatingTimer::RepeatingTimer(double intervalSeconds, std::function<void()> tick)
    : timer(std::make_unique<QTimer>())
    , state(std::make_shared<RepeatingTimerState>())
{
    state->tick = std::move(tick);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(toMilliseconds(intervalSeconds, 1));
    QObject::connect(timer.get(), &QTimer::timeout, [s = state] {
        // Copies keep the state and the callable alive even when the tick
        // destroys this timer.
        std::shared_ptr<RepeatingTimerState> keep = s;
        std::function<void()> run = keep->tick;
        keep->ticking = true;
        if (run)
            run();
        keep->ticking = false;
    });
    timer->start();
}

RepeatingTimer::~RepeatingTimer()
{
    timer->stop();
    timer->disconnect();
    // Deleting a QTimer inside its own timeout signal is unsafe: hand it to
    // the event loop instead.
    if (state->ticking)
        timer.release()->deleteLater();
}

void RepeatingTimer::invalidate()
{
    timer->stop();
}

bool RepeatingTimer::isValid() const
{
    return timer->isActive();
}

} // namespace plat
