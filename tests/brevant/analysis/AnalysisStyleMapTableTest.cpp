/*
 * Tests the tab-separated table form of QRVAnalysisStyleMap. Each map from 0 to 10 is loaded from
 * its table and from its map files, and both must give the same table text, pair counts and
 * labels. A map built by hand is written with tableText, read back with fromTableText, and written
 * again to the same text. Damaged text is refused with an error that begins with its line, and a
 * numeral or symbol holding a tab or line break is not written at all.
 */
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Platform/foundation/Console.h"

#include <gtest/gtest.h>

namespace {

// Every map the analysis loads reads from its table exactly what the map files
// give: the same functions, numerals, basses and pairs in the same order. A
// map file changed without writing the tables again fails here.
TEST(AnalysisStyleMapTable, EveryMapsTableHoldsWhatItsMapFilesGive)
{
    // Each map gets its own console capture, so the check for an empty console sees only what
    // loading that map printed.
    for (qint64 n = 0; n <= 10; ++n) {
        plat::ConsoleCapture console;
        QString error;
        const auto fromTable = QRVAnalysisStyleMap::loadStyleMap(n, &error);
        ASSERT_TRUE(fromTable) << n << " " << error.toStdString();
        // The table was read: a damaged one is reported before the map files
        // are read in its place.
        EXPECT_TRUE(console.lines().isEmpty()) << n << " " << console.lines().join(u'\n').toStdString();
        const auto fromFiles = QRVAnalysisStyleMap::loadStyleMapFromMapFiles(n, &error);
        ASSERT_TRUE(fromFiles) << n;
        // Requiring more than 20 functions keeps two empty maps from passing the comparisons below
        // just by being equal.
        ASSERT_GT(fromFiles->functions.size(), 20u) << n;
        EXPECT_EQ(fromTable->tableText(), fromFiles->tableText()) << n;
        // Only map 0 passes true to rootPositionPairs.
        EXPECT_EQ(fromTable->rootPositionPairs(n == 0).size(), fromFiles->rootPositionPairs(n == 0).size()) << n;
        for (size_t i = 0; i < fromFiles->functions.size(); ++i)
            EXPECT_EQ(fromTable->label(qint64(i)), fromFiles->label(qint64(i))) << n << " " << i;
    }
}

TEST(AnalysisStyleMapTable, ATableReadsBackAsTheMapItWasWrittenFrom)
{
    QRVAnalysisStyleMap map;
    QRVAnalysisStyleMap::Function tonic;
    tonic.originalID = 0;
    tonic.f = QStringLiteral("I");
    tonic.bassAboveTonicByInversion[1] = 4;
    // The second pair has an empty symbol and both flags false, so the read-back can check that an
    // empty last field and false flags survive the text.
    tonic.pairs = {{65, 0, true, true, QStringLiteral("maj7")}, {71, 3, false, false, QString()}};
    QRVAnalysisStyleMap::Function secondary;
    secondary.originalID = 1;
    secondary.f = QStringLiteral("V7");
    secondary.f2 = QStringLiteral("ii");
    secondary.inversionPermited = 2;
    secondary.rootAboveTonic = 9;
    secondary.fixedBassAboveTonic = 4;
    // The symbol holds a non-ASCII flat sign, so the text must carry it through unchanged.
    secondary.pairs = {{77, 12, true, false, QStringLiteral("7(\u266D9)")}};
    map.functions = {tonic, secondary};

    const QString text = map.tableText();
    QString error;
    const auto read = QRVAnalysisStyleMap::fromTableText(text, &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->functions.size(), 2u);
    const auto& f = read->functions[1];
    EXPECT_EQ(f.f2, QStringLiteral("ii"));
    EXPECT_EQ(f.inversionPermited, 2);
    EXPECT_EQ(f.rootAboveTonic, 9);
    EXPECT_EQ(f.fixedBassAboveTonic, 4);
    ASSERT_EQ(f.pairs.size(), 1u);
    EXPECT_EQ(f.pairs[0].symbol, QStringLiteral("7(\u266D9)"));
    EXPECT_EQ(read->functions[0].bassAboveTonicByInversion[1], 4);
    EXPECT_EQ(read->functions[0].pairs[1].symbol, QString());
    EXPECT_FALSE(read->functions[0].pairs[1].include);
    EXPECT_TRUE(read->functions[0].pairs[0].isDefault);
    // Writing the map that was read gives the same text again, so no field is lost or reordered on
    // the way.
    EXPECT_EQ(read->tableText(), text);
}

TEST(AnalysisStyleMapTable, ADamagedTableIsRefusedAtItsLine)
{
    // A valid function line of ten tab-separated fields: the kind letter F and nine values. The
    // cases append to it or prepend to it.
    const QString function = QStringLiteral("F\t0\tI\t\t-1\t0\t-1\t4\t7\t11\n");
    const struct {
        const char* name;
        QString text;
        const char* line;
    } cases[] = {
        {"empty", QString(), "line 0"},
        {"a function line short of a field", QStringLiteral("F\t0\tI\t\t-1\t0\t-1\t4\t7\n"), "line 1"},
        {"a number that is not one", QStringLiteral("F\t0\tI\t\t-1\tzero\t-1\t4\t7\t11\n"), "line 1"},
        {"a pair before any function", QStringLiteral("P\t65\t0\t1\t1\tmaj7\n") + function, "line 1"},
        {"a flag that is neither 0 nor 1", function + QStringLiteral("P\t65\t0\t2\t1\tmaj7\n"), "line 2"},
        {"a pair line with an extra field", function + QStringLiteral("P\t65\t0\t1\t1\tmaj7\tx\n"), "line 2"},
        {"a line of another kind", function + QStringLiteral("\nX\t1\n"), "line 3"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(QRVAnalysisStyleMap::fromTableText(c.text, &error)) << c.name;
        EXPECT_TRUE(error.startsWith(QLatin1String(c.line) + QLatin1Char(':'))) << c.name << ": " << error.toStdString();
    }
}

TEST(AnalysisStyleMapTable, ATextHoldingATabOrALineBreakIsNotWritten)
{
    // A tab, a line feed and a carriage return are each tried, first in a function's numeral and
    // then in a pair's symbol.
    for (const QString& bad : {QStringLiteral("V\t7"), QStringLiteral("V\n7"), QStringLiteral("V\r")}) {
        QRVAnalysisStyleMap numerals;
        numerals.functions.resize(1);
        numerals.functions[0].f = bad;
        QString error;
        // tableText writes nothing and fills the error rather than producing a table whose lines
        // or fields would split wrongly.
        EXPECT_TRUE(numerals.tableText(&error).isEmpty());
        EXPECT_FALSE(error.isEmpty());

        QRVAnalysisStyleMap symbol;
        symbol.functions.resize(1);
        symbol.functions[0].f = QStringLiteral("V");
        symbol.functions[0].pairs = {{77, 0, true, true, bad}};
        error.clear();
        EXPECT_TRUE(symbol.tableText(&error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
