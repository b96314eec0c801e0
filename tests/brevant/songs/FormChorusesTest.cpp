// Songs played chorus after chorus: a repeat of the whole form with closing
// bars after it (the book's blues written as a repeat plus a closing bar, a
// tag) plays its closing bars once, at the end of the last chorus, so that
// every chorus is the repeated form and nothing else; the groove closes its
// choruses on the repeated form's bars.
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Ints = std::vector<qint64>;

// Bars 0 to body - 1 repeated (passes times in all), then `closing` bars.
QRVForm repeatedForm(qint64 body, qint64 passes, qint64 closing, bool startRepeatWritten)
{
    QRVForm form;
    for (qint64 i = 0; i < body + closing; ++i)
        form.list.push_back(std::make_shared<QRVFormElement>());
    form.list.front()->hasStartRepeatLeft = startRepeatWritten;
    form.list[size_t(body - 1)]->endRepeatCount = passes - 1;
    form.list.back()->hasFinalBarlineRight = true;
    return form;
}

TEST(FormChoruses, RegressionABluesWithAClosingBarPlaysItOnceAtTheEnd)
{
    // A 12-bar blues played twice a chorus, then the closing bar, in 1 to 4
    // choruses: 12-bar passes only, the closing bar last.
    for (qint64 choruses = 1; choruses <= 4; ++choruses) {
        SCOPED_TRACE(choruses);
        QRVForm blues = repeatedForm(12, 2, 1, true);
        blues.resetRepeatState(false);
        blues.unroll(true, choruses);
        ASSERT_FALSE(blues.formHasAnError);
        Ints expected;
        for (qint64 pass = 0; pass < 2 * choruses; ++pass)
            for (qint64 bar = 0; bar < 12; ++bar)
                expected.push_back(bar);
        expected.push_back(12);
        EXPECT_EQ(blues.barIndexArray, expected);

        // Practice: the groove closes a chorus every 12 bars and plays the
        // closing bar with the ending part.
        blues.planGrooveParts(true, false, choruses);
        qint64 bars = 0;
        for (const QRVGroovePart& part : blues.curGrooveParts)
            bars += part.barCount;
        EXPECT_EQ(bars, 2 + qint64(expected.size()));
        qint64 at = -2;
        for (size_t k = 0; k + 1 < blues.curGrooveParts.size(); ++k) {
            at += blues.curGrooveParts[k].barCount;
            if (blues.curGrooveParts[k].partID == 8) {
                EXPECT_EQ(at % 12, 0) << "a chorus closes at played bar " << at;
            }
        }
        EXPECT_EQ(blues.curGrooveParts.back(), (QRVGroovePart{1, 7}));
    }
}

TEST(FormChoruses, ClosingBarsFollowOnlyTheLastChorus)
{
    // Generated forms: a body of 2 to 16 bars repeated 2 to 4 times, with or
    // without a written start repeat, 0 to 20 bars after it, 1 to 4
    // choruses. Closing bars (fewer than the body) come once, at the end;
    // more bars after the repeat are a section of their own, played in
    // every chorus.
    std::mt19937 random(56);
    for (int run = 0; run < 300; ++run) {
        const qint64 body = 2 + qint64(random() % 15);
        const qint64 passes = 2 + qint64(random() % 3);
        const qint64 after = qint64(random() % 21);
        const qint64 choruses = 1 + qint64(random() % 4);
        const bool written = random() % 2 == 0;
        SCOPED_TRACE(testing::Message() << body << " bars x" << passes << ", " << after << " after, " << choruses
                                        << " choruses");
        QRVForm form = repeatedForm(body, passes, after, written);
        form.resetRepeatState(false);
        form.unroll(true, choruses);
        ASSERT_FALSE(form.formHasAnError);
        Ints chorus;
        for (qint64 pass = 0; pass < passes; ++pass)
            for (qint64 bar = 0; bar < body; ++bar)
                chorus.push_back(bar);
        Ints tail;
        for (qint64 bar = body; bar < body + after; ++bar)
            tail.push_back(bar);
        const bool closing = after > 0 && after < body;
        if (!closing)
            chorus.insert(chorus.end(), tail.begin(), tail.end());
        Ints expected;
        for (qint64 c = 0; c < choruses; ++c)
            expected.insert(expected.end(), chorus.begin(), chorus.end());
        if (closing)
            expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(form.barIndexArray, expected);
        EXPECT_EQ(form.closingBarsStart(), closing ? body : -1);
    }
}

TEST(FormChoruses, FormsWithJumpsOrEndingsHaveNoClosingBars)
{
    // The bars after the last repeat are then part of every chorus (the
    // last ending, the way to the D.S.).
    const std::function<void(QRVForm&)> marks[] = {
        [](QRVForm& f) { f.list[3]->hasFirstEndingLeft = true; },
        [](QRVForm& f) { f.list[1]->hasSegnoLeft = true; },
        [](QRVForm& f) { f.list[5]->hasDSalFineRight = true; },
        [](QRVForm& f) { f.list[2]->hasFineRight = true; },
        [](QRVForm& f) { f.list[2]->hasStartRepeatLeft = true; },
        // A repeat of its last bar alone is no repeat of the whole form.
        [](QRVForm& f) { f.list[4]->hasStartRepeatLeft = true; },
    };
    for (const auto& mark : marks) {
        QRVForm form = repeatedForm(5, 2, 1, true);
        EXPECT_EQ(form.closingBarsStart(), 5);
        mark(form);
        EXPECT_EQ(form.closingBarsStart(), -1);
    }
}

} // namespace
