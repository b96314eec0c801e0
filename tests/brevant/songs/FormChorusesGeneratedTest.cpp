// A song played as several choruses: every chorus plays the form from its
// top, taking its repeats and jumps again; every chorus but the last closes
// at its D.S. (or D.C.) bar instead of taking the coda, or at the Fine.
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Bars = std::vector<qint64>;

void appendRun(Bars& order, qint64 start, qint64 end)
{
    for (qint64 b = start; b <= end; ++b)
        order.push_back(b);
}

QRVForm formOf(int bars)
{
    QRVForm form;
    for (int i = 0; i < bars; ++i)
        form.list.push_back(std::make_shared<QRVFormElement>());
    return form;
}

Bars unrolled(QRVForm& form, qint64 choruses)
{
    form.resetRepeatState(false);
    form.unroll(true, choruses);
    return form.barIndexArray;
}

// Over generated forms of four kinds, each with its played order counted
// here bar by bar: a repeat, a D.S. al Coda, a D.S. al Fine and a D.C. al
// Fine, played as one to four choruses.
TEST(FormChoruses, EveryChorusPlaysTheFormAgainAndOnlyTheLastTakesTheCoda)
{
    QRandomGenerator random(6306);
    for (int round = 0; round < 2000; ++round) {
        const int n = random.bounded(4, 17);
        const qint64 choruses = random.bounded(1, 5);
        QRVForm form = formOf(n);
        Bars chorus;     // every chorus but the last
        Bars lastChorus; // the last one
        const int kind = random.bounded(4);
        std::string name;
        if (kind == 0) {
            const int a = random.bounded(n);
            const int b = random.bounded(a, n);
            form.list[size_t(a)]->hasStartRepeatLeft = true;
            form.list[size_t(b)]->endRepeatCount = 1;
            // A repeat of the whole form followed by fewer bars than it
            // repeats (a tag) plays those bars once, after the last chorus.
            const bool tag = a == 0 && b < n - 1 && n - 1 - b < b + 1;
            appendRun(chorus, 0, b);
            appendRun(chorus, a, tag ? b : n - 1);
            lastChorus = chorus;
            if (tag)
                appendRun(lastChorus, b + 1, n - 1);
            name = "repeat of bars " + std::to_string(a) + "-" + std::to_string(b);
        } else if (kind == 1) {
            const int d = random.bounded(1, n - 1); // the D.S. al Coda bar; the coda after it
            const int s = random.bounded(0, d);
            const int t = random.bounded(s, d);
            form.list[size_t(s)]->hasSegnoLeft = true;
            form.list[size_t(t)]->hasToCodaRight = true;
            form.list[size_t(d)]->hasDSalCodaRight = true;
            form.list[size_t(d + 1)]->hasCodaLeft = true;
            appendRun(chorus, 0, d);
            appendRun(chorus, s, d);
            appendRun(lastChorus, 0, d);
            appendRun(lastChorus, s, t);
            appendRun(lastChorus, d + 1, n - 1);
            name = "segno " + std::to_string(s) + ", to coda " + std::to_string(t) + ", D.S. al Coda " +
                std::to_string(d);
        } else {
            const bool segno = kind == 2;
            const int d = n - 1;
            const int s = segno ? random.bounded(0, d) : 0;
            const int f = random.bounded(s, d);
            if (segno)
                form.list[size_t(s)]->hasSegnoLeft = true;
            form.list[size_t(f)]->hasFineRight = true;
            form.list[size_t(d)]->hasDSalFineRight = true;
            appendRun(chorus, 0, d);
            appendRun(chorus, s, f);
            lastChorus = chorus;
            name = std::string(segno ? "segno " + std::to_string(s) + ", " : "") + "Fine " + std::to_string(f) +
                (segno ? ", D.S." : ", D.C.") + " al Fine " + std::to_string(d);
        }
        Bars expected;
        for (qint64 c = 1; c < choruses; ++c)
            expected.insert(expected.end(), chorus.begin(), chorus.end());
        expected.insert(expected.end(), lastChorus.begin(), lastChorus.end());
        ASSERT_EQ(unrolled(form, choruses), expected) << name << " in " << n << " bars, " << choruses << " choruses";
        ASSERT_FALSE(form.formHasAnError) << name;
        // Unrolled again, the form plays the same: no state is left behind.
        ASSERT_EQ(unrolled(form, choruses), expected) << name << ", unrolled again";
    }
}

} // namespace
