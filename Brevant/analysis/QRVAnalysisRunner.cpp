#include "Brevant/analysis/QRVAnalysisRunner.h"

QRVAnalysisRunner::QRVAnalysisRunner()
    : master(statistics)
{
}

std::vector<fNodeCandidatePivotPair> QRVAnalysisRunner::analyse(const Request& request)
{
    if (request.chords.empty())
        return {};
    statistics.logs = request.logs;
    statistics.resourceFolder = request.statisticsFolder;
    statistics.loadStatistics(request.mapNumber);
    master.styleMap = request.styleMap;
    master.allowim7 = request.allowim7;
    master.setLogs(request.logs);
    master.reset(qint64(request.chords.size()));
    const QRVAnalysisReadingSource source(request.styleMap, request.mapNumber, request.allowim7);
    for (size_t c = 0; c < request.chords.size(); ++c) {
        for (int root = 0; root < 12; ++root) {
            for (fOidChChScPoints record : source.candidates(request.chords[c], root)) {
                if (c < request.texts.size())
                    record.chord = request.texts[c];
                master.addCandidate(record, root, qint64(c));
                master.addCandidate(record, root + 12, qint64(c));
            }
        }
    }
    return master.findBestAnalysis(request.mapNumber == 2);
}
