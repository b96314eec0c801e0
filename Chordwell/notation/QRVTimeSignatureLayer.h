#pragma once
#include <memory>

namespace plat {
class Layer;
class TextLayer;
} // namespace plat

// The layers that show a time signature: a container with the upper and lower
// digit layers, and a second pair for the lower staff of a grand staff. It
// draws nothing itself: its owner fills, places and attaches the layers.
class QRVTimeSignatureLayer {
public:
    // Creates the five layers; the upper and lower digits are added to the
    // container, and the lower-staff pair too unless asTrebleSimple.
    explicit QRVTimeSignatureLayer(bool asTrebleSimple);

    const std::shared_ptr<plat::Layer> contentLayer;
    const std::shared_ptr<plat::TextLayer> nominatorLayer;
    const std::shared_ptr<plat::TextLayer> denominatorLayer;
    const std::shared_ptr<plat::TextLayer> lowGrandNominatorLayer;
    const std::shared_ptr<plat::TextLayer> lowGrandDenominatorLayer;

    // The numbers shown; setting them changes no layer.
    int nominator = 4;
    int denominator = 4;

    // Takes every sublayer off the container; the text layers stay owned and
    // can be added again.
    void clearContent();
};
