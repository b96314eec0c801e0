/*
 * Keeps animation time in microseconds, either as the monotonic clock plus an offset or, in manual
 * mode, as a stored value that only advance() moves. Listeners sit in an id-ordered map; tick()
 * calls each with one shared time. A timer parented to the application calls tick() every 16 ms
 * while the clock is automatic and has listeners, and updateFrameTimer() re-checks this after each
 * change of mode or listeners.
 */
#include "Platform/graphics/AnimationClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace plat {

namespace {
constexpr int kFrameMilliseconds = 16;

qint64 monotonicMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

AnimationClock& AnimationClock::shared()
{
    // Never destroyed: layers that outlive static destruction may still
    // unregister from it.
    static AnimationClock* clock = new AnimationClock();
    return *clock;
}

// Starting at minus the current reading makes now() count from zero at construction.
AnimationClock::AnimationClock()
    : offset(-monotonicMicroseconds())
{
}

AnimationClock::~AnimationClock()
{
    // The QPointer is null once the application has deleted the timer, and deleting null does
    // nothing.
    delete frameTimer.data();
}

qint64 AnimationClock::now() const
{
    return manual ? manualNow : monotonicMicroseconds() + offset;
}

void AnimationClock::setManual(bool isManual)
{
    if (isManual == manual)
        return;
    if (isManual) {
        // Example: frozen at 5,000,000 while the monotonic clock reads 9,000,000, switching back
        // sets offset to -4,000,000, so time resumes at 5,000,000.
        manualNow = now();
        manual = true;
    } else {
        offset = manualNow - monotonicMicroseconds();
        manual = false;
    }
    updateFrameTimer();
}

bool AnimationClock::isManual() const
{
    return manual;
}

void AnimationClock::advance(double seconds)
{
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!manual || !(seconds >= 0))
        return;
    const double micros = std::round(seconds * 1e6);
    // Clamps at the qint64 maximum: with 100 µs of room left, advance(1.0) adds only 100.
    const double room = double(std::numeric_limits<qint64>::max() - manualNow);
    manualNow += micros >= room ? qint64(room) : qint64(micros);
    tick();
}

quint64 AnimationClock::addListener(Tick tick)
{
    const quint64 id = ++lastId;
    listeners.emplace(id, std::move(tick));
    updateFrameTimer();
    return id;
}

void AnimationClock::removeListener(quint64 id)
{
    if (listeners.erase(id))
        updateFrameTimer();
}

bool AnimationClock::hasListeners() const
{
    return !listeners.empty();
}

void AnimationClock::tick()
{
    // Listeners may add or remove listeners (also themselves) while they run.
    std::vector<quint64> ids;
    ids.reserve(listeners.size());
    for (const auto& [id, listener] : listeners)
        ids.push_back(id);
    // Read once, so every listener of a tick sees the same time.
    const qint64 time = now();
    for (quint64 id : ids) {
        auto it = listeners.find(id);
        if (it == listeners.end())
            continue;
        // Copied so a listener that removes itself is not destroyed while it runs.
        Tick run = it->second;
        if (run)
            run(time);
    }
}

void AnimationClock::updateFrameTimer()
{
    const bool wanted = !manual && !listeners.empty();
    if (!wanted) {
        if (frameTimer)
            frameTimer->stop();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return; // without an event loop nothing ticks
    if (!frameTimer) {
        // Parented to the application, so it dies with it; the QPointer notices.
        frameTimer = new QTimer(app);
        frameTimer->setTimerType(Qt::PreciseTimer);
        frameTimer->setInterval(kFrameMilliseconds);
        QObject::connect(frameTimer.data(), &QTimer::timeout, frameTimer.data(), [this] { tick(); });
    }
    if (!frameTimer->isActive())
        frameTimer->start();
}

} // namespace plat
