#pragma once
#include "Platform/foundation/Dispatch.h"

#include <QtGlobal>
#include <memory>

// The clock of the chord player's timed note sequences: a repeating timer on
// the main run loop, twelve ticks to the beat. It counts timer firings, not
// elapsed time.
class QRVSamplerClock {
public:
    static std::shared_ptr<QRVSamplerClock> shared();

    qint64 nextNoteInTicks = 0;
    qint64 nextMetronomeInTicks = 0;
    std::unique_ptr<plat::RepeatingTimer> clockTimer;
    float tick80 = 0.1f;
    qint64 beatTicks = 12;
    qint64 ticksElapsed = 0;

    void invalidateTimer();
    bool isTicking() const;
};
