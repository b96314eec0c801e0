// The form's jumps as musicians take them: a To Coda on the D.S. bar itself
// goes to the coda the second time, and a Fine inside a first ending ends
// the music after the jump, whether or not the repeats are taken again;
// after the jump a To Coda or a Fine is taken where it stands, also before
// an end repeat or a first ending; endings 1, 2, 3 each with an end repeat
// of its own are played one a pass.
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"

#include <gtest/gtest.h>

namespace {

using Ints = std::vector<qint64>;

struct Bar {
    bool segno = false, startRepeat = false, firstEnding = false, fine = false;
    qint64 endRepeats = 0;
    bool dsCoda = false, dsFine = false, toCoda = false, coda = false;
};

QRVForm formOf(const std::vector<Bar>& bars)
{
    QRVForm form;
    for (const Bar& b : bars) {
        auto e = std::make_shared<QRVFormElement>();
        e->hasSegnoLeft = b.segno;
        e->hasStartRepeatLeft = b.startRepeat;
        e->hasFirstEndingLeft = b.firstEnding;
        e->hasFineRight = b.fine;
        e->endRepeatCount = b.endRepeats;
        e->hasDSalCodaRight = b.dsCoda;
        e->hasDSalFineRight = b.dsFine;
        e->hasToCodaRight = b.toCoda;
        e->hasCodaLeft = b.coda;
        form.list.push_back(e);
    }
    return form;
}

TEST(FormJumps, RegressionAFineInAFirstEndingEndsTheMusicAfterTheJump)
{
    const struct {
        const char* name;
        std::vector<Bar> bars;
        bool repeatAgainOnSegno;
        Ints played;
    } cases[] = {
        {"D.S. al Coda with its To Coda on the jump's own bar",
         {{.segno = true}, {}, {.dsCoda = true, .toCoda = true}, {.coda = true}},
         true,
         {0, 1, 2, 0, 1, 2, 3}},
        {"Fine in the first ending, repeats taken again",
         {{.segno = true, .startRepeat = true}, {.firstEnding = true, .fine = true, .endRepeats = 1}, {}, {.dsFine = true}},
         true,
         {0, 1, 0, 2, 3, 0, 1}},
        {"Fine in the first ending, repeats not taken again",
         {{.segno = true, .startRepeat = true}, {.firstEnding = true, .fine = true, .endRepeats = 1}, {}, {.dsFine = true}},
         false,
         {0, 1, 0, 2, 3, 0, 1}},
        {"Fine in the second ending is reached after the jump",
         {{.segno = true, .startRepeat = true}, {.firstEnding = true, .endRepeats = 1}, {.fine = true}, {.dsFine = true}},
         true,
         {0, 1, 0, 2, 3, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRVForm form = formOf(c.bars);
        form.resetRepeatState(false);
        form.unroll(c.repeatAgainOnSegno, 1);
        EXPECT_FALSE(form.formHasAnError);
        EXPECT_EQ(form.barIndexArray, c.played);
    }
}

Ints unrolled(const std::vector<Bar>& bars, bool repeatAgainOnSegno, qint64 repeatCount = 1)
{
    QRVForm form = formOf(bars);
    form.resetRepeatState(false);
    form.unroll(repeatAgainOnSegno, repeatCount);
    EXPECT_FALSE(form.formHasAnError);
    return form.barIndexArray;
}

TEST(FormJumps, RegressionSegnoInsideARepeatTakesTheToCodaAfterTheJump)
{
    // The road map of many standards: start repeat bar 0, segno bar 1, To
    // Coda bar 3, first ending bars 4-5, D.S. al Coda bar 11, coda bar 12.
    std::vector<Bar> bars(14);
    bars[0].startRepeat = true;
    bars[1].segno = true;
    bars[3].toCoda = true;
    bars[4].firstEnding = true;
    bars[5].endRepeats = 1;
    bars[11].dsCoda = true;
    bars[12].coda = true;
    const Ints expected{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 1, 2, 3, 12, 13};
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again);
        EXPECT_EQ(unrolled(bars, again), expected);
    }
    // Played twice: the first chorus passes the To Coda by after its D.S.
    // and skips the first ending, the second takes the coda.
    const Ints twice = unrolled(bars, true, 2);
    const Ints firstChorus{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 1, 2, 3, 6, 7, 8, 9, 10, 11};
    ASSERT_GT(twice.size(), firstChorus.size());
    EXPECT_EQ(Ints(twice.begin(), twice.begin() + qsizetype(firstChorus.size())), firstChorus);
    EXPECT_EQ(Ints(twice.begin() + qsizetype(firstChorus.size()), twice.end()), expected);
}

TEST(FormJumps, RegressionAFineBeforeARepeatEndsTheMusicAfterTheJump)
{
    const struct {
        const char* name;
        std::vector<Bar> bars;
        Ints played;
    } cases[] = {
        {"Fine on the bar that ends the repeat, D.C. after it",
         {{}, {.startRepeat = true}, {.fine = true, .endRepeats = 1}, {.dsFine = true}},
         {0, 1, 2, 1, 2, 3, 0, 1, 2}},
        {"Fine on the bar before the first ending",
         {{}, {.startRepeat = true}, {.fine = true}, {.firstEnding = true, .endRepeats = 1}, {.dsFine = true}},
         {0, 1, 2, 3, 1, 2, 4, 0, 1, 2}},
        {"Fine before a repeat played three times",
         {{.fine = true}, {.startRepeat = true}, {.endRepeats = 2, .dsFine = true}, {}},
         {0, 1, 2, 1, 2, 1, 2, 0}},
        {"To Coda on the bar that ends the repeat, segno inside it",
         {{.startRepeat = true}, {.segno = true}, {.endRepeats = 1, .toCoda = true}, {.dsCoda = true}, {.coda = true}},
         {0, 1, 2, 0, 1, 2, 3, 1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool again : {true, false})
            EXPECT_EQ(unrolled(c.bars, again), c.played);
    }
}

TEST(FormJumps, RegressionTheThirdPassOfEndingsOneTwoThreePlaysEndingThree)
{
    // Bars: a start repeat, then endings 1, 2 (each with its end repeat) and
    // the last ending; the repeat may start after other bars.
    for (const qint64 before : {0, 2}) {
        for (const qint64 chained : {2, 3}) {
            SCOPED_TRACE(testing::Message() << before << " bars before, endings up to " << chained);
            std::vector<Bar> bars(static_cast<size_t>(before));
            bars.push_back({.startRepeat = before > 0});
            bars.push_back({});
            const qint64 firstEnding = qint64(bars.size());
            for (qint64 k = 0; k < chained; ++k)
                bars.push_back({.firstEnding = true, .endRepeats = 1});
            bars.push_back({});
            Ints expected;
            for (qint64 b = 0; b < before; ++b)
                expected.push_back(b);
            for (qint64 pass = 0; pass <= chained; ++pass) {
                expected.push_back(before);
                expected.push_back(before + 1);
                expected.push_back(firstEnding + pass);
            }
            EXPECT_EQ(unrolled(bars, true), expected);
        }
    }
}

TEST(FormJumps, RegressionAJumpSkipsEveryEndingOfAChain)
{
    // After the D.S. only the last ending is played.
    const std::vector<Bar> bars{{.segno = true, .startRepeat = true},
                                {.firstEnding = true, .endRepeats = 1},
                                {.firstEnding = true, .endRepeats = 1},
                                {.fine = true},
                                {.dsFine = true}};
    EXPECT_EQ(unrolled(bars, true), (Ints{0, 1, 0, 2, 0, 3, 4, 0, 3}));
}

} // namespace
