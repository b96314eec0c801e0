/*
 * Turns an upper-structure triad's three stored degree notes into a chord symbol, into notes
 * reordered by inversion, into spelled notes stacked upward from a MIDI floor, and into a
 * colon-separated text. ustExacNotes builds on ustDegreeNotes, so the inversion order defined
 * there is the order in which notes are stacked.
 */
#include "Chordwell/structures/QRVUST.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/structures/KUST.h"

QString QRVUST::ustChordSymbol(qint64 root, int rootAccID, bool simpleAcc) const
{
    const int rootMod12 = KStoredMaster::validMidiMod12(root);
    QString symbol = rootDN.lSAcc(rootMod12, rootAccID, simpleAcc);
    const auto& suffixes = KUST::chordSymbols();
    // An id outside the suffix table, including the default -1, adds no suffix and leaves only the
    // spelled root.
    if (ustID >= 0 && ustID < static_cast<qint64>(suffixes.size()))
        symbol += suffixes[static_cast<std::size_t>(ustID)];
    return symbol;
}

std::vector<QRVStoredDegreeNote> QRVUST::ustDegreeNotes(int inversionID) const
{
    switch (inversionID) {
    case 1:
        return {dn2, dn3, rootDN};
    case 2:
        return {dn3, rootDN, dn2};
    default:
        return {rootDN, dn2, dn3};
    }
}

std::vector<QRVStoredExactNote> QRVUST::ustExacNotes(int aboveMidi, int inversionID, qint64 rootMidi,
                                                     int rootAccID) const
{
    const int rootMod12 = KStoredMaster::validMidiMod12(rootMidi);
    std::vector<QRVStoredExactNote> notes;
    notes.reserve(3);
    int floor = aboveMidi;
    for (const QRVStoredDegreeNote& note : ustDegreeNotes(inversionID)) {
        if (!note.isValid) {
            notes.push_back(KStoredMaster::invalidExactNote());
            // After an invalid note the floor is reset to 0, so the next valid note is no longer
            // placed above the notes before the gap.
            floor = 0;
            continue;
        }
        QRVStoredExactNote exact = note.exactNoteAboveMidi(floor, rootMod12, rootAccID);
        // Chaining the floor keeps the triad ascending: with aboveMidi 60 and pitch classes 0, 4,
        // 7 the notes come out as 60, 64, 67; inversion 1 gives 64, 67, 72.
        floor = exact.midi;
        notes.push_back(exact);
    }
    return notes;
}

QString QRVUST::xmlString() const
{
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(rootDN.catMID)
        .arg(dn2.catMID)
        .arg(dn3.catMID)
        .arg(ustID)
        .arg(tensionAmount);
}
