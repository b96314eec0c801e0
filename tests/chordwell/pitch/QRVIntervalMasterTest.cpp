/*
 * Checks QRVIntervalMaster's interval and chord tables: semitone lookups above a root, title and
 * display texts, and MIDI strings that join notes with a dash for harmonic and a space for melodic
 * form. It also checks the random generators. The fixture seeds the shared random source with a
 * fixed value before each test, so every run draws the same sequence, and reseeds it from entropy
 * afterwards so that later tests do not share that sequence. The random tests parse their strings
 * back with midisOf and check ranges, distances and uniqueness instead of exact values.
 */
#include "Chordwell/pitch/QRVIntervalMaster.h"
#include "Chordwell/pitch/KMusicElements.h"
#include "Platform/foundation/RandomSource.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The one-character marker the jazz texts put before a suspended degree, as the sus4 expectations
// show.
const QString kSus = QString(QChar(0x201C));

// Splits a MIDI string back into numbers.
std::vector<int> midisOf(const QString& text, const QString& separator)
{
    std::vector<int> out;
    for (const QString& part : text.split(separator)) {
        bool ok = false;
        // A part that does not parse fails the expectation but still adds 0, so the caller's size
        // check still counts it.
        out.push_back(part.toInt(&ok));
        EXPECT_TRUE(ok) << text.toStdString();
    }
    return out;
}

class QRVIntervalMasterTest : public ::testing::Test {
protected:
    void SetUp() override { plat::RandomSource::seed(20240611); }
    void TearDown() override { plat::RandomSource::reseedFromEntropy(); }
    QRVIntervalMaster im;
};

} // namespace

TEST_F(QRVIntervalMasterTest, IntervalsAboveARoot)
{
    struct Case {
        const char* code;
        int root;
        int expected;
    };
    // The result is the root plus the code's semitone distance; an unknown, empty or lower-case
    // code adds nothing, so p5 returns 60 unchanged.
    const Case cases[] = {
        {"PU", 60, 60}, {"m2", 60, 61}, {"d5", 60, 66},   {"P5", 60, 67}, {"M7", 60, 71}, {"P8", 60, 72},
        {"M3", 62, 66}, {"m6", 0, 8},   {"nope", 60, 60}, {"", 45, 45},   {"p5", 60, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(im.intervalStringToMidi(c.code, c.root), c.expected) << c.code;
}

TEST_F(QRVIntervalMasterTest, IntervalStringsJoinRootAndTopBySeparator)
{
    EXPECT_EQ(im.harmonicIntervalString("M3", 62), "62-66");
    EXPECT_EQ(im.melodicIntervalString("M3", 62), "62 66");
    EXPECT_EQ(im.intervalCodeStringToMidiString("P8", 48, true), "48-60");
    EXPECT_EQ(im.intervalCodeStringToMidiString("P8", 48, false), "48 60");
    // An unknown code joins the root with itself.
    EXPECT_EQ(im.intervalCodeStringToMidiString("unknown", 50, true), "50-50");
}

TEST_F(QRVIntervalMasterTest, IntervalTexts)
{
    EXPECT_EQ(im.intervalDisplayJazz("M7"), "Maj7");
    EXPECT_EQ(im.intervalDisplayJazz("d5"), "b5");
    EXPECT_EQ(im.intervalDisplayJazz("P8"), "P8");
    EXPECT_EQ(im.intervalTitle("PU"), "Perfect Unison");
    EXPECT_EQ(im.intervalTitle("d5"), "diminished 5th");
    EXPECT_EQ(im.intervalDisplay("m6"), "m6");
    EXPECT_EQ(im.intervalTitle("X"), "");
    EXPECT_EQ(im.intervalDisplay("X"), "");
    EXPECT_EQ(im.intervalDisplayJazz("X"), "");
    EXPECT_EQ(im.intervalStringToMidiDistanceDict.size(), 13);
}

TEST_F(QRVIntervalMasterTest, ChordNotes)
{
    struct Case {
        QString code;
        bool isTriads;
        bool includeRoot;
        int root;
        std::vector<int> expected;
    };
    // isTriads picks the triad or seventh table and includeRoot puts the root first. A code
    // missing from the chosen table falls back to that table's major chord, so m read against the
    // seventh table gives 64 67 71 above 60.
    const Case cases[] = {
        {"m7", false, true, 60, {60, 63, 67, 70}},
        {"", true, false, 48, {52, 55}},
        {"", true, true, 48, {48, 52, 55}},
        {"sus2", true, true, 50, {50, 52, 57}},
        {"+", true, false, 60, {64, 68}},
        {"o7", false, true, 59, {59, 62, 65, 68}},
        {"7sus4", false, true, 55, {55, 60, 62, 65}},
        // Unknown codes fall back to the major triad or the major seventh.
        {"zzz", true, true, 60, {60, 64, 67}},
        {"zzz", false, true, 60, {60, 64, 67, 71}},
        // A seventh code is not a triad code and the other way round.
        {"m7", true, true, 60, {60, 64, 67}},
        {"m", false, false, 60, {64, 67, 71}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(im.chordStringToMidis(c.code, c.root, c.isTriads, c.includeRoot), c.expected)
            << c.code.toStdString() << " triads=" << c.isTriads;
}

TEST_F(QRVIntervalMasterTest, ChordStringsAndElementTypes)
{
    EXPECT_EQ(im.chordCodeStringToMidiString("o7", 59, false, false), "59 62 65 68");
    EXPECT_EQ(im.chordCodeStringToMidiString("m7", 60, false, true), "60-63-67-70");
    EXPECT_EQ(im.chordCodeStringToMidiString("m", 57, true, true), "57-60-64");

    EXPECT_EQ(im.elementMidiString("P5", KMusicElements::kInterval, 60, true), "60-67");
    EXPECT_EQ(im.elementMidiString("m", KMusicElements::kTriad, 60, false), "60 63 67");
    EXPECT_EQ(im.elementMidiString("7", KMusicElements::kSeventh, 60, true), "60-64-67-70");
    // Any other type reads the seventh-chord table.
    EXPECT_EQ(im.elementMidiString("7", 5, 60, true), "60-64-67-70");
    // Since m is no seventh code, type 5 falls back to the major seventh, 60-64-67-71.
    EXPECT_EQ(im.elementMidiString("m", 5, 60, true), "60-64-67-71");
}

TEST_F(QRVIntervalMasterTest, ChordTexts)
{
    EXPECT_EQ(im.triadTitle(""), "Major");
    EXPECT_EQ(im.triadDisplay(""), "");
    EXPECT_EQ(im.triadDisplayJazz("o"), "t");
    EXPECT_EQ(im.triadDisplayJazz("sus4"), kSus + "4");
    EXPECT_EQ(im.seventhTitle("m7b5"), "half-dim. (m7b5)");
    EXPECT_EQ(im.seventhDisplay("omaj7"), "o(maj7)");
    EXPECT_EQ(im.seventhDisplayJazz("7sus4"), "7" + kSus + "4");
    EXPECT_EQ(im.seventhDisplayJazz("mmaj7"), ".^");
    EXPECT_EQ(im.seventhTitle("m"), "");
    EXPECT_EQ(im.triadTitle("maj7"), "");
    // Six triad codes and twelve seventh codes; asking a title from the wrong table, as
    // seventhTitle of m, gives an empty text.
    EXPECT_EQ(im.triadsStringToMidisDict.size(), 6);
    EXPECT_EQ(im.seventhsStringToMidisDict.size(), 12);
}

TEST_F(QRVIntervalMasterTest, RandomSingleIntervalStaysInRangeAndList)
{
    // 400 draws over a five-note root range make it all but certain that every root 40-44 and
    // every distance 3, 7 and 11 turns up, and with the fixed seed the result is the same each
    // run.
    const QStringList codes = {"m3", "P5", "M7"};
    QSet<int> distances;
    QSet<int> roots;
    for (int i = 0; i < 400; ++i) {
        const auto melodic = midisOf(im.randomMelodicIntervalString(codes, 40, 44), " ");
        const auto harmonic = midisOf(im.randomHarmonicIntervalString(codes, 40, 44), "-");
        for (const auto& m : {melodic, harmonic}) {
            ASSERT_EQ(m.size(), 2u);
            EXPECT_GE(m[0], 40);
            EXPECT_LE(m[0], 44);
            roots.insert(m[0]);
            distances.insert(m[1] - m[0]);
        }
    }
    // Both ends of the root range and every code are reachable.
    EXPECT_EQ(roots, QSet<int>({40, 41, 42, 43, 44}));
    EXPECT_EQ(distances, QSet<int>({3, 7, 11}));
}

TEST_F(QRVIntervalMasterTest, RandomIntervalFromEmptyListIsUnison)
{
    for (int i = 0; i < 20; ++i) {
        // With no codes the interval is a unison on the drawn root; a range of 60 to 60 fixes the
        // harmonic string at 60-60.
        const auto m = midisOf(im.randomMelodicIntervalString({}, 60, 72), " ");
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0], m[1]);
        const auto h = midisOf(im.randomHarmonicIntervalString({}, 60, 60), "-");
        EXPECT_EQ(h, std::vector<int>({60, 60}));
    }
}

// A random list holds one more string than the count asked for, each code at
// most once, never more strings than codes.
TEST_F(QRVIntervalMasterTest, RandomIntervalListsUseEachCodeOnce)
{
    const QStringList five = {"m2", "M3", "P4", "P5", "M6"};
    struct Case {
        int returnCount;
        QStringList codes;
        std::size_t expectedCount;
    };
    // Each case is count, codes, expected size: 3 over five codes gives 4, 9 is capped at 5, -1
    // and an empty list give none, and two codes cap 3 at 2.
    const Case cases[] = {
        {3, five, 4}, {3, {"m2", "P5"}, 2}, {0, five, 1}, {4, five, 5}, {9, five, 5}, {-1, five, 0}, {3, {}, 0},
    };
    for (const Case& c : cases) {
        for (bool harmonic : {false, true}) {
            const QStringList list = harmonic
                ? im.randomHarmonicIntervalsArrayString(c.returnCount, c.codes, false, 50, 60)
                : im.randomMelodicIntervalsArrayString(c.returnCount, c.codes, false, 50, 60);
            ASSERT_EQ(static_cast<std::size_t>(list.size()), c.expectedCount) << c.returnCount;
            QSet<int> seen;
            for (const QString& s : list) {
                const auto m = midisOf(s, harmonic ? "-" : " ");
                ASSERT_EQ(m.size(), 2u) << s.toStdString();
                EXPECT_GE(m[0], 50);
                EXPECT_LE(m[0], 60);
                const int d = m[1] - m[0];
                bool known = false;
                for (const QString& code : c.codes)
                    known |= im.intervalStringToMidiDistanceDict.value(code) == d;
                EXPECT_TRUE(known) << s.toStdString();
                EXPECT_FALSE(seen.contains(d)) << "code used twice: " << s.toStdString();
                seen.insert(d);
            }
        }
    }
}

// With the shared-root flag all eleven strings start on one root; without it, eleven draws over
// 30-90 with the fixed seed land on more than one root.
TEST_F(QRVIntervalMasterTest, RandomListsShareTheRootOnlyWhenAsked)
{
    const QStringList codes = {"m2", "M2", "m3", "M3", "P4", "d5", "P5", "m6", "M6", "m7", "M7"};
    for (int round = 0; round < 10; ++round) {
        const QStringList same = im.randomMelodicIntervalsArrayString(10, codes, true, 30, 90);
        ASSERT_EQ(same.size(), 11);
        QSet<int> roots;
        for (const QString& s : same)
            roots.insert(midisOf(s, " ")[0]);
        EXPECT_EQ(roots.size(), 1);
    }
    QSet<int> roots;
    for (const QString& s : im.randomHarmonicIntervalsArrayString(10, codes, false, 30, 90))
        roots.insert(midisOf(s, "-")[0]);
    EXPECT_GT(roots.size(), 1);
}

TEST_F(QRVIntervalMasterTest, RandomChordListsBuildChordsOfTheRightTable)
{
    const QStringList triads = {"", "m", "o", "+"};
    // The last argument picks the triad table when true and the seventh table when false, matching
    // the isTriads argument used to build the allowed strings.
    const QStringList list = im.randomHarmonicChordsArrayString(1, triads, true, 60, 60, true);
    ASSERT_EQ(list.size(), 2);
    QSet<QString> allowed;
    for (const QString& code : triads)
        allowed.insert(im.chordCodeStringToMidiString(code, 60, true, true));
    EXPECT_TRUE(allowed.contains(list[0]));
    EXPECT_TRUE(allowed.contains(list[1]));
    EXPECT_NE(list[0], list[1]);

    const QStringList sevenths = {"7", "m7", "o7"};
    // Asking for six sevenths from three codes returns each code once, so the set equals all three
    // chords.
    const QStringList melodic = im.randomMelodicChordsArrayString(5, sevenths, true, 48, 48, false);
    ASSERT_EQ(melodic.size(), 3);
    QSet<QString> expected;
    for (const QString& code : sevenths)
        expected.insert(im.chordCodeStringToMidiString(code, 48, false, false));
    EXPECT_EQ(QSet<QString>(melodic.begin(), melodic.end()), expected);
}

// Every code of the list can come first: the shuffle reaches every position.
TEST_F(QRVIntervalMasterTest, RandomListShuffleReachesEveryCode)
{
    const QStringList codes = {"m2", "M3", "P5", "M7"};
    QSet<QString> firsts;
    for (int i = 0; i < 200; ++i)
        firsts.insert(im.randomMelodicIntervalsArrayString(0, codes, true, 60, 60).value(0));
    EXPECT_EQ(firsts.size(), 4);
}
