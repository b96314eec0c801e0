// An analysis statistics file ("fid" records of counts under a total), read
// in each of the nine roles a style's files have (function counts, last and
// first chords, successions, pivots) as the simplifying analysis reads them
// from its resource folder, then the cost tables looked up.
#include "FuzzEnvironment.h"

#include "Brevant/analysis/QRVSimplifyStatistics.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QByteArray input = fuzzenv::bytes(data, size);
    const qint64 mapNumber = 3;
    const QString path = fuzzenv::scratchFile(QStringLiteral("statistics.xml"), input);
    const QString folder = QFileInfo(path).path();
    // The nine files are links to the one the input is written to, made once:
    // writing nine copies of every input would cost more than reading them.
    static const bool linked = [&] {
        bool all = true;
        for (const QString& name : QRVSimplifyStatistics::namesForMap(mapNumber))
            all = QFile::link(path, QDir(folder).filePath(name + QStringLiteral(".xml"))) && all;
        return all;
    }();
    if (!linked)
        std::abort();
    QRVSimplifyStatistics statistics;
    statistics.logs = false;
    statistics.resourceFolder = folder;
    statistics.loadStatistics(mapNumber);
    float total = 0;
    for (qint64 from = -1; from <= QRVSimplifyStatistics::tableSize; from += 7) {
        total += QRVSimplifyStatistics::costOf(statistics.fidsCostInMajor, from);
        total += QRVSimplifyStatistics::costOf(statistics.topPivotFids, from);
        for (qint64 to = 0; to < QRVSimplifyStatistics::tableSize; to += 11)
            total += statistics.pairCost(from, to, (to & 1) != 0);
    }
    return total < 0 ? 0 : 0;
}
