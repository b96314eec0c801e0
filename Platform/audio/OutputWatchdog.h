#pragma once
#include <QtGlobal>

// Notices a sound output that stopped pulling audio (a device unplugged or
// lost): fed the render clock at regular checks, it answers true once the
// clock has not moved for `stalledChecks` checks in a row while the output
// runs, and then again only after the clock moved.
class OutputWatchdog {
public:
    explicit OutputWatchdog(int stalledChecks = 2)
        : limit(stalledChecks)
    {
    }

    bool observe(quint64 renderedFrames, bool running)
    {
        if (!running || renderedFrames != lastFrames || first) {
            first = false;
            lastFrames = renderedFrames;
            still = 0;
            reported = false;
            return false;
        }
        if (reported || ++still < limit)
            return false;
        reported = true;
        return true;
    }

private:
    int limit;
    int still = 0;
    bool first = true;
    bool reported = false;
    quint64 lastFrames = 0;
};
