#include "AnalysisCorpus.h"
#include "AnalysisBookEvaluator.h"
#include "AnalysisBookReader.h"
#include "AnalysisChartText.h"
#include "AnalysisStatisticsWriter.h"
#include "SongBookWriter.h"
#include "TableText.h"

#include "Brevant/analysis/QRVSimplifyStatistics.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/Console.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString sourceFile(const QString& relative)
{
    bool ok = false;
    const QString text = TableText::readFile(QStringLiteral(BREVANT_SOURCE_DIR "/") + relative, &ok);
    EXPECT_TRUE(ok) << relative.toStdString();
    return text;
}

std::vector<AnalysisCorpus::Song> songsOf(const QString& relative)
{
    QString error;
    const auto functions = AnalysisCorpus::readFunctions(sourceFile(QStringLiteral("tools/map/functions.tsv")), &error);
    std::vector<AnalysisCorpus::Song> songs;
    EXPECT_TRUE(AnalysisCorpus::read(sourceFile(relative), functions, &songs, &error)) << error.toStdString();
    return songs;
}

const std::vector<AnalysisCorpus::Song>& corpus()
{
    static const auto songs = songsOf(QStringLiteral("tools/analysis/progressions.txt"));
    return songs;
}

// The songs writer accepts only numerals of map functions whose pair the
// song's style map offers: it writes the whole corpus as a book.
TEST(AnalysisCorpus, EveryNumeralIsAMapFunctionWithAPairInItsStyleMap)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    plat::ConsoleCapture quiet;
    QString error;
    const QString book = SongBookWriter::write(sourceFile(QStringLiteral("tools/analysis/progressions.txt")), &error);
    EXPECT_FALSE(book.isEmpty()) << error.toStdString();
    EXPECT_EQ(book.count(QStringLiteral("<p>")), qsizetype(corpus().size()));
}

TEST(AnalysisCorpus, SizesStylesModesAndTheHeldOutFifth)
{
    const auto& songs = corpus();
    ASSERT_GE(songs.size(), 400u);
    std::map<QString, int> byStyle;
    int minor = 0, heldOut = 0;
    for (size_t i = 0; i < songs.size(); ++i) {
        const auto& s = songs[i];
        ++byStyle[AnalysisCorpus::styleOf(s.mapNumber)];
        minor += s.minor;
        heldOut += s.heldOut;
        EXPECT_EQ(s.heldOut, i % 5 == 4) << s.title.toStdString();
        EXPECT_GE(s.chords.size(), 4u) << s.title.toStdString();
    }
    EXPECT_GE(byStyle["jazz"], 200);
    EXPECT_GE(byStyle["blues"], 80);
    EXPECT_GE(byStyle["rest"], 150);
    EXPECT_GE(minor * 4, int(songs.size()));
    EXPECT_EQ(heldOut, int(songs.size()) / 5);
}

// A relative-key modulation moves the mode with the key; a modulation to the
// dominant keeps it.
TEST(AnalysisCorpus, KeysOfAModulatingSong)
{
    const QString text = QStringLiteral("version\t1\n"
                                        "song\tTestSongNumber000001\tT\tX\tmapa4\t1\t0\t100\t4/4\tC\t-\n"
                                        "| I . . . | vi>i+9 . . . | V#8 . . . | i . . . end |\n"
                                        "song\tTestSongNumber000002\tT\tX\tmapa4\t1\t0\t100\t4/4\tD\t-\n"
                                        "| I . . . | vi>ii+7 . . . | V . . . | I . . . end |\n");
    QString error;
    const auto functions = AnalysisCorpus::readFunctions(sourceFile(QStringLiteral("tools/map/functions.tsv")), &error);
    std::vector<AnalysisCorpus::Song> songs;
    ASSERT_TRUE(AnalysisCorpus::read(text, functions, &songs, &error)) << error.toStdString();
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].chords[1].key, 0);
    EXPECT_EQ(songs[0].chords[1].pivotKey, 21);
    EXPECT_EQ(songs[0].chords[3].key, 21);
    EXPECT_EQ(songs[1].chords[1].pivotKey, 9);
    EXPECT_EQ(songs[1].chords[3].key, 9);
    EXPECT_FALSE(AnalysisCorpus::read(
        QStringLiteral("version\t1\nsong\tTestSongNumber000003\tT\tX\tmapa4\t1\t0\t100\t4/4\tC\t-\n| Q . . . |\n"),
        functions, &songs, &error));
}

// What a musician expects of the statistics the corpus gives.
TEST(AnalysisCorpus, TheStatisticsReadAsTheStylesSound)
{
    const auto files = AnalysisStatisticsWriter::write(corpus());
    ASSERT_EQ(files.size(), 25u);
    QTemporaryDir folder;
    for (const auto& [name, text] : files) {
        QFile file(QDir(folder.path()).filePath(name + QStringLiteral(".xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QRVSimplifyStatistics stats;
    stats.logs = false;
    stats.resourceFolder = folder.path();
    auto cheapest = [](const std::vector<float>& table, size_t n) {
        std::vector<qint64> ids(table.size());
        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = qint64(i);
        std::stable_sort(ids.begin(), ids.end(),
                         [&](qint64 a, qint64 b) { return table[size_t(a)] < table[size_t(b)]; });
        ids.resize(n);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    stats.loadStatistics(1);
    EXPECT_EQ(cheapest(stats.fidsCostInMajor, 3), (std::vector<qint64>{0, 1, 3}));
    EXPECT_EQ(cheapest(stats.fidsCostInMinor, 3), (std::vector<qint64>{6, 8, 71}));
    EXPECT_LT(stats.pairCost(1, 3, false), 0.9f);
    EXPECT_LT(stats.pairCost(3, 0, false), 0.9f);
    EXPECT_EQ(cheapest(stats.lastfidsCostInMajor, 1), (std::vector<qint64>{0}));
    stats.loadStatistics(2);
    // The blues map's own I7 and IV7.
    EXPECT_EQ(cheapest(stats.fidsCostInMajor, 2), (std::vector<qint64>{33, 34}));
    stats.loadStatistics(3);
    EXPECT_EQ(cheapest(stats.fidsCostInMajor, 3), (std::vector<qint64>{0, 2, 3}));
    EXPECT_EQ(cheapest(stats.lastfidsCostInMinor, 1), (std::vector<qint64>{5}));
}

TEST(AnalysisCorpus, ChartTextReadsRootsTypesAndBasses)
{
    std::vector<AnalysisChartText::ChartChord> chords;
    QString error;
    ASSERT_TRUE(AnalysisChartText::read(QStringLiteral("Dm7 G7 | Cmaj7 | F#m7b5/C Bbo7 Ebmmaj7/Bb"), &chords, &error));
    ASSERT_EQ(chords.size(), 6u);
    EXPECT_EQ(chords[3].chord.root, 6);
    EXPECT_EQ(chords[3].chord.structure, 73);
    EXPECT_EQ(chords[3].chord.bass, 0);
    EXPECT_EQ(chords[4].chord.structure, 22);
    EXPECT_EQ(chords[5].chord.root, 3);
    EXPECT_EQ(chords[5].chord.bass, 10);
    // Other spellings are read as the chart input reads them: a ninth is a
    // tension of the major seventh chord.
    chords.clear();
    ASSERT_TRUE(AnalysisChartText::read(QStringLiteral("Cmaj9 A7(b9)/G"), &chords, &error)) << error.toStdString();
    EXPECT_EQ(chords[0].chord.structure, 65);
    EXPECT_EQ(chords[1].chord.root, 9);
    EXPECT_EQ(chords[1].chord.structure, 77);
    EXPECT_EQ(chords[1].chord.bass, 7);
    for (const char* bad : {"H7", "Cxyz", "C7/Q", "", " | | "}) {
        chords.clear();
        EXPECT_FALSE(AnalysisChartText::read(QString::fromLatin1(bad), &chords, &error)) << bad;
    }
}

// The held-out songs of the corpus as a table.
QString heldOutTable()
{
    QString table = QStringLiteral("version\t1\n");
    bool keep = false;
    for (const QString& line : sourceFile(QStringLiteral("tools/analysis/progressions.txt")).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("song\t")))
            keep = line.section(QLatin1Char('\t'), 10).split(QLatin1Char(' ')).contains(QStringLiteral("heldout"));
        if (keep)
            table += line + QLatin1Char('\n');
    }
    return table;
}

// A table written as a book by the songs writer, read back.
std::vector<AnalysisCorpus::Song> asBook(const QString& table)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    plat::ConsoleCapture quiet;
    QString error;
    const QString book = SongBookWriter::write(table, &error);
    EXPECT_FALSE(book.isEmpty()) << error.toStdString();
    std::vector<AnalysisCorpus::Song> songs;
    EXPECT_TRUE(AnalysisBookReader::read(book, &songs, &error)) << error.toStdString();
    return songs;
}

// A song book gives the chords its table wrote: functions, key roots, pivots.
TEST(AnalysisCorpus, ABookReadsAsItsTable)
{
    std::vector<AnalysisCorpus::Song> table;
    for (const auto& s : corpus())
        if (s.heldOut)
            table.push_back(s);
    const auto book = asBook(heldOutTable());
    ASSERT_EQ(book.size(), table.size());
    for (size_t i = 0; i < book.size(); ++i) {
        ASSERT_EQ(book[i].chords.size(), table[i].chords.size()) << table[i].title.toStdString();
        EXPECT_EQ(book[i].mapNumber, table[i].mapNumber);
        for (size_t c = 0; c < book[i].chords.size(); ++c) {
            const auto& b = book[i].chords[c];
            const auto& t = table[i].chords[c];
            EXPECT_EQ(b.id, t.id) << table[i].title.toStdString() << " chord " << c;
            EXPECT_EQ(b.key % 12, t.key % 12) << table[i].title.toStdString() << " chord " << c;
            EXPECT_EQ(b.pivotID, t.pivotID) << table[i].title.toStdString() << " chord " << c;
        }
    }
    QString error;
    std::vector<AnalysisCorpus::Song> none;
    EXPECT_FALSE(AnalysisBookReader::read(QStringLiteral("<ps><ver>1</ver></ps>"), &none, &error));
    EXPECT_FALSE(AnalysisBookReader::read(QStringLiteral("<ps><p><h>broken"), &none, &error));
}

// A minor jazz song whose tonic is a minor seventh was read in the relative
// major: a chart that ends on a minor-seventh chord is analysed with the
// allow-im7 switch on, as its user sets it, and keeps its minor key; a chart
// ending on a major seventh leaves the switch off.
TEST(AnalysisCorpus, AMinorSongEndingOnItsMinorSeventhKeepsItsMinorKey)
{
    QString error;
    const auto functions = AnalysisCorpus::readFunctions(sourceFile(QStringLiteral("tools/map/functions.tsv")), &error);
    std::vector<AnalysisCorpus::Song> songs;
    ASSERT_TRUE(AnalysisCorpus::read(QStringLiteral("version\t1\n"
                                                    "song\tTestSongNumber000001\tT\tX\tmapa1\t1\t0\t100\t4/4\tCm\t-\n"
                                                    "| i . . . | iv . . . | i . . . | i . . . |\n"
                                                    "| iv . . . | iv . . . | i . . . | bVI . . . |\n"
                                                    "| ii#6 . . . | V#8 . . . | i . . . end |\n"
                                                    "song\tTestSongNumber000002\tT\tX\tmapa1\t1\t0\t100\t4/4\tF\t-\n"
                                                    "| ii . . . | V . . . | I . . . end |\n"),
                                     functions, &songs, &error))
        << error.toStdString();
    ASSERT_EQ(songs.size(), 2u);
    AnalysisBookEvaluator evaluator;
    EXPECT_TRUE(evaluator.requestFor(songs[0]).allowim7);
    EXPECT_FALSE(evaluator.requestFor(songs[1]).allowim7);
    for (const auto& song : songs) {
        const auto figures = evaluator.evaluate({song});
        EXPECT_EQ(figures.keys, figures.chords) << song.id.toStdString();
        EXPECT_EQ(figures.functions, figures.chords) << song.id.toStdString();
    }
}

// The held-out fifth and the preloaded book, written as a book by the songs
// writer and analysed from their chords alone: the share of chords in the
// stored key and with the stored function, with the corpus statistics and
// with flat ones (every cost 1.0), in all and by style.
TEST(AnalysisCorpus, HeldOutAccuracy)
{
    auto songs = asBook(heldOutTable());
    for (const auto& s : asBook(sourceFile(QStringLiteral("tools/songs/preloaded.txt"))))
        songs.push_back(s);
    AnalysisBookEvaluator learned;
    const auto withStatistics = learned.evaluate(songs);
    QTemporaryDir empty;
    AnalysisBookEvaluator flat;
    flat.statisticsFolder = empty.path();
    const auto withFlat = flat.evaluate(songs);
    std::printf("held-out: songs %lld chords %lld keys %.1f%% functions %.1f%%; flat: keys %.1f%% functions %.1f%%\n",
                withStatistics.songs, withStatistics.chords, withStatistics.keyPercent(),
                withStatistics.functionPercent(), withFlat.keyPercent(), withFlat.functionPercent());
    for (const QString& style : {QStringLiteral("jazz"), QStringLiteral("blues"), QStringLiteral("rest")}) {
        std::vector<AnalysisCorpus::Song> ofStyle;
        std::copy_if(songs.begin(), songs.end(), std::back_inserter(ofStyle),
                     [&](const auto& s) { return AnalysisCorpus::styleOf(s.mapNumber) == style; });
        const auto f = learned.evaluate(ofStyle);
        std::printf("  %s: songs %lld chords %lld keys %.1f%% functions %.1f%%\n", style.toUtf8().constData(), f.songs,
                    f.chords, f.keyPercent(), f.functionPercent());
    }
    EXPECT_EQ(withStatistics.unanalysed, 0);
    // Floors just under what the analysis reaches today (95.9% keys, 93.8%
    // functions): a change that loses accuracy fails here.
    EXPECT_GE(withStatistics.keyPercent(), 95.5);
    EXPECT_GE(withStatistics.functionPercent(), 93.3);
    EXPECT_GE(withStatistics.functionPercent(), withFlat.functionPercent() + 5.0);
}

} // namespace
