/*
 * Holds one degree of a chord-scale pair and turns it into spellings and concrete MIDI notes above
 * a given root. Each spelling call resolves the degree through entry, which looks it up in the
 * shared stored music master's row for that root and accidental. When there is no entry, the call
 * gives the invalid name, an empty string or a fixed fallback value. The placement calls take the
 * entry's pitch class and use the floor-division helpers to find notes of that class relative to
 * MIDI bounds without listing candidates. The name flags read only the stored chord-tone or
 * tension text and the chord-tone, tension and avoid flags.
 */
#include "Chordwell/pitch/QRVStoredDegreeNote.h"

#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// Floor division for a positive divisor.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero, so a negative quotient that has a remainder is one too
    // high: -1/12 gives 0, which is lowered here to -1.
    qint64 q = a / b;
    if ((a % b != 0) && (a < 0))
        --q;
    return q;
}

// The lowest number m = p + 12k (k >= 0) that is not below lo.
qint64 firstAtOrAbove(int p, int lo)
{
    // A lo at or below p returns p itself, since k may not be negative. For p 4 and lo 30:
    // (30-4+11)/12 = 3, giving 40, the first of 4, 16, 28, 40 that is not below 30.
    if (lo <= p)
        return p;
    return p + 12 * floorDiv(qint64(lo) - p + 11, 12);
}

// How many of m, m + 12, ... lie below hi.
qint64 countBelow(qint64 m, int hi)
{
    if (m >= hi)
        return 0;
    // For m 40 and hi 65: (65-40-1)/12 = 2, plus one gives 3, counting 40, 52 and 64.
    return floorDiv(qint64(hi) - m - 1, 12) + 1;
}

} // namespace

QRVStoredDegreeNote::QRVStoredDegreeNote()
    : sMM(QRVStoredMusicMaster::sharedStoredMM())
{
}

QRVStoredDegreeNote::QRVStoredDegreeNote(int catMID, bool isValid, int degreeIndex, int outDegreeIndexFromAbove,
                                         const QString& cttension, bool isInStructure, bool isChordTone, bool isTension,
                                         bool isAvoid)
    : sMM(QRVStoredMusicMaster::sharedStoredMM())
    , catMID(catMID)
    , isValid(isValid)
    , degreeIndex(degreeIndex)
    , outDegreeIndexFromAbove(outDegreeIndexFromAbove)
    , cttension(cttension)
    , isInStructure(isInStructure)
    , isChordTone(isChordTone)
    , isTension(isTension)
    , isAvoid(isAvoid)
{
}

bool QRVStoredDegreeNote::isRoot() const
{
    return degreeIndex == KStoredMaster::rootDegreeIndex;
}

bool QRVStoredDegreeNote::isCtThirdOrSus() const
{
    // Any chord tone whose name holds a 3, 2 or 4 qualifies, so sus2 and sus4 count alongside
    // thirds.
    return isChordTone && (cttension.contains('3') || cttension.contains('2') || cttension.contains('4'));
}

bool QRVStoredDegreeNote::isAdd9() const
{
    // Needs the name to be exactly "9", unlike the substring tests around it.
    return isChordTone && cttension == QLatin1String("9");
}
bool QRVStoredDegreeNote::isCtFifth() const
{
    return isChordTone && cttension.contains('5');
}

bool QRVStoredDegreeNote::isCtSeventhOrSixth() const
{
    return isChordTone && (cttension.contains('7') || cttension.contains('6'));
}

bool QRVStoredDegreeNote::isScaleDegreeSeventhOrSixth() const
{
    // Unlike the chord-tone test, a non-chord-tone degree named with a 7 or 6 also qualifies.
    return (isInStructure || !isChordTone) && (cttension.contains('7') || cttension.contains('6'));
}

bool QRVStoredDegreeNote::isTension7Th() const
{
    return isTension && cttension.contains('7');
}
bool QRVStoredDegreeNote::isNonAvoidNinth() const
{
    return !isAvoid && isTension && cttension.contains('9');
}

bool QRVStoredDegreeNote::isNonAvoidEleventh() const
{
    return !isAvoid && isTension && cttension.contains(QLatin1String("11"));
}

bool QRVStoredDegreeNote::isNonAvoidThirteen() const
{
    return !isAvoid && isTension && cttension.contains(QLatin1String("13"));
}

bool QRVStoredDegreeNote::isTheMajorThird() const
{
    return cttension == QLatin1String("3");
}
bool QRVStoredDegreeNote::isTheMajorSeventh() const
{
    return cttension == QLatin1String("7");
}
bool QRVStoredDegreeNote::isPerfectFifth() const
{
    return cttension == QLatin1String("5");
}

bool QRVStoredDegreeNote::isSixthOrThirteenth() const
{
    // Needs an exact "6", but accepts any name holding "13", so "b13" counts too.
    return cttension == QLatin1String("6") || cttension.contains(QLatin1String("13"));
}

bool QRVStoredDegreeNote::isFlatThirteenth() const
{
    return cttension.contains(QLatin1String("b13"));
}
bool QRVStoredDegreeNote::isSharpEleventh() const
{
    return cttension.contains(QLatin1String("#11"));
}
bool QRVStoredDegreeNote::isSharpNinth() const
{
    return cttension.contains(QLatin1String("#9"));
}

QString QRVStoredDegreeNote::degree() const
{
    return KStoredMaster::isValidDegreeIndex(degreeIndex) ? KStoredMaster::degreesArray()[degreeIndex] : QString();
}

QString QRVStoredDegreeNote::outDegreeFromBellow() const
{
    // Gives the same result as degree(), since degreeIndex is also the from-below index.
    return degree();
}

QString QRVStoredDegreeNote::outDegreeFromAbove() const
{
    return KStoredMaster::isValidDegreeIndex(outDegreeIndexFromAbove)
        ? KStoredMaster::degreesArray()[outDegreeIndexFromAbove]
        : QString();
}

const QRVStoredNoteName* QRVStoredDegreeNote::entry(int rootMidiMod12, int rootAccID) const
{
    // The result points into the shared master's row and is not owned by the caller. It is null
    // for an invalid degree note, a missing master, a bad degree index, no row for this root and
    // accidental, or a row too short for the index.
    if (!isValid || !sMM || !KStoredMaster::isValidDegreeIndex(degreeIndex))
        return nullptr;
    const auto* row = sMM->degreeNotesRow(rootMidiMod12, rootAccID);
    if (!row || degreeIndex >= int(row->size()))
        return nullptr;
    return &(*row)[degreeIndex];
}

QRVStoredNoteName QRVStoredDegreeNote::storedNoteName(int rootMidiMod12, int rootAccID) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    return e ? *e : KStoredMaster::invalidStoredNoteName();
}

QString QRVStoredDegreeNote::lSAcc(int rootMidiMod12, int rootAccID, bool simpleAcc) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    if (!e)
        return QString();
    return simpleAcc ? e->simpleLSAcc : e->letterSAcc;
}

QString QRVStoredDegreeNote::accString(int rootMidiMod12, int rootAccID, bool simpleAcc, bool showNaturals) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    if (!e)
        return QString();
    const QString acc = simpleAcc ? e->simpleSAcc : e->sAcc;
    // Only an empty accidental becomes the notation font's natural glyph, and only when naturals
    // are shown.
    if (acc.isEmpty() && showNaturals)
        return QString(QChar(0xF06E)); // natural sign of the notation font
    return acc;
}

int QRVStoredDegreeNote::accID(int rootMidiMod12, int rootAccID, bool simpleAcc) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    if (!e)
        return 2;
    return simpleAcc ? e->simpleAccID : e->accID;
}

int QRVStoredDegreeNote::midiMod12(int rootMidiMod12) const
{
    // Reads the natural-accidental column, so the root's accidental does not change the pitch
    // class. With no entry it returns 0, the same value a real pitch class 0 gives.
    const QRVStoredNoteName* e = entry(rootMidiMod12, KStoredMaster::naturalID);
    return e ? e->midiMod12 : 0;
}

QRVStoredExactNote QRVStoredDegreeNote::exactNoteAboveMidi(int aboveMidi, int rootMidiMod12, int rootAccID) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    if (!e)
        return KStoredMaster::invalidExactNote();
    return QRVStoredExactNote(*e, int(firstAtOrAbove(e->midiMod12, aboveMidi)));
}

QRVStoredExactNote QRVStoredDegreeNote::exactNoteBelowMidi(int belowMidi, int rootMidiMod12, int rootAccID) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    if (!e)
        return KStoredMaster::invalidExactNote();
    const int p = e->midiMod12;
    // Otherwise this is the highest p + 12k not above belowMidi. With p 4, a belowMidi of 30 gives
    // 28 and 200 is capped at 124; a belowMidi of 2 gives -8.
    const qint64 m = (qint64(belowMidi) >= p + 120) ? p + 120 : p + 12 * floorDiv(qint64(belowMidi) - p, 12);
    return QRVStoredExactNote(*e, int(m));
}

QRVStoredExactNote QRVStoredDegreeNote::randomExactNote(int aboveMidi, int belowMidi, int rootMidiMod12,
                                                        int rootAccID) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    if (!e)
        return KStoredMaster::invalidExactNote();
    // The candidates are first, first + 12, ... below belowMidi; one of them is
    // picked without listing them all.
    const qint64 first = firstAtOrAbove(e->midiMod12, aboveMidi);
    const qint64 count = countBelow(first, belowMidi);
    if (count <= 0)
        return KStoredMaster::invalidExactNote();
    // The pick counts octaves above first, so with first 40 and a count of 3 the note is 40, 52 or
    // 64.
    const qint64 pick = qint64(plat::RandomSource::uniform(quint64(count)));
    return QRVStoredExactNote(*e, int(first + 12 * pick));
}

QRVStoredDegreeNote::ClosestExactNote QRVStoredDegreeNote::closestExactNote(int to, int aboveMidi, int belowMidi,
                                                                            int rootMidiMod12, int rootAccID) const
{
    const QRVStoredNoteName* e = entry(rootMidiMod12, rootAccID);
    if (!e)
        return {KStoredMaster::invalidExactNote(), 1000};
    const qint64 first = firstAtOrAbove(e->midiMod12, aboveMidi);
    const qint64 count = countBelow(first, belowMidi);
    // With no candidate in range, a note is drawn from the 13 values starting at aboveMidi (unless
    // capped at INT_MAX), which hold every pitch class. Its distance to `to` is reported even
    // though it lies outside the requested range.
    if (count <= 0) {
        const QRVStoredExactNote note = randomExactNote(
            aboveMidi, int(std::min<qint64>(qint64(aboveMidi) + 13, INT_MAX)), rootMidiMod12, rootAccID);
        return {note, int(std::llabs(qint64(note.midi) - to))};
    }
    // Candidates ascend in steps of 12: the nearest is the one just at or below
    // the target or the next one; on a tie the lower wins.
    const qint64 below = std::clamp<qint64>(floorDiv(qint64(to) - first, 12), 0, count - 1);
    qint64 best = below;
    if (below + 1 < count) {
        const qint64 dBelow = std::llabs(first + 12 * below - to);
        const qint64 dAbove = std::llabs(first + 12 * (below + 1) - to);
        if (dAbove < dBelow)
            best = below + 1;
    }
    const qint64 midi = first + 12 * best;
    return {QRVStoredExactNote(*e, int(midi)), int(std::llabs(midi - to))};
}

int QRVStoredDegreeNote::midiAboveMidi(int aboveMidi, int rootMidiMod12) const
{
    const int p = midiMod12(rootMidiMod12);
    // This is strictly above: with p 4, an aboveMidi of 28 gives 4 + 12*(2+1) = 40, not 28. The
    // natural column is used, so rootAccID plays no part, and an invalid degree note measures from
    // 0.
    if (aboveMidi < p)
        return p;
    return int(p + 12 * (floorDiv(qint64(aboveMidi) - p, 12) + 1));
}

int QRVStoredDegreeNote::midiBelowMidi(int belowMidi, int rootMidiMod12) const
{
    // One octave under the first note at or above belowMidi: with p 4, a belowMidi of 28 gives 16
    // and 30 gives 28. A belowMidi at or below p gives p - 12, here -8.
    return int(firstAtOrAbove(midiMod12(rootMidiMod12), belowMidi) - 12);
}
