#pragma once
#include "Brevant/playback/QRVMIDINoteData.h"

#include <memory>
#include <vector>

class QRVStoredFunction;

// One played chord of a song with the groove notes that fall inside it:
// fwi the chord, beat where it starts (from the start of the sequence, two
// lead-in bars included), the groove notes (absolute positions, in position
// order) and the bass notes made from them.
class QRVGrooveBeatFWIMap {
public:
    QRVGrooveBeatFWIMap(std::shared_ptr<QRVStoredFunction> fwi, qint64 beat)
        : fwi(std::move(fwi))
        , beat(beat)
    {
    }

    std::shared_ptr<QRVStoredFunction> fwi;
    qint64 beat = 0;
    std::vector<std::shared_ptr<QRVMIDINoteData>> midiNoteDataArray;
    std::vector<std::shared_ptr<QRVMIDINoteData>> modalizedNotesArray;
};
