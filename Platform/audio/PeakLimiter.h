#pragma once
#include "Platform/audio/AudioNode.h"

#include <atomic>
#include <memory>

namespace plat {

// Keeps its input's peaks at or under a ceiling: where a sample would pass
// it, the gain falls ahead of that sample (within the render block) and comes
// back over the release time. Below the ceiling the sound passes unchanged.
class PeakLimiter : public AudioNode {
public:
    PeakLimiter(std::shared_ptr<AudioNode> input, double sampleRate, double ceiling, double releaseSeconds = 0.15);
    void setCeiling(double value) { ceiling.store(float(value)); }
    // A level applied to the input before its peaks are held (the master
    // level of a mix), 1 at creation.
    void setInputGain(double value) { inputGain.store(float(value)); }
    double getInputGain() const { return inputGain.load(); }
    double getCeiling() const { return ceiling.load(); }
    // The gain now applied, 1 when nothing is being limited.
    double currentGain() const { return gain; }
    void forEachSampler(const std::function<void(SamplerInstrument&)>& visit) override;

protected:
    void process(quint64 cycle, int frames, AudioBus& out) override;

private:
    std::shared_ptr<AudioNode> input;
    std::atomic<float> ceiling;
    std::atomic<float> inputGain{1.0f};
    double release;    // share of the distance to unity regained per sample
    double attackStep; // largest fall of the gain per sample ahead of a peak
    double gain = 1.0;
    std::vector<double> wanted;
};

} // namespace plat
