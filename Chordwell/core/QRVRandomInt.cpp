/*
 * The bounds are ordered first, so random(9, 3) draws from the same range as random(3, 9).
 */
#include "Chordwell/core/QRVRandomInt.h"

#include "Platform/foundation/RandomSource.h"

#include <algorithm>

qint64 QRVRandomInt::random(qint64 between, qint64 and_) const
{
    return plat::RandomSource::uniformInRange(std::min(between, and_), std::max(between, and_));
}
