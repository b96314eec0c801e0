#pragma once
#include "Brevant/map/QRVSimpleFunction.h"

#include <memory>

class QRVGlobalMusicSettings;

// What the map hands to the chord player when a function is touched: the
// function, a copy of its current pair and the inversion and pedal chosen at
// that moment.
class QRVSimpleFunctionWithInversion {
public:
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    std::shared_ptr<QRVSimpleFunction> simplef;
    QRVStoredStructureChordPair pair;
    qint64 inversionID = 0;
    qint64 pedalMidi = 0;

    // Takes the pair, inversion and pedal from the function and the music settings now.
    explicit QRVSimpleFunctionWithInversion(std::shared_ptr<QRVSimpleFunction> simplef);
};
