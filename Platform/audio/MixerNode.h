/*
 * A node that adds its inputs into one output at a volume that another thread can change.
 */
#pragma once
#include "Platform/audio/AudioNode.h"

#include <atomic>
#include <memory>

namespace plat {

// Sums its inputs and applies its volume.
class MixerNode : public AudioNode {
public:
    explicit MixerNode(std::vector<std::shared_ptr<AudioNode>> inputs);
    void setVolume(double value) { volume.store(float(value)); }
    double getVolume() const { return volume.load(); }
    void forEachSampler(const std::function<void(SamplerInstrument&)>& visit) override;

protected:
    void process(quint64 cycle, int frames, AudioBus& out) override;

private:
    std::vector<std::shared_ptr<AudioNode>> inputs;
    // Atomic because setVolume and the audio thread's process may run at once; no range is
    // enforced.
    std::atomic<float> volume{1.0f};
};

} // namespace plat
