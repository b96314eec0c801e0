#pragma once
#include "Chordwell/pitch/QRVStoredNoteName.h"

#include <QString>

// Spells degrees above a root and converts accidentals, from the fixed tables
// of KStoredMaster only. Stateless: every operation is a pure function.
// A root is its pitch class (0-11) and its accidental id (-2 to 2), which
// selects the column of the enharmonic table. Values outside the tables give
// the invalid name, the empty text, or the fallbacks stated below.
struct storedMasterCalculator {
    // The spelling of degree string `degree` above the root.
    QRVStoredNoteName degreeStoredNote(const QString& degree, int rootMidiMod12, int rootAccID) const;

    QRVStoredNoteName rootStoredNote(int rootMidiMod12, int accID) const;
    QString rootLetterSAcc(int rootMidiMod12, int accID) const;

    // The letter (one character) of the degree above the root.
    QString degreeLetter(int rootMidiMod12, int accID, const QString& intervalString) const;

    // The spelling of `midiMod12` that uses `letter`; column 0 when none does.
    QRVStoredNoteName findEnharmonicNote(const QString& letter, int midiMod12) const;

    // The name of a pitch class in the root accidental's column.
    QString midiMod12TolSAcc(int midiMod12, int rootAccID, bool simplifyAcc) const;

    int degreeToMidiMod12(int rootMidiMod12, const QString& intervalString) const;
    // -100 (no degree) and any index outside 0-49 give the root itself.
    int degreeIDToMidiMod12(int rootMidiMod12, int dID) const;

    // Accidental id of a degree index / string (-2 when outside the table).
    int degreeIDToAccShift(int degreeID) const;
    int degreeStringToAccShift(const QString& degree) const;
    // The degree string of an index; the empty text outside 0-49.
    QString degreeIDToIntervalString(int degreeID) const;
    // Letter steps of a degree string above its root.
    int degreeLine(const QString& degree) const;

    QString accIDToLAcc(int accID) const;
    QString accIDToSAcc(int accID) const;
};
