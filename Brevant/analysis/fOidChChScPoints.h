#pragma once
#include <QtGlobal>

// One candidate reading of a chord of a chart in a key: the map function that
// reads it, the pair's chord and scale and how well the written chord fits
// the pair (higher is better). Ids only: the analysis copies one into every
// reading it stores.
struct fOidChChScPoints {
    qint64 originalID = 0;
    qint64 chordID = 0;
    qint64 scaleID = 0;
    qint64 points = 0;
    // How far the pair's chord type is from the typed one when the key
    // writes no function with the typed chord on its root
    // (QRVNearestChordType::distance); 0 for a reading of the typed chord.
    qint64 substituteDistance = 0;
};
