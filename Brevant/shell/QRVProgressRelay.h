#pragma once
#include "Brevant/songs/QRVProgressDelegate.h"

#include <functional>

// A progress delegate that the long jobs can hold weakly on behalf of a
// screen: it passes each report to the screen's functions (on the job's
// thread); the screen clears them when it goes.
class QRVProgressRelay : public QRVProgressDelegate {
public:
    std::function<void(const QString&)> onText;
    std::function<void(qint64)> onStage;

    void progressText(const QString& text) override
    {
        if (onText)
            onText(text);
    }
    void progressStage(qint64 stage) override
    {
        if (onStage)
            onStage(stage);
    }
};
