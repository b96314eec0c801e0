// The held-out charts the analysis is measured on: every chart reads, they
// cover the styles, keys and modes a musician plays, none repeats a chart the
// statistics learn from, and the statistics never count them.
#include "AnalysisBookEvaluator.h"
#include "AnalysisBookReader.h"
#include "AnalysisCorpus.h"
#include "AnalysisStatisticsWriter.h"
#include "SongBookWriter.h"
#include "TableText.h"

#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/Console.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace roles = QRVAnalysisFunctionRoles;

QString sourceFile(const QString& relative)
{
    bool ok = false;
    const QString text = TableText::readFile(QStringLiteral(BREVANT_SOURCE_DIR "/") + relative, &ok);
    EXPECT_TRUE(ok) << relative.toStdString();
    return text;
}

const std::vector<AnalysisCorpus::Function>& functions()
{
    static const auto f = [] {
        QString error;
        return AnalysisCorpus::readFunctions(sourceFile(QStringLiteral("tools/map/functions.tsv")), &error);
    }();
    return f;
}

std::vector<AnalysisCorpus::Song> songsOf(const QString& text)
{
    QString error;
    std::vector<AnalysisCorpus::Song> songs;
    EXPECT_TRUE(AnalysisCorpus::read(text, functions(), &songs, &error)) << error.toStdString();
    return songs;
}

QString heldOutText()
{
    return sourceFile(QStringLiteral("tools/analysis/heldout.txt"));
}

const std::vector<AnalysisCorpus::Song>& heldOut()
{
    static const auto songs = songsOf(heldOutText());
    return songs;
}

const std::vector<AnalysisCorpus::Song>& corpus()
{
    static const auto songs = songsOf(sourceFile(QStringLiteral("tools/analysis/progressions.txt")));
    return songs;
}

// A chart as the statistics see it, whatever its key: the functions of its
// chords, pivots with both readings, a chord said again counted once.
std::vector<std::pair<qint64, qint64>> chartOf(const AnalysisCorpus::Song& song)
{
    std::vector<std::pair<qint64, qint64>> chart;
    for (const auto& c : song.chords)
        if (chart.empty() || chart.back() != std::make_pair(c.id, c.pivotID))
            chart.emplace_back(c.id, c.pivotID);
    return chart;
}

// The whole file goes through the table reader and, written as a song book
// by the songs writer, through the book reader: a chart either cannot read
// (an unknown numeral, a pair its map lacks, a bar of the wrong length) fails
// here by name, and the book gives back the table's functions and keys.
TEST(AnalysisHeldOut, EveryChartReadsAsATableAndAsABook)
{
    const auto& table = heldOut();
    ASSERT_FALSE(table.empty());
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    plat::ConsoleCapture quiet;
    QString error;
    const QString bookText = SongBookWriter::write(heldOutText(), &error);
    ASSERT_FALSE(bookText.isEmpty()) << error.toStdString();
    std::vector<AnalysisCorpus::Song> book;
    ASSERT_TRUE(AnalysisBookReader::read(bookText, &book, &error)) << error.toStdString();
    ASSERT_EQ(book.size(), table.size());
    for (size_t i = 0; i < book.size(); ++i) {
        const std::string title = table[i].title.toStdString();
        ASSERT_EQ(book[i].chords.size(), table[i].chords.size()) << title;
        EXPECT_EQ(book[i].mapNumber, table[i].mapNumber) << title;
        EXPECT_EQ(book[i].minor, table[i].minor) << title;
        for (size_t c = 0; c < book[i].chords.size(); ++c) {
            EXPECT_EQ(book[i].chords[c].id, table[i].chords[c].id) << title << " chord " << c;
            EXPECT_EQ(book[i].chords[c].key % 12, table[i].chords[c].key % 12) << title << " chord " << c;
            EXPECT_EQ(book[i].chords[c].pivotID, table[i].chords[c].pivotID) << title << " chord " << c;
        }
    }
}

// Complete charts in the forms and keys they are played in: jazz, blues and
// the other styles, each on maps of its own; every root as a home key; about
// a quarter in minor; every chart long enough to be a tune and ending on the
// tonic of its key, as a musician writes it.
TEST(AnalysisHeldOut, ChartsCoverStylesKeysAndModes)
{
    const auto& songs = heldOut();
    EXPECT_GE(songs.size(), 150u);
    std::set<qint64> maps, roots;
    std::set<QString> titles;
    size_t minor = 0;
    for (const auto& s : songs) {
        const std::string title = s.title.toStdString();
        EXPECT_TRUE(s.heldOut) << title;
        EXPECT_TRUE(titles.insert(s.title).second) << "two charts named " << title;
        EXPECT_GE(s.chords.size(), 8u) << title;
        maps.insert(s.mapNumber);
        roots.insert(s.chords.front().key % 12);
        minor += s.minor ? 1 : 0;
        const auto& last = s.chords.back();
        const qint64 lastID = last.pivotID >= 0 ? last.pivotID : last.id;
        const qint64 lastKey = last.pivotID >= 0 ? last.pivotKey : last.key;
        EXPECT_TRUE(s.minor ? roles::isMinorTonic(lastID) : roles::isMajorTonic(lastID))
            << title << " ends on function " << lastID;
        // A chart that ends in another key (a last chorus a step up) says so.
        if (!s.tags.contains(QStringLiteral("key-change"))) {
            EXPECT_EQ(lastKey, s.chords.front().key) << title << " ends in another key than it starts";
        }
    }
    EXPECT_EQ(roots.size(), 12u);
    for (const qint64 map : {1, 2, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(maps.count(map)) << "no chart on map " << map;
    EXPECT_GE(minor * 5, songs.size());
    EXPECT_LE(minor * 3, songs.size());
}

// The held-out fifth of the corpus was the training songs again: each had
// the chart of a training song on the same map in another key, so it
// measured what the statistics had learnt. No held-out chart may repeat a
// training chart on its map.
TEST(AnalysisHeldOut, RegressionHeldOutChartsRepeatTrainingCharts)
{
    std::set<std::pair<qint64, std::vector<std::pair<qint64, qint64>>>> training;
    for (const auto& s : corpus())
        if (!s.heldOut)
            training.emplace(s.mapNumber, chartOf(s));
    ASSERT_FALSE(training.empty());
    for (const auto& s : heldOut())
        EXPECT_FALSE(training.count({s.mapNumber, chartOf(s)}))
            << s.title.toStdString() << " repeats a training chart of map " << s.mapNumber;
}

// The statistics are what the training songs alone give: the held-out
// charts, tagged, change nothing when they are read with the corpus.
TEST(AnalysisHeldOut, HeldOutChartsNeverReachTheStatistics)
{
    std::vector<AnalysisCorpus::Song> training;
    for (const auto& s : corpus())
        if (!s.heldOut)
            training.push_back(s);
    std::vector<AnalysisCorpus::Song> withHeldOut = corpus();
    withHeldOut.insert(withHeldOut.end(), heldOut().begin(), heldOut().end());
    const auto files = AnalysisStatisticsWriter::write(training);
    EXPECT_EQ(AnalysisStatisticsWriter::write(withHeldOut), files);
    // Counted, the held-out charts would change them: the comparison above
    // sees a chart that loses its tag.
    std::vector<AnalysisCorpus::Song> untagged = heldOut();
    for (auto& s : untagged)
        s.heldOut = false;
    untagged.insert(untagged.end(), training.begin(), training.end());
    EXPECT_NE(AnalysisStatisticsWriter::write(untagged), files);
}

// The analysis of the held-out charts from their chords alone, beside the
// naive finder on the same chords, in all, in minor keys and by style.
// Floors just under what the analysis reaches today (98.1% keys, 94.8%
// functions, 98.7% minor keys; jazz 97.9% keys, blues 100%, pop, gospel,
// hymns and chorales 97.9% against the naive finder's 91.6%): a change that
// loses accuracy fails here.
TEST(AnalysisHeldOut, Accuracy)
{
    AnalysisBookEvaluator evaluator;
    const auto f = evaluator.evaluate(heldOut());
    std::printf("held-out charts: songs %lld chords %lld keys %.1f%% functions %.1f%% minor keys %.1f%%; "
                "naive keys %.1f%% naive minor keys %.1f%%\n",
                f.songs, f.chords, f.keyPercent(), f.functionPercent(), f.minorKeyPercent(), f.naiveKeyPercent(),
                f.naiveMinorKeyPercent());
    for (const QString& style : {QStringLiteral("jazz"), QStringLiteral("blues"), QStringLiteral("rest")}) {
        std::vector<AnalysisCorpus::Song> ofStyle;
        std::copy_if(heldOut().begin(), heldOut().end(), std::back_inserter(ofStyle),
                     [&](const auto& s) { return AnalysisCorpus::styleOf(s.mapNumber) == style; });
        const auto s = evaluator.evaluate(ofStyle);
        std::printf("  %s: songs %lld keys %.1f%% functions %.1f%% naive keys %.1f%%\n", style.toUtf8().constData(),
                    s.songs, s.keyPercent(), s.functionPercent(), s.naiveKeyPercent());
        EXPECT_GT(s.keyPercent(), s.naiveKeyPercent()) << style.toStdString();
        const double floor = style == QLatin1String("blues") ? 99.5 : 97.5;
        EXPECT_GE(s.keyPercent(), floor) << style.toStdString();
    }
    EXPECT_EQ(f.unanalysed, 0);
    EXPECT_GE(f.keyPercent(), 97.7);
    EXPECT_GE(f.functionPercent(), 94.3);
    EXPECT_GE(f.minorKeyPercent(), 98.2);
    EXPECT_GT(f.keyPercent(), f.naiveKeyPercent());
}

} // namespace
