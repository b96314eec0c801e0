#pragma once
#include <algorithm>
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

// The largest absolute sample of both channels, in dBFS; -200 for silence.
inline double peakDb(const std::vector<float>& interleaved)
{
    float peak = 0.0f;
    for (float v : interleaved)
        peak = std::max(peak, std::abs(v));
    return peak > 0.0f ? 20.0 * std::log10(double(peak)) : -200.0;
}

// RMS of both channels of the whole signal, in dBFS.
inline double wholeRmsDb(const std::vector<float>& interleaved)
{
    double sum = 0.0;
    for (float v : interleaved)
        sum += double(v) * v;
    return interleaved.empty() || sum <= 0.0 ? -200.0 : 10.0 * std::log10(sum / double(interleaved.size()));
}

// The fundamental of the left channel over frames [fromFrame, toFrame), in
// Hz, searched from minHz to maxHz: the shortest period whose normalised
// autocorrelation comes within 10% of the best (so a period's multiples, which
// correlate as well, are not taken for it), refined by a parabola. 0 when the
// window is silent or too short.
inline double fundamentalHz(const std::vector<float>& interleaved, double rate, std::size_t fromFrame,
                            std::size_t toFrame, double minHz, double maxHz)
{
    const auto minLag = std::size_t(rate / maxHz), maxLag = std::size_t(rate / minHz) + 1;
    if (2 * (toFrame + maxLag + 1) > interleaved.size() || toFrame <= fromFrame)
        return 0.0;
    auto x = [&](std::size_t f) { return double(interleaved[2 * f]); };
    double energy = 0.0;
    for (std::size_t f = fromFrame; f < toFrame; ++f)
        energy += x(f) * x(f);
    if (energy <= 0.0)
        return 0.0;
    std::vector<double> r(maxLag + 2, 0.0);
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0.0;
        for (std::size_t f = fromFrame; f < toFrame; ++f)
            sum += x(f) * x(f + lag);
        r[lag] = sum / energy;
    }
    const double best = *std::max_element(r.begin() + std::ptrdiff_t(minLag), r.begin() + std::ptrdiff_t(maxLag) + 1);
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        if (r[lag] < 0.9 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1])
            continue;
        const double l = r[lag - 1], c = r[lag], h = r[lag + 1];
        const double d = l - 2 * c + h;
        const double refined = double(lag) + (d != 0.0 ? 0.5 * (l - h) / d : 0.0);
        return rate / refined;
    }
    return 0.0;
}

// The share of the left channel's energy below cutoffHz (after two one-pole
// low-pass filters) over frames [fromFrame, toFrame), 0 to 1: near 1 for a
// bass, well below for a piano sounding the same low note.
inline double lowBandShare(const std::vector<float>& interleaved, double rate, std::size_t fromFrame,
                           std::size_t toFrame, double cutoffHz)
{
    const double a = 1.0 - std::exp(-2.0 * M_PI * cutoffHz / rate);
    double y1 = 0.0, y2 = 0.0, low = 0.0, all = 0.0;
    for (std::size_t f = fromFrame; f < toFrame && 2 * f < interleaved.size(); ++f) {
        const double x = interleaved[2 * f];
        y1 += a * (x - y1);
        y2 += a * (y1 - y2);
        low += y2 * y2;
        all += x * x;
    }
    return all > 0.0 ? low / all : 0.0;
}

} // namespace audiomeasure
