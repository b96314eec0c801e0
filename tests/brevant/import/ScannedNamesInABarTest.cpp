// Where the chord names read in one bar of a scanned chart fall: each on a
// beat of its own, in their order, by where it stands in the bar.
#include "Brevant/input/QRVTextObjectListMaster.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kFrom = 100.0; // the bar's first name
constexpr double kWidth = 400.0;

// Names standing at these fractions of the bar (the first at 0).
std::vector<int> slotsAt(const std::vector<double>& fractions, int beats)
{
    std::vector<double> lefts;
    for (const double f : fractions)
        lefts.push_back(kFrom + f * kWidth);
    return QRVTextObjectListMaster::slotsInBar(lefts, kFrom + kWidth, beats);
}

// Two names in an even bar fall on its halves, as a musician reads them,
// wherever the second one stands in the bar's middle part; near the bar's
// start or end it takes the nearest beat.
TEST(ScannedNamesInABar, TwoNamesInAnEvenBarFallOnItsHalves)
{
    const struct {
        int beats;
        double second;
        int slot;
    } cases[] = {
        {4, 0.10, 1}, {4, 0.26, 2}, {4, 0.40, 2}, {4, 0.50, 2}, {4, 0.70, 2}, {4, 0.86, 2},
        {4, 0.90, 3}, {4, 0.99, 3}, {2, 0.30, 1}, {2, 0.95, 1}, {6, 0.30, 3}, {6, 0.80, 3},
        {6, 0.95, 5}, {8, 0.10, 1}, {8, 0.60, 4}, {8, 0.95, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slotsAt({0.0, c.second}, c.beats), (std::vector<int>{0, c.slot}))
            << c.beats << " beats, the second name at " << c.second << " of the bar";
    // Three names in 4/4 are no halves: they take the beats nearest to them.
    EXPECT_EQ(slotsAt({0.0, 0.5, 0.75}, 4), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(slotsAt({0.0, 0.25, 0.5}, 4), (std::vector<int>{0, 1, 2}));
    // In three beats a second name takes its nearest beat.
    EXPECT_EQ(slotsAt({0.0, 0.30}, 3), (std::vector<int>{0, 1}));
    EXPECT_EQ(slotsAt({0.0, 0.70}, 3), (std::vector<int>{0, 2}));
    // The nearest beat, not the one before: 1.8 beats in is the third beat.
    EXPECT_EQ(slotsAt({0.0, 0.60}, 3), (std::vector<int>{0, 2}));
    EXPECT_EQ(slotsAt({0.0, 0.30, 0.55, 0.80}, 6), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_TRUE(slotsAt({}, 4).empty());
    EXPECT_TRUE(slotsAt({0.0}, 0).empty());
    EXPECT_EQ(slotsAt({0.0}, 4), (std::vector<int>{0}));
}

// Over generated bars: every name gets a beat of its own inside the bar, in
// the names' order, the first the bar's first beat; names standing on beats
// (and not two in an even bar) keep those beats; a name moved to the right
// never moves to an earlier beat.
TEST(ScannedNamesInABar, EveryNameTakesABeatOfItsOwnInOrder)
{
    QRandomGenerator random(6309);
    const int meters[] = {2, 3, 4, 6, 8};
    for (int round = 0; round < 4000; ++round) {
        const int beats = meters[random.bounded(5)];
        const int count = random.bounded(1, beats + 1);
        std::vector<double> fractions{0.0};
        for (int i = 1; i < count; ++i)
            fractions.push_back(random.generateDouble());
        std::sort(fractions.begin(), fractions.end());
        const std::vector<int> placed = slotsAt(fractions, beats);
        ASSERT_EQ(placed.size(), size_t(count));
        ASSERT_EQ(placed.front(), 0);
        for (int i = 1; i < count; ++i)
            ASSERT_GT(placed[size_t(i)], placed[size_t(i - 1)]) << "beats " << beats << ", name " << i;
        ASSERT_LT(placed.back(), beats);

        // Moving one name to the right, before the next one, never moves it
        // to an earlier beat.
        if (count > 1) {
            const int moved = random.bounded(1, count);
            std::vector<double> later = fractions;
            const double limit = moved + 1 < count ? fractions[size_t(moved + 1)] : 1.0;
            later[size_t(moved)] += (limit - later[size_t(moved)]) * random.generateDouble() * 0.999;
            ASSERT_GE(slotsAt(later, beats)[size_t(moved)], placed[size_t(moved)])
                << "beats " << beats << ", name " << moved << " moved from " << fractions[size_t(moved)] << " to "
                << later[size_t(moved)];
        }

        // Names on beats, chosen at random; two in an even bar are halves.
        std::vector<int> onBeats{0};
        for (int beat = 1; beat < beats; ++beat)
            if (random.bounded(2) == 1)
                onBeats.push_back(beat);
        const bool halves = beats % 2 == 0 && onBeats.size() * 2 <= size_t(beats);
        if (halves)
            continue;
        std::vector<double> exact;
        for (const int beat : onBeats)
            exact.push_back(double(beat) / beats);
        ASSERT_EQ(slotsAt(exact, beats), onBeats) << "beats " << beats;
    }
}

// A name read left of the bar's first one (a slanted scan) or right of the
// bar's end still gets a beat inside the bar.
TEST(ScannedNamesInABar, NamesOutsideTheBarStayInsideIt)
{
    const std::vector<int> placed =
        QRVTextObjectListMaster::slotsInBar({kFrom, kFrom + kWidth * 1.5, kFrom + kWidth * 2.0}, kFrom + kWidth, 4);
    EXPECT_EQ(placed, (std::vector<int>{0, 2, 3}));
    const std::vector<int> crowded =
        QRVTextObjectListMaster::slotsInBar({kFrom, kFrom + 390, kFrom + 395, kFrom + 399}, kFrom + kWidth, 4);
    EXPECT_EQ(crowded, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
