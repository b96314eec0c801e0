#pragma once
#include <memory>
#include <vector>

class QRVAppColors;
class QRVColor;
class QRVNotaFiguraContainer;
class QRVRhythmElement;

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat

// The layers of one note of a staff note: its accidental, one figure
// container per tied figure (left of a barline, then right of it) and the
// shape layer of its ties and of the barline the note closes. Layer tree:
// containerLayer holds accLayer, then each figure's container, then the
// ties-and-barline layer (absent for a note without figures).
class QRVNotaTiedFigurasContainer {
public:
    using Elements = std::vector<std::shared_ptr<QRVRhythmElement>>;

    QRVNotaTiedFigurasContainer(const Elements& lRElements, const Elements& rRElements);

    QRVColor* const mColor;
    QRVAppColors* const appColors;
    const std::shared_ptr<plat::Layer> containerLayer;
    std::vector<std::shared_ptr<QRVNotaFiguraContainer>> figurasLayers;
    std::shared_ptr<plat::TextLayer> accLayer;
    std::shared_ptr<plat::ShapeLayer> tiesAndBarlineLayer;

    // Takes every layer off screen and empties figurasLayers; the container
    // is not reused afterwards.
    void removeNoteSublayers();
};
