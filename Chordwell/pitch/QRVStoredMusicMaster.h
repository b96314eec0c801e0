#pragma once
#include "Chordwell/pitch/QRVStoredDegreesNoteNamesFixRoot.h"
#include "Chordwell/pitch/QRVStoredNoteName.h"

#include <memory>
#include <vector>

struct QRVMapKeySharpsMinor;

// The spelling of every degree above every spelled root: 12 pitch classes x 5
// accidental ids x 50 degrees, computed once. Lookups are bounds-checked.
class QRVStoredMusicMaster {
public:
    // Entry r holds root pitch class r.
    std::vector<QRVStoredDegreesNoteNamesFixRoot> completeDegreesArrayByKey;

    // Builds the full table.
    QRVStoredMusicMaster();

    // The shared table, built in full on first use.
    static const std::shared_ptr<QRVStoredMusicMaster>& sharedStoredMM();

    QRVStoredDegreeNoteNameFixAccFixRoot createStoredDegreeNoteNameFixAccFixRoot(int rootMidiMod12, int accID) const;
    QRVStoredDegreesNoteNamesFixRoot createStoredDegreesNoteNamesFixRoot(int rootMidiMod12) const;
    // Appends the entries for pitch classes 0-11 (without emptying the list).
    void createCompleteDegreesArray();

    // The spelling of degree index `intervalID` above the root. An accidental
    // id below -2 reads column 0, above 2 reads column `rootAccID` clamped to 4;
    // anything else outside the table gives the invalid name.
    QRVStoredNoteName findStoredNoteGiven(int rootMod12, int rootAccID, int intervalID) const;

    // Degree index (0-49) of the interval from the old key's root to the new
    // key's root; the minor flags play no part. 200 when none is found. Only
    // degrees spelled with their own letter count: the fall-back spelling a
    // degree holds where it would need a triple accidental is passed over.
    int findIntervalIDBetweenMapKeySM(const QRVMapKeySharpsMinor& newMapKeySM,
                                      const QRVMapKeySharpsMinor& oldMapKeySM) const;
    int findIntervalIDGiven(int newRoot, int newAccID, int oldRoot, int oldAccID) const;
    int findIntervalIDGivenUKNewAcc(int newRoot, int oldRoot, int oldAccID) const;

    // The 50 spellings above a root, or null when the root lies outside the
    // table.
    const std::vector<QRVStoredNoteName>* degreeNotesRow(int rootMidiMod12, int rootAccID) const;
};
