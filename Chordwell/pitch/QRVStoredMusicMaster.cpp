/*
 * Builds and queries a fixed spelling table: for each of the 12 root pitch classes and each of the
 * five root accidental ids, the spelling of every degree above that root, taken from the shared
 * storedMasterCalculator when the table is made. Spelling lookups go through degreeNotesRow, which
 * checks both the root and the accidental before any index is taken. The interval search reads the
 * old key's row and returns the first degree whose spelling matches the new root, loosening the
 * accidental test over up to three passes before giving the sentinel 200.
 */
#include "Chordwell/pitch/QRVStoredMusicMaster.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVStoredMasterCalculator.h"
#include "Chordwell/settings/QRVMapKeySharpsMinor.h"

#include <algorithm>
#include <climits>

namespace {
// Sentinel returned by the interval searches when no degree matches; it lies outside the degree
// indexes 0-49, so callers can tell it from a real degree.
constexpr int notFound = 200;

// The record of the root whose row degreeNotesRow() reads, or null.
const QRVStoredDegreeNoteNameFixAccFixRoot* rowRecord(const QRVStoredMusicMaster& mm, int rootMidiMod12, int rootAccID)
{
    // degreeNotesRow does every range check, so the direct indexing below only runs for a root
    // 0-11 and an accidental id -2 to 2 whose row exists; the column is the accidental id + 2.
    if (!mm.degreeNotesRow(rootMidiMod12, rootAccID))
        return nullptr;
    return &mm.completeDegreesArrayByKey[rootMidiMod12].degreesArrayByAccID[rootAccID + 2];
}

// Index of the first degree of the row whose spelling passes the test and is
// written with the degree's own letter, or notFound. A degree that would need
// a triple accidental holds its pitch class's fall-back spelling instead,
// which names another degree (above Eb, "bb1" holds Db, the "b7"): it never
// matches.
template <typename Test>
int firstSpelledDegree(const QRVStoredDegreeNoteNameFixAccFixRoot& record, Test test)
{
    const QHash<QString, int>& letterIndex = KStoredMaster::noteLetterToIndex();
    // A root whose first character is no known letter counts as letter index 0.
    const int rootLetter = letterIndex.value(record.rootNote.letterSAcc.left(1), 0);
    // The loop stops at the shorter of the row and the degree count, so a short row is never read
    // past its end.
    const int count = std::min(int(record.degreeNotes.size()), KStoredMaster::degreeCount);
    for (int d = 0; d < count; ++d) {
        const QRVStoredNoteName& n = record.degreeNotes[d];
        // Expected letter of degree d is the root's letter index plus the degree's letter shift,
        // wrapped to seven letters: root letter index 5 with a shift of 4 gives (5 + 4) % 7 = 2.
        const int letter = (rootLetter + KStoredMaster::degreesIndexToLetterShiftArray[d]) % 7;
        // The caller's test runs only after the letter matches, so a fall-back spelling is
        // rejected whatever its pitch class and accidental.
        if (letterIndex.value(n.letterSAcc.left(1), -1) == letter && test(n))
            return d;
    }
    return notFound;
}
} // namespace

QRVStoredMusicMaster::QRVStoredMusicMaster()
{
    createCompleteDegreesArray();
}

const std::shared_ptr<QRVStoredMusicMaster>& QRVStoredMusicMaster::sharedStoredMM()
{
    // Function-local static: initialised once, on the first call, even when first calls race, as
    // C++11 guarantees; the whole table is built at that moment.
    static const std::shared_ptr<QRVStoredMusicMaster> shared = std::make_shared<QRVStoredMusicMaster>();
    return shared;
}

QRVStoredDegreeNoteNameFixAccFixRoot QRVStoredMusicMaster::createStoredDegreeNoteNameFixAccFixRoot(int rootMidiMod12,
                                                                                                   int accID) const
{
    const storedMasterCalculator& calc = QRVStoredMasterCalculator::sMC()->c;
    std::vector<QRVStoredNoteName> degreeNotes;
    degreeNotes.reserve(KStoredMaster::degreeCount);
    // Degrees are appended in the order of degreesArray, so position d in degreeNotes is degree
    // index d, which every later lookup by degree index relies on.
    for (const QString& degree : KStoredMaster::degreesArray())
        degreeNotes.push_back(calc.degreeStoredNote(degree, rootMidiMod12, accID));
    return QRVStoredDegreeNoteNameFixAccFixRoot(rootMidiMod12, accID, calc.rootStoredNote(rootMidiMod12, accID),
                                                std::move(degreeNotes));
}

QRVStoredDegreesNoteNamesFixRoot QRVStoredMusicMaster::createStoredDegreesNoteNamesFixRoot(int rootMidiMod12) const
{
    std::vector<QRVStoredDegreeNoteNameFixAccFixRoot> byAcc;
    byAcc.reserve(5);
    // Appends in accidental order -2 to 2, so the record for accidental id a lands at position a +
    // 2.
    for (int accID = KStoredMaster::doblebemolID; accID <= KStoredMaster::doblesostenidoID; ++accID)
        byAcc.push_back(createStoredDegreeNoteNameFixAccFixRoot(rootMidiMod12, accID));
    return QRVStoredDegreesNoteNamesFixRoot(rootMidiMod12, std::move(byAcc));
}

void QRVStoredMusicMaster::createCompleteDegreesArray()
{
    // Position equals the root's pitch class only because the list starts empty; a second call
    // appends another 12 entries after the first ones.
    for (int root = 0; root < 12; ++root)
        completeDegreesArrayByKey.push_back(createStoredDegreesNoteNamesFixRoot(root));
}

const std::vector<QRVStoredNoteName>* QRVStoredMusicMaster::degreeNotesRow(int rootMidiMod12, int rootAccID) const
{
    // Only entries 0-11 are looked up, also after a second build appended more.
    if (!KStoredMaster::isValidMidiMod12(rootMidiMod12) || rootMidiMod12 >= int(completeDegreesArrayByKey.size()) ||
        !KStoredMaster::isValidAccID(rootAccID))
        return nullptr;
    const auto& byAcc = completeDegreesArrayByKey[rootMidiMod12].degreesArrayByAccID;
    // Guards a per-root entry built with fewer than five accidental columns.
    if (rootAccID + 2 >= int(byAcc.size()))
        return nullptr;
    return &byAcc[rootAccID + 2].degreeNotes;
}

QRVStoredNoteName QRVStoredMusicMaster::findStoredNoteGiven(int rootMod12, int rootAccID, int intervalID) const
{
    // Accidentals below the table read the double-flat column; above it, the
    // column of the accidental id itself, kept within the five columns.
    int column = rootAccID + 2;
    // Trace: rootAccID -3 gives column -1, read as 0 (accidental -2); rootAccID 3 gives 5, read as
    // column 3 (accidental 1); rootAccID 6 gives 8, read as column 4 (accidental 2).
    if (column < 0)
        column = 0;
    else if (column > 4)
        column = qMin(rootAccID, 4);
    // Turns the column back into an accidental id, the form degreeNotesRow takes.
    const auto* row = degreeNotesRow(rootMod12, column - 2);
    if (!row || intervalID < 0 || intervalID >= int(row->size()))
        return KStoredMaster::invalidStoredNoteName();
    return (*row)[intervalID];
}

int QRVStoredMusicMaster::findIntervalIDBetweenMapKeySM(const QRVMapKeySharpsMinor& newMapKeySM,
                                                        const QRVMapKeySharpsMinor& oldMapKeySM) const
{
    // The key fields are 64-bit; clamping keeps a huge value at INT_MIN or INT_MAX instead of
    // letting it wrap to some unrelated number when narrowed to int.
    const auto narrow = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); };
    return findIntervalIDGiven(narrow(newMapKeySM.rootMod12), narrow(newMapKeySM.accID), narrow(oldMapKeySM.rootMod12),
                               narrow(oldMapKeySM.accID));
}

int QRVStoredMusicMaster::findIntervalIDGiven(int newRoot, int newAccID, int oldRoot, int oldAccID) const
{
    const int target = KStoredMaster::validMidiMod12(newRoot);
    // The row searched is the old key's, so the result is the degree above the old root that
    // spells the new root.
    const auto* record = rowRecord(*this, KStoredMaster::validMidiMod12(oldRoot), oldAccID);
    if (!record)
        return notFound;
    // First pass: the new root's exact spelling, matching both pitch class and accidental.
    const int found = firstSpelledDegree(
        *record, [&](const QRVStoredNoteName& n) { return n.midiMod12 == target && n.accID == newAccID; });
    if (found != notFound)
        return found;
    // No degree spells the new root with the requested accidental, so the search continues without
    // that requirement.
    return findIntervalIDGivenUKNewAcc(target, oldRoot, oldAccID);
}

int QRVStoredMusicMaster::findIntervalIDGivenUKNewAcc(int newRoot, int oldRoot, int oldAccID) const
{
    const int target = KStoredMaster::validMidiMod12(newRoot);
    const auto* record = rowRecord(*this, KStoredMaster::validMidiMod12(oldRoot), oldAccID);
    if (!record)
        return notFound;
    // Second pass prefers a natural spelling or one carrying the old key's accidental; the third
    // pass below takes any own-letter spelling of the target pitch class.
    const int natural = firstSpelledDegree(*record, [&](const QRVStoredNoteName& n) {
        return n.midiMod12 == target && (n.accID == 0 || n.accID == oldAccID);
    });
    if (natural != notFound)
        return natural;
    return firstSpelledDegree(*record, [&](const QRVStoredNoteName& n) { return n.midiMod12 == target; });
}
