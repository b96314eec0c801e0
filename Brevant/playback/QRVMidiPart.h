#pragma once
#include <QtGlobal>

#include <memory>
#include <vector>

class QRVMIDINoteData;
namespace plat {
class SequenceTrack;
}

// One bar of a groove part: its notes, positions from the start of the bar.
struct QRVMidiBar {
    std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
    qint64 timeSignatureInt = 0;
};

// One part of a groove (lead-in, running, closing or ending part) read from
// its MIDI sequence and cut into bars; hands out the notes for any stretch
// of the song, cycling through its bars.
class QRVMidiPart {
public:
    QRVMidiPart(const plat::SequenceTrack& sequence, qint64 timeSignatureInt, qint64 partID, bool isDrums);
    virtual ~QRVMidiPart() = default;

    qint64 timeSignatureInt;
    qint64 barCount = 0;
    qint64 partID;
    std::vector<QRVMidiBar> midiBarsArray;
    bool isDrums;

    // The notes of the part for barCount bars placed from song bar firstBar
    // on, in position order. Running parts of the piano and bass begin on a
    // random even bar.
    virtual std::vector<std::shared_ptr<QRVMIDINoteData>> randomizedBars(qint64 barCount, qint64 firstBar) const;
};
