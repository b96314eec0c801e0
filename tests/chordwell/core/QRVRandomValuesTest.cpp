/*
 * Checks the three random-value helpers against the shared random source, which each test seeds
 * first so that its draws repeat from run to run. The checks cover inclusive bounds, the step size
 * of fractional values and the hit rates of the biased booleans.
 */
#include "Chordwell/core/QRVRandomBool.h"
#include "Chordwell/core/QRVRandomCGFloat.h"
#include "Chordwell/core/QRVRandomInt.h"
#include "Platform/foundation/RandomSource.h"

#include <QSet>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

TEST(QRVRandomInt, CoversBothBounds)
{
    // With 2000 draws over the six values from -2 to 3, every value is expected to turn up, so
    // both bounds are reachable.
    plat::RandomSource::seed(7);
    QSet<qint64> seen;
    for (int i = 0; i < 2000; ++i) {
        const qint64 value = QRVRandomInt().random(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(QRVRandomInt().random(5, 5), 5);
}

TEST(QRVRandomCGFloat, HundredthStepsIncludingTheBounds)
{
    plat::RandomSource::seed(11);
    QSet<int> steps;
    for (int i = 0; i < 5000; ++i) {
        const double value = QRVRandomCGFloat().random(0, 1);
        // Scaling by 100 turns a hundredth step into a whole number (0.37 gives 37), so any other
        // fraction fails the check below.
        const double k = value * 100;
        ASSERT_NEAR(k, std::round(k), 1e-9) << value;
        steps.insert(int(std::round(k)));
    }
    EXPECT_EQ(steps.size(), 101);
    EXPECT_TRUE(steps.contains(0));
    EXPECT_TRUE(steps.contains(100));
    // Over 10 to 20 the values fall on tenths: 13.4 gives (13.4 - 10) * 10 = 34.
    for (int i = 0; i < 200; ++i) {
        const double value = QRVRandomCGFloat().random(10, 20);
        ASSERT_NEAR((value - 10) * 10, std::round((value - 10) * 10), 1e-9);
    }
}

TEST(QRVRandomBool, BiasedOdds)
{
    plat::RandomSource::seed(3);
    const QRVRandomBool draw;
    const struct {
        const char* name;
        std::function<bool()> f;
        double expected;
    } cases[] = {
        {"evenOdds", [&] { return draw.evenOdds(); }, 0.49},
        {"falseBiased", [&] { return draw.falseBiased(); }, 0.19},
        {"trueBiased", [&] { return draw.trueBiased(); }, 0.79},
    };
    // Each rate must match within half a percentage point over 200000 draws.
    const int n = 200000;
    for (const auto& c : cases) {
        int hits = 0;
        for (int i = 0; i < n; ++i)
            hits += c.f() ? 1 : 0;
        // Five standard deviations are well under one percentage point.
        EXPECT_NEAR(double(hits) / n, c.expected, 0.005) << c.name;
    }
}
