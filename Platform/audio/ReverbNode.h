#pragma once
#include "Platform/audio/AudioNode.h"

#include <atomic>
#include <memory>

namespace plat {

// A reverb on one input: output = (1 - mix) x dry + mix x reverberated sound.
// The reverb itself is computed by the synthesisers under it (a reverb is
// linear, so the reverb of a sum is the sum of the reverbs); this node turns
// it on for them with the chosen factory preset's parameters.
class ReverbNode : public AudioNode {
public:
    enum FactoryPreset {
        smallRoom = 0,
        mediumRoom = 1,
        largeRoom = 2,
        mediumHall = 3,
        largeHall = 4,
        plate = 5,
        cathedral = 6,
    };
    struct Parameters {
        double roomSize, damping, width, level;
    };

    ReverbNode(std::shared_ptr<AudioNode> input, double wetDryMix);
    void loadFactoryPreset(int preset);
    static Parameters parameters(int preset);
    void setWetDryMix(double value) { mix.store(float(value)); }
    double wetDryMix() const { return mix.load(); }
    void forEachSampler(const std::function<void(SamplerInstrument&)>& visit) override;

protected:
    void process(quint64 cycle, int frames, AudioBus& out) override;

private:
    std::shared_ptr<AudioNode> input;
    std::atomic<float> mix;
};

} // namespace plat
