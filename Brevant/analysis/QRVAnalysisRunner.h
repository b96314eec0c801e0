#pragma once
#include "Brevant/analysis/QRVAnalysisReadingSource.h"
#include "Brevant/analysis/QRVAutoAnalysisMaster.h"
#include "Brevant/analysis/QRVSimplifyStatistics.h"

#include <memory>
#include <vector>

// One whole analysis of a chart of chords: loads the statistics of the map's
// style, asks the reading source (the chord-symbol dictionary) for the
// readings of every chord on each of the twelve key roots (added to the major
// and the minor key on that root) and runs the master. Owns its statistics and master, so each thread that
// analyses uses a runner of its own.
class QRVAnalysisRunner {
public:
    struct Request {
        // The readings of the chart's chords; it holds its own copy of what
        // it reads, so the analysis may run on another thread.
        std::shared_ptr<const QRVAnalysisReadingSource> readings;
        qint64 mapNumber = 1;
        bool allowim7 = false;
        std::shared_ptr<const QRVAnalysisStyleMap> styleMap; // the map's copy, made on the map's thread
        bool logs = true;
        QString statisticsFolder; // empty: the bundle
    };

    QRVAnalysisRunner();
    std::vector<fNodeCandidatePivotPair> analyse(const Request& request);

    QRVSimplifyStatistics statistics;
    QRVAutoAnalysisMaster master;
};
