/*
 * Each call makes one uniform draw and compares it with a fixed threshold, so a higher threshold
 * makes true rarer.
 */
#include "Chordwell/core/QRVRandomBool.h"

#include "Platform/foundation/RandomSource.h"

namespace {
bool drawAbove(quint64 threshold)
{
    return plat::RandomSource::uniform(100) > threshold;
}
} // namespace

bool QRVRandomBool::evenOdds() const
{
    return drawAbove(50);
}

bool QRVRandomBool::falseBiased() const
{
    return drawAbove(80);
}

bool QRVRandomBool::trueBiased() const
{
    return drawAbove(20);
}
