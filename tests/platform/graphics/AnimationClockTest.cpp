#include "Platform/graphics/AnimationClock.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using plat::AnimationClock;

// A manual clock stands still until advanced; each advance ticks every
// listener once with the new time.
TEST(AnimationClock, ManualTimeMovesOnlyWhenAdvanced)
{
    AnimationClock clock;
    clock.setManual(true);
    const qint64 start = clock.now();
    std::vector<qint64> seen;
    const quint64 id = clock.addListener([&](qint64 now) { seen.push_back(now - start); });
    EXPECT_TRUE(clock.hasListeners());
    QTest::qWait(20); // the event loop alone moves nothing
    EXPECT_EQ(clock.now(), start);
    EXPECT_TRUE(seen.empty());

    clock.advance(0.25);
    clock.advance(0.000001);
    clock.advance(0);
    EXPECT_EQ(seen, (std::vector<qint64>{250000, 250001, 250001}));
    // Backwards and not-a-number are ignored.
    clock.advance(-1.0);
    clock.advance(std::nan(""));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(clock.now(), start + 250001);

    clock.removeListener(id);
    EXPECT_FALSE(clock.hasListeners());
    clock.advance(1.0);
    EXPECT_EQ(seen.size(), 3u);
}

// Listeners may remove themselves or others and add new ones during a tick;
// a new one first ticks on the next advance.
TEST(AnimationClock, ListenersChangingDuringATick)
{
    AnimationClock clock;
    clock.setManual(true);
    std::vector<int> calls;
    quint64 second = 0;
    quint64 first = 0;
    first = clock.addListener([&](qint64) {
        calls.push_back(1);
        clock.removeListener(first);
        clock.removeListener(second);
        clock.addListener([&](qint64) { calls.push_back(3); });
    });
    second = clock.addListener([&](qint64) { calls.push_back(2); });
    clock.advance(0.01);
    EXPECT_EQ(calls, std::vector<int>{1});
    clock.advance(0.01);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

// Switching between manual and automatic keeps the time: it neither jumps
// nor goes back.
TEST(AnimationClock, SwitchingModesKeepsTheTime)
{
    AnimationClock clock;
    EXPECT_FALSE(clock.isManual());
    const qint64 before = clock.now();
    clock.setManual(true);
    const qint64 frozen = clock.now();
    EXPECT_GE(frozen, before);
    clock.advance(3600.0);
    clock.setManual(false);
    EXPECT_GE(clock.now(), frozen + 3600 * qint64(1000000));
    const qint64 a = clock.now();
    const qint64 b = clock.now();
    EXPECT_GE(b, a);
}

// The automatic clock ticks its listeners from the main loop by itself (and
// stops once no one listens). Only that ticks arrive is checked, with a
// generous limit, never how soon.
TEST(AnimationClock, AutomaticClockTicksOnTheMainLoop)
{
    AnimationClock clock;
    std::vector<qint64> times;
    const quint64 id = clock.addListener([&](qint64 now) { times.push_back(now); });
    EXPECT_TRUE(times.empty()); // never synchronously
    ASSERT_TRUE(QTest::qWaitFor([&] { return times.size() >= 3; }, 30000));
    EXPECT_LE(times[0], times[1]);
    EXPECT_LE(times[1], times[2]);
    clock.removeListener(id);
    const std::size_t count = times.size();
    QTest::qWait(50);
    EXPECT_EQ(times.size(), count);
}
