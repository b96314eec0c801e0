#pragma once
#include "Brevant/analysis/QRVAnalysisReadingSource.h"
#include "Brevant/analysis/QRVAutoAnalysisMaster.h"
#include "Brevant/analysis/QRVSimplifyStatistics.h"

#include <memory>
#include <vector>

// One whole analysis of a chart of chords: takes the statistics of the map's
// style, asks the reading source (the chord-symbol dictionary) for the
// readings of every chord on each of the twelve key roots (added to the major
// and the minor key on that root; a chord written again is asked for once)
// and runs the master. Owns its master, so
// each thread that analyses uses a runner of its own; the statistics are read
// once per style and folder and shared, read-only, by every runner.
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

    // The statistics of a map's style read from folder (empty: the bundle),
    // loaded by the first caller and the same object for every later one, on
    // any thread. Console lines of the load follow the first caller's logs.
    static std::shared_ptr<const QRVSimplifyStatistics> sharedStatistics(qint64 mapNumber, const QString& folder,
                                                                         bool logs);

    std::shared_ptr<const QRVSimplifyStatistics> statistics; // of the last analysis
    QRVAutoAnalysisMaster master;
};
