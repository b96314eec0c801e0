#pragma once
#include <QtGlobal>

// Conversions between MIDI clocks (24 to the quarter note) and beat time
// stamps. The arithmetic is done in single precision, as the sequencer's
// clock messages are.
class QRVMidiClockMaster {
public:
    static QRVMidiClockMaster& sharedMidiClockMaster();

    // clocks / 24.
    float midiClocksToBeats(qint64 clocks) const;
    // (clocks × repeatedTimes) / 24 in single precision, widened to double.
    double midiClocksToMusicTimeStamp(qint64 clocks, qint64 repeatedTimes) const;
    // timeStamp × 24, truncated toward zero (saturated at the integer range;
    // NaN gives 0).
    qint64 musicTimeStampToMidiClocks(double timeStamp) const;
};
