#pragma once
#include "Chordwell/pitch/QRVMidiRange.h"

#include <QString>
#include <QtGlobal>

// A musical instrument of the framework's instrument list: its name, image,
// transposition (semitones from the written to the sounding pitch), clef and
// written range (MIDI numbers, both ends playable).
class QRVInstrument {
public:
    QRVInstrument() = default;
    virtual ~QRVInstrument() = default;

    QString name;
    qint64 transposition = 0;
    // KStaff clef id: 0 treble, 1 bass, 2 alto, 3 tenor.
    qint64 clef = 0;
    qint64 globalId = 0;
    QRVMidiRange range{60, 67};
    QString imageName;
    qint64 indexInList = 0;

    // Staff zones of rangeByZone().
    static constexpr qint64 zoneStaff = 1;
    static constexpr qint64 zoneAboveStaff = 2;
    static constexpr qint64 zoneBelowStaff = 3;

    // A part of the range by staff zone: 1 the staff of the clef itself
    // (bottom to top line), 2 from the top line up to the highest note, 3
    // from the lowest note up to the bottom line, any other the whole range.
    // Outside the staff zone an inverted pair (high below low) collapses to
    // the high end.
    virtual QRVMidiRange rangeByZone(qint64 zona) const;
    // A range chosen by the user clipped to the instrument's range; it may
    // come out inverted when the two do not overlap.
    virtual QRVMidiRange userFixedRange(const QRVMidiRange& uRange) const;

    // Bottom and top line of the staff of a clef (treble for any unknown id).
    static QRVMidiRange staffRange(qint64 clef);
};
