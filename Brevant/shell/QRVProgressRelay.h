#pragma once
#include "Brevant/songs/QRVProgressDelegate.h"

#include <functional>
#include <mutex>

// A progress delegate that the long jobs can hold on behalf of a screen: it
// passes each report to the screen's functions (on the job's thread); the
// screen clears them when it goes. A report and the clearing exclude each
// other, so a screen that goes while a job reports waits for that report to
// end and gets no later one.
class QRVProgressRelay : public QRVProgressDelegate {
public:
    void setHandlers(std::function<void(const QString&)> text, std::function<void(qint64)> stage)
    {
        const std::lock_guard<std::mutex> hold(lock);
        onText = std::move(text);
        onStage = std::move(stage);
    }
    void clearHandlers() { setHandlers(nullptr, nullptr); }

    void progressText(const QString& text) override
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (onText)
            onText(text);
    }
    void progressStage(qint64 stage) override
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (onStage)
            onStage(stage);
    }

private:
    std::mutex lock;
    std::function<void(const QString&)> onText;
    std::function<void(qint64)> onStage;
};
