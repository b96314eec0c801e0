#include "Brevant/analysis/QRVAnalysisRunner.h"

#include <array>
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
    // The readings of every chord in every key root, then added key by key:
    // the candidates of one key column lie together in memory, as the
    // analysis walks them.
    std::vector<std::array<std::vector<fOidChChScPoints>, 12>> readings(count);
    for (size_t c = 0; c < count; ++c)
        for (int root = 0; root < 12; ++root)
            readings[c][size_t(root)] = request.readings->candidates(c, root);
    for (qint64 key = 0; key < 24; ++key)
        for (size_t c = 0; c < count; ++c)
            for (const fOidChChScPoints& record : readings[c][size_t(key % 12)])
                master.addCandidate(record, key, qint64(c));
    return master.findBestAnalysis(request.mapNumber == 2);
}
