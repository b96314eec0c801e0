/*
 * Hands the delayed work to the platform's main-queue dispatcher unchanged.
 */
#include "Brevant/shell/QRVRunOnMainQueue.h"

#include "Platform/foundation/Dispatch.h"

void runOnMainQueue(double seconds, std::function<void()> work)
{
    plat::Dispatch::mainAfter(seconds, std::move(work));
}
