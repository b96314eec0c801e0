#pragma once
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"

#include <QString>
#include <vector>

// An upper-structure triad of a chord-scale pair: three of the pair's degree
// notes and the triad's kind (a KUST id). `dn2` and `dn3` follow the scale
// order counted up from the lowest of the three notes, so they are not
// necessarily the third and the fifth.
struct QRVUST {
    QRVStoredDegreeNote rootDN;
    QRVStoredDegreeNote dn2;
    QRVStoredDegreeNote dn3;
    qint64 tensionAmount = 0;
    qint64 ustID = -1;

    // Root spelled above the chord root (only root % 12 counts), followed by
    // the kind's chord-symbol suffix; a kind without a suffix (KUST::nothing
    // or any id outside 0-5) adds nothing.
    QString ustChordSymbol(qint64 root, int rootAccID, bool simpleAcc) const;

    // The three degree notes in inversion order: 0 root, dn2, dn3; 1 dn2, dn3,
    // root; 2 dn3, root, dn2; any other id the root position.
    std::vector<QRVStoredDegreeNote> ustDegreeNotes(int inversionID) const;

    // The three notes spelled and placed in inversion order, each the lowest
    // of its pitch class at or above the one before (the first at or above
    // `aboveMidi`). An invalid degree note gives the invalid exact note and
    // drops the floor to 0.
    std::vector<QRVStoredExactNote> ustExacNotes(int aboveMidi, int inversionID, qint64 rootMidi, int rootAccID) const;

    // "root:dn2:dn3:kind:tensionAmount" with the notes' catalogue ids.
    QString xmlString() const;
};
