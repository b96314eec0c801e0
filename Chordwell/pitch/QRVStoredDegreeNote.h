#pragma once
#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "Chordwell/pitch/QRVStoredNoteName.h"

#include <QString>
#include <memory>

class QRVStoredMusicMaster;

// One degree of a chord-scale pair: a degree index with its chord-tone,
// tension and avoid flags and its chord-tone or tension name. It has no pitch
// of its own; it is spelled above a root (pitch class and accidental id)
// through the shared degree-name table. A default-made degree note has the
// values of the invalid degree note.
struct QRVStoredDegreeNote {
    std::shared_ptr<QRVStoredMusicMaster> sMM;
    int catMID = -1;
    bool isValid = false;
    int degreeIndex = 0;
    int outDegreeIndexFromAbove = 0;
    QString cttension;
    bool isInStructure = false;
    bool isChordTone = false;
    bool isTension = false;
    bool isAvoid = true;

    QRVStoredDegreeNote();
    QRVStoredDegreeNote(int catMID, bool isValid, int degreeIndex, int outDegreeIndexFromAbove,
                        const QString& cttension, bool isInStructure, bool isChordTone, bool isTension, bool isAvoid);

    // Flags derived from the chord-tone or tension name.
    bool isRoot() const;
    bool isCtThirdOrSus() const;
    bool isAdd9() const;
    bool isCtFifth() const;
    bool isCtSeventhOrSixth() const;
    bool isScaleDegreeSeventhOrSixth() const;
    bool isTension7Th() const;
    bool isNonAvoidNinth() const;
    bool isNonAvoidEleventh() const;
    bool isNonAvoidThirteen() const;
    bool isTheMajorThird() const;
    bool isTheMajorSeventh() const;
    bool isPerfectFifth() const;
    bool isSixthOrThirteenth() const;
    bool isFlatThirteenth() const;
    bool isSharpEleventh() const;
    bool isSharpNinth() const;

    // Degree strings of the two stored indexes (empty outside 0-49).
    QString degree() const;
    QString outDegreeFromBellow() const;
    QString outDegreeFromAbove() const;
    int outDegreeIndexFromBellow() const { return degreeIndex; }

    // Spellings above a root. An invalid degree note, or a root or degree index
    // outside the table, gives the invalid values.
    QRVStoredNoteName storedNoteName(int rootMidiMod12, int rootAccID) const;
    QString lSAcc(int rootMidiMod12, int rootAccID, bool simpleAcc) const;
    // The short accidental; a natural shows as U+F06E when `showNaturals`.
    QString accString(int rootMidiMod12, int rootAccID, bool simpleAcc, bool showNaturals) const;
    // 2 for an invalid degree note.
    int accID(int rootMidiMod12, int rootAccID, bool simpleAcc) const;
    // Pitch class above the root (natural column); 0 when invalid.
    int midiMod12(int rootMidiMod12) const;

    // The lowest note of the pitch class not below `aboveMidi`.
    QRVStoredExactNote exactNoteAboveMidi(int aboveMidi, int rootMidiMod12, int rootAccID) const;
    // The highest note of the pitch class not above `belowMidi` (and never
    // above pitch class + 120).
    QRVStoredExactNote exactNoteBelowMidi(int belowMidi, int rootMidiMod12, int rootAccID) const;
    // A uniformly chosen note of the pitch class in aboveMidi <= midi < belowMidi;
    // the invalid exact note when there is none.
    QRVStoredExactNote randomExactNote(int aboveMidi, int belowMidi, int rootMidiMod12, int rootAccID) const;

    struct ClosestExactNote {
        QRVStoredExactNote eNote;
        int Distance = 0;
    };
    // The note of the pitch class in aboveMidi <= midi < belowMidi nearest to
    // `to` (the lower of two equally near ones); (invalid, 1000) when invalid.
    ClosestExactNote closestExactNote(int to, int aboveMidi, int belowMidi, int rootMidiMod12, int rootAccID) const;

    // MIDI number of the pitch class strictly above `aboveMidi`.
    int midiAboveMidi(int aboveMidi, int rootMidiMod12) const;
    // MIDI number of the pitch class strictly below `belowMidi` (may be negative).
    int midiBelowMidi(int belowMidi, int rootMidiMod12) const;

private:
    // The table entry above the root, or null for an invalid degree note or an
    // entry outside the table.
    const QRVStoredNoteName* entry(int rootMidiMod12, int rootAccID) const;
};
