#pragma once
#include <QtGlobal>

// How the label of one map entry is drawn: its place relative to the map
// image, its size group, alignment and colours, and from which level on it is
// shown.
struct QRVChordMapData {
    double fontSizeFactor = 0.021;
    double relX = 0;
    double relY = 0;
    qint64 fSizeID = 0;
    qint64 textAlignID = 0;
    qint64 colorGroup = 0;
    bool isInverseColor = false;
    qint64 indexInMFCDataArray = 0;
    qint64 minLevel = 0;
};
