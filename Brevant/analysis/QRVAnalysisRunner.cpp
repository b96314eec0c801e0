#include "Brevant/analysis/QRVAnalysisRunner.h"

QRVAnalysisRunner::QRVAnalysisRunner()
    : master(statistics)
{
}

std::vector<fNodeCandidatePivotPair> QRVAnalysisRunner::analyse(const Request& request)
{
    if (!request.readings || request.readings->chordCount() == 0)
        return {};
    statistics.logs = request.logs;
    statistics.resourceFolder = request.statisticsFolder;
    statistics.loadStatistics(request.mapNumber);
    master.styleMap = request.styleMap;
    master.allowim7 = request.allowim7;
    master.setLogs(request.logs);
    const size_t count = request.readings->chordCount();
    master.reset(qint64(count));
    for (size_t c = 0; c < count; ++c) {
        for (int root = 0; root < 12; ++root) {
            for (const fOidChChScPoints& record : request.readings->candidates(c, root)) {
                master.addCandidate(record, root, qint64(c));
                master.addCandidate(record, root + 12, qint64(c));
            }
        }
    }
    return master.findBestAnalysis(request.mapNumber == 2);
}
