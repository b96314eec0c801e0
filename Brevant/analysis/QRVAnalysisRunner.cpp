#include "Brevant/analysis/QRVAnalysisRunner.h"

#include <map>
#include <mutex>

namespace {

// Costs 1.0 everywhere until an analysis takes the statistics of its style.
const QRVSimplifyStatistics& noStatistics()
{
    static const QRVSimplifyStatistics none;
    return none;
}

} // namespace

QRVAnalysisRunner::QRVAnalysisRunner()
    : master(noStatistics())
{
}

std::shared_ptr<const QRVSimplifyStatistics> QRVAnalysisRunner::sharedStatistics(qint64 mapNumber,
                                                                                 const QString& folder, bool logs)
{
    static std::mutex mutex;
    static std::map<std::pair<QString, QString>, std::shared_ptr<const QRVSimplifyStatistics>> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& entry = loaded[{QRVSimplifyStatistics::styleWord(mapNumber), folder}];
    if (!entry) {
        auto statistics = std::make_shared<QRVSimplifyStatistics>();
        statistics->logs = logs;
        statistics->resourceFolder = folder;
        statistics->loadStatistics(mapNumber);
        entry = std::move(statistics);
    }
    return entry;
}

std::vector<fNodeCandidatePivotPair> QRVAnalysisRunner::analyse(const Request& request)
{
    if (!request.readings || request.readings->chordCount() == 0)
        return {};
    statistics = sharedStatistics(request.mapNumber, request.statisticsFolder, request.logs);
    master.sStats = statistics.get();
    master.styleMap = request.styleMap;
    master.allowim7 = request.allowim7;
    master.setLogs(request.logs);
    const size_t count = request.readings->chordCount();
    master.reset(qint64(count));
    // The readings of every chord in one key root, added to the major and
    // the minor key on that root: the candidates of one key column lie
    // together in memory, as the analysis walks them, and only one root's
    // readings are held at a time.
    std::vector<std::vector<fOidChChScPoints>> readings(count);
    for (int root = 0; root < 12; ++root) {
        for (size_t c = 0; c < count; ++c)
            readings[c] = request.readings->candidates(c, root);
        for (const qint64 key : {qint64(root), qint64(root + 12)})
            for (size_t c = 0; c < count; ++c)
                for (const fOidChChScPoints& record : readings[c])
                    master.addCandidate(record, key, qint64(c));
    }
    return master.findBestAnalysis(request.mapNumber == 2);
}
