/*
 * Tests how statistics files in a temporary resource folder become cost tables. Each fid record's
 * count over the file's allCount gives a cost of one minus their ratio, and ids with no record
 * cost 1.0. Succession records code a pair as from times 1000 plus to. The fixture writes files by
 * name, points the statistics at the folder and loads a map's set of files. The console capture
 * lets tests check what loading reported about files and refused records.
 */
#include "Brevant/analysis/QRVSimplifyStatistics.h"
#include "Platform/foundation/Console.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// A folder of statistics files written by the test.
class Statistics : public ::testing::Test {
protected:
    // Writes name plus .xml into the temporary folder. A failed open marks the test failed but
    // returns only from this helper, not from the test.
    void write(const QString& name, const QByteArray& text)
    {
        QFile file(QDir(folder.path()).filePath(name + QStringLiteral(".xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Points resourceFolder at the folder before every load, since loadStatistics looks up the
    // map's file names there.
    void load(qint64 map)
    {
        stats.resourceFolder = folder.path();
        stats.loadStatistics(map);
    }
    QTemporaryDir folder;
    QRVSimplifyStatistics stats;
    plat::ConsoleCapture console;
};

TEST_F(Statistics, FileNamesFollowTheStyleOfTheMap)
{
    EXPECT_EQ(QRVSimplifyStatistics::namesForMap(1).first(), QStringLiteral("alljazzinMajorFIDS"));
    // Maps 0 and 1 both take the jazz files.
    EXPECT_EQ(QRVSimplifyStatistics::namesForMap(0).first(), QStringLiteral("alljazzinMajorFIDS"));
    EXPECT_EQ(QRVSimplifyStatistics::namesForMap(2).first(), QStringLiteral("allbluesinMajorFIDS"));
    EXPECT_EQ(QRVSimplifyStatistics::namesForMap(5).first(), QStringLiteral("allrestinMajorFIDS"));
    EXPECT_EQ(QRVSimplifyStatistics::namesForMap(5)[4], QStringLiteral("allrestNextInMajor"));
    EXPECT_EQ(QRVSimplifyStatistics::namesForMap(2)[7], QStringLiteral("allbluesFirstChordsInMinorFIDS"));
    for (const qint64 map : {1, 2, 5})
        EXPECT_EQ(QRVSimplifyStatistics::namesForMap(map).last(), QStringLiteral("allTopPivotsFIDS"));
}

TEST_F(Statistics, CountsBecomeCostsAndMissingIdsCostOne)
{
    // With a total of 100, id 12 counted 30 costs 1 - 30/100 = 0.7 and id 0 counted 50 costs 0.5.
    // Id 1 has no record and no minor file is written, so those stay at 1.0.
    write("allrestinMajorFIDS", "<s><allCount>100</allCount><fid>12,30</fid><fid>0,50</fid></s>");
    write("allrestNextInMajor", "<s><allCount>100</allCount><fid>12015,30</fid><fid>12115,10</fid></s>");
    load(5);
    EXPECT_FLOAT_EQ(stats.fidsCostInMajor[12], 0.7f);
    EXPECT_FLOAT_EQ(stats.fidsCostInMajor[0], 0.5f);
    EXPECT_FLOAT_EQ(stats.fidsCostInMajor[1], 1.0f);
    EXPECT_FLOAT_EQ(stats.fidsCostInMinor[12], 1.0f);
    // 12015 stores a succession 12 -> 15, 12115 one from 12 to 115.
    ASSERT_EQ(stats.nextfidsInMajor[12].size(), 2u);
    EXPECT_EQ(stats.nextfidsInMajor[12][1].nextID, 115);
    // The pair 12 to 115 costs 1 - 10/100 = 0.9. A pair with no record costs 1.0, and so does any
    // pair asked of the minor tables, since no minor succession file is written.
    EXPECT_FLOAT_EQ(stats.pairCost(12, 15, false), 0.7f);
    EXPECT_FLOAT_EQ(stats.pairCost(12, 115, false), 0.9f);
    EXPECT_FLOAT_EQ(stats.pairCost(12, 16, false), 1.0f);
    EXPECT_FLOAT_EQ(stats.pairCost(3, 0, false), 1.0f);
    EXPECT_FLOAT_EQ(stats.pairCost(12, 15, true), 1.0f);
    EXPECT_TRUE(console.contains(QStringLiteral("DONE IMPORTING SIMPLIFY STATS")));
}

TEST_F(Statistics, TheTotalIsCarriedToAFileWithoutOne)
{
    // The minor file has no allCount, so its count of 100 is read over the major file's 200,
    // giving 0.5. Map 3 reads the rest files as map 5 does.
    write("allrestinMajorFIDS", "<s><allCount>200</allCount><fid>1,50</fid></s>");
    write("allrestinMinorFIDS", "<s><fid>1,100</fid></s>");
    load(3);
    EXPECT_FLOAT_EQ(stats.fidsCostInMinor[1], 0.5f);
}

TEST_F(Statistics, LoadingTwiceGivesTheSameTables)
{
    write("alljazzinMajorFIDS", "<s><allCount>10</allCount><fid>3,4</fid></s>");
    write("alljazzNextInMajor", "<s><allCount>10</allCount><fid>1003,4</fid></s>");
    // Reloading must replace the tables: the one record 1003 (1 to 3) still gives a single
    // successor of 1, not two.
    load(1);
    const auto first = stats.fidsCostInMajor;
    load(1);
    EXPECT_EQ(stats.fidsCostInMajor, first);
    EXPECT_EQ(stats.nextfidsInMajor[1].size(), 1u);
}

// Broken files count as absent: every cost of their table stays 1.0, the
// values are finite and the console says why.
TEST_F(Statistics, BrokenFilesCountAsAbsent)
{
    struct Case {
        const char* name;
        QByteArray text;
    };
    const std::vector<Case> cases{
        {"zero total", "<s><allCount>0</allCount><fid>0,5</fid></s>"},
        {"negative total", "<s><allCount>-3</allCount><fid>0,5</fid></s>"},
        {"truncated", "<s><allCount>10</allCount><fid>0,5</fid><fid>1,"},
        {"not XML", "this is no statistics file"},
        {"empty", ""},
    };
    // Each case overwrites the same file and reloads into the same statistics. The console is
    // cleared first so that the message found belongs to this case's load.
    for (const auto& tc : cases) {
        write("allbluesinMajorFIDS", tc.text);
        console.clear();
        load(2);
        for (const float cost : stats.fidsCostInMajor)
            ASSERT_FLOAT_EQ(cost, 1.0f) << tc.name;
        EXPECT_TRUE(std::any_of(console.lines().begin(), console.lines().end(), [](const QString& l) {
            return l.contains(QLatin1String("allbluesinMajorFIDS"));
        })) << tc.name;
    }
}

TEST_F(Statistics, RecordsTheTablesCannotHoldAreSkipped)
{
    // Only 4,5 fits here. The record 7 has no count, -1 is negative, and 250 and 99999999999 lie
    // past the 250-entry table. With 250001 (from 250) in the succession file, that makes the five
    // skipped lines counted below.
    write("allrestinMajorFIDS",
          "<s><allCount>10</allCount><fid>7</fid><fid>-1,5</fid><fid>250,5</fid><fid>99999999999,5</fid>"
          "<fid>4,5</fid></s>");
    write("allrestNextInMajor", "<s><allCount>10</allCount><fid>250001,5</fid><fid>2003,5</fid></s>");
    load(4);
    EXPECT_FLOAT_EQ(stats.fidsCostInMajor[4], 0.5f);
    EXPECT_FLOAT_EQ(stats.fidsCostInMajor[7], 1.0f);
    EXPECT_FLOAT_EQ(stats.pairCost(2, 3, false), 0.5f);
    // costOf answers 1.0 for an index outside the table, above or below it.
    EXPECT_FLOAT_EQ(QRVSimplifyStatistics::costOf(stats.fidsCostInMajor, 250), 1.0f);
    EXPECT_FLOAT_EQ(QRVSimplifyStatistics::costOf(stats.fidsCostInMajor, -1), 1.0f);
    const auto skipped = std::count_if(console.lines().begin(), console.lines().end(),
                                       [](const QString& l) { return l.contains(QLatin1String("skipped")); });
    EXPECT_EQ(skipped, 5);
}

// A count below zero or above the file's total made costs outside 0 to 1
// (1.5 for -50 of 100, -9 for 1000 of 100), which the analysis then preferred
// or shunned beyond any real count. Such records are refused and said so;
// the file's other records are read as before.
TEST_F(Statistics, RegressionCountsOutsideTheTotalAreRefused)
{
    QFile regression(
        QStringLiteral(BREVANT_SOURCE_DIR "/fuzz/regressions/analysis_statistics/count_outside_total.xml"));
    ASSERT_TRUE(regression.open(QIODevice::ReadOnly));
    const QByteArray text = regression.readAll();
    write("allrestinMajorFIDS", text);
    // The same records as successions of 12 (single-figure ids: 12003...).
    write("allrestNextInMajor", QByteArray(text).replace("<fid>", "<fid>1200"));
    load(5);
    struct Row {
        qint64 id;
        float cost;
    };
    // Ids 3 to 9 carry the same cost in both tables, because the succession file holds the same
    // records as successors of 12.
    const Row rows[] = {{3, 1.0f}, {4, 1.0f}, {5, 0.7f}, {6, 1.0f}, {7, 0.0f}, {8, 1.0f}, {9, 1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_FLOAT_EQ(stats.fidsCostInMajor[size_t(r.id)], r.cost);
        EXPECT_FLOAT_EQ(stats.pairCost(12, r.id, false), r.cost);
    }
    for (const float cost : stats.fidsCostInMajor)
        EXPECT_TRUE(cost >= 0.0f && cost <= 1.0f) << cost;
    // Each refused count is reported once per file, hence two lines. The space after the number
    // keeps a longer number from matching, and each line must also name the total 100.
    for (const char* count : {"-50", "1000", "nan", "100.5"}) {
        const auto refused = std::count_if(console.lines().begin(), console.lines().end(), [&](const QString& l) {
            return l.contains(QLatin1String("count ") + QLatin1String(count) + QLatin1String(" ")) &&
                l.contains(QLatin1String("total 100"));
        });
        EXPECT_EQ(refused, 2) << count << ": " << console.lines().join(" | ").toStdString();
    }
}

TEST_F(Statistics, MissingFilesLeaveEveryCostAtOne)
{
    load(1);
    // With no file at all, the tables keep their full 250 entries at cost 1.0, top pivots
    // included.
    EXPECT_EQ(stats.fidsCostInMajor.size(), 250u);
    EXPECT_FLOAT_EQ(stats.topPivotFids[13], 1.0f);
    EXPECT_FLOAT_EQ(stats.pairCost(1, 3, false), 1.0f);
}

// Regression: a successor's id was read as the code modulo 100, so a
// succession to function 115 counted as one to 15 (and 15's own cost was
// replaced). Successions between random ids of the whole table read back as
// the costs their counts give.
TEST_F(Statistics, RegressionSuccessorIdsOfAHundredAndMoreKeepTheirHundreds)
{
    constexpr qint64 ids = 250;
    // A fixed seed keeps the 400 drawn pairs the same on every run.
    QRandomGenerator random(63);
    std::map<std::pair<qint64, qint64>, float> expected;
    QByteArray file = "<s><allCount>1000</allCount>";
    for (int i = 0; i < 400; ++i) {
        const qint64 from = random.bounded(int(ids));
        const qint64 to = random.bounded(int(ids));
        // bounded(1, 1000) yields 1 to 999, so every cost lies strictly between 0 and 1. For
        // example, 7 to 115 counted 250 is written as 7115,250 and expected at 1 - 250/1000 =
        // 0.75.
        const int count = random.bounded(1, 1000);
        // The first record of a pair counts.
        if (expected.emplace(std::make_pair(from, to), 1.0f - float(count) / 1000.0f).second)
            file += QStringLiteral("<fid>%1,%2</fid>").arg(from * 1000 + to).arg(count).toUtf8();
    }
    // Ids past the table are refused, not folded onto others.
    file += "<fid>12250,999</fid><fid>12999,999</fid><fid>250000,999</fid></s>";
    // Only the minor succession file exists, so the checks below pass true to pairCost.
    write("allrestNextInMinor", file);
    load(5);
    for (const auto& [pair, cost] : expected)
        ASSERT_FLOAT_EQ(stats.pairCost(pair.first, pair.second, true), cost) << pair.first << " -> " << pair.second;
    // Every stored successor must be one that was written. An id folded modulo 100, or a refused
    // record kept, would show up here as an extra pair.
    for (qint64 from = 0; from < ids; ++from)
        for (const auto& next : stats.nextfidsInMinor[size_t(from)])
            EXPECT_TRUE(expected.count({from, next.nextID})) << from << " -> " << next.nextID;
}

} // namespace
