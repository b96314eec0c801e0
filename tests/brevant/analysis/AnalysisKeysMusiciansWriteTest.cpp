// The keys a musician writes over whole charts: minor tunes in their minor
// key, blues heads and tunes that open on I7 in their key to the end, pop
// loops on their I, a chorale's half cadence in the key it pauses in.
#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

struct KeyCase {
    const char* chart; // chords by blanks, bars by "|"
    qint64 map;        // style map
    qint64 key;        // 0-11 major, 12-23 minor, for every chord
    bool allowim7 = false;
};

// The key of every chord of the chart as the analysis finds it; empty when
// it finds none.
std::vector<qint64> keysOf(const KeyCase& tc)
{
    static std::map<qint64, std::shared_ptr<const QRVAnalysisStyleMap>> maps;
    if (!maps.count(tc.map))
        maps[tc.map] = QRVAnalysisStyleMap::loadStyleMap(tc.map);
    std::vector<std::shared_ptr<QRVTextNote>> tokens;
    for (const QString& chord :
         QString::fromUtf8(tc.chart).split(QRegularExpression(QStringLiteral("[ |]+")), Qt::SkipEmptyParts))
        tokens.push_back(std::make_shared<QRVTextNote>(chord));
    QRVAnalysisRunner::Request r;
    r.mapNumber = tc.map;
    r.styleMap = maps[tc.map];
    r.allowim7 = tc.allowim7;
    r.logs = false;
    r.readings = std::make_shared<QRVChartReadingSource>(tokens, r.styleMap, tc.map, tc.allowim7,
                                                         QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    QRVAnalysisRunner runner;
    std::vector<qint64> keys;
    for (const auto& pair : runner.analyse(r))
        keys.push_back(pair.fn->keyMm);
    EXPECT_EQ(keys.size(), tokens.size()) << tc.chart << " on map " << tc.map;
    return keys;
}

void expectOneKey(const std::vector<KeyCase>& cases)
{
    for (const KeyCase& tc : cases) {
        const auto keys = keysOf(tc);
        EXPECT_EQ(keys, std::vector<qint64>(keys.size(), tc.key)) << tc.chart << " on map " << tc.map;
    }
}

// The tonic and a minor ii-V-i; with the switch for a minor-seventh tonic on,
// a tune whose i is a minor seventh.
TEST(AnalysisKeysMusiciansWrite, MinorTunesStayInTheirMinorKey)
{
    expectOneKey({
        {"Bm7b5 E7 | Am6", 1, 21},
        {"Bm7b5 E7 | Am6", 2, 21},
        {"Cm6 | Cm6 | Fm7 | Fm7 | Dm7b5 | G7 | Cm6", 1, 12},
        {"Cm6 | Cm6 | Fm7 | Fm7 | Dm7b5 | G7 | Cm6", 2, 12},
        {"Cm6 | Abmaj7 | Dm7b5 | G7 | Cm6 | Fm7 | Dm7b5 G7 | Cm6", 1, 12},
        {"Am7 | Bm7b5 E7 | Am7 | Dm7 | Bm7b5 E7 | Am7", 1, 21, true},
    });
}

// A minor tune that opens and closes on its i went to its relative major for
// the run round the circle of fifths (iv bVII bIII bVI iiø V).
TEST(AnalysisKeysMusiciansWrite, RegressionAMinorTuneKeepsItsKeyRoundTheCircleOfFifths)
{
    expectOneKey({
        {"Am6 | Am6 | Dm7 | G7 | Cmaj7 | Fmaj7 | Bm7b5 | E7 | Am6 | Dm7 | Bm7b5 E7 | Am6", 1, 21},
        {"Cm6 | Fm7 | Bb7 | Ebmaj7 | Abmaj7 | Dm7b5 | G7 | Cm6", 1, 12},
    });
}

// With minor-seventh tonics allowed, a minor tune's iv m7 is no new tonic and
// a major tune's m7s stay ii, iii and vi.
TEST(AnalysisKeysMusiciansWrite, WithMinorSeventhTonicsMinorAndMajorTunesKeepTheirKeys)
{
    expectOneKey({
        {"Dm7 | Dm7 | Gm7 | Gm7 | Em7b5 | A7 | Dm7 | Dm7 | Bbmaj7 | Bbmaj7 | Em7b5 | A7 | Dm7 | Dm7", 1, 14, true},
        {"Am7 | Am7 | Dm7 | Dm7 | Bm7b5 | E7 | Am7 | Am7", 1, 21, true},
        {"Cmaj7 | Am7 | Dm7 | G7 | Em7 | A7 | Dm7 G7 | Cmaj7", 1, 0, true},
    });
}

// A minor blues with its bVI7-V7 turnaround stays in its key (Ab7 is no
// blues I7 of Ab with G7 its V/III): a dominant seventh that slides a
// half step to another is that chord's approach, not a tonic.
TEST(AnalysisKeysMusiciansWrite, AMinorBluesStaysInItsMinorKey)
{
    expectOneKey({
        {"Cm7 | Cm7 | Fm7 | Fm7 | Cm7 | Cm7 | Ab7 | G7 | Cm7 | G7", 2, 12, true},
        {"Cm7 | Cm7 | Cm7 | Cm7 | Fm7 | Fm7 | Cm7 | Cm7 | Ab7 | G7 | Cm7 | G7", 2, 12, true},
    });
}

// A blues head ending on its turnaround went to A major on the blues map
// (A7 a blues I7, Dm7 iv, G7 bVII, C7 bIII), and a twelve-bar blues of
// dominant sevenths went to F major and C minor on the jazz map.
TEST(AnalysisKeysMusiciansWrite, RegressionBluesHeadsAndTheirTurnaroundStayInTheKey)
{
    expectOneKey({
        {"C7 | F7 | C7 | Gm7 C7 | F7 | F7 | C7 | A7 | Dm7 | G7 | C7 A7 | Dm7 G7", 1, 0},
        {"C7 | F7 | C7 | Gm7 C7 | F7 | F7 | C7 | A7 | Dm7 | G7 | C7 A7 | Dm7 G7", 2, 0},
        {"F7 | Bb7 | F7 | Cm7 F7 | Bb7 | Bb7 | F7 | D7 | Gm7 | C7 | F7 D7 | Gm7 C7", 2, 5},
        {"C7 | F7 | C7 | C7 | F7 | F7 | C7 | C7 | G7 | F7 | C7 | G7", 1, 0},
        {"C7 | F7 | C7 | C7 | F7 | F7 | C7 | A7 | Dm7 | G7 | C7 | C7", 1, 0},
        {"C7 A7 | Dm7 G7", 1, 0},
        {"C7 A7 | Dm7 G7", 2, 0},
    });
}

// A tune that opens on I7 keeps its key: "C7 F7" was V of IV going home.
TEST(AnalysisKeysMusiciansWrite, RegressionATuneOpeningOnISevenKeepsItsKey)
{
    expectOneKey({
        {"C7 | F7 | C7 | C7 | F7 | F7 | C7 | C7 | G7 | F7 | C7 | G7", 1, 0},
        {"C7 | F7 | C7 | C7 | F7 | F7 | C7 | C7 | G7 | F7 | C7 | G7", 2, 0},
        {"C7 | Bb7 | F7 | C7 | C7 | Bb7 | F7 | C7", 6, 0},
        {"C7 | C7 | Fmaj7 | Fmaj7 | D7 | D7 | Dm7 G7 | Cmaj7", 1, 0},
    });
}

// Pop loops that end on their IV were heard closing in IV (I-V-vi-IV as
// V/V-iii-I in F, I-bVII-IV as V-IV-I).
TEST(AnalysisKeysMusiciansWrite, RegressionPopLoopsStayOnTheirTonic)
{
    expectOneKey({
        {"C | G | Am | F | C | G | Am | F", 6, 0},
        {"G | D | Em | C | G | D | Em | C", 6, 7},
        {"C | Bb | F | C | C | Bb | F | F", 6, 0},
        {"C | C | Bb | F | C | C | Bb | F", 6, 0},
        {"D | C | G | D | D | C | G | G", 6, 2},
        {"C | G | Am | F | C | G | Am | F | C", 6, 0},
        {"C | Am | F | G | C | Am | F | G", 6, 0},
    });
}

// A pop song whose chords all lie in one major scale has no note that could
// take it to another key, yet it was heard in IV's key where it ends on a
// held IV or its chorus turns on IV, in IV's key again where it ends on V,
// and its I-IV vamp as V-I of IV. Such a chart is in one key throughout: the
// home key, or the key of the scale that holds most of it (the mode of a
// chart that leaves a note out, Cadd9 G Em7 Dsus4, is G, not C).
TEST(AnalysisKeysMusiciansWrite, RegressionAPopSongInOneScaleWanderedToItsIVAndV)
{
    expectOneKey({
        {"C | G | Am | F | C | G | F | F | C | G | Am | F | C | G | F | F", 6, 0},
        {"G | D | Em | C | G | D | C | C | Em | C | G | D | Em | C | D | D", 6, 7},
        {"C | G | Am | Em | F | C | F | G | C | G | Am | Em | F | C | F | G", 6, 0},
        {"A | D | A | D | A | D | E | E | D | D | A | A | D | D | E | E | A | D | A | D | E | D | A | A", 6, 9},
        {"G | C | G | C | G | C | D | D | C | C | G | Em | C | C | D | D | G", 6, 7},
        {"Cadd9 | G | Em7 | Dsus4 | Cadd9 | G | Em7 | Dsus4 | G", 6, 7},
        {"C | G | Am | F | C | G | F | F | C | G | Am | F | C | G | F | F", 3, 0},
    });
}

// A loop on I IV vi IV that comes round to close on I (vi-I) was heard in
// IV's key throughout: each I-IV is a V-I of IV too, and no seventh tells
// them apart. A chart in one scale that opens and closes on one chord, with
// no cadence settling elsewhere, is in the key of that chord.
TEST(AnalysisKeysMusiciansWrite, RegressionADiatonicLoopOpeningAndClosingOnIWasHeardInTheKeyOfItsIV)
{
    expectOneKey({
        {"G | C | Em | C | G | C | Em | C | G | C | Em | C | G | C | Em | G", 6, 7},
        {"G | C | Em | C | G | C | Em | G", 6, 7},
        {"D | G | Bm | G | D | G | Bm | D", 6, 2},
        {"A | D | F#m | D | A | D | F#m | A", 6, 9},
        {"A | D | F#m | D | A | D | F#m | A", 3, 9},
        // Minor and Mixolydian loops framed by their tonic keep it.
        {"Em | C | G | D | Em | C | G | Em", 6, 16},
        {"G | F | C | G | G | F | C | G", 6, 7},
    });
}

// A song in one scale that opens on ii and whose chorus ends on V was heard
// in V's key throughout: single V chords had first been placed in V's key,
// and the count of chords so placed outweighed the V-I cadences onto I.
// Tonics that weigh twice as much as any other key's decide.
TEST(AnalysisKeysMusiciansWrite, RegressionAPopSongOpeningOnIiAndEndingOnVWasHeardInVsKey)
{
    expectOneKey({
        {"Bm E | A D | Bm E | A D | Bm E | A D | Bm E | A | Bm E | A D | Bm E | A D | F#m D | A E | F#m D | A E", 6, 9},
        {"Dm G | C F | Dm G | C F | Dm G | C F | Dm G | C | Dm G | C F | Dm G | C F | Am F | C G | Am F | C G", 6, 0},
    });
}

// A song that opens on IV and comes home through the minor iv (IV-iv-I) was
// heard in IV's key throughout, its I as V. IV-iv-I is a cadence of I's key
// alone; a minor tune's i-V, which reads as iv-I of V's major key, keeps
// its minor key.
TEST(AnalysisKeysMusiciansWrite, RegressionASongOpeningOnIVThroughIvWasHeardInIVsKey)
{
    expectOneKey({
        {"C | Cm | G | G | C | Cm | G | G | Em | C | D | D | C | Cm | G | G", 6, 7},
        {"F | Fm | C | C | F | Fm | C | C | Am | F | G | G | F | Fm | C | C", 6, 0},
        {"Bb | Bbm | F | F | Bb | Bbm | F | F", 6, 5},
        {"Am | E | Am | Am | Dm | E | Am | Am", 6, 21},
        {"Dm | A | Dm | Dm | Gm | A7 | Dm | Dm", 6, 14},
    });
}

// A chorale phrase that pauses on V was heard modulating to the dominant
// (ii-v-I in G); one that reaches V through V/V and closes there does
// modulate.
TEST(AnalysisKeysMusiciansWrite, RegressionAHalfCadenceIsNoModulationToTheDominant)
{
    expectOneKey({
        {"C | F | G | C | Am | Dm | G | G", 3, 0},
        {"C | F | G | C | Am | Dm | G | G", 4, 0},
        {"C | F | C | G | C | Am | Dm | G", 3, 0},
        {"G | D | Em | C | G | D | G | G", 3, 7},
        {"Cmaj7 | Fmaj7 | G7 | Cmaj7 | Am7 | Dm7 | G7 | G7", 3, 0},
    });
    const auto keys = keysOf({"C | F | G | C | Am | D | G | C | D | G", 4, 0});
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(std::vector<qint64>(keys.begin(), keys.begin() + 4), std::vector<qint64>(4, 0));
    EXPECT_EQ(std::vector<qint64>(keys.end() - 3, keys.end()), std::vector<qint64>(3, 7));
}

// A chord the map writes, but not on the function the chart needs, had no
// reading in the key a musician hears: on the Pop Rock map the G triad is no
// V of C (V is written G7), so "C F G C" went to G major; on the blues map
// I is written G6 or G7, so "Am7 D7 Gmaj7" went to D major. The key now
// reads such a chord as the nearest type it writes there, at a cost: a minor
// tune's i with a major seventh is not read as the iii of its relative major
// where the rest of the chart stays in the minor key.
TEST(AnalysisKeysMusiciansWrite, RegressionAChordWrittenOnlyInOtherKeysKeepsTheKeyItIsHeardIn)
{
    expectOneKey({
        {"C F G C", 5, 0},
        {"C | F | C | G | C", 5, 0},
        {"Am7 D7 Gmaj7", 2, 7},
        {"Am7 D7 | Gmaj7 | Gmaj7", 2, 7},
        {"Cmmaj7 | Cmmaj7 | Dm7b5 | G7 | Cmmaj7 | Cmmaj7 | Fm7 | Fm7 | Abmaj7 | Abmaj7 | Dm7b5 | G7 | Cmmaj7 | Fm7 | "
         "Dm7b5 G7 | Cmmaj7",
         1, 12},
    });
}

// A pop song whose bridge holds IV and then V for bars before going home was
// heard modulating to IV (IV as I, V as V/V), and one whose bridge holds V
// to its dominant; the bridge never resolves a dominant onto the new tonic.
TEST(AnalysisKeysMusiciansWrite, RegressionABridgeHoldingIVOrVKeepsTheSongsTonic)
{
    expectOneKey({
        {"C | F | C | G | F | F | F | F | G | G | G | G | C | F | G | C", 6, 0},
        {"G | C | G | D | C | C | D | D | G | C | D | G", 6, 7},
        {"A | D | A | E | D | D | D | D | E | E | E | E | A | D | E | A", 6, 9},
        {"C | G | Am | F | G | G | G | G | C | G | F | C", 6, 0},
    });
}

// A chorale phrase that reaches its half cadence through V/V (V/V-V, then
// the next phrase from I) was read as a modulation to the dominant.
TEST(AnalysisKeysMusiciansWrite, RegressionAHalfCadenceThroughVOfVIsNoModulation)
{
    expectOneKey({
        {"C | Am | F | G | D | G | G | C | F | G | C", 3, 0},
        {"G | Em | Am | D | A | D | D | G | C | D | G", 3, 7},
    });
}

} // namespace

// A minor tonic area inside a chart heard in its relative major: a bridge in
// G minor of a tune in Bb (iiø-V-i twice, the i held), a line cliche in D or
// A minor of a ballad that ends in its relative major. Each area, from the
// iiø-V that leads into it, is in the minor key, and the chart still ends in
// its major key. Major tunes whose vi is reached once by its V7 or held as
// the key's own chord keep their major key throughout.
TEST(AnalysisKeysMusiciansWrite, RegressionAMinorTonicAreaWasHeardInItsRelativeMajor)
{
    const struct {
        KeyCase chart; // the key the chart ends in
        qint64 minor;  // the minor area's key
        qint64 from, to; // the chords of the minor area
    } cases[] = {
        {{"Bbmaj7 | Gm7 C7 | Cm7 F7 | Bbmaj7 | Bbmaj7 | Eb7 | Dm7 G7 | Cm7 F7 | Am7b5 D7 | Gm7 | Gm7 | Gm6 | "
          "Am7b5 | D7 | Gm | Gm | Cm7 | F7 | Bbmaj7 | Cm7 F7 | Bbmaj7",
          1, 10},
         19, 12, 20},
        {{"Am AmMaj7 | Am7 Am6 | Dm7 | G7 | Cmaj7 | Fmaj7 | Bm7b5 | E7 | Am AmMaj7 | Am7 Am6 | Bm7b5 | E7 | Dm7 | "
          "G7 | Cmaj7 | Cmaj7",
          1, 0},
         21, 8, 15},
        {{"Dm DmMaj7 | Dm7 Dm6 | Gm7 C7 | Fmaj7 | Dm DmMaj7 | Dm7 Dm6 | Em7b5 A7 | Dm7 | Ebm7 Ab7 | Dbmaj7 | "
          "Ebm7 Ab7 | Dbmaj7 | Gm7 C7 | Fmaj7 | Em7b5 | A7 | Dm DmMaj7 | Dm7 Dm6 | Em7b5 A7 | Dm | Gm7 | C7 | F6 | F6",
          1, 5},
         14, 23, 31},
    };
    for (const auto& tc : cases) {
        const auto keys = keysOf(tc.chart);
        ASSERT_GT(keys.size(), size_t(tc.to)) << tc.chart.chart;
        for (qint64 c = tc.from; c <= tc.to; ++c)
            EXPECT_EQ(keys[size_t(c)], tc.minor) << tc.chart.chart << " chord " << c;
        EXPECT_EQ(keys.back(), tc.chart.key) << tc.chart.chart;
    }
    expectOneKey({
        {"Fmaj7 | A7 | Dm7 | Dm7 | G7 | G7 | Gm7 | C7 | Fmaj7 | A7 | Dm7 | Dm7 | Gm7 | C7 | Fmaj7 | Fmaj7", 1, 5},
        {"Cmaj7 | Cmaj7 | Bm7b5 | E7 | Am7 | Am7 | Dm7 | G7 | Cmaj7 | Cmaj7 | Bm7b5 | E7 | Am7 | D7 | Dm7 G7 | C6", 1,
         0},
        {"Ebmaj7 | Cm7 | Cm7 | Fm7 Bb7 | Ebmaj7 | Cm7 | Fm7 | Bb7 | Ebmaj7 | Ebmaj7 | Cm7 | Cm7 | Fm7 | Bb7 | Eb6", 1,
         3},
        {"G | Em | Em | C | D | G | Em | Em | C | D | G | G", 6, 7},
        {"Cmaj7 | Am7 | Dm7 | G7 | Cmaj7 | Am7 | Dm7 | G7 | Em7 | A7 | Dm7 | G7 | Cmaj7 | Am7 | Dm7 G7 | C6", 1, 0},
    });
}

// A minor tune on a minor-seventh tonic went on in bVI after a two-five-one
// into it: its Cm7 held for four bars was read as iii of Ab. The opening
// tonic held again is home, and the passage itself may stay in bVI.
TEST(AnalysisKeysMusiciansWrite, RegressionAMinorTunesHeldTonicWasHeardAsIiiOfItsFlatVI)
{
    const char* chart = "Cm7 | Cm7 | Cm7 | Cm7 | Bbm7 | Eb7 | Abmaj7 | Abmaj7 | Cm7 | Cm7 | Cm7 | Cm7 | Bbm7 | Eb7 | "
                        "Abmaj7 | Abmaj7 | Dm7b5 | G7 | Cm7 | Cm7";
    const auto keys = keysOf({chart, 1, 12, true});
    ASSERT_EQ(keys.size(), 20u);
    for (qint64 c : {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19})
        EXPECT_EQ(keys[size_t(c)], 12) << "chord " << c;
    // A major tune whose passage in IV holds its I keeps its key there.
    expectOneKey({{"Cmaj7 | Cmaj7 | Gm7 C7 | Fmaj7 | Fmaj7 | Cmaj7 | Cmaj7 | Dm7 G7 | Cmaj7", 1, 0}});
}
