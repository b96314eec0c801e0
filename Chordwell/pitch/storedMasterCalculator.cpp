/*
 * Implements the calculator's spelling and conversion functions as lookups into KStoredMaster's
 * tables, with range checks done first. A degree is spelled in two steps: degreeLetter counts
 * letter steps up from the root's letter, then findEnharmonicNote picks the spelling of the
 * degree's pitch class that uses that letter. Unknown degree strings fall back to degree index 0
 * and node 0.
 */
#include "Chordwell/pitch/storedMasterCalculator.h"

#include "Chordwell/pitch/KStoredMaster.h"

namespace {

// Degree index of a degree string; an unknown string counts as index 0.
int degreeIndexOf(const QString& degree)
{
    // value(degree, 0) cannot tell an unknown string from the degree at index 0;
    // degreeStringToAccShift uses constFind where that difference matters.
    return KStoredMaster::degreesIndexDict().value(degree, 0);
}

// Semitones (0-11) of a degree string above its root; an unknown string is
// node 0, the root.
int degreeSemitones(const QString& degree)
{
    return KStoredMaster::nodeToMidiMod12[KStoredMaster::degreesToNode().value(degree, 0)];
}

bool isValidRoot(int rootMidiMod12, int accID)
{
    return KStoredMaster::isValidMidiMod12(rootMidiMod12) && KStoredMaster::isValidAccID(accID);
}

} // namespace

QRVStoredNoteName storedMasterCalculator::degreeStoredNote(const QString& degree, int rootMidiMod12,
                                                           int rootAccID) const
{
    if (!isValidRoot(rootMidiMod12, rootAccID))
        return KStoredMaster::invalidStoredNoteName();
    // Both addends are 0-11, so the sum is at most 22 and one modulo suffices: root 10 with a
    // degree 4 semitones up gives 14 % 12 = 2.
    const int m = (rootMidiMod12 + degreeSemitones(degree)) % 12;
    return findEnharmonicNote(degreeLetter(rootMidiMod12, rootAccID, degree), m);
}

QRVStoredNoteName storedMasterCalculator::rootStoredNote(int rootMidiMod12, int accID) const
{
    if (!isValidRoot(rootMidiMod12, accID))
        return KStoredMaster::invalidStoredNoteName();
    // The column is the accidental id + 2: id -1 reads column 1.
    return KStoredMaster::enharmonicsArray()[rootMidiMod12].storeNoteNamesArray[accID + 2];
}

QString storedMasterCalculator::rootLetterSAcc(int rootMidiMod12, int accID) const
{
    if (!isValidRoot(rootMidiMod12, accID))
        return QString();
    return KStoredMaster::enharmonicsArray()[rootMidiMod12].letterSAccsArray[accID + 2];
}

QString storedMasterCalculator::degreeLetter(int rootMidiMod12, int accID, const QString& intervalString) const
{
    const QString root = rootLetterSAcc(rootMidiMod12, accID);
    if (root.isEmpty())
        return QString();
    const int steps = KStoredMaster::degreesIndexToLetterShiftArray[degreeIndexOf(intervalString)];
    const int rootLetter = KStoredMaster::noteLetterToIndex().value(root.left(1), 0);
    // The letter wraps through the seven letters: root letter index 5 plus 3 steps gives (5 + 3) %
    // 7 = 1.
    return KStoredMaster::noteLettersArray()[(rootLetter + steps) % 7];
}

QRVStoredNoteName storedMasterCalculator::findEnharmonicNote(const QString& letter, int midiMod12) const
{
    if (!KStoredMaster::isValidMidiMod12(midiMod12))
        return KStoredMaster::invalidStoredNoteName();
    const enharmonics& e = KStoredMaster::enharmonicsArray()[midiMod12];
    for (int column = 0; column < 5; ++column) {
        // The first column whose text contains the letter wins; when none does, column 0 is
        // returned, a spelling with another letter.
        if (e.letterSAccsArray[column].contains(letter))
            return e.storeNoteNamesArray[column];
    }
    return e.storeNoteNamesArray[0];
}

QString storedMasterCalculator::midiMod12TolSAcc(int midiMod12, int rootAccID, bool simplifyAcc) const
{
    if (!isValidRoot(midiMod12, rootAccID))
        return QString();
    const enharmonics& e = KStoredMaster::enharmonicsArray()[midiMod12];
    // Unlike degree spelling, this takes the root accidental's column whatever the pitch class, so
    // the text may be a neighbouring spelling held in that column.
    return simplifyAcc ? e.storeNoteNamesArray[rootAccID + 2].simpleLSAcc : e.letterSAccsArray[rootAccID + 2];
}

int storedMasterCalculator::degreeToMidiMod12(int rootMidiMod12, const QString& intervalString) const
{
    // Widening to 64 bits keeps the sum from overflowing int before validMidiMod12 reduces it.
    return KStoredMaster::validMidiMod12(qint64(rootMidiMod12) + degreeSemitones(intervalString));
}

int storedMasterCalculator::degreeIDToMidiMod12(int rootMidiMod12, int dID) const
{
    // No degree (-100), and any index the table does not hold, leaves the root.
    const int shift = KStoredMaster::isValidDegreeIndex(dID) ? KStoredMaster::degreesIndexToRootShift[dID] : 0;
    return KStoredMaster::validMidiMod12(qint64(rootMidiMod12) + shift);
}

int storedMasterCalculator::degreeIDToAccShift(int degreeID) const
{
    if (!KStoredMaster::isValidDegreeIndex(degreeID))
        return KStoredMaster::doblebemolID;
    // The formula treats indexes as groups of five, one per accidental id: index 7 gives 7 % 5 - 2
    // = 0, index 0 gives -2. An out-of-range index also gives -2, the same as index 0.
    return degreeID % 5 - 2;
}

int storedMasterCalculator::degreeStringToAccShift(const QString& degree) const
{
    // constFind separates an unknown string, which gives -2, from a known one.
    const auto it = KStoredMaster::degreesIndexDict().constFind(degree);
    if (it == KStoredMaster::degreesIndexDict().constEnd())
        return KStoredMaster::doblebemolID;
    return it.value() % 5 - 2;
}

QString storedMasterCalculator::degreeIDToIntervalString(int degreeID) const
{
    if (!KStoredMaster::isValidDegreeIndex(degreeID))
        return QString();
    return KStoredMaster::degreesArray()[degreeID];
}

int storedMasterCalculator::degreeLine(const QString& degree) const
{
    // An unknown degree string reads the letter shift of index 0.
    return KStoredMaster::degreesIndexToLetterShiftArray[degreeIndexOf(degree)];
}

QString storedMasterCalculator::accIDToLAcc(int accID) const
{
    if (!KStoredMaster::isValidAccID(accID))
        return QString();
    // lAccArray and sAccArray are indexed by id + 2, like the enharmonic columns.
    return KStoredMaster::lAccArray()[accID + 2];
}

QString storedMasterCalculator::accIDToSAcc(int accID) const
{
    if (!KStoredMaster::isValidAccID(accID))
        return QString();
    return KStoredMaster::sAccArray()[accID + 2];
}
