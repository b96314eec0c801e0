#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// The background pictures of the function map, read by name ("<name>.png")
// from the program's resources.
class QRVMapImages {
public:
    // The size every background picture is drawn at: as wide as the map's
    // place on the main screen is at the default window size, so that the
    // fitted map fills that place and its labels stay legible.
    static QSize defaultMapSize() { return QSize(1680, 640); }
    // The picture of that name; a plain grey picture of the fallback size
    // when it is missing (with a console line), so that the map still works.
    // A picture decoded once is kept decoded beside the program's storage
    // (the last few), and read from there while its file stays the same.
    static QImage backgroundImage(const QString& name, const QSize& fallbackSize = defaultMapSize());
    // The picture read from its file, or from its kept decoding, without the
    // pictures this run holds already; null when there is none.
    static QImage pictureFromFile(const QString& name);
};
