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
    const QRVAnalysisReadingSource& source = *request.readings;
    const size_t count = source.chordCount();
    master.reset(qint64(count));
    // A chart names the same few chords again and again: the source is asked
    // for the readings of each chord once per key root, and a chord written
    // again takes those of its first writing.
    std::vector<size_t> same(count);
    for (size_t c = 0; c < count; ++c) {
        const size_t first = source.sameReadingsAs(c);
        same[c] = first < c ? same[first] : c;
    }
    // The readings of every chord in one key root, added to the major and
    // the minor key on that root: each key column receives its readings in
    // chord order, in a store sized once.
    std::vector<fOidChChScPoints> found;
    std::vector<size_t> firstFound(count, 0), countFound(count, 0);
    for (int root = 0; root < 12; ++root) {
        found.clear();
        for (size_t c = 0; c < count; ++c) {
            if (same[c] != c)
                continue;
            const std::vector<fOidChChScPoints> records = source.candidates(c, root);
            firstFound[c] = found.size();
            countFound[c] = records.size();
            found.insert(found.end(), records.begin(), records.end());
        }
        size_t total = 0;
        for (size_t c = 0; c < count; ++c)
            total += countFound[same[c]];
        for (const qint64 key : {qint64(root), qint64(root + 12)}) {
            master.allfNodesInAllkeysArray[size_t(key)].reserveReadings(total);
            for (size_t c = 0; c < count; ++c) {
                const size_t first = firstFound[same[c]];
                for (size_t r = first; r < first + countFound[same[c]]; ++r)
                    master.addCandidate(found[r], key, qint64(c));
            }
        }
    }
    return master.findBestAnalysis(request.mapNumber == 2);
}
