/*
 * Adds shaded zones to QRVSlider through a layer tree: a LayerHostView covers the slider under the
 * track view, and one container layer holds a sublayer for each zone. setZones turns the boundary
 * values into fractions of the range and builds the zone layers. layoutZones turns those fractions
 * into frames over the container's current size, so a resize only needs a new layout. The
 * deferring base constructor lets this class's setupSlider run once, from its own constructor.
 */
#include "Brevant/controls/ui/QRVSliderWithZones.h"

#include "Platform/graphics/Layer.h"
#include "Platform/ui/LayerHostView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

double screenScale()
{
    // Primary screen's device pixel ratio, or 1 when there is no screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

QRVSliderWithZones::QRVSliderWithZones(QWidget* parent)
    : QRVSlider(parent, DeferSetup{})
    , zoneContainerLayer(std::make_shared<plat::Layer>())
{
    QRVSliderWithZones::setupSlider();
}

// Base set-up first: the slider's colours and labels, then the zone view under them.
void QRVSliderWithZones::setupSlider()
{
    QRVSlider::setupSlider();
    // Set-up may run again when an owner changes the range: one zone view.
    if (!zoneView)
        zoneView = new plat::LayerHostView(this);
    zoneView->setGeometry(rect());
    zoneView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Lowering puts the zone view beneath its sibling track view, so the track and thumb draw over
    // the zones.
    zoneView->lower();
    zoneContainerLayer->setContentsScale(screenScale());
    zoneContainerLayer->setBackgroundColor(Qt::transparent);
    zoneView->rootLayer()->addSublayer(zoneContainerLayer);
}

void QRVSliderWithZones::setZones(const std::vector<int>& boundaries)
{
    zonesInts = boundaries;
    zoneContainerLayer->setFrame(QRectF(QPointF(0, 0), QSizeF(size())));
    for (const auto& zone : zonesLayers)
        zone.layer->removeFromSuperlayer();
    // Empties the container of any sublayers left over as well as the old zone layers.
    while (!zoneContainerLayer->sublayers().empty())
        zoneContainerLayer->sublayers().back()->removeFromSuperlayer();
    zonesLayers.clear();

    const double span = double(maximumValue()) - double(minimumValue());
    // A zero or negative span has no fractions to compute: the zones stay empty.
    if (span <= 0.0)
        return;
    double previous = 0.0;
    for (const int boundary : boundaries) {
        // Each zone runs from the previous boundary, or the left edge for the first one, to this
        // boundary. On 0..100, {30, 70} gives zones 0..0.3 and 0.3..0.7.
        const double f = (boundary - double(minimumValue())) / span;
        auto layer = std::make_shared<plat::Layer>();
        layer->setContentsScale(screenScale());
        // The grey level is the clamped fraction, so the zone up to 70 is grey 0.7 at 40% opacity;
        // the edges themselves are not clamped.
        const double grey = std::clamp(f, 0.0, 1.0);
        layer->setBackgroundColor(QColor::fromRgbF(float(grey), float(grey), float(grey), 0.4f));
        zonesLayers.push_back({layer, previous, f});
        previous = f;
    }
    layoutZones();
}

void QRVSliderWithZones::layoutZones()
{
    const double w = zoneContainerLayer->bounds().width();
    const double h = zoneContainerLayer->bounds().height();
    for (const auto& zone : zonesLayers) {
        zone.layer->setFrame(
            QRectF(zone.minPercentage * w, h * 0.5, (zone.maxPercentage - zone.minPercentage) * w, h * 0.5));
        // Attaches only layers not yet in the container, so laying out again adds nothing twice.
        if (!zone.layer->superlayer())
            zoneContainerLayer->addSublayer(zone.layer);
    }
}

bool QRVSliderWithZones::event(QEvent* e)
{
    const bool handled = QRVSlider::event(e);
    // After the base handling, the zone view and container take the new size and the zones are
    // laid out again from their stored fractions.
    if (e->type() == QEvent::Resize && zoneView) {
        zoneView->setGeometry(rect());
        zoneContainerLayer->setFrame(QRectF(QPointF(0, 0), QSizeF(size())));
        layoutZones();
    }
    return handled;
}
