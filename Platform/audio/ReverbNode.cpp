/*
 * Mixes its input's dry and reverberated channels into its output's dry channels. At creation it
 * switches the samplers under the input to a factory preset's reverb; the synthesisers compute the
 * reverb, and this node only sets it up and blends it.
 */
#include "Platform/audio/ReverbNode.h"

#include "Platform/audio/SamplerInstrument.h"

#include <algorithm>

namespace plat {

ReverbNode::ReverbNode(std::shared_ptr<AudioNode> source, double wetDryMix)
    : input(std::move(source))
    , mix(float(std::clamp(wetDryMix, 0.0, 1.0)))
{
    // Reverb is on for the input's samplers from creation, with the medium hall's settings.
    loadFactoryPreset(mediumHall);
}

ReverbNode::Parameters ReverbNode::parameters(int preset)
{
    // Room size, damping, stereo width and wet level of FluidSynth's reverb
    // that give rooms and halls of growing size.
    static const Parameters table[] = {
        {0.2, 0.5, 0.5, 0.9},  {0.4, 0.45, 0.7, 0.9}, {0.6, 0.4, 0.8, 0.9},  {0.7, 0.35, 0.9, 0.9},
        {0.85, 0.3, 1.0, 0.9}, {0.5, 0.1, 1.0, 0.9},  {0.95, 0.2, 1.0, 0.9},
    };
    // An unknown preset number falls back to the medium hall rather than reading outside the
    // table.
    if (preset < 0 || preset >= int(std::size(table)))
        preset = mediumHall;
    return table[preset];
}

void ReverbNode::loadFactoryPreset(int preset)
{
    const Parameters p = parameters(preset);
    input->forEachSampler(
        [&](SamplerInstrument& sampler) { sampler.setReverb(true, p.roomSize, p.damping, p.width, p.level); });
}

void ReverbNode::forEachSampler(const std::function<void(SamplerInstrument&)>& visit)
{
    input->forEachSampler(visit);
}

void ReverbNode::process(quint64 cycle, int frames, AudioBus& out)
{
    const AudioBus& in = input->pull(cycle, frames);
    const float m = mix.load();
    for (int i = 0; i < frames; ++i) {
        const auto k = std::size_t(i);
        // With mix 0.25, a dry sample of 0.8 and a wet one of 0.4 give 0.75 × 0.8 + 0.25 × 0.4 =
        // 0.7.
        out.dryL[k] = (1.0f - m) * in.dryL[k] + m * in.wetL[k];
        out.dryR[k] = (1.0f - m) * in.dryR[k] + m * in.wetR[k];
    }
}

} // namespace plat
