// The engraving test charts (tests/fixtures/engraving) hold the marks the
// lead-sheet pictures and the printed evidence are meant to show, and they
// play as a musician reads them: the repeat taken three times with its first
// ending over two bars, the bridge's first and second endings, the D.S. back
// to the segno, the jump at To Coda, and the D.S. al Fine stopping at Fine.
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include "common/TestBooks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using Bars = std::vector<qint64>;

std::shared_ptr<QRVProgression> chart(const QString& id)
{
    const QByteArray text =
        testenv::songFromBook(QStringLiteral(BREVANT_TEST_FIXTURES "/engraving/engraving.xml"), id);
    auto song = std::make_shared<QRVProgression>();
    return !text.isEmpty() && song->loadFromData(text) ? song : nullptr;
}

// first, first + 1, ..., last
Bars run(qint64 first, qint64 last)
{
    Bars bars;
    for (qint64 i = first; i <= last; ++i)
        bars.push_back(i);
    return bars;
}

Bars joined(std::initializer_list<Bars> parts)
{
    Bars all;
    for (const Bars& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The marks of one bar as the table writes them ("{", "1.", "}x3", "segno",
// "coda", "tocoda", "DS.coda", "DS.fine", "fine", "dbl", "end", "[A]"), in
// that order.
QString marksOf(const QRVFormElement& bar)
{
    QStringList marks;
    if (bar.hasStartRepeatLeft)
        marks << QStringLiteral("{");
    if (bar.hasFirstEndingLeft)
        marks << QStringLiteral("1.");
    if (bar.endRepeatCount == 1)
        marks << QStringLiteral("}");
    else if (bar.endRepeatCount > 1)
        marks << QStringLiteral("}x%1").arg(bar.endRepeatCount + 1);
    if (bar.hasSegnoLeft)
        marks << QStringLiteral("segno");
    if (bar.hasCodaLeft)
        marks << QStringLiteral("coda");
    if (bar.hasToCodaRight)
        marks << QStringLiteral("tocoda");
    if (bar.hasDSalCodaRight)
        marks << QStringLiteral("DS.coda");
    if (bar.hasDSalFineRight)
        marks << QStringLiteral("DS.fine");
    if (bar.hasFineRight)
        marks << QStringLiteral("fine");
    if (bar.endSectionRight)
        marks << QStringLiteral("dbl");
    if (bar.hasFinalBarlineRight)
        marks << QStringLiteral("end");
    if (bar.sectionLetterID >= 0)
        marks << QStringLiteral("[%1]").arg(QChar(char16_t(u'A' + bar.sectionLetterID)));
    return marks.join(QLatin1Char(' '));
}

class EngravingChartForm : public ::testing::Test {
protected:
    void SetUp() override { rhythm().metronomeIsInHalfTime = false; }
    void TearDown() override { rhythm().setTimeSignatureInt(0); }
    static QRVGlobalRhythmSettings& rhythm() { return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings(); }

    struct Chart {
        const char* id;
        qint64 barCount;
        std::map<qint64, QString> marks; // bars not named carry none
        Bars played;
    };
    // Every bar's marks and line break, and the played order, whether or not
    // the repeats after the segno are taken again (the chart has none there).
    static void check(const Chart& c)
    {
        SCOPED_TRACE(c.id);
        const auto song = chart(QString::fromLatin1(c.id));
        ASSERT_NE(song, nullptr);
        const auto& bars = song->form->list;
        ASSERT_EQ(qint64(bars.size()), c.barCount);
        for (qint64 i = 0; i < c.barCount; ++i) {
            const auto expected = c.marks.find(i);
            EXPECT_EQ(marksOf(*bars[size_t(i)]), expected == c.marks.end() ? QString() : expected->second)
                << "bar " << i;
        }
        rhythm().setTimeSignatureInt(song->progHeader->timeSignature);
        for (const bool againOnSegno : {true, false}) {
            SCOPED_TRACE(againOnSegno);
            QRVForm form;
            form.copyElements(*song->form);
            ASSERT_TRUE(form.computePlayedOrder(againOnSegno, song->progHeader->timeSignature, *song->functionsList, 1));
            EXPECT_FALSE(form.formHasAnError);
            EXPECT_EQ(form.barIndexArray, c.played);
            EXPECT_EQ(form.durInTicks, qint64(c.played.size()) * 4 * 960);
        }
    }
};

TEST_F(EngravingChartForm, TheEveryMarkChartPlaysAsAMusicianReadsIt)
{
    check({"EngravingFormMarks01",
           30,
           {{0, "{ [A]"},
            {6, "1."},
            {7, "}x3"},
            {9, "dbl"},
            {10, "{ [B]"},
            {15, "1. }"},
            {17, "dbl"},
            {18, "segno [C]"},
            {23, "tocoda"},
            {25, "DS.coda dbl"},
            {26, "coda"},
            {29, "end"}},
           joined({run(0, 7), run(0, 7),           // A, A
                   run(0, 5), {8, 9},              // A with the third ending
                   run(10, 15), run(10, 14), {16}, // bridge with first and second endings
                   {17}, run(18, 25),              // last A to the D.S.
                   run(18, 23), run(26, 29)})});   // from the segno to To Coda, then the coda
}

TEST_F(EngravingChartForm, TheFineChartStopsAtFineAfterItsDS)
{
    check({"EngravingDSalFine001",
           16,
           {{0, "[A]"}, {2, "segno"}, {7, "fine dbl"}, {8, "[B]"}, {15, "DS.fine dbl"}},
           joined({run(0, 15), run(2, 7)})});
}

TEST_F(EngravingChartForm, TheBridgeIsInTheKeyAFourthUpAndTheLastABackHome)
{
    const auto song = chart(QStringLiteral("EngravingFormMarks01"));
    ASSERT_NE(song, nullptr);
    // A chord's key, as the interval from the song's key, by the bar it
    // starts in (four slots a bar).
    std::map<qint64, std::vector<qint64>> keysByBar;
    std::vector<qint64> pivotBars;
    for (const auto& chord : song->functionsList->list) {
        const qint64 bar = chord->noteIndexFromProgressionXML / 4;
        keysByBar[bar].push_back(chord->intervalIDToStartingMapRoot);
        if (chord->isModulation)
            pivotBars.push_back(bar);
    }
    EXPECT_EQ(pivotBars, (std::vector<qint64>{10, 16}));
    const qint64 home = keysByBar.at(0).front();
    const qint64 bridge = keysByBar.at(11).front();
    EXPECT_NE(bridge, home);
    for (const auto& [bar, keys] : keysByBar)
        for (const qint64 key : keys)
            EXPECT_EQ(key, bar >= 10 && bar < 16 ? bridge : home) << "bar " << bar;
}

} // namespace
