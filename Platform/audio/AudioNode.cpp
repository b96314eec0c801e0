/*
 * Per-cycle caching for graph nodes: pull renders a node at most once per cycle number, and the
 * bus helpers size and clear its four channels.
 */
#include "Platform/audio/AudioNode.h"

#include <algorithm>

namespace plat {

void AudioBus::resize(int frames)
{
    // Only grows: a smaller frame count keeps the longer vectors, and samples past frames keep
    // earlier values.
    for (auto* v : {&dryL, &dryR, &wetL, &wetR})
        if (int(v->size()) < frames)
            v->resize(std::size_t(frames));
}

void AudioBus::zero(int frames)
{
    resize(frames);
    // Clears only the first frames samples of each channel.
    for (auto* v : {&dryL, &dryR, &wetL, &wetR})
        std::fill_n(v->begin(), frames, 0.0f);
}

const AudioBus& AudioNode::pull(quint64 cycle, int frames)
{
    // lastCycle starts at the largest quint64, so the very first pull, even of cycle 0, renders.
    if (cycle != lastCycle) {
        if (accumulates)
            bus.zero(frames);
        else
            bus.resize(frames);
        process(cycle, frames, bus);
        lastCycle = cycle;
    }
    return bus;
}

} // namespace plat
