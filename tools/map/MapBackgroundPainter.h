#pragma once
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QRVMapaDataMaster;

// The colours a map theme's background pictures are drawn in.
struct MapBackgroundPalette {
    QColor background;
    QColor area;      // behind the labels drawn in inverse colours, major key
    QColor minorArea; // the same, minor key
    QColor paths;     // outlines of the other labels and the paths along a row
};

// Draws the background pictures of the function map from the map file: for
// every function the band shows, an area (filled for labels in inverse
// colours, outlined for the others) at the label's place, and the paths that
// join the functions of one row; so that drawing and labels agree.
class MapBackgroundPainter {
public:
    // Quillon 0, dark 1, light 2 (any other index: Quillon).
    static MapBackgroundPalette palette(qint64 themeIndex);
    // The highest map level a band shows: 1, 3, 5, 8.
    static qint64 highestLevelOfBand(qint64 band);
    // The area of a label at a relative place, in a picture of that size.
    static QRectF labelArea(double relX, double relY, const QSize& size);
    static QImage draw(const QRVMapaDataMaster& map, qint64 themeIndex, bool minor, qint64 band, const QSize& size);
    // Writes the 24 pictures (3 themes x major/minor x 4 bands) under their
    // image names; false when one could not be written.
    static bool writeAll(const QRVMapaDataMaster& map, const QString& folder, const QSize& size);
};
