/*
 * Runs one background thread that takes queued analysis requests in submission order and runs each
 * through its own runner outside the lock. It then posts the result, with its callback, to the
 * main thread.
 */
#include "Brevant/analysis/QRVAnalysisWorker.h"

#include "Platform/foundation/Dispatch.h"

// thread is the last member declared, so the mutex, queue and runner exist before run starts.
QRVAnalysisWorker::QRVAnalysisWorker()
    : thread([this] { run(); })
{
}

QRVAnalysisWorker::~QRVAnalysisWorker()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    thread.join();
}

void QRVAnalysisWorker::submit(QRVAnalysisRunner::Request request, Done done)
{
    {
        std::lock_guard lock(mutex);
        jobs.push_back({std::move(request), std::move(done)});
    }
    wake.notify_one();
}

void QRVAnalysisWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping)
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        auto result = runner.analyse(job.request);
        plat::Dispatch::mainAsync(
            [done = std::move(job.done), result = std::move(result)]() mutable { done(std::move(result)); });
    }
}
