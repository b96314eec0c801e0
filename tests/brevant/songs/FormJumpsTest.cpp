// The form's jumps as musicians take them: a To Coda on the D.S. bar itself
// goes to the coda the second time, and a Fine inside a first ending ends
// the music after the jump, whether or not the repeats are taken again.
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

} // namespace
