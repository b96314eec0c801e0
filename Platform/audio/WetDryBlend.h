#pragma once
#include "Platform/audio/AudioNode.h"

#include <atomic>
#include <memory>

namespace plat {

// Blends two inputs: balance 0 gives the dry input only, 1 the wet input only.
class WetDryBlend : public AudioNode {
public:
    WetDryBlend(std::shared_ptr<AudioNode> dry, std::shared_ptr<AudioNode> wet, double balance);
    void setBalance(double value);
    double balance() const { return mixBalance.load(); }
    void forEachSampler(const std::function<void(SamplerInstrument&)>& visit) override;

protected:
    void process(quint64 cycle, int frames, AudioBus& out) override;

private:
    std::shared_ptr<AudioNode> dryInput;
    std::shared_ptr<AudioNode> wetInput;
    std::atomic<float> mixBalance;
};

} // namespace plat
