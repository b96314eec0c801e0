#pragma once
#include <memory>

class QRVAppColors;
class QRVColor;
class QRVRhythmElement;

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
}

// The layers of one rhythm figure of a staff note: a container holding the
// figure's glyph (a notation text layer) and the shape layer of its ledger
// lines. The tied-figures container of the note makes one per figure and
// fills glyph, frames and ledger paths.
class QRVNotaFiguraContainer {
public:
    explicit QRVNotaFiguraContainer(const std::shared_ptr<QRVRhythmElement>& re);

    QRVColor* const mColor;
    QRVAppColors* const appColors;
    const std::shared_ptr<plat::Layer> containerLayer;
    const std::shared_ptr<plat::TextLayer> figuraLayer;
    std::shared_ptr<QRVRhythmElement> re;
    const std::shared_ptr<plat::ShapeLayer> ledgerLayer;

    // Removes every sublayer of the container.
    void removeAllSubLayers();
};
