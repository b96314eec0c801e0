// The pitch measure the sound tests read renders with, on synthetic notes
// whose pitch is known: bass notes with the attack of a plucked sample, a
// weak fundamental, a thump below the note, a short window.
#include "common/AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 44100.0;

struct Partial {
    double hz;
    double amplitude;
    double decayPerSecond; // exponential decay rate (0 holds)
};

// Interleaved stereo of `seconds`, both channels the sum of the partials,
// each under an attack that rises over `attack` seconds.
std::vector<float> synthesise(const std::vector<Partial>& partials, double seconds, double attack)
{
    const auto frames = std::size_t(seconds * kRate);
    std::vector<float> out(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = double(f) / kRate;
        const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        double v = 0.0;
        for (const Partial& p : partials)
            v += p.amplitude * std::exp(-p.decayPerSecond * t) * std::sin(2.0 * M_PI * p.hz * t);
        out[2 * f] = out[2 * f + 1] = float(0.2 * rise * v);
    }
    return out;
}

std::vector<Partial> harmonicSeries(double f0, const std::vector<double>& amplitudes)
{
    std::vector<Partial> partials;
    for (std::size_t k = 0; k < amplitudes.size(); ++k)
        partials.push_back({f0 * double(k + 1), amplitudes[k], 1.5});
    return partials;
}

// A plucked E1 sample's first 0.3 s hold a thump near 33 Hz louder than the
// note's fundamental; an autocorrelation read 35.7 Hz for the E1 (41.2 Hz).
TEST(AudioMeasures, ThumpOfALowNotesAttackWasReadAsItsPitch)
{
    struct Case {
        const char* what;
        double f0;
        std::vector<double> harmonics;
        std::vector<Partial> extra;
        double from, to, attack;
    };
    const double e1 = 41.2034, g1 = 48.9994, a1 = 55.0, g2 = 97.9989, a2 = 110.0;
    const Case cases[] = {
        {"E1 under a 33 Hz thump, 0.08-0.3 s",
         e1,
         {0.38, 0.24, 0.22, 0.14, 0.0, 0.13},
         {{33.0, 1.0, 2.0}, {21.5, 0.42, 2.0}},
         0.08,
         0.3,
         0.15},
        {"G1 under a thump at 45 Hz", g1, {0.5, 0.8, 0.3, 0.3, 0.1}, {{45.0, 0.7, 8.0}}, 0.08, 0.3, 0.1},
        {"A1 with a weak fundamental", a1, {0.05, 1.0, 0.6, 0.4, 0.2}, {}, 0.08, 0.3, 0.05},
        {"G2, plain harmonics falling as 1/k", g2, {1.0, 0.5, 0.33, 0.25, 0.2}, {}, 0.15, 0.55, 0.02},
        {"A2 over a short window", a2, {1.0, 0.6, 0.3}, {}, 0.05, 0.15, 0.01},
        {"E1 held, no attack", e1, {1.0, 0.7, 0.4, 0.3, 0.2}, {}, 0.1, 0.9, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Partial> partials = harmonicSeries(c.f0, c.harmonics);
        partials.insert(partials.end(), c.extra.begin(), c.extra.end());
        const auto audio = synthesise(partials, 1.2, c.attack);
        const double f = audiomeasure::fundamentalHz(audio, kRate, std::size_t(c.from * kRate),
                                                     std::size_t(c.to * kRate), 25.0, 200.0);
        // Within a sixth of a semitone.
        EXPECT_NEAR(f, c.f0, c.f0 * 0.01);
    }
}

TEST(AudioMeasures, SilenceAndWindowsOutsideTheSignalHaveNoPitch)
{
    const auto silent = std::vector<float>(2 * std::size_t(kRate), 0.0f);
    EXPECT_EQ(audiomeasure::fundamentalHz(silent, kRate, 100, 10000, 25.0, 200.0), 0.0);
    const auto note = synthesise(harmonicSeries(55.0, {1.0, 0.5}), 0.5, 0.0);
    EXPECT_EQ(audiomeasure::fundamentalHz(note, kRate, 1000, std::size_t(kRate), 25.0, 200.0), 0.0);
    EXPECT_EQ(audiomeasure::fundamentalHz(note, kRate, 5000, 5000, 25.0, 200.0), 0.0);
    EXPECT_EQ(audiomeasure::fundamentalHz(note, kRate, 1000, 9000, 200.0, 25.0), 0.0);
}

} // namespace
