#pragma once
#include "Brevant/map/QRVChordMapData.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/TextLayer.h"

#include <QColor>
#include <QString>
#include <memory>

class QRVBRVColorMaster;
class QRVAppColors;

// One chord label of the function map: the chord symbol or roman label of a
// map entry, in the chord font, at the entry's place on the background image,
// coloured by its colour group, the theme and its availability. Copies share
// the same two layers.
class QRVChordInMap {
public:
    QRVBRVColorMaster* brvColorMaster;
    QRVAppColors* appColors;
    std::shared_ptr<plat::Layer> containerLayer;
    std::shared_ptr<plat::TextLayer> chordSymbolLayer;
    QRVChordMapData chordData;
    qint64 indexInMFCDataArray = 0;

    // Builds the label inside the parent layer for an image of that size; the
    // container stays hidden until the map screen shows it.
    QRVChordInMap(const std::shared_ptr<plat::Layer>& parentLayer, const QRVChordMapData& chordData, qint64 index,
                  double imageWidth, double imageHeight);

    // The label of map function n with the current display settings.
    void refreshLabel(qint64 functionIndex);
    void setLabelText(const QString& text);
    void moveLabel(double relX, double relY);
    // The label's colour: the theme's colour of its group, at alpha 0.25 when
    // dimmed; invisible (white 0.75 at alpha 0) when not available.
    QColor labelCGColor(bool isAvailable, bool dimmed) const;

    // Font size of the label: fontSizeFactor x size factor x image width.
    double fontSize() const;
    // The text's frame in the map image's coordinates.
    QRectF labelFrameInImage() const;

private:
    void measure(const QString& measured);
};
