#include "Platform/audio/PeakLimiter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plat;

namespace {

// A sine of 220 Hz whose amplitude the test sets between blocks.
class SineNode : public AudioNode {
public:
    double amplitude = 1.0;
    void forEachSampler(const std::function<void(SamplerInstrument&)>&) override { }

protected:
    void process(quint64, int frames, AudioBus& out) override
    {
        for (int i = 0; i < frames; ++i, ++t) {
            const auto v = float(amplitude * std::sin(2.0 * M_PI * 220.0 * double(t) / 44100.0));
            out.dryL[std::size_t(i)] = v;
            out.dryR[std::size_t(i)] = -v;
        }
    }

private:
    quint64 t = 0;
};

// Pulls `blocks` blocks of 64 frames; the largest absolute sample and the
// samples of the left channel.
std::pair<double, std::vector<float>> pull(PeakLimiter& limiter, quint64& cycle, int blocks)
{
    double peak = 0.0;
    std::vector<float> left;
    for (int b = 0; b < blocks; ++b) {
        const AudioBus& bus = limiter.pull(++cycle, 64);
        for (int i = 0; i < 64; ++i) {
            peak = std::max(
                {peak, std::abs(double(bus.dryL[std::size_t(i)])), std::abs(double(bus.dryR[std::size_t(i)]))});
            left.push_back(bus.dryL[std::size_t(i)]);
        }
    }
    return {peak, left};
}

TEST(PeakLimiter, LoudPeaksStayUnderTheCeilingAndQuietSoundPassesUnchanged)
{
    auto sine = std::make_shared<SineNode>();
    PeakLimiter limiter(sine, 44100.0, 0.8414, 0.15);
    quint64 cycle = 0;

    sine->amplitude = 0.5; // under the ceiling: untouched
    auto [quietPeak, quiet] = pull(limiter, cycle, 100);
    EXPECT_NEAR(quietPeak, 0.5, 0.001);
    EXPECT_EQ(limiter.currentGain(), 1.0);

    sine->amplitude = 2.0; // 8.5 dB over the ceiling: held under it from the first block
    auto [loudPeak, loud] = pull(limiter, cycle, 200);
    EXPECT_LE(loudPeak, 0.8414 + 1e-6);
    EXPECT_GT(loudPeak, 0.8);

    sine->amplitude = 0.5; // back under the ceiling: the gain returns within a second
    pull(limiter, cycle, 700);
    auto [afterPeak, after] = pull(limiter, cycle, 100);
    EXPECT_NEAR(afterPeak, 0.5, 0.01);
    EXPECT_GT(limiter.currentGain(), 0.99);
}

// The input gain is the mix's master level: a quiet input lifted by it
// passes the lift whole, a lift that would pass the ceiling is held under it.
TEST(PeakLimiter, TheInputGainLiftsTheMixAndTheCeilingStillHolds)
{
    const struct {
        double amplitude, inputGain, expectedPeak;
    } cases[] = {{0.4, std::pow(10.0, 2.5 / 20.0), 0.4 * std::pow(10.0, 2.5 / 20.0)},
                 {0.4, 1.0, 0.4},
                 {0.8, 2.0, 0.8414}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude << " x " << c.inputGain);
        auto sine = std::make_shared<SineNode>();
        PeakLimiter limiter(sine, 44100.0, 0.8414, 0.15);
        limiter.setInputGain(c.inputGain);
        sine->amplitude = c.amplitude;
        quint64 cycle = 0;
        pull(limiter, cycle, 50); // the first period, while the gain settles
        const auto [peak, left] = pull(limiter, cycle, 200);
        EXPECT_NEAR(peak, c.expectedPeak, 0.01);
        EXPECT_LE(peak, 0.8414 + 1e-6);
    }
}

} // namespace
