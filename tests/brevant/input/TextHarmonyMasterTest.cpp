// The chord-symbol dictionary: loading, scoring a typed chord's tensions
// against each symbol, and the readings of a chord in a key on a style map.
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"

#include <gtest/gtest.h>

namespace {

QByteArray scale(int id, const char* tensions)
{
    return QStringLiteral("<scale><catID>%1</catID><scaleID>%1</scaleID><scaleName>s%1</scaleName>"
                          "<chordSymbolWithTensions>x</chordSymbolWithTensions><tenstionsString>%2</tenstionsString>"
                          "</scale>")
        .arg(id)
        .arg(QString::fromUtf8(tensions))
        .toUtf8();
}

QByteArray chord(int id, const char* type, const QByteArray& scales)
{
    return "<chord><chordID>" + QByteArray::number(id) + "</chordID><simpleChordString>" + type +
        "</simpleChordString>" + scales + "</chord>";
}

// A small dictionary: maj7 and 6 on Ionian, m7 on Dorian (2) and Aeolian
// (3), 7 on Mixolydian (1) and Phrygian Dominant (15), and last 7b5 with a
// natural ninth only.
const QRVTextHarmonyMaster& dictionary()
{
    static const QRVTextHarmonyMaster d(
        "<chordSymbols>" + chord(65, "maj7", scale(0, "9,13")) + chord(71, "6", scale(0, "9")) +
        chord(69, "m7", scale(2, "9,11,13") + scale(3, "9,11")) +
        chord(77, "7", scale(1, "9,13") + scale(15, "b9,b13")) + chord(99, "7b5", scale(13, "9")) + "</chordSymbols>");
    return d;
}

QRVAnalysisStyleMap::Function function(qint64 id, int root, std::vector<QRVAnalysisStyleMap::Pair> pairs,
                                       qint64 inversion = -1)
{
    QRVAnalysisStyleMap::Function f;
    f.originalID = id;
    f.rootAboveTonic = root;
    f.inversionPermited = inversion;
    f.pairs = std::move(pairs);
    // A dominant seventh on the function's root: B, D and F over G.
    f.bassAboveTonicByInversion[1] = (root + 4) % 12;
    f.bassAboveTonicByInversion[2] = (root + 7) % 12;
    f.bassAboveTonicByInversion[3] = (root + 10) % 12;
    return f;
}

// I, ii, i (minor tonic), V and V in first inversion, in a key on C.
const QRVAnalysisStyleMap& styleMap()
{
    static const QRVAnalysisStyleMap map = [] {
        QRVAnalysisStyleMap m;
        m.functions.push_back(function(0, 0, {{65, 0, true, true, "maj7"}, {71, 0, true, false, "6"}}));
        m.functions.push_back(function(1, 2, {{69, 2, true, true, "m7"}, {69, 3, false, false, "m7"}}));
        m.functions.push_back(function(3, 7, {{77, 1, true, true, "7"}, {77, 15, true, false, "7(b9)"}}));
        m.functions.push_back(function(5, 0, {{69, 2, true, true, "m7"}, {69, 3, true, false, "m7"}}));
        m.functions.push_back(function(30, 7, {{77, 1, true, true, "7"}}, 1));
        return m;
    }();
    return map;
}

struct Reading {
    qint64 id;
    qint64 chord;
    qint64 scale;
    qint64 points;
    bool operator==(const Reading&) const = default;
};

std::vector<Reading> readings(const char* text, int key, qint64 mapInt = 1, bool allowim7 = false)
{
    QRVTextNote note(QString::fromUtf8(text));
    std::vector<Reading> out;
    for (const auto& r : dictionary().candidates(note, key, mapInt, allowim7, styleMap()))
        out.push_back({r.originalID, r.chordID, r.scaleID, r.points});
    return out;
}

void PrintTo(const Reading& r, std::ostream* os)
{
    *os << "{" << r.id << "," << r.chord << "," << r.scale << "," << r.points << "}";
}

TEST(QRVTextHarmonyMaster, TensionPointsFollowTheRules)
{
    const std::tuple<const char*, const char*, qint64> cases[] = {
        {"", "", 30},
        {"", "9", 30},
        {"", "11", 30},
        {"", "13", 30},
        {"", "b9", 28},
        {"", "b9,#9", 26},
        {"b9", "b9", 32},
        {"b9", "9", 0},
        {"b9", "#9", 31},
        {"#11", "11", 0},
        {"", "#11", 28},
        {"11", "#11", -2},
        {"b13", "13", 0},
        {"13", "b13", 0},
        {"b13", "b13", 32},
        {"b9", "9,b9", 2}, // a reset is not final
        {"b9,#9,b13", "b9,#9,b13", 37},
    };
    for (const auto& [typed, symbol, points] : cases)
        EXPECT_EQ(QRVTextHarmonyMaster::symbolPoints(QString::fromUtf8(typed).split(QLatin1Char(',')),
                                                     QString::fromUtf8(symbol).split(QLatin1Char(','))),
                  points)
            << "typed " << typed << " symbol " << symbol;
}

TEST(QRVTextHarmonyMaster, TheDictionaryLoadsItsChordsAndSymbols)
{
    ASSERT_EQ(dictionary().chords.size(), 5u);
    EXPECT_EQ(dictionary().typeOfChord(69), QStringLiteral("m7"));
    EXPECT_EQ(dictionary().chords[2].chordScaleSymbols.size(), 2u);
    EXPECT_EQ(dictionary().chords[2].scaleIDToIndexDict.value(3), 1);
    EXPECT_TRUE(QRVTextHarmonyMaster(QByteArray("<chordSymbols><chord>")).chords.empty());
}

TEST(QRVTextHarmonyMaster, ScoredSymbolsRankTheTypedTensions)
{
    QRVTextNote flatNine(QStringLiteral("G7(b9)"));
    const auto scored = dictionary().scoredSymbols(flatNine);
    ASSERT_EQ(scored.size(), 1u); // Mixolydian's natural ninth is dropped
    EXPECT_EQ(scored[0].scaleID, 15);
    EXPECT_EQ(scored[0].points, 32);
    QRVTextNote plain(QStringLiteral("G7"));
    const auto both = dictionary().scoredSymbols(plain);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].scaleID, 1); // 30 before 28
    EXPECT_EQ(both[1].points, 28);
    // The last chord of the dictionary keeps a 0-point entry when all its
    // symbols are dropped; another chord gives none.
    QRVTextNote last(QStringLiteral("C7b5(b9)"));
    const auto fallback = dictionary().scoredSymbols(last);
    ASSERT_EQ(fallback.size(), 1u);
    EXPECT_EQ(fallback[0].points, 0);
    // A chord this small dictionary does not hold gives none.
    QRVTextNote unknown(QStringLiteral("Cm7b5"));
    EXPECT_TRUE(dictionary().scoredSymbols(unknown).empty());
}

TEST(QRVTextHarmonyMaster, CandidatesInAKey)
{
    // A default pair counts four times; so does the sixth on the tonic.
    EXPECT_EQ(readings("Cmaj7", 0), (std::vector<Reading>{{0, 65, 0, 120}}));
    EXPECT_EQ(readings("C6", 0), (std::vector<Reading>{{0, 71, 0, 120}}));
    EXPECT_EQ(readings("Bbmaj7", 10), (std::vector<Reading>{{0, 65, 0, 120}}));
    EXPECT_TRUE(readings("Cmaj7", 5).empty());
    // On map 0 every pair counts; on another map only the included ones.
    EXPECT_EQ(readings("Dm7", 0), (std::vector<Reading>{{1, 69, 2, 120}}));
    EXPECT_EQ(readings("Dm7", 0, 0), (std::vector<Reading>{{1, 69, 2, 120}, {1, 69, 3, 30}}));
    // The minor tonic is no minor seventh without allowim7, nor on Dorian.
    EXPECT_EQ(readings("Cm7", 0), (std::vector<Reading>{}));
    EXPECT_EQ(readings("Cm7", 0, 1, true), (std::vector<Reading>{{5, 69, 3, 30}}));
    // A flat ninth reads the dominant on its Phrygian pair only.
    EXPECT_EQ(readings("G7(b9)", 0), (std::vector<Reading>{{3, 77, 15, 32}}));
    EXPECT_EQ(readings("G7", 0), (std::vector<Reading>{{3, 77, 1, 120}, {3, 77, 15, 28}}));
}

TEST(QRVTextHarmonyMaster, AFixedInversionNeedsItsBass)
{
    // V in first inversion is offered for G7/B only; a root-position or
    // second-inversion G7 is plain V.
    const auto overB = readings("G7/B", 0);
    ASSERT_EQ(overB.size(), 3u);
    EXPECT_EQ(overB[1], (Reading{30, 77, 1, 120}));
    for (const char* text : {"G7", "G7/D", "G7/C"})
        for (const Reading& r : readings(text, 0))
            EXPECT_NE(r.id, 30) << text;
}

} // namespace
