#include "ReharmSupport.h"

#include "Brevant/menus/QRVTwelveKeyWorkout.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "common/QtPrinters.h"

using namespace reharmtest;

namespace {

class TwelveKeyWorkout : public ReharmFixture {
protected:
    // A song of `bars` 4/4 bars with marks everywhere: ii-V-I-I repeated,
    // one chord a bar, the third bar's chord missing when `gap`.
    QRVProgression song(int bars, bool gap = false)
    {
        QRVProgression s;
        s.progHeader = std::make_shared<QRVProgressionHeader>();
        s.form = std::make_shared<QRVForm>();
        s.functionsList = std::make_shared<QRVFunctionsList>();
        const qint64 functions[] = {1, 3, 0, 0};
        for (int b = 0; b < bars; ++b) {
            auto bar = std::make_shared<QRVFormElement>();
            bar->hasSegnoLeft = b == 0;
            bar->endRepeatCount = b == 1 ? 2 : 0;
            bar->hasDSalCodaRight = b == 2;
            bar->sectionLetterID = 1;
            bar->hasFinalBarlineRight = b == bars - 1;
            s.form->list.push_back(bar);
            if (gap && b == 2)
                continue;
            s.functionsList->list.push_back(chord(functions[b % 4], 3840, b * 4));
        }
        return s;
    }

    static std::vector<qint64> keys(const QRVProgression& s)
    {
        std::vector<qint64> out;
        for (const auto& c : s.functionsList->list)
            out.push_back(c->intervalIDToStartingMapRoot);
        return out;
    }
};

// One-bar blocks in fourths: bar 1 in the song's key, then a perfect fourth
// higher each bar; a system break every fourth bar, a final barline on bar 12.
TEST_F(TwelveKeyWorkout, OneBarBlocksAFourthApart)
{
    QRVProgression s = song(8);
    ASSERT_TRUE(QRVTwelveKeyWorkout::buildTwelveKeyWorkout(s, 0, 0, false));
    ASSERT_EQ(s.form->list.size(), 12u);
    ASSERT_EQ(s.functionsList->list.size(), 12u);
    std::vector<qint64> expected{2};
    for (int k = 1; k < 12; ++k)
        expected.push_back(KStoredMaster::modulationByP5DegreesIndexes[size_t(k)]);
    EXPECT_EQ(keys(s), expected);
    for (size_t i = 0; i < 12; ++i) {
        const auto& c = *s.functionsList->list[i];
        EXPECT_EQ(fid(c), 1);
        EXPECT_EQ(c.noteIndexFromProgressionXML, qint64(i) * 4);
        EXPECT_EQ(c.isModulation, i > 0);
        const auto& bar = *s.form->list[i];
        EXPECT_EQ(bar.rightBreaksSystem, (i + 1) % 4 == 0) << i;
        EXPECT_EQ(bar.hasFinalBarlineRight, i == 11) << i;
        EXPECT_FALSE(bar.hasSegnoLeft || bar.endRepeatCount || bar.hasDSalCodaRight || bar.endSectionRight);
        EXPECT_EQ(bar.sectionLetterID, -1);
    }
    // Each key a perfect fourth above the one before.
    for (size_t i = 1; i < 12; ++i) {
        auto& c = *s.functionsList->list[i];
        auto& before = *s.functionsList->list[i - 1];
        c.refreshDerivedValues(0, 0, true, false, true, false, false);
        before.refreshDerivedValues(0, 0, true, false, true, false, false);
        EXPECT_EQ((before.myRoot + 5) % 12, c.myRoot) << i;
    }
}

// Four-bar blocks: 48 bars, a break after each block, a section end on the
// last bar of each of the first eleven blocks with drum hits; positions
// without a chord stay empty in every copy.
TEST_F(TwelveKeyWorkout, FourBarBlocksWithDrumHits)
{
    for (qint64 pattern : {0, 1, 2, 3, 4, 9}) {
        QRVProgression s = song(6, true);
        ASSERT_TRUE(QRVTwelveKeyWorkout::buildTwelveKeyWorkout(s, 3, pattern, true));
        ASSERT_EQ(s.form->list.size(), 48u);
        ASSERT_EQ(s.functionsList->list.size(), 36u);
        for (size_t i = 0; i < 48; ++i) {
            const auto& bar = *s.form->list[i];
            EXPECT_EQ(bar.rightBreaksSystem, (i + 1) % 4 == 0) << i;
            EXPECT_EQ(bar.endSectionRight, (i + 1) % 4 == 0 && i != 47) << i;
        }
        const auto& table = QRVTwelveKeyWorkout::degreesIndexes(pattern);
        for (size_t i = 0; i < 36; ++i) {
            const auto& c = *s.functionsList->list[i];
            const qint64 block = qint64(i / 3);
            const qint64 inBlock[] = {0, 4, 12};
            EXPECT_EQ(c.noteIndexFromProgressionXML, block * 16 + inBlock[i % 3]);
            if (block > 0)
                EXPECT_EQ(c.intervalIDToStartingMapRoot, table[size_t(block)]);
        }
    }
    QRVProgression s = song(4);
    ASSERT_TRUE(QRVTwelveKeyWorkout::buildTwelveKeyWorkout(s, 3, 0, false));
    for (const auto& bar : s.form->list)
        EXPECT_FALSE(bar->endSectionRight);
}

// A two-bar block breaks every fourth bar; a three-bar block after each block.
TEST_F(TwelveKeyWorkout, SystemBreaks)
{
    const std::pair<qint64, int> cases[] = {{1, 4}, {2, 3}, {7, 8}};
    for (const auto& [last, every] : cases) {
        QRVProgression s = song(8);
        ASSERT_TRUE(QRVTwelveKeyWorkout::buildTwelveKeyWorkout(s, last, 0, false));
        ASSERT_EQ(qint64(s.form->list.size()), 12 * (last + 1));
        for (size_t i = 0; i < s.form->list.size(); ++i)
            EXPECT_EQ(s.form->list[i]->rightBreaksSystem, (int(i) + 1) % every == 0) << last << " bar " << i;
    }
}

// A song shorter than the block stays as it is.
TEST_F(TwelveKeyWorkout, ASongShorterThanTheBlockIsRefusedUnchanged)
{
    QRVProgression s = song(3);
    const auto chords = s.functionsList->list;
    EXPECT_FALSE(QRVTwelveKeyWorkout::buildTwelveKeyWorkout(s, 3, 0, true));
    EXPECT_EQ(s.form->list.size(), 3u);
    EXPECT_EQ(s.functionsList->list, chords);
    EXPECT_TRUE(s.form->list[0]->hasSegnoLeft);
    EXPECT_TRUE(QRVTwelveKeyWorkout::tooShortMessage(4, 3).contains(QStringLiteral("4 bars")));
}

// A chord that runs past the block is cut at the block's end, so the blocks
// do not overlap.
TEST_F(TwelveKeyWorkout, AChordRunningPastTheBlockIsCut)
{
    QRVProgression s = song(4);
    s.functionsList->list[1]->durationInTicks = 3 * 3840;
    s.functionsList->list.resize(2);
    ASSERT_TRUE(QRVTwelveKeyWorkout::buildTwelveKeyWorkout(s, 1, 0, false));
    EXPECT_EQ(s.functionsList->list[1]->durationInTicks, 3840);
    EXPECT_EQ(s.functionsList->list[3]->durationInTicks, 3840);
}

} // namespace
