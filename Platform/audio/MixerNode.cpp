/*
 * Mixes by pulling each input for the same cycle and adding it, scaled by the volume, into all
 * four channels of the output. Because it adds rather than writes, it sets accumulates.
 */
#include "Platform/audio/MixerNode.h"

namespace plat {

MixerNode::MixerNode(std::vector<std::shared_ptr<AudioNode>> nodes)
    : inputs(std::move(nodes))
{
    // process adds into out instead of overwriting it.
    accumulates = true;
}

void MixerNode::forEachSampler(const std::function<void(SamplerInstrument&)>& visit)
{
    for (const auto& input : inputs)
        input->forEachSampler(visit);
}

void MixerNode::process(quint64 cycle, int frames, AudioBus& out)
{
    // Read once per block, so a change takes effect at the next block.
    const float gain = volume.load();
    for (const auto& input : inputs) {
        const AudioBus& in = input->pull(cycle, frames);
        for (int i = 0; i < frames; ++i) {
            const auto k = std::size_t(i);
            out.dryL[k] += gain * in.dryL[k];
            out.dryR[k] += gain * in.dryR[k];
            out.wetL[k] += gain * in.wetL[k];
            out.wetR[k] += gain * in.wetR[k];
        }
    }
}

} // namespace plat
