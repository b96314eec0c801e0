// The held-out repertoire: real tunes, songs, hymns and chorales as lead
// sheets and hymnals write them, with the key musicians name for every bar.
// The reader takes the keys bar by bar; the analysis is measured on every
// group against floors it reaches, beside the naive one-key count.
#include "AnalysisRepertoire.h"
#include "TableText.h"

#include "Platform/foundation/Console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <set>

namespace {

const std::vector<AnalysisRepertoire::Chart>& repertoire()
{
    static const auto charts = [] {
        bool ok = false;
        const QString text =
            TableText::readFile(QStringLiteral(BREVANT_SOURCE_DIR "/tools/analysis/repertoire.txt"), &ok);
        EXPECT_TRUE(ok);
        QString error;
        std::vector<AnalysisRepertoire::Chart> read;
        EXPECT_TRUE(AnalysisRepertoire::read(text, &read, &error)) << error.toStdString();
        return read;
    }();
    return charts;
}

// A key mark holds from its bar to the next mark; "{Bb,Gm}" accepts both.
TEST(AnalysisRepertoire, AKeyMarkNamesTheKeysFromItsBarOn)
{
    const QString text = QStringLiteral("# a comment\nchart\tminor\tTest Tune\t1\tGm\n"
                                        "| {Bb,Gm} Cm7 | F7 Bbmaj7 |\n| {Gm} Am7b5 D7 | Gm6 |\n");
    std::vector<AnalysisRepertoire::Chart> charts;
    QString error;
    ASSERT_TRUE(AnalysisRepertoire::read(text, &charts, &error)) << error.toStdString();
    ASSERT_EQ(charts.size(), 1u);
    const auto& c = charts.front();
    EXPECT_EQ(c.group, QStringLiteral("minor"));
    EXPECT_EQ(c.title, QStringLiteral("Test Tune"));
    EXPECT_EQ(c.mapNumber, 1);
    EXPECT_TRUE(c.minor);
    const std::vector<std::vector<qint64>> keys{{10, 19}, {10, 19}, {10, 19}, {19}, {19}, {19}};
    EXPECT_EQ(c.keys, keys);
    const std::vector<qint64> bars{0, 1, 1, 2, 2, 3}; // bars go on from line to line
    EXPECT_EQ(c.bars, bars);
    ASSERT_EQ(c.chords.size(), 6u);
    EXPECT_EQ(c.chords[2].text, QStringLiteral("Bbmaj7"));
    EXPECT_EQ(c.chords[2].chord.root, 10);
    // Bars before the first mark are in the chart's key.
    ASSERT_TRUE(AnalysisRepertoire::read(QStringLiteral("chart\tpop\tT\t6\tF#m\n| A | {A} D E |"), &charts, &error));
    const std::vector<std::vector<qint64>> popKeys{{18}, {9}, {9}};
    EXPECT_EQ(charts.back().keys, popKeys);
}

TEST(AnalysisRepertoire, AFaultNamesItsLine)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"| C | G |", "line 1: bars belong under a chart line"},
        {"chart\tpop\tT\t11\tC\n| C |", "line 1: a chart line needs"},
        {"chart\tpop\tT\t6\tH\n| C |", "line 1: a chart line needs"},
        {"chart\tpop\tT\t6\n| C |", "line 1: a chart line needs"},
        {"chart\tpop\tT\t6\tC\n| {X} C |", "line 2: cannot read the key of the bar"},
        {"chart\tpop\tT\t6\tC\n| {C C |", "line 2: cannot read the key of the bar"},
        {"chart\tpop\tT\t6\tC\n| C Qm7 |", "line 2: cannot read the chord"},
        {"chart\tpop\tT\t6\tC\nC G\n", "line 2: bars belong under a chart line"},
        {"chart\tpop\tT\t6\tC\n", "has no chord"},
        {"# nothing\n", "holds no chart"},
    };
    for (const auto& c : cases) {
        std::vector<AnalysisRepertoire::Chart> charts;
        QString error;
        EXPECT_FALSE(AnalysisRepertoire::read(QString::fromUtf8(c.text), &charts, &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.text << " said " << error.toStdString();
    }
}

// Every group is there with charts long enough to be songs, each title once.
TEST(AnalysisRepertoire, TheSetHoldsEveryGroup)
{
    const auto& charts = repertoire();
    std::map<QString, size_t> groups;
    std::set<QString> titles;
    for (const auto& c : charts) {
        ++groups[c.group];
        EXPECT_TRUE(titles.insert(c.title).second) << "two charts named " << c.title.toStdString();
        EXPECT_GE(c.chords.size(), 8u) << c.title.toStdString();
        EXPECT_EQ(c.keys.size(), c.chords.size());
    }
    const std::map<QString, size_t> atLeast{{QStringLiteral("minor"), 120},
                                            {QStringLiteral("pop"), 120},
                                            {QStringLiteral("hymn"), 60},
                                            {QStringLiteral("jazzmod"), 38}};
    for (const auto& [group, count] : atLeast)
        EXPECT_GE(groups[group], count) << group.toStdString();
    EXPECT_EQ(groups.size(), atLeast.size());
}

// Floors just under what the analysis reaches on each group (minor 93.2%,
// pop 93.5%, hymn 92.7%, jazz modulations 89.7%, all 92.5%), and its lead
// over the naive one-key count (minor: 87.9% naive; pop: 93.3%; hymns:
// 88.2%; the jazz tunes that modulate: 69.1%; all: 86.0%). A change that
// loses accuracy on real charts fails here. The charts whose chords the
// map proposal hears in their group's style have floors too (hymns 35 of
// 64, pop 118 of 128, jazz 38 of 38).
TEST(AnalysisRepertoire, Accuracy)
{
    plat::ConsoleCapture quiet;
    const auto figures = AnalysisRepertoire::evaluate(repertoire());
    const struct {
        const char* group;
        double floor;
        double overNaive; // points above the naive count; -1 for none asked
        double styled;    // per cent of the charts heard in the group's style
    } floors[] = {
        {"minor", 93.0, 4, 0}, {"pop", 93.0, 0, 92}, {"hymn", 92.5, 4, 54}, {"jazzmod", 89.5, 19, 100}, {"", 92.3, 6, 0},
    };
    for (const auto& [group, f] : figures)
        std::printf("repertoire %s: charts %lld chords %lld keys %.1f%% naive keys %.1f%% in the group's style %lld\n",
                    group.isEmpty() ? "all" : group.toUtf8().constData(), f.charts, f.chords, f.keyPercent(),
                    f.naivePercent(), f.styled);
    EXPECT_EQ(figures.size(), std::size(floors));
    for (const auto& g : floors) {
        const auto found = figures.find(QString::fromUtf8(g.group));
        ASSERT_NE(found, figures.end()) << g.group;
        const auto& f = found->second;
        EXPECT_EQ(f.unanalysed, 0) << g.group;
        EXPECT_GE(f.keyPercent(), g.floor) << g.group;
        if (g.overNaive >= 0)
            EXPECT_GT(f.keyPercent(), f.naivePercent() + g.overNaive) << g.group;
        EXPECT_GE(f.styledPercent(), g.styled) << g.group;
    }
}

} // namespace
