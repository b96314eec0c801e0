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

} // namespace
