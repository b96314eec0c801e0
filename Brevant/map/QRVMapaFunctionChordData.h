#pragma once
#include "Brevant/map/QRVChordMapData.h"
#include "Brevant/map/QRVFunctionInMapData.h"

// One entry of the map file: the function and the drawing of its label.
struct QRVMapaFunctionChordData {
    QRVFunctionInMapData mapaFunctionData;
    QRVChordMapData chordFunctionData;
    qint64 originalID = 0;
    qint64 minLevel = 0;
    qint64 indexInMFCDataArray = 0;
};
