// Writes the statistics of the automatic analysis from the corpus beside this
// program, and the analysis's tables of the bundle's style maps:
//     analysis_generator <tables folder> <output folder>.
#include "AnalysisStatisticsWriter.h"
#include "tools/GeneratorStart.h"

#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/foundation/FileManager.h"

#include <QDir>

namespace {

// Map 0 (every pair) and the ten style maps, each as the table the analysis
// reads in their place (QRVAnalysisStyleMap::loadStyleMap).
bool writeMapTables(const QString& outputFolder, QString* error)
{
    ChordwellRegistration::registerBundle();
    BrevantRegistration::registerWithPlatform();
    for (qint64 n = 0; n <= 10; ++n) {
        const auto map = QRVAnalysisStyleMap::loadStyleMapFromMapFiles(n, error);
        if (!map)
            return false;
        const QString text = map->tableText(error);
        if (text.isEmpty())
            return false;
        const QString name = QRVAnalysisStyleMap::tableName(n) + QStringLiteral(".tsv");
        if (!plat::FileManager::writeText(QDir(outputFolder).filePath(name), text)) {
            *error = QStringLiteral("cannot write ") + name;
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    generator::GeneratorStart start(argc, argv, "analysis_generator");
    if (!start.hasFolders())
        return 2;
    QString error;
    if (!AnalysisStatisticsWriter::writeAll(start.tablesFolder, start.outputFolder, &error) ||
        !writeMapTables(start.outputFolder, &error)) {
        start.err << error << "\n";
        return 1;
    }
    return 0;
}
