/*
 * Keeps one process-wide clock, created on first use, and lets callers stop its timer or ask
 * whether it still fires.
 */
#include "Brevant/playback/QRVSamplerClock.h"

std::shared_ptr<QRVSamplerClock> QRVSamplerClock::shared()
{
    static auto clock = std::make_shared<QRVSamplerClock>();
    return clock;
}

void QRVSamplerClock::invalidateTimer()
{
    if (clockTimer)
        clockTimer->invalidate();
}

bool QRVSamplerClock::isTicking() const
{
    // False when no timer was ever created, and also after invalidateTimer.
    return clockTimer && clockTimer->isValid();
}
