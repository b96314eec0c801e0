#pragma once
#include <QtGlobal>
#include <cstdint>
#include <random>
#include <vector>

namespace plat {

// The process's one source of random values. Unseeded it draws from the
// system's entropy; tests seed it to repeat a run.
class RandomSource {
public:
    // Uniform integer in [0, upperBound); 0 when upperBound is 0. Unbiased.
    static quint64 uniform(quint64 upperBound);
    // Uniform integer in [low, high] (inclusive).
    static qint64 uniformInRange(qint64 low, qint64 high);
    // Uniform double in [0, 1).
    static double unit();

    template <typename T>
    static void shuffle(std::vector<T>& values)
    {
        for (std::size_t i = values.size(); i > 1; --i)
            std::swap(values[i - 1], values[static_cast<std::size_t>(uniform(i))]);
    }

    static void seed(std::uint64_t value);
    // Back to entropy-driven values.
    static void reseedFromEntropy();
};

} // namespace plat
