/*
 * Keeps the louder dry channel, after the input gain, under the ceiling. One gain is applied to
 * all four channels; the wet channels take it without being measured. Ahead of a peak the gain
 * falls at most attackStep per sample. Afterwards it recovers toward 1 by a fixed fraction of the
 * remaining distance each sample. The gain carries over between blocks.
 */
#include "Platform/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace plat {

// One-pole recovery: 0.1 s at 44.1 kHz is 4410 samples, giving about 0.000227 per sample.
// attackStep is 1/44.1, about 0.0227, at that rate.
PeakLimiter::PeakLimiter(std::shared_ptr<AudioNode> node, double sampleRate, double value, double releaseSeconds)
    : input(std::move(node))
    , ceiling(float(value))
    , release(1.0 - std::exp(-1.0 / std::max(1.0, releaseSeconds * sampleRate)))
    , attackStep(1.0 / std::max(1.0, 0.001 * sampleRate)) // a full fall takes 1 ms
{
}

void PeakLimiter::forEachSampler(const std::function<void(SamplerInstrument&)>& visit)
{
    input->forEachSampler(visit);
}

void PeakLimiter::process(quint64 cycle, int frames, AudioBus& out)
{
    const AudioBus& in = input->pull(cycle, frames);
    const double limit = ceiling.load();
    const double pre = inputGain.load();
    // Nothing to hold and nothing held: the block passes at the input gain.
    if (gain >= 1.0 - 1e-9) {
        float loudest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            const auto k = std::size_t(i);
            loudest = std::max(loudest, std::max(std::abs(in.dryL[k]), std::abs(in.dryR[k])));
        }
        if (pre * double(loudest) <= limit) {
            gain = 1.0;
            const auto g = float(pre);
            for (int i = 0; i < frames; ++i) {
                const auto k = std::size_t(i);
                out.dryL[k] = g * in.dryL[k];
                out.dryR[k] = g * in.dryR[k];
                out.wetL[k] = g * in.wetL[k];
                out.wetR[k] = g * in.wetR[k];
            }
            return;
        }
    }
    wanted.resize(std::size_t(frames) + 1);
    // The gain each sample needs, then lowered ahead of each need so the gain
    // falls over a ramp instead of at once.
    wanted[std::size_t(frames)] = 1.0;
    for (int i = frames - 1; i >= 0; --i) {
        const auto k = std::size_t(i);
        const double peak = pre * std::max(std::abs(double(in.dryL[k])), std::abs(double(in.dryR[k])));
        const double need = peak > limit ? limit / peak : 1.0;
        // Walking backwards ramps the gain down before each peak. With ceiling 1 and a peak of 2
        // at sample 10, sample 10 wants 0.5, and sample 9 wants at most 0.5227.
        wanted[k] = std::min(need, wanted[k + 1] + attackStep);
    }
    for (int i = 0; i < frames; ++i) {
        const auto k = std::size_t(i);
        // The gain drops to what is wanted at once and rises only by the release fraction.
        gain = std::min(wanted[k], gain + (1.0 - gain) * release);
        const auto g = float(gain * pre);
        out.dryL[k] = g * in.dryL[k];
        out.dryR[k] = g * in.dryR[k];
        out.wetL[k] = g * in.wetL[k];
        out.wetR[k] = g * in.wetR[k];
    }
}

} // namespace plat
