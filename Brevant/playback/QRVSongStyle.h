#pragma once
#include <QString>

// One musical style a song can have: its id (stored in song headers and
// matched against the grooves' style ids), name, usual tempo, meter code and
// the map that suits it best. The values are those a style has before its
// elements are read.
class QRVSongStyle {
public:
    qint64 styleID = -1;
    QString name;
    qint64 tempo = 120;
    qint64 timeSignatureInt = 0;
    qint64 bestMapInt = 1;
};
