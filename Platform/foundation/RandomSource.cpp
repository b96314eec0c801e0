/*
 * Keeps one 64-bit Mersenne Twister for the whole process behind a mutex. Every draw and every
 * reseed locks it, so draws from any thread come from one sequence, and a seed set by a test
 * governs all of them.
 */
#include "Platform/foundation/RandomSource.h"

#include <QMutex>

namespace plat {

namespace {
struct State {
    QMutex mutex;
    std::mt19937_64 engine{std::random_device{}()};
};
State& state()
{
    static State s;
    return s;
}
} // namespace

quint64 RandomSource::uniform(quint64 upperBound)
{
    // Returning before the distribution is built also keeps its upper end, upperBound - 1, from
    // wrapping around.
    if (upperBound == 0)
        return 0;
    QMutexLocker lock(&state().mutex);
    std::uniform_int_distribution<quint64> dist(0, upperBound - 1);
    return dist(state().engine);
}

qint64 RandomSource::uniformInRange(qint64 low, qint64 high)
{
    if (high < low)
        std::swap(low, high);
    QMutexLocker lock(&state().mutex);
    std::uniform_int_distribution<qint64> dist(low, high);
    return dist(state().engine);
}

double RandomSource::unit()
{
    QMutexLocker lock(&state().mutex);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    return dist(state().engine);
}

void RandomSource::seed(std::uint64_t value)
{
    QMutexLocker lock(&state().mutex);
    state().engine.seed(value);
}

void RandomSource::reseedFromEntropy()
{
    QMutexLocker lock(&state().mutex);
    state().engine.seed(std::random_device{}());
}

} // namespace plat
