#pragma once
#include <QtGlobal>

// A key of an on-screen keyboard and its role in the current chord-scale.
class QRVKeyboardMidiNote {
public:
    QRVKeyboardMidiNote(qint64 midi, bool isChordtone, bool isTension, bool isAvoid)
        : midiNumber(midi)
        , chordtone(isChordtone)
        , tension(isTension)
        , avoid(isAvoid)
    {
    }

    qint64 midi() const { return midiNumber; }
    bool isChordtone() const { return chordtone; }
    bool isTension() const { return tension; }
    bool isAvoid() const { return avoid; }

private:
    qint64 midiNumber;
    bool chordtone;
    bool tension;
    bool avoid;
};
