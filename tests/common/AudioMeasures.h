#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

namespace audiomeasure {

// Root mean square of the left channel of interleaved stereo samples over
// frames [fromFrame, toFrame), in dBFS; -200 for silence or no frames.
inline double rmsDb(const std::vector<float>& interleaved, std::size_t fromFrame, std::size_t toFrame)
{
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t f = fromFrame; f < toFrame && 2 * f < interleaved.size(); ++f, ++n)
        sum += double(interleaved[2 * f]) * interleaved[2 * f];
    if (n == 0 || sum <= 0.0)
        return -200.0;
    return 10.0 * std::log10(sum / double(n));
}

} // namespace audiomeasure
