#pragma once
#include <memory>

namespace plat {
class Layer;
class ShapeLayer;
class TextLayer;
} // namespace plat

class QRVAppColors;
class QRVColor;
class QRVRhythmElement;

// The drawing layers of one rhythm figure of a staff note: a container layer
// holding a text layer for the figure's glyph (notation font "Opus") and a
// shape layer for its ledger lines, both in the theme colour
// "normalNoteStaff" (black when the theme lacks it). Whoever owns it sets the
// glyph text, the frames and the ledger paths.
class QRVNotaFiguraContainer {
public:
    explicit QRVNotaFiguraContainer(std::shared_ptr<QRVRhythmElement> re);

    QRVColor& mColor() const { return *mColor_; }
    QRVAppColors& appColors() const { return *appColors_; }

    std::shared_ptr<plat::Layer> containerLayer;
    std::shared_ptr<plat::TextLayer> figuraLayer;
    std::shared_ptr<QRVRhythmElement> re;
    std::shared_ptr<plat::ShapeLayer> ledgerLayer;

    // Removes every sublayer of the container.
    void removeAllSubLayers();

private:
    QRVColor* mColor_;
    QRVAppColors* appColors_;
};
