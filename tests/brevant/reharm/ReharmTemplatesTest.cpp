/*
 * Checks the cliché generators, which replace one long chord with a run of shorter chords. Each
 * test builds a one-chord list through the fixture, passes it to an apply call with a generator,
 * and compares every output chord's scale, chord, inversion, tick length and start beat through
 * made and expectMade. Other checks cover what a cliché carries over from the replaced chord,
 * where it must leave the chord alone, and the meter, which setMeter writes into the shared rhythm
 * settings before the apply call reads it.
 */
#include "ReharmSupport.h"
#include "common/QtPrinters.h"

using namespace reharmtest;

namespace {

// One output chord reduced to the five fields these tests compare; start is in beats, as chord()
// takes it.
struct Made {
    qint64 scale;
    qint64 chordID;
    qint64 inversion;
    qint64 ticks;
    qint64 start;
};

// Keeps list order, so index i lines up with expected[i].
std::vector<Made> made(const QRVFunctionsList& fl)
{
    std::vector<Made> out;
    for (const auto& c : fl.list)
        out.push_back(
            {c->realScaleID, c->realChordID, c->inversionID, c->durationInTicks, c->noteIndexFromProgressionXML});
    return out;
}

void expectMade(const QRVFunctionsList& fl, const std::vector<Made>& expected, const char* what)
{
    const auto got = made(fl);
    // The ASSERT stops on a wrong count before either vector is indexed past its end; each field
    // is then checked on its own, so a failure names the chord and the field.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].scale, expected[i].scale) << what << " chord " << i;
        EXPECT_EQ(got[i].chordID, expected[i].chordID) << what << " chord " << i;
        EXPECT_EQ(got[i].inversion, expected[i].inversion) << what << " chord " << i;
        EXPECT_EQ(got[i].ticks, expected[i].ticks) << what << " chord " << i;
        EXPECT_EQ(got[i].start, expected[i].start) << what << " chord " << i;
    }
}

// The major line cliché (maj7, 6, aug, 6) over a two-bar major chord in 4/4
// keeps the function, key and minor flag and sits on a pedal.
TEST_F(ReharmFixture, MajorLineClicheInFourFour)
{
    QRVFunctionsList fl;
    // Two 4/4 bars of 7680 ticks, starting on beat 8, a bar line.
    fl.list = {chord(10, 7680, 8, 0, 65)};
    // A key interval other than the fixture's default, so the loop below can see it copied to
    // every new chord.
    fl.list[0]->intervalIDToStartingMapRoot = 17;
    const auto out = engine.applyCliche(fl, 3, &QRVReharmMaster::lineClicheTwoBars);
    // 7680 ticks split into four chords of 1920 ticks, two beats each at 960 ticks per beat, so
    // the starts run 8, 10, 12, 14.
    expectMade(*out, {{0, 65, 0, 1920, 8}, {0, 71, 0, 1920, 10}, {19, 21, 0, 1920, 12}, {0, 71, 0, 1920, 14}},
               "two bars");
    for (const auto& c : out->list) {
        EXPECT_EQ(fid(*c), 10);
        EXPECT_EQ(c->intervalIDToStartingMapRoot, 17);
        EXPECT_FALSE(c->isMapInMinor);
        EXPECT_EQ(c->pedalIntervalIDToMyMapRoot, 2);
    }
    // Off the bar line, on a modulation or in an inversion: no cliché.
    for (int k = 0; k < 3; ++k) {
        QRVFunctionsList other;
        // k = 0 starts on beat 6, in the middle of a 4/4 bar; k = 1 marks a modulation; k = 2 sets
        // an inversion. Each case must return the single input chord.
        other.list = {chord(10, 7680, k == 0 ? 6 : 8, 0, 65)};
        if (k == 1)
            other.list[0]->isModulation = true;
        if (k == 2)
            other.list[0]->inversionID = 2;
        EXPECT_EQ(engine.applyCliche(other, 3, &QRVReharmMaster::lineClicheTwoBars)->list.size(), 1u) << k;
    }
}

TEST_F(ReharmFixture, ClichesInThreeFour)
{
    // After SetUp's 4/4, 11520 ticks are four 3/4 bars of 12 beats, so each of the four template
    // chords gets 2880 ticks (three beats) and the starts run 0, 3, 6, 9.
    setMeter(3);
    QRVFunctionsList fl;
    fl.list = {chord(0, 11520, 0, 0, 71)};
    expectMade(*engine.applyCliche(fl, 3, &QRVReharmMaster::lineClicheTripleMeter),
               {{0, 65, 0, 2880, 0}, {0, 71, 0, 2880, 3}, {19, 21, 0, 2880, 6}, {0, 71, 0, 2880, 9}}, "major 3/4");
    QRVFunctionsList minor;
    minor.list = {chord(1, 11520, 0, 2, 69)};
    expectMade(*engine.applyBassCliche(minor, 3),
               {{2, 56, 0, 2880, 0}, {7, 128, 3, 2880, 3}, {2, 69, 3, 2880, 6}, {2, 75, 3, 2880, 9}}, "bass 3/4");
    QRVFunctionsList again;
    again.list = {chord(1, 11520, 0, 2, 69)};
    // The four-bar bass cliché does not fit four 3/4 bars, so the chord comes back alone.
    EXPECT_EQ(engine.applyBassClicheFourBars(again, 3)->list.size(), 1u);
}

// A cliché whose chords would not fill the replaced span leaves the chord
// alone: otherwise the song would change its length (four 3/4 bars under the
// four-bar 4/4 templates, or any template in 2/4 and 6/8).
TEST_F(ReharmFixture, ClicheOnlyWhereItsTemplatesFillTheChord)
{
    struct Case {
        qint64 numerator;
        qint64 denominator;
        qint64 ticks;
        qint64 scale;
        qint64 chordID;
        QRVReharmMaster::Generated (*generator)(const QRVStoredFunction&);
    };
    // Each case pairs a meter and a chord length that the generator's chords cannot fill exactly.
    const Case cases[] = {
        {3, 4, 11520, 2, 69, &QRVReharmMaster::scale2ClicheFourBars},
        {2, 4, 3840, 0, 65, &QRVReharmMaster::lineClicheTwoBars},
        {2, 4, 7680, 0, 65, &QRVReharmMaster::lineClicheFourBars},
        {6, 8, 5760, 2, 69, &QRVReharmMaster::scale2Cliche},
        {6, 8, 11520, 2, 69, &QRVReharmMaster::bassClicheFourBars},
        {5, 4, 9600, 0, 65, &QRVReharmMaster::lineClicheTwoBars},
    };
    for (const Case& c : cases) {
        setMeter(c.numerator, c.denominator);
        QRVFunctionsList fl;
        fl.list = {chord(0, c.ticks, 0, c.scale, c.chordID)};
        const auto out = engine.applyCliche(fl, 3, c.generator);
        ASSERT_EQ(out->list.size(), 1u) << c.numerator << "/" << c.denominator;
        // The same duration shows that the chord was kept whole rather than shortened.
        EXPECT_EQ(out->list[0]->durationInTicks, c.ticks);
    }
}

TEST_F(ReharmFixture, MinorLineClichesByScale)
{
    struct Case {
        qint64 scale;
        qint64 chordID;
        std::vector<Made> expected;
    };
    // Scale 2 gives four two-beat chords; scales 3 and 4 end on one 3840-tick chord, so three
    // chords still cover 1920 + 1920 + 3840 = 7680 ticks.
    const Case cases[] = {
        {2, 69, {{2, 56, 0, 1920, 0}, {7, 128, 0, 1920, 2}, {2, 69, 0, 1920, 4}, {2, 75, 0, 1920, 6}}},
        {3, 69, {{3, 56, 0, 1920, 0}, {7, 128, 0, 1920, 2}, {3, 69, 0, 3840, 4}}},
        {4, 69, {{4, 56, 0, 1920, 0}, {7, 128, 0, 1920, 2}, {4, 69, 0, 3840, 4}}},
    };
    for (const Case& c : cases) {
        QRVFunctionsList fl;
        fl.list = {chord(1, 7680, 0, c.scale, c.chordID)};
        expectMade(*engine.applyScaleCliche(fl, 3), c.expected, "scale cliché");
    }
}

// The dominant cliché (7, 7sus4, 7b5, 7) keeps the minor flag except on its
// last chord, which is always written in the major-key map.
TEST_F(ReharmFixture, DominantClicheMinorFlags)
{
    QRVFunctionsList fl;
    fl.list = {chord(3, 7680, 0, 1, 77)};
    fl.list[0]->isMapInMinor = true;
    const auto out = engine.applyDominantCliche(fl, 3, 0);
    expectMade(*out, {{1, 77, 0, 1920, 0}, {146, 124, 0, 1920, 2}, {25, 99, 0, 1920, 4}, {137, 77, 0, 1920, 6}},
               "dominant");
    // Only the last chord, on pair 137/77, is written in the major-key map.
    const bool minor[] = {true, true, true, false};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(out->list[i]->isMapInMinor, minor[i]) << i;
    QStringList written;
    for (const auto& c : out->list)
        written << name(*c);
    EXPECT_EQ(written, (QStringList{"G7", "G7sus4", "G7b5", "G7b9"}));
    // The other variant re-scales a Mixolydian dominant to a 7b9 sound.
    QRVFunctionsList one;
    one.list = {chord(3, 3840, 0, 1, 77)};
    const auto rescaled = engine.applyDominantCliche(one, 3, 1);
    ASSERT_EQ(rescaled->list.size(), 1u);
    EXPECT_EQ(rescaled->list[0]->realChordID, 77);
    // Either scale is accepted under chord 77.
    EXPECT_TRUE(rescaled->list[0]->realScaleID == 137 || rescaled->list[0]->realScaleID == 15);
}

} // namespace
