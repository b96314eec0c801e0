/*
 * Checks how QRVForm unrolls the marks of its bars (repeats, first endings, segno, To Coda, coda,
 * Fine and D.S. jumps) into barIndexArray over a number of choruses, and what it builds from that
 * order. makeForm creates unmarked bars and lets a callback set their marks. unrolled() calls
 * resetRepeatState before each unroll, so every unroll of the same form starts from the same
 * state. Further tests cover the limit on played bars, jumps outside the form, loop unrolling, bar
 * number strings, note collection, and the XML text and copies of a form.
 */
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/core/XMLString.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bars = std::vector<qint64>;

// A form of n bars; the callback sets the marks.
QRVForm makeForm(int n, const std::function<void(std::vector<std::shared_ptr<QRVFormElement>>&)>& marks)
{
    QRVForm form;
    for (int i = 0; i < n; ++i)
        form.list.push_back(std::make_shared<QRVFormElement>());
    marks(form.list);
    return form;
}

Bars unrolled(QRVForm& form, bool again, qint64 count)
{
    form.resetRepeatState(false);
    form.unroll(again, count);
    return form.barIndexArray;
}

TEST(QRVForm, PlayedOrdersOfTheMarks)
{
    struct Case {
        const char* name;
        int bars;
        std::function<void(std::vector<std::shared_ptr<QRVFormElement>>&)> marks;
        bool again;
        qint64 count;
        Bars order;
        bool error;
    };
    const Case cases[] = {
        {"repeat once",
         5,
         [](auto& b) {
             b[0]->hasStartRepeatLeft = true;
             b[3]->endRepeatCount = 1;
         },
         true,
         1,
         {0, 1, 2, 3, 0, 1, 2, 3, 4},
         false},
        {"repeat twice",
         5,
         [](auto& b) {
             b[0]->hasStartRepeatLeft = true;
             b[3]->endRepeatCount = 2;
         },
         true,
         1,
         {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 4},
         false},
        {"first ending",
         6,
         [](auto& b) {
             b[0]->hasStartRepeatLeft = true;
             // On the second pass the first ending, bar 3, is skipped and play goes on at bar 4.
             b[3]->hasFirstEndingLeft = true;
             b[3]->endRepeatCount = 1;
         },
         true,
         1,
         {0, 1, 2, 3, 0, 1, 2, 4, 5},
         false},
        {"D.S. al Coda",
         8,
         [](auto& b) {
             // Play runs bars 0 to 5, then jumps back to the segno on 2. At bar 4 the To Coda is
             // now taken, leading to 6 and 7.
             b[2]->hasSegnoLeft = true;
             b[4]->hasToCodaRight = true;
             b[5]->hasDSalCodaRight = true;
             b[6]->hasCodaLeft = true;
         },
         true,
         1,
         {0, 1, 2, 3, 4, 5, 2, 3, 4, 6, 7},
         false},
        {"D.S. al Fine before the last bar",
         6,
         [](auto& b) {
             // Once the D.S. after bar 4 has been taken, the Fine after bar 3 ends each chorus, so
             // bar 5 appears in none of the three choruses. unroll raises no error for this.
             b[1]->hasSegnoLeft = true;
             b[3]->hasFineRight = true;
             b[4]->hasDSalFineRight = true;
         },
         true,
         3,
         {0, 1, 2, 3, 4, 1, 2, 3, 0, 1, 2, 3, 4, 1, 2, 3, 0, 1, 2, 3, 4, 1, 2, 3},
         false},
        {"whole song twice", 2, [](auto&) {}, true, 2, {0, 1, 0, 1}, false},
        {"D.S. without a segno goes to bar 0",
         4,
         [](auto& b) {
             // Without a segno, the D.S. after bar 2 returns to bar 0, and the To Coda after bar 1
             // then leads to bar 3.
             b[1]->hasToCodaRight = true;
             b[2]->hasDSalCodaRight = true;
             b[3]->hasCodaLeft = true;
         },
         true,
         1,
         {0, 1, 2, 0, 1, 3},
         false},
    };
    for (const Case& c : cases) {
        QRVForm form = makeForm(c.bars, c.marks);
        EXPECT_EQ(unrolled(form, c.again, c.count), c.order) << c.name;
        EXPECT_EQ(form.formHasAnError, c.error) << c.name;
    }
}

TEST(QRVForm, RegressionDSWithoutRepeatAgainSwitchesTheCodaOn)
{
    // Without the reset of the repeats the D.S. is still taken once, and the
    // To Coda then leads to the coda instead of looping to the limit.
    QRVForm form = makeForm(8, [](auto& b) {
        b[0]->hasStartRepeatLeft = true;
        b[3]->endRepeatCount = 1;
        b[2]->hasSegnoLeft = true;
        b[4]->hasToCodaRight = true;
        b[5]->hasDSalCodaRight = true;
        b[6]->hasCodaLeft = true;
    });
    // With again false, after the D.S. back to bar 2 the repeat ending on bar 3 is not taken a
    // second time. Play runs 2, 3, 4 and then follows the To Coda to 6 and 7.
    EXPECT_EQ(unrolled(form, false, 1), (Bars{0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 2, 3, 4, 6, 7}));
    EXPECT_FALSE(form.formHasAnError);
    // With the flag the repeat after the segno is taken again.
    EXPECT_EQ(unrolled(form, true, 1), (Bars{0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 2, 3, 0, 1, 2, 3, 4, 6, 7}));
}

TEST(QRVForm, RegressionTheLastBarFollowsItsOwnRepeatAndDS)
{
    QRVForm repeat = makeForm(3, [](auto& b) {
        b[1]->hasStartRepeatLeft = true;
        b[2]->endRepeatCount = 1;
    });
    // A repeat ending on the last bar is still taken: bars 1 and 2 play twice, and two choruses
    // play that whole sequence twice.
    EXPECT_EQ(unrolled(repeat, true, 1), (Bars{0, 1, 2, 1, 2}));
    EXPECT_EQ(unrolled(repeat, true, 2), (Bars{0, 1, 2, 1, 2, 0, 1, 2, 1, 2}));

    QRVForm dsAlFine = makeForm(5, [](auto& b) {
        b[1]->hasSegnoLeft = true;
        b[2]->hasFineRight = true;
        b[4]->hasDSalFineRight = true;
    });
    // The D.S. on the last bar jumps back to bar 1, and the Fine after bar 2 ends the song. The
    // order is the same whether repeats are taken again or not.
    EXPECT_EQ(unrolled(dsAlFine, true, 1), (Bars{0, 1, 2, 3, 4, 1, 2}));
    EXPECT_FALSE(dsAlFine.formHasAnError);
    EXPECT_EQ(unrolled(dsAlFine, false, 1), (Bars{0, 1, 2, 3, 4, 1, 2}));

    // A D.S. al Coda on the last bar is taken once per chorus.
    QRVForm dsAlCoda = makeForm(4, [](auto& b) {
        b[1]->hasSegnoLeft = true;
        b[3]->hasDSalCodaRight = true;
    });
    // With no To Coda or coda, the D.S. on bar 3 sends play back to the segno on bar 1 once per
    // chorus.
    EXPECT_EQ(unrolled(dsAlCoda, true, 2), (Bars{0, 1, 2, 3, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3}));
}

// Bars start to end (inclusive), appended to the order.
void appendRun(Bars& order, qint64 start, qint64 end)
{
    for (qint64 b = start; b <= end; ++b)
        order.push_back(b);
}

TEST(QRVForm, RegressionEveryChorusButTheLastPlaysTheWholeForm)
{
    // The layout of a 16-bar waltz: segno on bar 0, To Coda after bar 7,
    // D.S. al Coda after bar 11, the coda on bars 12-15.
    const auto waltzMarks = [](auto& b) {
        b[0]->hasSegnoLeft = true;
        b[7]->hasToCodaRight = true;
        b[11]->hasDSalCodaRight = true;
        b[12]->hasCodaLeft = true;
        b[15]->hasFinalBarlineRight = true;
    };
    // wholeChorus is bars 0 to 11 twice (24 bars), since a chorus other than the last ignores the
    // To Coda after the D.S. lastChorus takes the To Coda after bar 7 and ends with the coda,
    // which is also 24 bars.
    Bars wholeChorus;
    appendRun(wholeChorus, 0, 11);
    appendRun(wholeChorus, 0, 11);
    Bars lastChorus;
    appendRun(lastChorus, 0, 11);
    appendRun(lastChorus, 0, 7);
    appendRun(lastChorus, 12, 15);

    struct Case {
        const char* name;
        qint64 choruses;
        std::vector<Bars> parts;
    };
    const Case cases[] = {
        {"one chorus takes the coda", 1, {lastChorus}},
        {"two choruses", 2, {wholeChorus, lastChorus}},
        {"three choruses", 3, {wholeChorus, wholeChorus, lastChorus}},
    };
    for (const Case& c : cases) {
        QRVForm form = makeForm(16, waltzMarks);
        Bars expected;
        for (const Bars& part : c.parts)
            expected.insert(expected.end(), part.begin(), part.end());
        EXPECT_EQ(unrolled(form, true, c.choruses), expected) << c.name;
        EXPECT_FALSE(form.formHasAnError) << c.name;
    }
    QRVForm threeTimes = makeForm(16, waltzMarks);
    // Three choruses of 24 bars each make 72.
    EXPECT_EQ(unrolled(threeTimes, true, 3).size(), 72u);
}

TEST(QRVForm, RegressionLaterChorusesTakeTheirRepeatsEndingsAndJumpsAgain)
{
    struct Case {
        const char* name;
        int bars;
        std::function<void(std::vector<std::shared_ptr<QRVFormElement>>&)> marks;
        qint64 choruses;
        Bars order;
    };
    const Case cases[] = {
        // D.C. al Fine: no segno, the jump goes to bar 0; the Fine closes every
        // chorus and the last ends the song.
        {"D.C. al Fine",
         4,
         [](auto& b) {
             // Each of the two choruses plays 0 to 3, returns to 0 and stops at the Fine after bar
             // 1.
             b[1]->hasFineRight = true;
             b[3]->hasDSalFineRight = true;
         },
         2,
         {0, 1, 2, 3, 0, 1, 0, 1, 2, 3, 0, 1}},
        // The first ending is played again in the second chorus and skipped
        // after the D.S. of each.
        {"first ending and D.S. al Coda",
         7,
         [](auto& b) {
             // In a chorus, play goes 0, then 1 (the first ending, repeat back), then 0, 2, 3, 4.
             // The D.S. goes to the segno on 0, then 0 and 2 play with bar 1 skipped. Only the
             // last chorus takes the To Coda after bar 2, going on to 5 and 6.
             b[0]->hasStartRepeatLeft = true;
             b[0]->hasSegnoLeft = true;
             b[1]->hasFirstEndingLeft = true;
             b[1]->endRepeatCount = 1;
             b[2]->hasToCodaRight = true;
             b[4]->hasDSalCodaRight = true;
             b[5]->hasCodaLeft = true;
         },
         2,
         {0, 1, 0, 2, 3, 4, 0, 2, 3, 4, 0, 1, 0, 2, 3, 4, 0, 2, 5, 6}},
    };
    for (const Case& c : cases) {
        QRVForm form = makeForm(c.bars, c.marks);
        EXPECT_EQ(unrolled(form, true, c.choruses), c.order) << c.name;
        EXPECT_FALSE(form.formHasAnError) << c.name;
    }
}

TEST(QRVForm, JumpLoopsStopAtTheLimitWithAnError)
{
    // A To Coda whose coda lies before it loops once the coda is active.
    QRVForm form = makeForm(4, [](auto& b) {
        // Once the D.S. after bar 2 has been taken, the To Coda after bar 1 jumps back to bar 0,
        // which leads to the To Coda again. The order ends only when it reaches maxPlayedBars.
        b[0]->hasCodaLeft = true;
        b[1]->hasToCodaRight = true;
        b[2]->hasDSalCodaRight = true;
    });
    unrolled(form, true, 1);
    EXPECT_TRUE(form.formHasAnError);
    EXPECT_EQ(static_cast<qint64>(form.barIndexArray.size()), QRVForm::maxPlayedBars);

    QRVForm many = makeForm(2, [](auto&) {});
    // Even an unmarked form sets the error when 600 choruses of two bars are asked for.
    unrolled(many, true, 600);
    EXPECT_TRUE(many.formHasAnError);
}

TEST(QRVForm, AJumpOutsideTheFormIsAnError)
{
    // The first ending is the last bar: its second ending lies beyond the form.
    QRVForm form = makeForm(4, [](auto& b) {
        b[0]->hasStartRepeatLeft = true;
        b[2]->hasFirstEndingLeft = true;
        b[3]->endRepeatCount = 1;
    });
    // The second pass skips the first ending, bars 2 and 3, and goes on to index 4, past the last
    // bar 3. That index is still the last entry of the order.
    const Bars order = unrolled(form, true, 1);
    EXPECT_TRUE(form.formHasAnError);
    EXPECT_EQ(order.back(), 4);
}

TEST(QRVForm, EmptyFormUnrollsToNothingWithoutError)
{
    QRVForm form;
    // An empty form yields an empty order and, unlike a jump loop, no error.
    form.unroll(true, 3);
    EXPECT_TRUE(form.barIndexArray.empty());
    EXPECT_FALSE(form.formHasAnError);
    form.unrollLoop(0, 3, 2);
    EXPECT_TRUE(form.barIndexArray.empty());
}

TEST(QRVForm, LoopUnrollingIgnoresTheMarks)
{
    QRVForm form = makeForm(6, [](auto& b) {
        b[2]->hasDSalCodaRight = true;
        b[3]->endRepeatCount = 3;
    });
    // The repeat count on bar 3 and the D.S. on bar 2 do not change the loop: bars 1 to 3 play
    // twice.
    form.unrollLoop(1, 3, 2);
    EXPECT_EQ(form.barIndexArray, (Bars{1, 2, 3, 1, 2, 3}));
    // With 4 and 2, the order is bar 4 alone, although 5 repetitions are asked for.
    form.unrollLoop(4, 2, 5);
    EXPECT_EQ(form.barIndexArray, (Bars{4}));
    // A second argument of 7 lies past the six bars 0 to 5 and sets the error.
    form.unrollLoop(4, 7, 1);
    EXPECT_TRUE(form.formHasAnError);
}

TEST(QRVForm, BarNumbers)
{
    QRVForm form = makeForm(6, [](auto&) {});
    form.barIndexArray = {0, 1, 2, 3, 0, 1, 2, 4, 5};
    // Positions are numbered from the argument. Bar 0 is played at positions 1 and 5, so its
    // string is "1,5". There is one string per bar of the form, not per played bar.
    form.buildBarNumbersStrings(1);
    EXPECT_EQ(form.barNumbersStringArray, (QStringList{"1,5", "2,6", "3,7", "4", "8", "9"}));

    QRVForm oneBar = makeForm(1, [](auto&) {});
    // A one-bar form gets no strings at all, even after three choruses.
    unrolled(oneBar, true, 3);
    oneBar.buildBarNumbersStrings(1);
    EXPECT_TRUE(oneBar.barNumbersStringArray.isEmpty());

    form.barIndexArray = {0, 2, 0};
    // Starting at 10, bar 0 is played at positions 10 and 12 and bar 2 at 11. Bar 1 is never
    // played and gets an empty string.
    form.buildBarNumbersStrings(10);
    EXPECT_EQ(form.barNumbersStringArray, (QStringList{"10,12", "", "11"}));
}

TEST(QRVForm, NoteIndexesOfThePlayedOrder)
{
    struct Case {
        qint64 code, bar, slot, noteIndex;
    };
    // slotsPerBar gives 3 for code 2, 2 for code 3, and 4 for codes 0 and 1. A note index is the
    // slot count times the bar plus the slot, for example 3 * 2 + 1 = 7.
    for (const Case& c : {Case{2, 2, 1, 7}, Case{3, 2, 1, 5}, Case{0, 2, 1, 9}, Case{1, 1, 3, 7}})
        EXPECT_EQ(QRVForm::slotsPerBar(c.code) * c.bar + c.slot, c.noteIndex);

    QRVForm form = makeForm(3, [](auto&) {});
    form.barIndexArray = {0, 1, 0, 2};
    // Chords at note indexes 0, 2 and 4, 4 twice (the lower list position wins),
    // and 20 beyond the form.
    form.collectPlayedNotes({0, 2, 4, 4, 20}, 0);
    EXPECT_EQ(form.noteIndexArray, (Bars{0, 2, 4, 0, 2}));
    EXPECT_EQ(form.functionListIndexArray, (Bars{0, 1, 2, 0, 1}));
}

TEST(QRVForm, FormTextAndCopies)
{
    QRVForm form = makeForm(2, [](auto& b) {
        b[0]->hasStartRepeatLeft = true;
        b[1]->endRepeatCount = 1;
    });
    // Each bar becomes one b element holding its encoded string, inside an f element, with each on
    // its own line.
    EXPECT_EQ(form.xmlString().xmlString,
              QStringLiteral("<f>\n<b>0,1,0,0,0,0,0,0,0,0,0,-1,0</b>\n<b>0,0,1,0,0,0,0,0,0,0,0,-1,0</b>\n</f>\n"));
    QRVForm other;
    // copyElements creates new element objects with the same encoded content, so changing the copy
    // does not touch the source's bars.
    other.copyElements(form);
    ASSERT_EQ(other.list.size(), 2u);
    EXPECT_NE(other.list[0].get(), form.list[0].get());
    EXPECT_EQ(other.list[1]->encodedString(), form.list[1]->encodedString());
}

} // namespace
