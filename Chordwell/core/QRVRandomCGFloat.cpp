/*
 * Scales one uniform step k of 0 to 100 onto the span, so k 0 gives between and k 100 gives and_.
 */
#include "Chordwell/core/QRVRandomCGFloat.h"

#include "Platform/foundation/RandomSource.h"

double QRVRandomCGFloat::random(double between, double and_) const
{
    const double k = static_cast<double>(plat::RandomSource::uniform(101));
    return between + (and_ - between) * k / 100.0;
}
