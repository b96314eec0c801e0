// The naive key finder the analysis is measured against, and its figures
// beside the analysis's.
#include "AnalysisBookEvaluator.h"
#include "AnalysisBookNaiveKeys.h"
#include "AnalysisChartText.h"
#include "AnalysisCorpus.h"
#include "TableText.h"

#include "Brevant/input/QRVTextHarmonyMaster.h"

#include <gtest/gtest.h>

namespace {

// Reads the chart with the chart-text reader and keeps only the chord of each entry. A reading
// error fails the test, but the key is still computed from whatever `read` holds.
qint64 naiveKeyOf(const QString& chart)
{
    std::vector<AnalysisChartText::ChartChord> read;
    QString error;
    EXPECT_TRUE(AnalysisChartText::read(chart, &read, &error)) << error.toStdString();
    std::vector<QRVChartReadingSource::Chord> chords;
    for (const auto& c : read)
        chords.push_back(c.chord);
    // `chordsOf` turns the chords into entries using the shared dictionary, and `keyOf` picks the
    // key number, or -1 when none applies.
    return AnalysisBookNaiveKeys::keyOf(
        AnalysisBookNaiveKeys::chordsOf(chords, QRVTextHarmonyMaster::sharedTextHarmonyMaster()));
}

// Keys 0-11 major, 12-23 minor.
TEST(AnalysisNaiveKeys, TheKeyWhoseDiatonicChordsCountMost)
{
    struct Case {
        const char* chart;
        qint64 key;
        const char* why;
    };
    // Key numbers are the tonic's pitch class, plus 12 for minor. So 21 is A minor (9 + 12), 16 is
    // E minor (4 + 12), 12 is C minor, 10 is Bb major and 5 is F major.
    const Case cases[] = {
        {"Dm7 G7 | Cmaj7", 0, "ii-V-I of C: its tonic counted twice outweighs A minor's iv, VII7 and III"},
        {"Bm7b5 E7 | Am7", 21, "minor ii-V-i: the harmonic V7 and the tonic"},
        {"Am | Dm | E7 | Am", 21, "minor triads with the harmonic V7"},
        {"C | F | G7 | C", 0, "triads and the V7 of a major key"},
        {"Bbmaj7 | Ebmaj7 | F7 | Bb6", 10, "a sixth chord counts as its triad, here the tonic"},
        {"F#m7b5 B7 | Em6", 16, "a minor sixth counts as the minor tonic"},
        {"Bo7 | Cm", 12, "the diminished seventh of harmonic minor"},
        {"Am | F | C | G", 0, "C major and A minor count the same: the tie goes to the lower key number"},
        {"C7 | F7 | C7 | C7 | F7 | F7 | C7 | C7 | G7 | F7 | C7 | G7", 5,
         "a blues in C: the naive count hears its I7 as V7 of F"},
        {"Caug | Fsus4 | G7sus4 | Cmmaj7", -1, "no chord with a diatonic triad or seventh"},
    };
    // The failure message carries the chart and the reason the key is expected.
    for (const Case& c : cases)
        EXPECT_EQ(naiveKeyOf(QString::fromLatin1(c.chart)), c.key) << c.chart << ": " << c.why;
}

TEST(AnalysisNaiveKeys, QualitiesOfTheChartTypes)
{
    using namespace AnalysisBookNaiveKeys;
    struct Case {
        const char* type;
        Triad triad;
        Seventh seventh;
    };
    // Types are the suffix written after the root, and the empty type is the plain major triad.
    // `mmaj7`, `7sus4` and `aug7` are expected to give no triad and no seventh at all. That is why
    // the all-such chart above gives key -1.
    const Case cases[] = {
        {"", Triad::major, Seventh::none},          {"add9", Triad::major, Seventh::none},
        {"m6", Triad::minor, Seventh::none},        {"o", Triad::diminished, Seventh::none},
        {"7", Triad::major, Seventh::minor},        {"maj7", Triad::major, Seventh::major},
        {"m7", Triad::minor, Seventh::minor},       {"m7b5", Triad::diminished, Seventh::minor},
        {"o7", Triad::diminished, Seventh::diminished}, {"mmaj7", Triad::none, Seventh::none},
        {"7sus4", Triad::none, Seventh::none},      {"aug7", Triad::none, Seventh::none},
    };
    for (const Case& c : cases) {
        // Triad and seventh are checked apart, and each failure names the type.
        const Quality q = qualityOfType(QString::fromLatin1(c.type));
        EXPECT_EQ(q.triad, c.triad) << '"' << c.type << '"';
        EXPECT_EQ(q.seventh, c.seventh) << '"' << c.type << '"';
    }
}

// The evaluator gives every chord of a chart the naive key of the chart and
// counts the minor-key charts apart: a ii-V-I and a minor ii-V-i are found,
// a blues is not; the minor figures are those of the minor chart alone.
TEST(AnalysisNaiveKeys, FiguresBesideTheAnalysis)
{
    bool ok = false;
    QString error;
    const auto functions = AnalysisCorpus::readFunctions(
        TableText::readFile(QStringLiteral(BREVANT_SOURCE_DIR "/tools/map/functions.tsv"), &ok), &error);
    ASSERT_TRUE(ok);
    std::vector<AnalysisCorpus::Song> songs;
    // Three songs are built from text: a ii-V-I in F and a minor ii-V-i in A minor, both on
    // `mapa1`, and a twelve-bar blues in C on `mapa2`.
    ASSERT_TRUE(AnalysisCorpus::read(QStringLiteral("version\t1\n"
                                                    "song\tTestSongNumber000001\tT\tX\tmapa1\t1\t0\t100\t4/4\tF\t-\n"
                                                    "| ii . . . | V . . . | I . . . end |\n"
                                                    "song\tTestSongNumber000002\tT\tX\tmapa1\t1\t0\t100\t4/4\tAm\t-\n"
                                                    "| ii#6 . . . | V#8 . . . | i . . . | i . . . end |\n"
                                                    "song\tTestSongNumber000003\tT\tX\tmapa2\t1\t0\t100\t4/4\tC\t-\n"
                                                    "| I#33 . . . | IV#34 . . . | I#33 . . . | I#33 . . . |\n"
                                                    "| IV#34 . . . | IV#34 . . . | I#33 . . . | I#33 . . . |\n"
                                                    "| V . . . | IV#34 . . . | I#33 . . . | V . . . end |\n"),
                                     functions, &songs, &error))
        << error.toStdString();
    ASSERT_EQ(songs.size(), 3u);
    AnalysisBookEvaluator evaluator;
    const auto all = evaluator.evaluate(songs);
    // Each bar holds one chord: 3, 4 and 12 chords.
    EXPECT_EQ(all.chords, 3 + 4 + 12);
    // Only the first two songs get their naive key right. The blues's 12 chords are missed, as the
    // naive count hears it in F.
    EXPECT_EQ(all.naiveKeys, 3 + 4);
    EXPECT_EQ(all.minorChords, 4);
    // All four chords of the A minor song are counted both as minor-key chords and as naive minor
    // keys found.
    EXPECT_EQ(all.naiveMinorKeys, 4);
    const auto minorAlone = evaluator.evaluate({songs[1]});
    // The A minor song is the only minor one, so the minor-key count over all songs equals the key
    // count of that song alone. Its chords all being minor-key chords confirms this.
    EXPECT_EQ(all.minorKeys, minorAlone.keys);
    EXPECT_EQ(minorAlone.minorChords, minorAlone.chords);
}

} // namespace
