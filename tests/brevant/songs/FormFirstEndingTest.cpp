// First endings under an end repeat, wherever the end repeat stands.
#include "Brevant/playback/QRVMIDINoteData.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"

#include <gtest/gtest.h>

namespace {

using Bars = std::vector<qint64>;

// Regression: an end repeat on the second bar never got its endings (a guard
// wanted the end repeat on bar 2 or later), so a first ending on bar 1 was
// played on both passes: 0, 1, 0, 1, 2. One bar later the same marks played
// right; both places are pinned, with and without a start repeat.
TEST(FormFirstEnding, FirstEndingUnderAnEndRepeatIsPlayedOnTheFirstPassOnly)
{
    const struct {
        const char* name;
        int bars;
        qint64 endingBar;   // first ending and end repeat on this bar
        qint64 startRepeat; // -1: none (the repeat goes back to bar 0)
        Bars order;
    } cases[] = {
        {"end repeat on bar 1", 3, 1, -1, {0, 1, 0, 2}},
        {"end repeat on bar 2", 4, 2, -1, {0, 1, 2, 0, 1, 3}},
        {"end repeat on bar 1, start repeat on bar 0", 3, 1, 0, {0, 1, 0, 2}},
        {"end repeat on bar 2, start repeat on bar 1", 4, 2, 1, {0, 1, 2, 1, 3}},
        {"end repeat on bar 3, start repeat on bar 1", 5, 3, 1, {0, 1, 2, 3, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        QRVForm form;
        for (int i = 0; i < c.bars; ++i)
            form.list.push_back(std::make_shared<QRVFormElement>());
        form.list[size_t(c.endingBar)]->hasFirstEndingLeft = true;
        form.list[size_t(c.endingBar)]->endRepeatCount = 1;
        if (c.startRepeat >= 0)
            form.list[size_t(c.startRepeat)]->hasStartRepeatLeft = true;
        form.resetRepeatState(false);
        form.unroll(true, 1);
        EXPECT_EQ(form.barIndexArray, c.order) << c.name;
        EXPECT_FALSE(form.formHasAnError) << c.name;
        // The bar before the first ending leads past it on the second pass.
        const QRVFormElement& before = *form.list[size_t(c.endingBar - 1)];
        EXPECT_TRUE(before.hasFirstEndingRight) << c.name;
        EXPECT_EQ(before.landingIndex, c.endingBar + 1) << c.name;
    }
}

} // namespace
