#include "Chordwell/pitch/QRVKeySignature.h"

#include "Chordwell/core/KStaff.h"
#include "Chordwell/core/PitchClass.h"
#include "Chordwell/pitch/KStoredMaster.h"
#include "Chordwell/pitch/QRVNodeNoteAcc.h"
#include "Chordwell/pitch/QRVStoredDegreeNote.h"
#include "Chordwell/pitch/QRVStoredMasterCalculator.h"
#include "Chordwell/pitch/QRVStoredNoteName.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"

#include <algorithm>

namespace {

constexpr qint64 letterCount = 7;

// Entry i of a table, or `fallback` when i lies outside it. Every table is a
// writable member, so no read trusts its length.
template <typename T>
T entryOr(const std::vector<T>& table, qint64 i, T fallback)
{
    return (i >= 0 && i < qint64(table.size())) ? table[size_t(i)] : fallback;
}

template <typename T>
void setEntry(std::vector<T>& table, qint64 i, T value)
{
    if (i >= 0 && i < qint64(table.size()))
        table[size_t(i)] = value;
}

bool isLetterIndex(qint64 i)
{
    return i >= 0 && i < letterCount;
}

// The letter index of a staff step: its non-negative remainder by 7.
qint64 letterIndexOfLine(qint64 line)
{
    return ((line % letterCount) + letterCount) % letterCount;
}

} // namespace

QRVUpwardLink<const std::vector<QRVStoredDegreeNote>*>& QRVKeySignature::majorScaleNotesLink()
{
    static QRVUpwardLink<const std::vector<QRVStoredDegreeNote>*> link;
    return link;
}

QRVKeySignature::QRVKeySignature()
    : gMMs_(QRVGlobalMMSettings::sharedGlobalMMSettings())
{
}

qint64 QRVKeySignature::getUsedKeySignatureAcc(qint64 atLetterIndex) const
{
    if (!gMMs_->useKeySignature || !isLetterIndex(atLetterIndex))
        return 0;
    const auto& table = gMMs_->useOnlyStandardKeySignatures ? standardAccArray : accArray;
    return entryOr<qint64>(table, atLetterIndex, 0);
}

bool QRVKeySignature::addAccidental(qint64 atLetterIndex, qint64 accID)
{
    const qint64 L = atLetterIndex;
    if (!isLetterIndex(L) || entryOr<bool>(belongArray, L, true))
        return false;
    setEntry<qint64>(accArray, L, accID);
    setEntry<bool>(belongArray, L, true);

    const qint64 F = entryOr<qint64>(flatShowIndex, L, 7);
    const qint64 S = entryOr<qint64>(sharpShowIndex, L, 7);
    switch (accID) {
    case KStoredMaster::naturalID:
        hayNaturals = true;
        minNaturalFlatIndex = std::min(minNaturalFlatIndex, F);
        minNaturalSharpIndex = std::min(minNaturalSharpIndex, S);
        break;
    case KStoredMaster::sostenidoID:
        haySharps = true;
        minSharpIndex = std::min(minSharpIndex, S);
        maxSharpIndex = std::max(maxSharpIndex, S);
        break;
    case KStoredMaster::doblesostenidoID:
        hayDoubleSharps = true;
        maxDoubleSharpIndex = std::max(maxDoubleSharpIndex, S);
        break;
    case KStoredMaster::bemolID:
        hayFlats = true;
        minFlatIndex = std::min(minFlatIndex, F);
        maxFlatIndex = std::max(maxFlatIndex, F);
        break;
    case KStoredMaster::doblebemolID:
        hayDoubleFlats = true;
        maxDoubleFlatIndex = std::max(maxDoubleFlatIndex, F);
        break;
    default:
        break;
    }
    return true;
}

void QRVKeySignature::loadKeySignature(qint64 rootMod12, qint64 rootAccID, bool major)
{
    resetAccArray();

    // Keys come from stored settings and song files: keep them inside the
    // spelling tables.
    qint64 R = midiPitchClass(rootMod12);
    qint64 C = std::clamp<qint64>(rootAccID, KStoredMaster::doblebemolID, KStoredMaster::doblesostenidoID);

    const storedMasterCalculator& calc = QRVStoredMasterCalculator::sMC()->c;
    if (!major) {
        // The relative major: a minor third (3 semitones) above, written with
        // the letter two steps above the root's letter.
        const QString rootLetter = calc.rootStoredNote(int(R), int(C)).letterSAcc.left(1);
        const qint64 rootLetterIndex = KStoredMaster::noteLetterToIndex().value(rootLetter, 0);
        const QString letter = KStoredMaster::noteLettersArray()[size_t((rootLetterIndex + 2) % letterCount)];
        const QRVStoredNoteName relative = calc.findEnharmonicNote(letter, int((R + 3) % 12));
        R = relative.midiMod12;
        C = relative.accID;
    }

    if (const std::vector<QRVStoredDegreeNote>* majorScaleNotes = majorScaleNotesLink()()) {
        for (const QRVStoredDegreeNote& degreeNote : *majorScaleNotes) {
            if (!degreeNote.isInStructure)
                continue;
            if (!degreeNote.isValid) {
                addAccidental(0, 0);
                continue;
            }
            const QRVStoredNoteName spelled = degreeNote.storedNoteName(int(R), int(C));
            if (!spelled.isValid)
                continue; // no spelling of this degree above the root: record nothing
            addAccidental(letterIndexOfLine(spelled.letterLine), spelled.accID);
        }
    }

    createStandardSignature();
}

QRVKeySignature::IndexAndAccNum QRVKeySignature::noteToIndexAndAccNum(const QRVNodeNoteAcc& nota) const
{
    static const QHash<QString, qint64> accByLongName{{QStringLiteral("doblebemol"), -2},
                                                      {QStringLiteral("bemol"), -1},
                                                      {QStringLiteral("natural"), 0},
                                                      {QStringLiteral("sostenido"), 1},
                                                      {QStringLiteral("doblesostenido"), 2}};
    const LetterAndLAcc letterAndLAcc = nota.letterAndLAcc();
    IndexAndAccNum result;
    result.index = KStoredMaster::noteLetterToIndex().value(letterAndLAcc.first, 0);
    result.AccNum = accByLongName.value(letterAndLAcc.second, 0);
    return result;
}

bool QRVKeySignature::addNote(const QRVNodeNoteAcc& nota)
{
    const IndexAndAccNum n = noteToIndexAndAccNum(nota);
    return addAccidental(n.index, n.AccNum);
}

QRVKeySignature::IndexAndAccNum QRVKeySignature::storedNoteToIndexAndAccNum(const QRVStoredNoteName& nota) const
{
    IndexAndAccNum result;
    result.index = letterIndexOfLine(nota.letterLine);
    result.AccNum = nota.accID;
    return result;
}

bool QRVKeySignature::addStoredNote(const QRVStoredNoteName& nota)
{
    const IndexAndAccNum n = storedNoteToIndexAndAccNum(nota);
    return addAccidental(n.index, n.AccNum);
}

void QRVKeySignature::resetAccArray()
{
    accArray.assign(letterCount, 0);
    standardAccArray.assign(letterCount, 0);
    belongArray.assign(letterCount, false);
    hayFlats = false;
    hayDoubleFlats = false;
    haySharps = false;
    hayDoubleSharps = false;
    hayNaturals = false;
    maxDoubleFlatIndex = -1;
    maxFlatIndex = -1;
    maxDoubleSharpIndex = -1;
    maxSharpIndex = -1;
    minFlatIndex = 7;
    minSharpIndex = 7;
    minNaturalSharpIndex = 7;
    minNaturalFlatIndex = 7;
}

bool QRVKeySignature::isStandardKeySignatureAvailable() const
{
    const bool anyFlat = hayFlats || hayDoubleFlats;
    const bool anySharp = haySharps || hayDoubleSharps;
    if (anyFlat && anySharp)
        return false;
    if ((hayDoubleFlats || hayDoubleSharps) && hayNaturals)
        return false;
    if (!anyFlat && !anySharp)
        return true; // only naturals, or nothing
    if (hayDoubleFlats)
        return maxDoubleFlatIndex < minFlatIndex;
    if (hayDoubleSharps)
        return maxDoubleSharpIndex < minSharpIndex;
    if (hayFlats)
        return maxFlatIndex < minNaturalFlatIndex;
    return maxSharpIndex < minNaturalSharpIndex;
}

void QRVKeySignature::createStandardSignature()
{
    standardAccArray.assign(letterCount, 0);
    if (!isStandardKeySignatureAvailable())
        return;

    for (qint64 P = 0; P < letterCount; ++P) {
        if (hayDoubleFlats)
            setEntry<qint64>(standardAccArray, entryOr<qint64>(flatIndexToNote, P, -1),
                             P <= maxDoubleFlatIndex ? -2 : -1);
        else if (hayDoubleSharps)
            setEntry<qint64>(standardAccArray, entryOr<qint64>(sharpIndexToNote, P, -1),
                             P <= maxDoubleSharpIndex ? 2 : 1);
        else if (hayFlats)
            setEntry<qint64>(standardAccArray, entryOr<qint64>(flatIndexToNote, P, -1), P <= maxFlatIndex ? -1 : 0);
        else if (haySharps)
            setEntry<qint64>(standardAccArray, entryOr<qint64>(sharpIndexToNote, P, -1), P <= maxSharpIndex ? 1 : 0);
    }
}

qint64 QRVKeySignature::accLine(qint64 atLetterIndex, qint64 clefInt) const
{
    const qint64 A = getUsedKeySignatureAcc(atLetterIndex);
    if (A == 0)
        return 0;
    const bool flats = A < 0;
    const std::vector<qint64>* table = nullptr;
    switch (clefInt) {
    case KStaff::clefBass:
        table = flats ? &flatLineFClefArray : &sharpLineFClefArray;
        break;
    case KStaff::clefAlto:
        table = flats ? &flatLineAltoClefArray : &sharpLineAltoClefArray;
        break;
    case KStaff::clefTenor:
        table = flats ? &flatLineTenorClefArray : &sharpLineTenorClefArray;
        break;
    default:
        table = flats ? &flatLineGClefArray : &sharpLineGClefArray;
        break;
    }
    return entryOr<qint64>(*table, atLetterIndex, 0);
}
