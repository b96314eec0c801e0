/*
 * Mixes two upstream nodes into one bus. setBalance stores the balance atomically, and process
 * reads it once per cycle, pulls both inputs for the same cycle and crossfades them.
 * forEachSampler passes each distinct sampler of both inputs to the visitor.
 */
#include "Platform/audio/WetDryBlend.h"

#include <algorithm>

namespace plat {

WetDryBlend::WetDryBlend(std::shared_ptr<AudioNode> dry, std::shared_ptr<AudioNode> wet, double balance)
    : dryInput(std::move(dry))
    , wetInput(std::move(wet))
    , mixBalance(float(std::clamp(balance, 0.0, 1.0)))
{
}

void WetDryBlend::setBalance(double value)
{
    mixBalance.store(float(std::clamp(value, 0.0, 1.0)));
}

void WetDryBlend::forEachSampler(const std::function<void(SamplerInstrument&)>& visit)
{
    // Both inputs usually share their samplers; each is visited once.
    std::vector<SamplerInstrument*> seen;
    auto once = [&](SamplerInstrument& s) {
        if (std::find(seen.begin(), seen.end(), &s) == seen.end()) {
            seen.push_back(&s);
            visit(s);
        }
    };
    dryInput->forEachSampler(once);
    wetInput->forEachSampler(once);
}

void WetDryBlend::process(quint64 cycle, int frames, AudioBus& out)
{
    const AudioBus& dry = dryInput->pull(cycle, frames);
    const AudioBus& wet = wetInput->pull(cycle, frames);
    // Read once per block, so a concurrent setBalance changes the mix only from the next cycle,
    // never partway through one.
    const float b = mixBalance.load();
    for (int i = 0; i < frames; ++i) {
        const auto k = std::size_t(i);
        // A linear crossfade per sample: with b = 0.25, a dry sample of 0.8 and a wet one of 0.4
        // give 0.75·0.8 + 0.25·0.4 = 0.7.
        out.dryL[k] = (1.0f - b) * dry.dryL[k] + b * wet.dryL[k];
        out.dryR[k] = (1.0f - b) * dry.dryR[k] + b * wet.dryR[k];
    }
}

} // namespace plat
