#pragma once
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

class MapLabelBoxes;
class QRVMapaDataMaster;

// The colours a map theme's background pictures are drawn in.
struct MapBackgroundPalette {
    QColor background;
    QColor area;                         // behind the labels drawn in inverse colours, major key
    QColor minorArea;                    // the same, minor key
    QColor paths;                        // outlines of the other labels
    QColor subdominant, tonic, dominant; // tints of the three function regions
    QColor regionName;                   // the regions' names
};

// Draws the background pictures of the function map from the map file: the
// three function regions (subdominant at the left, tonic in the middle,
// dominant at the right) as tinted areas with their names, the major key's
// half above the minor key's; for every function the band shows a box at its
// label's place, as wide as its longest label (filled for labels in inverse
// colours, outlined for the others), and for the functions of higher levels a
// faint empty slot; so that drawing and labels agree.
class MapBackgroundPainter {
public:
    // Quillon 0, dark 1, light 2 (any other index: Quillon).
    static MapBackgroundPalette palette(qint64 themeIndex);
    // The highest map level a band shows: 1, 3, 5, 8.
    static qint64 highestLevelOfBand(qint64 band);
    // Where the regions meet, in fractions of the picture's width: the
    // subdominant region ends at the first, the tonic region at the second
    // (columns 5 and 8 of the label grid of tools/map/generate_maps.py).
    static constexpr double kTonicStart = 5.0 / 13.0;
    static constexpr double kDominantStart = 8.0 / 13.0;
    // Where the major key's half ends, in fractions of the picture's height
    // (between rows 3 and 5 of the grid; row 4 holds the chords the two modes
    // lend each other).
    static constexpr double kMinorStart = 0.5;

    static QImage draw(const QRVMapaDataMaster& map, const MapLabelBoxes& boxes, qint64 themeIndex, bool minor,
                       qint64 band);
    // Writes the 24 pictures (3 themes x major/minor x 4 bands) under their
    // image names; false when one could not be written.
    static bool writeAll(const std::shared_ptr<QRVMapaDataMaster>& map, const QString& folder, const QSize& size);
};
