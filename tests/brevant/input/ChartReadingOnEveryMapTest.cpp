// Every chord a chart may name read on every style map: a type the map does
// not write is analysed as its nearest type, the song keeps the typed chord,
// and a chart is offered the map that reads it best.
#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/analysis/QRVNearestChordType.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVChartStyle.h"
#include "Brevant/input/QRVMapSuggestion.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <iostream>

namespace {

namespace roles = QRVAnalysisFunctionRoles;

const QRVTextHarmonyMaster& dictionary()
{
    return QRVTextHarmonyMaster::sharedTextHarmonyMaster();
}

const std::shared_ptr<const QRVAnalysisStyleMap>& styleMap(qint64 number)
{
    return QRVMapSuggestion::bundleMaps()[size_t(number - 1)];
}

struct Analysed {
    std::vector<std::shared_ptr<QRVTextNote>> chords;
    std::vector<fNodeCandidatePivotPair> result;
};

// A chart of blank-separated chords ("|" between bars) analysed on a map.
Analysed analyse(const QString& chart, qint64 map)
{
    Analysed a;
    const QStringList tokens = QString(chart).replace(QLatin1Char('|'), QLatin1Char(' ')).split(
        QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& token : tokens)
        a.chords.push_back(std::make_shared<QRVTextNote>(token));
    QRVAnalysisRunner runner;
    QRVAnalysisRunner::Request request;
    request.mapNumber = map;
    request.logs = false;
    request.styleMap = styleMap(map);
    request.readings = std::make_shared<QRVChartReadingSource>(a.chords, request.styleMap, map, false, dictionary());
    a.result = runner.analyse(request);
    return a;
}

// The chord id of a typed chord in the dictionary.
qint64 typedChord(const QString& text)
{
    QRVTextNote note(text);
    const auto scored = dictionary().scoredSymbols(note);
    return scored.empty() ? -1 : scored.front().chordID;
}

// Every chord type the chart reader reaches in the dictionary, each written
// on a root.
QStringList everyType()
{
    QStringList list;
    for (const QRVChordSymbolCollection& chord : dictionary().chords)
        list << chord.simpleChordString;
    return list;
}

TEST(ChartReadingOnEveryMap, EveryDictionaryTypeHasAShapeAndANearestTypeOnEveryMap)
{
    const QStringList all = everyType();
    ASSERT_FALSE(all.isEmpty());
    for (const QString& type : all)
        EXPECT_TRUE(QRVNearestChordType::shapeOf(type)) << "\"" << type.toStdString() << "\"";
    for (qint64 map = 1; map <= 10; ++map) {
        ASSERT_TRUE(styleMap(map)) << map;
        QStringList written;
        for (const auto& pair : styleMap(map)->rootPositionPairs(false))
            written << dictionary().typeOfChord(pair.chordID);
        for (const QString& type : all)
            EXPECT_FALSE(QRVNearestChordType::nearest(type, written).isEmpty())
                << "map " << map << " \"" << type.toStdString() << "\"";
    }
}

// Each type alone, as the tonic of a ii-V-I and as its dominant, on every
// style map: one reading per chord, and each reading turns back into the
// typed chord on a scale the dictionary gives it (the pair its song keeps).
TEST(ChartReadingOnEveryMap, RegressionEveryChordTypeAloneAndInATwoFiveOneIsAnalysedOnEveryMap)
{
    for (const QString& type : everyType()) {
        const QStringList charts{QStringLiteral("C") + type, QStringLiteral("Dm7 G7 | C") + type,
                                 QStringLiteral("Dm7 G") + type + QStringLiteral(" | Cmaj7"),
                                 QStringLiteral("C") + type + QStringLiteral("/E F | G7 | C")};
        for (qint64 map = 1; map <= 10; ++map) {
            for (const QString& chart : charts) {
                const Analysed a = analyse(chart, map);
                ASSERT_EQ(a.result.size(), a.chords.size()) << "map " << map << " " << chart.toStdString();
                for (size_t i = 0; i < a.result.size(); ++i) {
                    QRVTextNote& note = *a.chords[i];
                    const fNodeCandidate& fn = *a.result[i].fn;
                    const auto [chord, scale] = dictionary().typedPair(note, fn.chordID, fn.scaleID);
                    EXPECT_EQ(chord, typedChord(note.chordString))
                        << "map " << map << " " << note.chordString.toStdString();
                    const auto at = dictionary().chordIDToIndexDict.constFind(chord);
                    ASSERT_NE(at, dictionary().chordIDToIndexDict.constEnd());
                    EXPECT_TRUE(dictionary().chords[size_t(at.value())].scaleIDToIndexDict.contains(scale))
                        << "map " << map << " " << note.chordString.toStdString() << " scale " << scale;
                }
            }
        }
    }
}

// The charts of plain triads that the jazz map could not read at all.
TEST(ChartReadingOnEveryMap, RegressionTriadsAreReadOnTheJazzMap)
{
    const Analysed twoFive = analyse(QStringLiteral("Dm7 G7 | C"), 1);
    ASSERT_EQ(twoFive.result.size(), 3u);
    for (const auto& pair : twoFive.result)
        EXPECT_EQ(pair.fn->keyMm, 0); // C major
    EXPECT_EQ(twoFive.result[1].fn->originalID, roles::majorDominant);
    EXPECT_EQ(twoFive.result[2].fn->originalID, roles::majorTonic); // C as Cmaj7 or C6: I

    // Triad cadences stay in their key, each chord on its function: IV and
    // V, not a new tonic on every major triad.
    const struct {
        const char* chart;
        qint64 key;
        std::vector<qint64> functions;
    } cadences[] = {
        {"C | F | G | C", 0, {roles::majorTonic, roles::subdominant, roles::majorDominant, roles::majorTonic}},
        {"C | Am | Dm | G | C", 0, {roles::majorTonic, roles::submediant, 1, roles::majorDominant, roles::majorTonic}},
        {"Bb | F | Gm | Eb | Bb", 10,
         {roles::majorTonic, roles::majorDominant, roles::submediant, roles::subdominant, roles::majorTonic}},
        {"F | Bb | C7 | F", 5, {roles::majorTonic, roles::subdominant, roles::majorDominant, roles::majorTonic}},
    };
    for (const auto& c : cadences) {
        const Analysed a = analyse(QString::fromUtf8(c.chart), 1);
        ASSERT_EQ(a.result.size(), c.functions.size()) << c.chart;
        for (size_t i = 0; i < a.result.size(); ++i) {
            EXPECT_EQ(a.result[i].fn->keyMm, c.key) << c.chart << " chord " << i;
            EXPECT_EQ(a.result[i].fn->originalID, c.functions[i]) << c.chart << " chord " << i;
        }
    }

    const Analysed blues = analyse(QStringLiteral("F | Bb | C7 | F"), 1);
    ASSERT_EQ(blues.result.size(), 4u);
    EXPECT_EQ(blues.result.front().fn->keyMm, 5);
    EXPECT_EQ(blues.result.back().fn->keyMm, 5);
    EXPECT_EQ(blues.result.back().fn->originalID, roles::majorTonic);
}

// The readings of a chord the map writes are not touched: Cmaj7 on the
// jazz map is read with the jazz map's own maj7 pairs only.
TEST(ChartReadingOnEveryMap, AWrittenTypeKeepsItsOwnReadings)
{
    QRVTextNote maj7(QStringLiteral("Cmaj7"));
    const auto scored = dictionary().scoredSymbols(maj7);
    EXPECT_TRUE(QRVTextHarmonyMaster::mapWritesChord(scored, *styleMap(1), false));
    for (int key = 0; key < 12; ++key)
        for (const auto& r : dictionary().candidates(maj7, key, 1, false, *styleMap(1))) {
            EXPECT_EQ(r.chordID, 65) << key;
            EXPECT_EQ(r.substituteDistance, 0) << key;
        }
    // On the Pop Rock map, which writes no maj7, it is read as a major triad.
    const auto pop = dictionary().candidates(maj7, 0, 6, false, *styleMap(6));
    ASSERT_FALSE(pop.empty());
    for (const auto& s : pop) {
        EXPECT_EQ(s.chordID, 53);
        EXPECT_GT(s.substituteDistance, 0);
        // Below every exact reading: a substitute never outranks a written pair.
        EXPECT_LT(s.points, scored.front().points);
    }
}

// A chord whose tensions clash with every symbol of its type is still read.
TEST(ChartReadingOnEveryMap, RegressionClashingTensionsStillReadTheChord)
{
    for (const char* text : {"Cm6(b9,#11)", "Comaj7(b9)"}) {
        QRVTextNote clash{QString::fromUtf8(text)};
        ASSERT_TRUE(dictionary().scoredSymbols(clash).empty()) << text;
        EXPECT_FALSE(dictionary().clashingSymbols(clash).empty()) << text;
        for (qint64 map : {1, 3, 6}) {
            const Analysed a = analyse(QStringLiteral("Dm7 G7 | ") + QString::fromUtf8(text), map);
            ASSERT_EQ(a.result.size(), 3u) << text << " map " << map;
        }
    }
    // The clashing C minor sixth keeps its chord where the map writes it.
    EXPECT_EQ(analyse(QStringLiteral("Dm7 G7 | Cm6(b9,#11)"), 1).result[2].fn->chordID, 75);
}

// A chord id the dictionary does not know is not a major triad (which the
// Baroque map reads).
TEST(ChartReadingOnEveryMap, RegressionAnUnknownChordIdHasNoReading)
{
    const auto source =
        QRVChartReadingSource::fromChords({{7, 9999, -1}, {7, 53, -1}}, styleMap(3), 3, false, dictionary());
    for (int key = 0; key < 12; ++key)
        EXPECT_TRUE(source->candidates(0, key).empty()) << key;
    bool any = false;
    for (int key = 0; key < 12; ++key)
        any = any || !source->candidates(1, key).empty();
    EXPECT_TRUE(any);
}

// The map a musician would choose for a chart, with the style the chart
// came with: the jazz map for sevenths, the blues map for a blues of
// dominant sevenths, a map of triads for triads, the catch-all map only for
// what no style writes, and the chart's own style when it reads it as well.
TEST(ChartReadingOnEveryMap, RegressionTheMapIsSuggestedByAnalysis)
{
    const struct {
        const char* chart;
        qint64 style;
        std::vector<qint64> expected; // any of these
    } cases[] = {
        {"Dm7 G7 | Cmaj7 | Am7 | Dm7 G7 | Cmaj7", 1, {1}},
        {"Em7b5 A7 | Dm7 | Dm7 G7 | C6", 3, {1}},
        {"F7 | Bb7 | F7 | F7 | Bb7 | Bb7 | F7 | D7 | Gm7 | C7 | F7 D7 | Gm7 C7", 1, {2}},
        {"C | G | Am | F | C | G | F | C", 1, {3, 4, 5, 6}},
        {"C | G | Am | F | C | G | F | C", 6, {6}},
        {"Am | Dm | E7 | Am", 4, {4}},
        {"Csus2 | Fmaj7b5 | Csus2", 1, {9}}, // the quartal map writes both
        {"Caugmaj7 | Fsus2 | Caugmaj7", 1, {10}},
    };
    for (const auto& c : cases) {
        const qint64 map =
            QRVMapSuggestion::suggestForChart(QStringLiteral("| ") + QString::fromUtf8(c.chart) + QStringLiteral(" |"),
                                              4, c.style, false, dictionary());
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), map), c.expected.end())
            << c.chart << " style " << c.style << " got " << map;
    }
    // A chart with faults keeps its style's map.
    EXPECT_EQ(QRVMapSuggestion::suggestForChart(QStringLiteral("| C | H7 |"), 4, 7, false, dictionary()), 7);
}

TEST(ChartReadingOnEveryMap, TheSuggestionTriesTheMapsTheChordsSuit)
{
    std::vector<std::shared_ptr<QRVTextNote>> chords;
    for (const char* text : {"C", "Am", "F", "G7"})
        chords.push_back(std::make_shared<QRVTextNote>(QString::fromUtf8(text)));
    QRVMapSuggestion suggestion(chords, 1, false, dictionary());
    suggestion.maps = QRVMapSuggestion::bundleMaps();
    // Maps 3 to 6 write triads; the jazz map writes none in root position,
    // and the catch-all map is left out while a style map suits.
    for (qint64 map : suggestion.mapsToTry()) {
        EXPECT_TRUE(suggestion.mapSuits(*styleMap(map))) << map;
        EXPECT_NE(map, 10);
    }
    EXPECT_FALSE(suggestion.mapSuits(*styleMap(1)));
    suggestion.run();
    ASSERT_FALSE(suggestion.trials.empty());
    for (const auto& trial : suggestion.trials) {
        EXPECT_TRUE(trial.answered) << trial.mapNumber;
        EXPECT_EQ(trial.substituted, 0) << trial.mapNumber;
    }
}

TEST(ChartReadingOnEveryMap, TrialsRankAsAMusicianChooses)
{
    using Trial = QRVMapSuggestion::Trial;
    const Trial answered{3, true, 0, 1.5f}, none{1, false, 0, 0.1f}, substituted{1, true, 2, 0.5f},
        cheaper{6, true, 0, 1.2f};
    EXPECT_TRUE(QRVMapSuggestion::better(answered, none));
    EXPECT_TRUE(QRVMapSuggestion::better(answered, substituted));
    EXPECT_TRUE(QRVMapSuggestion::better(cheaper, answered));
    EXPECT_FALSE(QRVMapSuggestion::better(answered, answered));
}

// The time the import takes to propose a map for a chart of 64 bars that
// suits many maps.
TEST(ChartReadingOnEveryMap, SuggestingAMapForASixtyFourBarChart)
{
    QString chart;
    const char* bars[] = {"C", "Am", "Dm", "G7", "C", "E7", "Am", "F", "Dm", "G", "C", "A7", "Dm", "G7", "C", "C"};
    for (int bar = 0; bar < 64; ++bar)
        chart += QStringLiteral("| %1 - - - ").arg(QString::fromUtf8(bars[bar % 16]));
    chart += QStringLiteral("|");
    QRVMapSuggestion::bundleMaps(); // read once per process
    QElapsedTimer clock;
    clock.start();
    const qint64 map = QRVMapSuggestion::suggestForChart(chart, 4, 1, false, dictionary());
    const qint64 ms = clock.elapsed();
    std::cout << "suggested map " << map << " for 64 bars in " << ms << " ms\n";
    EXPECT_GE(map, 3);
    EXPECT_LE(map, 6);
}

// A long chart: which maps suit is judged on every chord (an augmented
// major seventh near the end leaves the maps that write it and triads), and
// the proposal stays quick.
TEST(ChartReadingOnEveryMap, ALongChartIsJudgedOnEveryChord)
{
    QString chart;
    const char* bars[] = {"C", "Am", "F", "G7"};
    for (int bar = 0; bar < 500; ++bar)
        chart += QStringLiteral("| %1 - - - ").arg(QString::fromUtf8(bars[bar % 4]));
    chart += QStringLiteral("| Caugmaj7 - - - | C - - - |");
    QRVMapSuggestion::bundleMaps();
    QElapsedTimer clock;
    clock.start();
    const qint64 map = QRVMapSuggestion::suggestForChart(chart, 4, 1, false, dictionary());
    std::cout << "suggested map " << map << " for 502 bars in " << clock.elapsed() << " ms\n";
    EXPECT_EQ(map, 5); // Romanticism writes augmented major sevenths and triads
}

// The map proposed follows the style of the chart's chords: the costs
// alone gave Baroque to pop songs and Romanticism to jazz charts (the
// chart's own style still wins where it reads the chart as well). The line
// that says why names what decided.
TEST(ChartReadingOnEveryMap, RegressionTheProposedMapFollowsTheChartsStyle)
{
    const struct {
        const char* chart;
        qint64 style;
        QRVChartStyle::Family family;
        std::vector<qint64> expected; // any of these
        const char* why;              // words of the reason
    } cases[] = {
        {"Cmaj7 | Am7 | Dm7 G7 | Cmaj7 | Fmaj7#11 | Bm7b5 E7 | Am7 D7 | Dm7 G7", 3, QRVChartStyle::Family::jazz, {1},
         "jazz sevenths"},
        {"C7 | F7 | C7 | C7 | F7 | F7 | C7 | A7 | Dm7 | G7 | C7 | G7", 1, QRVChartStyle::Family::jazz, {1, 2},
         "chords are"},
        {"C | G | Am | F | C | G | Am | F | C | G | Am | F", 1, QRVChartStyle::Family::pop, {6}, "loops"},
        {"D | C | G | D | D | C | G | D", 1, QRVChartStyle::Family::pop, {6}, "loops"},
        {"C G/B | Am G | F C/E | Dm G | C F/A | G/B C | F G7 | C", 1, QRVChartStyle::Family::classical, {3},
         "inversions and cadences"},
        {"G | D | G | C D | G | D | G | D | G | C | G | D | G | C D7 | G", 1, QRVChartStyle::Family::classical,
         {3, 4, 5}, "close on V-I in its key"},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("| ") + QString::fromUtf8(c.chart) + QStringLiteral(" |");
        const QRVTextStaff staff(text, 4);
        ASSERT_FALSE(staff.hasErrors()) << c.chart;
        EXPECT_EQ(QRVChartStyle(staff.chordNotes()).family, c.family) << c.chart;
        QString why;
        const qint64 map = QRVMapSuggestion::suggestForChart(text, 4, c.style, false, dictionary(), &why);
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), map), c.expected.end())
            << c.chart << " style " << c.style << " got " << map;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << c.chart << ": " << why.toStdString();
        const QString line = QRVMapSuggestion::reasonLine(QStringLiteral("Pop Rock"), why);
        EXPECT_TRUE(line.startsWith(QStringLiteral("Pop Rock proposed because "))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }
    // No reason without a proposal.
    EXPECT_TRUE(QRVMapSuggestion::reasonLine(QStringLiteral("Blues"), QString()).isEmpty());
    QString why = QStringLiteral("stale");
    EXPECT_EQ(QRVMapSuggestion::suggestForChart(QStringLiteral("| C | H7 |"), 4, 7, false, dictionary(), &why), 7);
    EXPECT_TRUE(why.isEmpty());
}

// Four-part hymn progressions of plain triads, a chord or two a bar moving
// down by fifths or going between tonic and dominant, were proposed the Pop
// Rock map; pop songs of the same triads in loops or one chord a bar keep it.
TEST(ChartReadingOnEveryMap, RegressionHymnsWereProposedThePopMap)
{
    const struct {
        const char* chart;
        QRVChartStyle::Family family;
    } cases[] = {
        {"C | F C | G | C | Am | Dm G | C | G | C | F | C G | Am | F | G7 | C", QRVChartStyle::Family::classical},
        {"G | C G | D | G | Em | A7 | D | D | G | Em | Am D | G", QRVChartStyle::Family::classical},
        {"F | Bb F | C | F | Dm | Gm C | F | F", QRVChartStyle::Family::classical},
        {"Am | Dm E | Am | E | C | G | Am E | Am", QRVChartStyle::Family::classical},
        // A chord a bar, as hymnals print hymns for guitar.
        {"C | F | C | G | Am | D | G | G | C | F | C | Am | Dm | G | C | C", QRVChartStyle::Family::classical},
        {"G | C | G | D | Em | A | D | D | G | Em | C | D | G | C | D7 | G", QRVChartStyle::Family::classical},
        {"F | Bb | F | C | Dm | G | C | C | F | Dm | Bb | C | F | Bb | C7 | F", QRVChartStyle::Family::classical},
        {"Eb | Ab | Eb | Bb | Cm | F | Bb | Bb | Eb | Ab | Eb | Cm | Fm | Bb7 | Eb | Eb",
         QRVChartStyle::Family::classical},
        {"C G | Am F | C G | F C | C G | Am F | C G | F C", QRVChartStyle::Family::pop},
        {"G | C | D | G | G | C | D | G", QRVChartStyle::Family::pop},
        {"C | Am | Dm | G | C | Am | Dm | G", QRVChartStyle::Family::pop},
        {"C | F | G | C | F | G | Am | F | C | G | C", QRVChartStyle::Family::pop},
        // A chord a bar in loops, or with the colours of pop, or closing
        // without a cadence of fifths.
        {"C | F | C | G | C | F | C | G | Am | D | G | G | Am | D | G | G", QRVChartStyle::Family::pop},
        {"C | Fadd9 | C | G | Am | D | G | G | C | F | C | Am | Dm | G | C | C", QRVChartStyle::Family::pop},
        {"C | G | Am | Em | F | C | F | G | C | G | Am | Em | F | C | Dm | G", QRVChartStyle::Family::pop},
        // Hymns that go between tonic and dominant a chord a bar, closing on
        // V-I every few bars (as many hymns in three do); pop loops that
        // close on V-I say their block again, folk songs hold their chords
        // for bars, and sus colours are pop's.
        {"G | D | G | C D | G | D | G | D | G | C | G | D | G | C D7 | G", QRVChartStyle::Family::classical},
        {"D | A | D | G A | D | A | D | A | D | G | D | A | Bm | G A7 | D", QRVChartStyle::Family::classical},
        {"Am | E | Am | Dm E | Am | E | Am | E | C | G | C | E | Am | Dm E7 | Am", QRVChartStyle::Family::classical},
        {"C F G | C F G | C F G | C F G | C F G | C F G | C F G | C", QRVChartStyle::Family::pop},
        {"C | Am | F | G | C | Am | F | G | C | Am | F | G | C | Am | F G | C", QRVChartStyle::Family::pop},
        {"C | C | G7 | C | C | C | G7 | C | C | C | F | C | C | C | G7 | C", QRVChartStyle::Family::pop},
        {"F | F | F | C | C | C | C | F | F | F | F7 | Bb | Bb | C | C7 | F", QRVChartStyle::Family::pop},
        {"G | D | G | Dsus4 D | G | D | G | D | G | C | G | D | G | C D | G", QRVChartStyle::Family::pop},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("| ") + QString::fromUtf8(c.chart) + QStringLiteral(" |");
        const QRVTextStaff staff(text, 4);
        ASSERT_FALSE(staff.hasErrors()) << c.chart;
        const QRVChartStyle style(staff.chordNotes());
        EXPECT_EQ(style.family, c.family) << c.chart;
        const qint64 map = QRVMapSuggestion::suggestForChart(text, 4, 1, false, dictionary());
        EXPECT_TRUE(style.holds(map)) << c.chart << " got map " << map;
    }
}

} // namespace
