#pragma once
#include "Brevant/controls/ui/QRVSlider.h"

#include <memory>
#include <vector>

namespace plat {
class Layer;
class LayerHostView;
} // namespace plat

// One shaded zone of a QRVSliderWithZones: its layer and its left and right
// edges as fractions of the slider's width.
struct QRVSliderZoneLayer {
    std::shared_ptr<plat::Layer> layer;
    double minPercentage = 0.0;
    double maxPercentage = 0.0;
};

// A slider with shaded zones behind its track, from the minimum up to each
// boundary value in turn; each zone is lighter the higher its upper boundary.
class QRVSliderWithZones : public QRVSlider {
    Q_OBJECT
public:
    explicit QRVSliderWithZones(QWidget* parent = nullptr);

    std::shared_ptr<plat::Layer> zoneContainerLayer;
    std::vector<int> zonesInts;
    std::vector<QRVSliderZoneLayer> zonesLayers;
    plat::LayerHostView* zoneView = nullptr;

    void setupSlider() override;
    // Replaces the zones. A slider whose minimum equals its maximum has no
    // width to divide: it shows no zones.
    virtual void setZones(const std::vector<int>& boundaries);

protected:
    bool event(QEvent* event) override;

private:
    void layoutZones();
};
