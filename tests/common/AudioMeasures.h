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

// The power of a windowed signal at one frequency (Goertzel's recurrence:
// one DFT bin at any frequency, without a transform of the whole window).
inline double powerAtHz(const std::vector<double>& windowed, double rate, double hz)
{
    const double c = 2.0 * std::cos(2.0 * M_PI * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (double v : windowed) {
        const double s = v + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The fundamental of the left channel over frames [fromFrame, toFrame), in
// Hz, searched from minHz to maxHz: the frequency whose first five harmonics
// together hold the most power (a harmonic product spectrum of the
// Hann-windowed signal, searched on a grid of 0.4% steps and refined between
// its neighbours). A low note's attack may hold a strong thump that belongs
// to no harmonic series (a plucked E1 sample thumps near 33 Hz for its first
// 0.2 s); the harmonics above it still name the note, where an
// autocorrelation reads the thump. The window should hold several periods of
// the lowest note sought. 0 when the window is silent or out of the signal.
inline double fundamentalHz(const std::vector<float>& interleaved, double rate, std::size_t fromFrame,
                            std::size_t toFrame, double minHz, double maxHz)
{
    if (toFrame <= fromFrame + 1 || 2 * toFrame > interleaved.size() || minHz <= 0.0 || maxHz <= minHz)
        return 0.0;
    const std::size_t n = toFrame - fromFrame;
    std::vector<double> x(n);
    double energy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n - 1));
        x[i] = double(interleaved[2 * (fromFrame + i)]) * hann;
        energy += x[i] * x[i];
    }
    if (energy <= 0.0)
        return 0.0;
    constexpr int harmonics = 5;
    // A floor under each harmonic's power, so that one missing harmonic
    // lowers a candidate's product without ruling it out.
    const double floor = energy * double(n) * 1e-6;
    const auto score = [&](double f0) {
        double sum = 0.0;
        for (int k = 1; k <= harmonics; ++k)
            sum += std::log(powerAtHz(x, rate, k * f0) + floor);
        return sum;
    };
    constexpr double step = 1.004;
    double bestHz = 0.0, best = -HUGE_VAL;
    for (double f = minHz; f <= maxHz; f *= step)
        if (const double s = score(f); s > best) {
            best = s;
            bestHz = f;
        }
    // Ternary search between the grid neighbours of the best candidate.
    double low = std::max(minHz, bestHz / step), high = std::min(maxHz, bestHz * step);
    for (int i = 0; i < 40; ++i) {
        const double a = low + (high - low) / 3.0, b = high - (high - low) / 3.0;
        if (score(a) < score(b))
            low = a;
        else
            high = b;
    }
    return 0.5 * (low + high);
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
