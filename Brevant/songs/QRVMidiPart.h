#pragma once
#include "Brevant/playback/QRVMIDINoteData.h"

#include <memory>
#include <vector>

namespace plat {
class SequenceTrack;
}

// The notes of one bar of a groove part, positions from the bar's start.
struct QRVMidiBar {
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    qint64 timeSignatureInt = 0;
};

// One part of a groove (intro, main, fill, variation, ending) cut into bars;
// gives its notes for any number of bars from any bar of the song, cycling
// through its bars.
class QRVMidiPart {
public:
    QRVMidiPart(const std::shared_ptr<plat::SequenceTrack>& sequence, qint64 timeSignatureInt, qint64 partID,
                bool isDrums);
    virtual ~QRVMidiPart() = default;

    qint64 timeSignatureInt = 0;
    qint64 barCount = 0;
    qint64 partID = 0;
    std::vector<QRVMidiBar> midiBarsArray;
    bool isDrums = false;

    // The notes for barCount bars placed from song bar firstBar on, in
    // position order. Running parts of the piano and bass (1, 3, 4, 6, 10 to
    // 13) begin at a random even bar; drums and the other parts at bar 0.
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>> randomizedBars(qint64 barCount, qint64 firstBar) const;
};
