#pragma once
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/QRVModulationDelegate.h"
#include "Brevant/map/QRVPlayingChordInMap.h"
#include "Platform/graphics/ImageLayer.h"
#include "Platform/ui/ZoomingScrollView.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QRVBRVColorMaster;
class QRVMapChordPlayedDelegate;
class QRVSimpleFunction;
class QRVSimpleFunctionWithInversion;

// The drawing surface of the function map: the background image and, above
// it, the cadence arrows, the playing sprite and one label per map function,
// all in the image's coordinates. It turns a tap into a chord choice and is
// the map listener of the key-change service. The widget is as large as its
// image times the zoom its scroll view gives it.
class QRVMapImageView : public QWidget, public QRVModulationDelegate, public plat::ZoomableContent {
public:
    QRVBRVColorMaster* brvColorMaster;
    std::shared_ptr<plat::Layer> allContentLayer;
    std::shared_ptr<plat::Layer> mapChordsLayer;
    std::shared_ptr<plat::Layer> playingChordLayer;
    std::shared_ptr<plat::Layer> cadencesLayer;
    std::shared_ptr<plat::Layer> exactCadencesLayer;
    std::vector<QRVChordInMap> mapChordLayersArray;
    std::unique_ptr<QRVPlayingChordInMap> playingSprite;
    std::vector<bool> isAvailableArray;
    QRVMapChordPlayedDelegate* functionClickedDelegate = nullptr;
    // The name and notes of the touched chord beside the sprite.
    class QRVChordCaption* chordCaption = nullptr;

    explicit QRVMapImageView(const QImage& image, QWidget* parent = nullptr);
    ~QRVMapImageView() override;

    // QRVModulationDelegate
    void keyDidChange() override;
    void keyDidChange(qint64 intervalID) override;
    void pivotModulationInserted(const QString& rootName, const QString& chordType) override;
    void keyDidReturn() override;

    virtual void setUpLayers();
    virtual void markAllUnavailable();
    virtual void refreshChordColors();
    virtual void updatePivotColors(const QString& rootName, const QString& chordType);
    virtual void buildChordLayers();
    virtual void buildCadenceLayers();
    virtual void highlightProgressionFunctions(qint64 intervalID);
    // A tap at a point of the map image.
    virtual void handleTap(const QPointF& location);
    virtual std::optional<qint64> functionIndex(const QPointF& at) const;
    virtual void showPlayingSprite(qint64 atFunctionIndex, qint64 inversion);
    virtual void selectFunction(qint64 at);

    // Edit-mode insertion of a chord into the lead sheet's current beat.
    void applyFunctionToCurrentNote(const std::shared_ptr<QRVSimpleFunction>& function);
    std::shared_ptr<QRVSimpleFunctionWithInversion> functionWithInversion(qint64 at) const;

    // The image and its size (the view's unzoomed size).
    QImage image() const { return imageLayer->image(); }
    void setImage(const QImage& image);
    QSizeF imageSize() const { return QSizeF(imageLayer->image().size()); }
    // The view's own layer: the image, with allContentLayer above it.
    std::shared_ptr<plat::ImageLayer> layer() const { return imageLayer; }
    // Drawing scale (set by the zooming scroll view); the widget takes the
    // image size times it.
    double zoomScale() const { return zoom; }
    void setZoomScale(double scale);
    QSizeF unzoomedSize() const override { return imageSize(); }
    void applyZoomScale(double scale) override { setZoomScale(scale); }
    // A point of the widget in the image's coordinates.
    QPointF imagePoint(const QPointF& widgetPoint) const { return widgetPoint / zoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relabelAll();
    void reloadBackground();
    std::shared_ptr<plat::ImageLayer> imageLayer;
    double zoom = 1.0;
};
