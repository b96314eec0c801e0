#pragma once
#include <QtGlobal>
#include <functional>
#include <vector>

namespace plat {

class SamplerInstrument;

// Stereo signal of one node for one render cycle: the dry sound and the
// reverb of it (the reverb is only heard where a ReverbNode takes it in).
struct AudioBus {
    std::vector<float> dryL, dryR, wetL, wetR;
    void resize(int frames);
    void zero(int frames);
};

// A node of the audio graph. The graph is pulled from its output node once per
// render cycle; a node feeding two others renders once and both read its bus.
// Rendering runs on the audio thread; volumes may change from any thread.
class AudioNode {
public:
    virtual ~AudioNode() = default;
    const AudioBus& pull(quint64 cycle, int frames);
    // Every sampler in this node's inputs (itself included).
    virtual void forEachSampler(const std::function<void(SamplerInstrument&)>& visit) = 0;

protected:
    // Writes the node's bus for the cycle. A node that adds into it (a
    // mixer) sets `accumulates` and finds it zeroed; any other node finds
    // what it wrote the cycle before and writes every sample it sends on
    // (a bus side a node never writes stays zero).
    virtual void process(quint64 cycle, int frames, AudioBus& out) = 0;
    bool accumulates = false;

private:
    quint64 lastCycle = ~quint64(0);
    AudioBus bus;
};

} // namespace plat
