// The shapes table per chord-scale pair over the real pair database and a
// small catalogue: the filters, the candidates, the random and the close
// choice with their fallbacks, and the pairs that have no shape.
#include "Brevant/instruments/QRVGuitarChordsMaster.h"
#include "Brevant/instruments/QRVPairsGuitarChordsMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/RandomSource.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>
#include <set>

namespace {

const std::vector<QRVStoredStructureChordPair>& pairs()
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    return QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
}

// The catalogue id of the pair of a scale and chord symbol.
qint64 pairID(const QString& scale, const QString& chord)
{
    for (const auto& p : pairs())
        if (p.name == scale && p.chordSymbolNormalText == chord)
            return p.catMID;
    ADD_FAILURE() << "no pair " << scale.toStdString() << " " << chord.toStdString();
    return -1;
}

QByteArray catalogue(const QStringList& data)
{
    QByteArray xml = "<gs>";
    for (int i = 0; i < data.size(); ++i)
        xml += QStringLiteral("<g><id>%1</id><name>s%1</name><data>%2</data></g>").arg(i + 1).arg(data[i]).toUtf8();
    return xml + "</gs>";
}

struct Table {
    QRVGuitarChordsMaster shapes;
    QRVPairsGuitarChordsMaster table;
    explicit Table(const QStringList& data)
        : shapes(catalogue(data))
        , table(shapes)
    {
        table.buildPairsGuitarChords(pairs());
    }
    std::set<qint64> listed(qint64 pair) const
    {
        std::set<qint64> ids;
        for (const auto& g : table.pairsGuitarChords[size_t(pair)].gChords)
            ids.insert(g.gChordID);
        return ids;
    }
};

// Shapes (frets and types low string first, barre strings).
const QString cFormTriad = "0,4,3,1,2,1,0,1,0,0,0,0,0,0";     // R 3 5 R 3, root on string 5
const QString m7DoubledThird = "1,0,1,1,1,4,1,0,0,0,0,0,0,0"; // R b7 b3 5 b3, root on string 6
const QString m7Shell = "1,0,1,1,0,0,1,0,0,0,0,0,0,0";        // R b7 b3, root on string 6
const QString augTriad = "0,3,2,1,1,0,0,1,0,0,0,0,0,0";       // R 3 #5 R, root on string 5
const QString sixShape = "2,0,1,3,2,0,1,0,0,0,0,0,0,0";       // R 6 3 5, root on string 6
const QString maj7Shape = "1,0,2,2,1,0,1,0,0,0,0,0,0,0";      // R 7 3 5
const QString maj9Root5 = "0,2,1,3,2,0,0,1,0,0,0,0,0,0";      // R 3 7 9, root on string 5
const QString maj9Root6 = "1,0,2,2,1,3,1,0,0,0,0,0,4,2";      // R 7 3 5 9, root on string 6

TEST(PairsGuitarChordsMaster, KeepsAShapeOnlyWhenItsNotesLieInTheScaleAndEveryGuideToneSounds)
{
    const Table t({cFormTriad, m7DoubledThird, sixShape, maj7Shape});
    const qint64 major = pairID("Ionian", ""), six = pairID("Ionian", "6"), maj7 = pairID("Ionian", "maj7");
    const qint64 dorianM6 = pairID("Dorian", "m6"), dorianM7 = pairID("Dorian", "m7");
    // A doubled third does not stand for the sixth: the triad serves the
    // triad, not the 6 chord; an m7 shape with two thirds is no m6 shape.
    EXPECT_TRUE(t.listed(major).count(1));
    EXPECT_FALSE(t.listed(six).count(1));
    EXPECT_TRUE(t.listed(six).count(3));
    EXPECT_FALSE(t.listed(dorianM6).count(2));
    EXPECT_TRUE(t.listed(dorianM7).count(2));
    // A major seventh lies outside Dorian.
    EXPECT_TRUE(t.listed(maj7).count(4));
    EXPECT_FALSE(t.listed(dorianM7).count(4));
    // The default shape (index 0) is a major triad.
    EXPECT_TRUE(t.listed(major).count(0));
}

// A chord with a perfect fifth leaves it out only for a colour: a three-note
// shell of an m7 sounds thinner than its name, and a major triad whose scale
// holds a sharp fifth (Bebop Major) got the augmented triad.
TEST(PairsGuitarChordsMaster, RegressionAPerfectFifthGaveWayToNoColour)
{
    const Table t({cFormTriad, m7DoubledThird, m7Shell, augTriad});
    const qint64 dorianM7 = pairID("Dorian", "m7"), bebopMajor = pairID("Bebop Major", "");
    EXPECT_TRUE(t.listed(dorianM7).count(2));
    EXPECT_FALSE(t.listed(dorianM7).count(3));
    EXPECT_TRUE(t.listed(bebopMajor).count(1));
    EXPECT_FALSE(t.listed(bebopMajor).count(4));
}

TEST(PairsGuitarChordsMaster, CountsTensionsPerStringAndFitsCandidatesToTheLowFrets)
{
    const Table t({maj7Shape, maj9Root5});
    const qint64 maj7 = pairID("Ionian", "maj7");
    const auto& list = t.table.pairsGuitarChords[size_t(maj7)].gChords;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].tensionAmount, 0);
    EXPECT_EQ(list[1].tensionAmount, 1);
    // Root E on a string-6 shape lies at fret 12: beyond the low frets.
    struct Case {
        qint64 root;
        size_t candidates;
    };
    for (const Case c : {Case{0, 2}, Case{4, 1}, Case{9, 1}}) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(t.table.guitarChords(maj7, c.root).size(), c.candidates);
    }
}

TEST(PairsGuitarChordsMaster, TheCloseChoiceTakesTheNearestShapes)
{
    // On C the string-5 shape sits at fret 3, the string-6 shape at fret 8.
    const Table t({maj9Root5, maj9Root6});
    const qint64 maj7 = pairID("Ionian", "maj7");
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        plat::RandomSource::seed(seed);
        const auto chosen = t.table.closestGuitarChord(maj7, 0, 1);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->fretOnRootString(0), 3);
    }
    // On B (string 5 at fret 2, string 6 at fret 7) each previous position
    // finds the shape within 1 fret of it.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        plat::RandomSource::seed(seed);
        EXPECT_EQ(t.table.closestGuitarChord(maj7, 11, 3)->originalID, 1);
        EXPECT_EQ(t.table.closestGuitarChord(maj7, 11, 8)->originalID, 2);
    }
    plat::RandomSource::reseedFromEntropy();
}

TEST(PairsGuitarChordsMaster, FarFromThePreviousPositionTheCloseChoiceDrawsAmongAll)
{
    const Table t({maj9Root5, maj9Root6});
    const qint64 maj7 = pairID("Ionian", "maj7");
    // On B: string 5 at fret 2, string 6 at fret 7; from fret 20 both lie far.
    std::set<qint64> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        plat::RandomSource::seed(seed);
        seen.insert(t.table.closestGuitarChord(maj7, 11, 20)->originalID);
    }
    EXPECT_EQ(seen, (std::set<qint64>{1, 2}));
    plat::RandomSource::reseedFromEntropy();
}

TEST(PairsGuitarChordsMaster, APerfectFifthPrefersShapesWithTensionsInBothChoices)
{
    const Table t({maj7Shape, maj9Root6});
    const qint64 maj7 = pairID("Ionian", "maj7");
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        plat::RandomSource::seed(seed);
        EXPECT_EQ(t.table.closestGuitarChord(maj7, 5, 1)->originalID, 2);
        EXPECT_EQ(t.table.randomGuitarChord(maj7, 5)->originalID, 2);
    }
    plat::RandomSource::reseedFromEntropy();
}

// The 6 shape carries its root on the second of its frets: on F (string 6,
// fret 1) its fourth string would sound at fret 0, on F# it fits.
TEST(PairsGuitarChordsMaster, RegressionAShapeReachingBelowTheNutIsNeverGiven)
{
    const Table t({sixShape});
    const qint64 six = pairID("Ionian", "6");
    ASSERT_EQ(t.listed(six), (std::set<qint64>{1}));
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        plat::RandomSource::seed(seed);
        EXPECT_FALSE(t.table.closestGuitarChord(six, 5, 1)) << "seed " << seed;
        EXPECT_FALSE(t.table.randomGuitarChord(six, 5)) << "seed " << seed;
    }
    plat::RandomSource::reseedFromEntropy();
    EXPECT_TRUE(t.table.shapesAboveTheNut(six, 5).empty());
    EXPECT_TRUE(t.table.guitarChords(six, 5).empty());
    const auto onFSharp = t.table.closestGuitarChord(six, 6, 1);
    ASSERT_TRUE(onFSharp);
    // String 1 first; strings 1 and 5 do not sound.
    EXPECT_EQ(onFSharp->frets(6), (std::vector<qint64>{0, 2, 3, 1, 0, 2}));
    EXPECT_EQ(t.table.shapesAboveTheNut(six, 6).size(), 1u);
}

TEST(PairsGuitarChordsMaster, NoShapeForAnEmptyPairAnUnbuiltTableOrAnIdOutsideIt)
{
    const Table t({maj7Shape});
    const qint64 dorianM7 = pairID("Dorian", "m7");
    ASSERT_TRUE(t.table.pairsGuitarChords[size_t(dorianM7)].gChords.empty());
    QRVPairsGuitarChordsMaster unbuilt(t.shapes);
    struct Case {
        const char* what;
        const QRVPairsGuitarChordsMaster& table;
        qint64 pair;
    };
    const Case cases[] = {
        {"a pair without shapes", t.table, dorianM7},
        {"before the table is built", unbuilt, 1},
        {"an id past the table", t.table, 100000},
        {"a negative id", t.table, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.table.closestGuitarChord(c.pair, 0, 1));
        EXPECT_FALSE(c.table.randomGuitarChord(c.pair, 0));
        EXPECT_TRUE(c.table.guitarChords(c.pair, 0).empty());
    }
}


// The guitar panel names what a shape holds beside its pair: the tensions it
// adds and the chord tones it leaves out.
TEST(PairsGuitarChordsMaster, RegressionAShapeSaysWhichTensionsItAddsAndWhichChordTonesItLeavesOut)
{
    struct Case {
        const char* scale;
        const char* chord;
        std::vector<qint64> relative; // semitones above the root, as the strings sound
        const char* expected;
    };
    const Case cases[] = {
        {"Lydian", "maj7", {0, 6, 11, 16}, "#11, no 5"}, // xx3455 over F: F B E A
        {"Ionian", "maj7", {0, 11, 16, 19}, ""},         // R 7 3 5: the chord as named
        {"Ionian", "maj7", {0, 4, 11, 14}, "9, no 5"},
        {"Dorian", "m7", {0, 10, 15}, "no 5"},
        {"Mixolydian", "7", {0, 10, 16, 21}, "13, no 5"},
    };
    for (const Case& c : cases) {
        QRVGuitarChordData shape = QRVGuitarChordData::defaultShape();
        shape.relativeMidis = c.relative;
        EXPECT_EQ(QRVPairsGuitarChordsMaster::shapeTonesText(shape, pairID(c.scale, c.chord)), c.expected)
            << c.scale << " " << c.chord;
    }
    EXPECT_TRUE(QRVPairsGuitarChordsMaster::shapeTonesText(QRVGuitarChordData::defaultShape(), -1).isEmpty());
}

} // namespace
