/*
 * Checks the dispatch queues and the repeating timer against the main thread's event loop. Work
 * posted to the main queue, at once or after a delay, runs later on the main thread in order. The
 * app queue runs its jobs one at a time on one other thread. waitForBackgroundWork also waits for
 * background work that serial jobs start. waitUntil turns the event loop with QTest::qWait so that
 * main-thread jobs and timer ticks get their turn.
 */
#include "Platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

using plat::Dispatch;
using plat::RepeatingTimer;

namespace {
// The thread the application object lives on, taken here as the main thread.
QThread* mainThread()
{
    return QCoreApplication::instance()->thread();
}

// Lets the event loop run until `done` holds or the time is up. The limit
// only catches work that never comes; a loaded machine stays well inside it.
template <typename Pred>
bool waitUntil(Pred done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        // qWait processes events while it waits, which lets queued main-thread work and timer
        // ticks run during the loop.
        QTest::qWait(5);
    }
    return true;
}
} // namespace

TEST(Dispatch, MainQueueRunsLaterInPostingOrderOnTheMainThread)
{
    std::vector<int> order;
    bool offMain = false;
    for (int i = 0; i < 5; ++i)
        Dispatch::mainAsync([&, i] {
            offMain |= QThread::currentThread() != mainThread();
            order.push_back(i);
        });
    // mainAsync only queues the job, and nothing runs until the event loop turns.
    EXPECT_TRUE(order.empty()); // never run synchronously
    ASSERT_TRUE(waitUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, std::vector<int>({0, 1, 2, 3, 4}));

    // Posted from a worker thread: still the main thread, still in order.
    std::vector<int> fromWorker;
    // All 20 posts come from one background job, so the order checked below is the order that one
    // worker posted in.
    Dispatch::backgroundAsync([&] {
        for (int i = 0; i < 20; ++i)
            Dispatch::mainAsync([&, i] {
                offMain |= QThread::currentThread() != mainThread();
                fromWorker.push_back(i);
            });
    });
    ASSERT_TRUE(waitUntil([&] { return fromWorker.size() == 20; }));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(fromWorker[i], i);
    EXPECT_FALSE(offMain);
}

TEST(Dispatch, DelayedWorkWaitsItsTimeAndRunsByDeadline)
{
    QElapsedTimer clock;
    clock.start();
    std::vector<std::pair<int, qint64>> ran; // (job, milliseconds after start)
    Dispatch::mainAfter(0.15, [&] { ran.emplace_back(150, clock.elapsed()); });
    Dispatch::mainAfter(0.05, [&] { ran.emplace_back(50, clock.elapsed()); });
    // A negative delay runs first, like no delay, so the three jobs run by deadline and not by
    // posting order.
    Dispatch::mainAfter(-1.0, [&] { ran.emplace_back(0, clock.elapsed()); });
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran[0].first, 0);
    EXPECT_EQ(ran[1].first, 50);
    EXPECT_EQ(ran[2].first, 150);
    // Never early; how late depends on the machine's load, so only the
    // waiting limit above bounds it.
    EXPECT_GE(ran[1].second, 48);
    EXPECT_GE(ran[2].second, 148);
}

TEST(Dispatch, DelayedWorkFromAWorkerRunsOnTheMainThread)
{
    std::atomic<bool> done{false};
    QThread* ranOn = nullptr;
    QElapsedTimer clock;
    clock.start();
    qint64 at = 0;
    // mainAfter called from the serial queue's thread still delivers its job to the main thread.
    Dispatch::appQueueAsync([&] {
        Dispatch::mainAfter(0.08, [&] {
            ranOn = QThread::currentThread();
            at = clock.elapsed();
            done = true;
        });
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    EXPECT_EQ(ranOn, mainThread());
    EXPECT_GE(at, 78);
}

TEST(Dispatch, SerialQueueRunsOneJobAtATimeInOrderOffTheMainThread)
{
    EXPECT_EQ(Dispatch::appQueueLabel(), "com.app.queue");
    QMutex lock;
    std::vector<int> order;
    QSet<QThread*> threads;
    std::atomic<int> running{0};
    std::atomic<int> overlaps{0};
    for (int i = 0; i < 40; ++i) {
        Dispatch::appQueueAsync([&, i] {
            // A count other than zero before this job's increment means another job was still
            // inside, so two jobs overlapped.
            if (running.fetch_add(1) != 0)
                ++overlaps;
            // Every fourth job sleeps 2 ms, so a queue that ran jobs side by side would let the
            // short jobs overtake it and break the order.
            QThread::usleep(i % 4 == 0 ? 2000 : 100);
            {
                QMutexLocker l(&lock);
                order.push_back(i);
                threads.insert(QThread::currentThread());
            }
            running.fetch_sub(1);
        });
    }
    // Blocks until the queued jobs have finished, so the checks below see all 40 without turning
    // the event loop.
    Dispatch::waitForBackgroundWork();
    ASSERT_EQ(order.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(overlaps.load(), 0);
    // One worker thread runs all 40 jobs.
    EXPECT_EQ(threads.size(), 1);
    EXPECT_FALSE(threads.contains(mainThread()));
}

TEST(Dispatch, WaitingCoversBackgroundWorkStartedBySerialJobs)
{
    std::atomic<int> finished{0};
    std::atomic<bool> onMain{false};
    for (int i = 0; i < 4; ++i) {
        Dispatch::appQueueAsync([&] {
            QThread::msleep(10);
            // This background work starts inside a serial job, and the wait below must still cover
            // it.
            Dispatch::backgroundAsync([&] {
                onMain = onMain || QThread::currentThread() == mainThread();
                QThread::msleep(30);
                ++finished;
            });
        });
    }
    Dispatch::waitForBackgroundWork();
    // All four nested jobs, each sleeping 30 ms, are done by the time the wait returns.
    EXPECT_EQ(finished.load(), 4);
    EXPECT_FALSE(onMain.load());
}

TEST(RepeatingTimer, TicksEveryIntervalUntilInvalidated)
{
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> times;
    RepeatingTimer timer(0.03, [&] {
        ++ticks;
        times.push_back(clock.elapsed());
    });
    EXPECT_TRUE(timer.isValid());
    EXPECT_EQ(ticks, 0);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 4; }));
    EXPECT_GE(times[0], 28); // first tick one interval after creation
    // Four ticks take about four intervals, 4 × 30 = 120 ms, and 10 ms of slack gives the 110
    // bound.
    EXPECT_GE(times[3], 4 * 30 - 10);

    timer.invalidate();
    EXPECT_FALSE(timer.isValid());
    const int stoppedAt = ticks;
    QTest::qWait(120);
    // The 120 ms wait spans four intervals, and no tick may land after invalidate.
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(RepeatingTimer, TickMayInvalidateOrDestroyItsOwnTimer)
{
    int ticks = 0;
    std::unique_ptr<RepeatingTimer> timer;
    // The callback resets the unique_ptr on the third tick, so the timer is destroyed while its
    // own callback runs. That must neither crash nor let a fourth tick through.
    timer = std::make_unique<RepeatingTimer>(0.01, [&] {
        if (++ticks == 3)
            timer.reset();
    });
    ASSERT_TRUE(waitUntil([&] { return timer == nullptr; }));
    QTest::qWait(60);
    EXPECT_EQ(ticks, 3);

    int selfStopped = 0;
    RepeatingTimer* raw = nullptr;
    RepeatingTimer stopper(0.01, [&] {
        ++selfStopped;
        raw->invalidate();
    });
    // raw is set before the event loop turns, so it already points at stopper when the first tick
    // calls it.
    raw = &stopper;
    ASSERT_TRUE(waitUntil([&] { return selfStopped >= 1; }));
    QTest::qWait(60);
    // Invalidating from inside the tick stops the timer after exactly one tick.
    EXPECT_EQ(selfStopped, 1);
    EXPECT_FALSE(stopper.isValid());
}

TEST(RepeatingTimer, DestroyingTheTimerStopsIt)
{
    int ticks = 0;
    {
        RepeatingTimer timer(0.01, [&] { ++ticks; });
        ASSERT_TRUE(waitUntil([&] { return ticks >= 1; }));
    }
    const int atEnd = ticks;
    QTest::qWait(60);
    // Leaving the scope destroyed the timer, and no tick follows in the next 60 ms.
    EXPECT_EQ(ticks, atEnd);
}
