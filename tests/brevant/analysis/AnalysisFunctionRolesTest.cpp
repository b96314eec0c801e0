#include "Brevant/analysis/QRVAnalysisFunctionRoles.h"
#include "common/TestEnvironment.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

std::vector<QStringList> tableRows(const QString& path)
{
    std::vector<QStringList> rows;
    bool header = true;
    for (const QString& line : testenv::fileText(path).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        rows.push_back(line.split(QLatin1Char('\t')));
    }
    return rows;
}

// The register of the roles names each function with the numerals that the
// map's function table gives that id, and the analysis uses the same ids.
TEST(AnalysisFunctionRoles, RegisterAgreesWithTheMapFunctionsAndTheAnalysis)
{
    std::map<qint64, std::pair<QString, QString>> functions;
    for (const QStringList& row : tableRows(QStringLiteral(BREVANT_SOURCE_DIR "/tools/map/functions.tsv")))
        functions[row[0].toLongLong()] = {row[1], row[2]};
    const auto roles = tableRows(QStringLiteral(BREVANT_SOURCE_DIR "/tools/map/function-roles.tsv"));
    const auto& code = QRVAnalysisFunctionRoles::all();
    ASSERT_EQ(roles.size(), code.size());
    for (size_t i = 0; i < roles.size(); ++i) {
        const QStringList& row = roles[i];
        ASSERT_EQ(row.size(), 4) << row.join(QLatin1Char('|')).toStdString();
        const qint64 id = row[1].toLongLong();
        ASSERT_TRUE(functions.count(id)) << id;
        EXPECT_EQ(functions[id].first, row[2]) << "function " << id;
        EXPECT_EQ(functions[id].second, row[3]) << "function " << id;
        EXPECT_EQ(code[i].role, row[0]);
        EXPECT_EQ(code[i].id, id);
    }
}

// Successions are stored with the "to" id modulo 100: every map id stays below it.
TEST(AnalysisFunctionRoles, EveryMapFunctionIdIsBelowOneHundred)
{
    for (const QStringList& row : tableRows(QStringLiteral(BREVANT_SOURCE_DIR "/tools/map/functions.tsv")))
        EXPECT_LT(row[0].toLongLong(), 100);
}

// The functions a key holds as its own are named by their ids: each id's
// numeral in the map's function table is the one the list gives it, and a
// minor-key function (one with a root in A minor) is listed for minor only.
TEST(AnalysisFunctionRoles, DiatonicFunctionsAreTheMapsOwnChordsOfTheKey)
{
    std::map<qint64, QStringList> functions;
    for (const QStringList& row : tableRows(QStringLiteral(BREVANT_SOURCE_DIR "/tools/map/functions.tsv")))
        functions[row[0].toLongLong()] = row;
    for (const bool minor : {false, true}) {
        const auto& list =
            minor ? QRVAnalysisFunctionRoles::diatonicInMinor() : QRVAnalysisFunctionRoles::diatonicInMajor();
        EXPECT_GE(list.size(), 7u);
        for (const auto& f : list) {
            ASSERT_TRUE(functions.count(f.id)) << f.id;
            const QStringList& row = functions[f.id];
            EXPECT_EQ(row[1], QString::fromUtf8(f.numeral)) << "function " << f.id;
            EXPECT_EQ(row[2], QStringLiteral("-")) << "function " << f.id << " belongs to a secondary key";
            if (minor) {
                EXPECT_NE(row[16], QStringLiteral("-")) << "function " << f.id << " is no minor-key function";
            }
            EXPECT_TRUE(QRVAnalysisFunctionRoles::isDiatonic(f.id, minor)) << f.id;
        }
    }
    // Secondary dominants and the borrowed iv are no chords of the key's own.
    for (const qint64 id : {19, 23, 25, 27, 36})
        EXPECT_FALSE(QRVAnalysisFunctionRoles::isDiatonic(id, false)) << id;
    EXPECT_FALSE(QRVAnalysisFunctionRoles::isDiatonic(0, true));
    EXPECT_FALSE(QRVAnalysisFunctionRoles::isDiatonic(5, false));
}

} // namespace
