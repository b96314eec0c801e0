#pragma once
#include "Brevant/analysis/QRVAnalysisRunner.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The background worker of the analysis: one thread that runs the analyses
// asked of it one after another, each with the worker's own runner (its own
// master and the shared statistics, reading the request's copy of the style map), and
// hands every result to the main thread through its event queue.
class QRVAnalysisWorker {
public:
    using Done = std::function<void(std::vector<fNodeCandidatePivotPair> result)>;

    QRVAnalysisWorker();
    // Waits for the analysis under way; the ones not started are dropped.
    ~QRVAnalysisWorker();
    QRVAnalysisWorker(const QRVAnalysisWorker&) = delete;
    QRVAnalysisWorker& operator=(const QRVAnalysisWorker&) = delete;

    // Queues an analysis; done runs on the main thread with its result.
    void submit(QRVAnalysisRunner::Request request, Done done);

private:
    struct Job {
        QRVAnalysisRunner::Request request;
        Done done;
    };
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    QRVAnalysisRunner runner;
    std::thread thread;
};
