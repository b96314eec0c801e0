/*
 * Holds one song chord and derives its display texts for a given key. The constructors look up the
 * chord-scale pair (and the pivot pair, if any) from the shared pair store and spell the map root
 * against key root 0 until a key is known. refreshDerivedValues is the entry point that recomputes
 * the root notes, root name, pedal, chord symbol and functional symbols in a fixed order, each
 * later step reading fields the earlier ones set. Symbol methods run through withOwnPair, which
 * briefly points the shared map function at this chord's own pair and then restores the function's
 * choice.
 */
#include "Brevant/songs/QRVStoredFunction.h"

#include "Chordwell/core/PitchClass.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <array>

namespace {

// Key-spelling tables by the pitch class of a key root (C = 0).
constexpr std::array<int, 12> naturalRoot{1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
constexpr std::array<int, 12> majorKeyWithFlats{1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0};
constexpr std::array<int, 12> minorKeyWithFlats{1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0};

// Reduces a value with midiPitchClass to index the 12-entry key tables.
size_t pitchClass(qint64 value)
{
    return size_t(midiPitchClass(value));
}

} // namespace

// Delegates with a null pivot and pivot ids -1, so the delegated constructor still fills
// realPivotPair from the pair for -1/-1.
QRVStoredFunction::QRVStoredFunction(std::shared_ptr<QRVSimpleFunction> realf, qint64 realScaleID, qint64 realChordID,
                                     qint64 intervalIDToStartingMapRoot, qint64 inversionID,
                                     qint64 pedalIntervalIDToMyMapRoot, bool isMapInMinor, bool isModulation,
                                     qint64 durationInTicks, qint64 noteIndexFromProgressionXML)
    : QRVStoredFunction(std::move(realf), realScaleID, realChordID, nullptr, -1, -1, intervalIDToStartingMapRoot,
                        inversionID, pedalIntervalIDToMyMapRoot, isMapInMinor, isModulation, durationInTicks,
                        noteIndexFromProgressionXML)
{
    // The pivot pair stays absent for a chord made without pivot.
    realPivotPair.reset();
}

// The map root is spelled against key root 0 with no accidental here; updateRootNotes respells it
// once the song's key is known.
QRVStoredFunction::QRVStoredFunction(std::shared_ptr<QRVSimpleFunction> realf, qint64 realScaleID, qint64 realChordID,
                                     std::shared_ptr<QRVSimpleFunction> realPivotF, qint64 realPivotScaleID,
                                     qint64 realPivotChordID, qint64 intervalIDToStartingMapRoot, qint64 inversionID,
                                     qint64 pedalIntervalIDToMyMapRoot, bool isMapInMinor, bool isModulation,
                                     qint64 durationInTicks, qint64 noteIndexFromProgressionXML)
    : sMC(QRVStoredMasterCalculator::sMC())
    , sMM(QRVStoredMusicMaster::sharedStoredMM())
    , scPairs(&QRVStoredStructureChordPairs::sharedStoredStChordPairs())
    , realf(std::move(realf))
    , realScaleID(realScaleID)
    , realChordID(realChordID)
    , realPivotF(std::move(realPivotF))
    , realPivotScaleID(realPivotScaleID)
    , realPivotChordID(realPivotChordID)
    , intervalIDToStartingMapRoot(intervalIDToStartingMapRoot)
    , inversionID(inversionID)
    , pedalIntervalIDToMyMapRoot(pedalIntervalIDToMyMapRoot)
    , isMapInMinor(isMapInMinor)
    , durationInTicks(durationInTicks)
    , noteIndexFromProgressionXML(noteIndexFromProgressionXML)
    , isModulation(isModulation)
{
    realPair = scPairs->getPair(realScaleID, realChordID);
    myMapRootNote = sMM->findStoredNoteGiven(0, 0, int(intervalIDToStartingMapRoot));
    // Runs even with no pivot; activePair ignores this pair unless realPivotF is also set.
    realPivotPair = scPairs->getPair(realPivotScaleID, realPivotChordID);
}

// The constructor takes neither isWritten nor writtenTensions, so they are copied by hand;
// chordSymbol, arrow ids and other derived fields keep their defaults.
std::shared_ptr<QRVStoredFunction> QRVStoredFunction::copy() const
{
    auto made = std::make_shared<QRVStoredFunction>(realf, realScaleID, realChordID, realPivotF, realPivotScaleID,
                                                    realPivotChordID, intervalIDToStartingMapRoot, inversionID,
                                                    pedalIntervalIDToMyMapRoot, isMapInMinor, isModulation,
                                                    durationInTicks, noteIndexFromProgressionXML);
    made->isWritten = isWritten;
    made->writtenTensions = writtenTensions;
    return made;
}

const std::shared_ptr<QRVSimpleFunction>& QRVStoredFunction::activeFunction() const
{
    return realPivotF ? realPivotF : realf;
}

// Uses the pivot pair only when both the pivot function and its pair exist; a pivot function
// without a pair falls back to realPair.
const QRVStoredStructureChordPair& QRVStoredFunction::activePair() const
{
    return (realPivotF && realPivotPair) ? *realPivotPair : realPair;
}

// Replaces the key interval and minor flag with the pivot's and marks the chord as a modulation;
// derived texts stay stale until refreshDerivedValues runs again.
void QRVStoredFunction::setPivot(std::shared_ptr<QRVSimpleFunction> function, qint64 scaleID, qint64 chordID,
                                 qint64 intervalIDToStartingMapRoot, bool isMapInMinor)
{
    realPivotF = std::move(function);
    realPivotScaleID = scaleID;
    realPivotChordID = chordID;
    realPivotPair = scPairs->getPair(scaleID, chordID);
    this->intervalIDToStartingMapRoot = intervalIDToStartingMapRoot;
    this->isMapInMinor = isMapInMinor;
    isModulation = true;
}

qint64 QRVStoredFunction::keyPrefersFlats(qint64 rootPitchClass) const
{
    const auto& table = isMapInMinor ? minorKeyWithFlats : majorKeyWithFlats;
    return table[pitchClass(rootPitchClass)];
}

// With fromKey, a pitch class that naturalRoot marks 1 gets no accidental; any other gets -1 when
// the key's flats table says so, else +1.
qint64 QRVStoredFunction::rootAccidental(bool fromKey) const
{
    if (!fromKey)
        return myMapRootNote.accID;
    const size_t p = pitchClass(myMapRootNote.midiMod12);
    if (naturalRoot[p] == 1)
        return 0;
    return keyPrefersFlats(qint64(p)) == 1 ? -1 : 1;
}

qint64 QRVStoredFunction::keyAccidental(bool keyTableAccidentals) const
{
    return keyTableAccidentals ? rootAccidental(true) : myMapRootNote.accID;
}

// Any pair added here stays on the map function after the call; only curPairIndex is put back. A
// pair already offered is selected by its existing index, a new one by the last index after
// appending.
void QRVStoredFunction::withOwnPair(QRVSimpleFunction& f, qint64 scaleID, qint64 chordID,
                                    const std::function<void()>& work)
{
    const qint64 remembered = f.curPairIndex;
    QRVStoredSimpleFunction& stored = *f.storedFunction;
    const auto found = stored.scPairs->isMapPairIncluded(scaleID, chordID, stored.pairs);
    if (found.isIncluded) {
        f.curPairIndex = found.index;
    } else {
        // A pair the song uses and the map does not offer stays on the map function.
        stored.addPair(scaleID, chordID, true, false);
        f.curPairIndex = qint64(stored.pairs.size()) - 1;
    }
    work();
    f.curPairIndex = remembered;
}

void QRVStoredFunction::withActiveOwnPair(const std::function<void()>& work) const
{
    if (realPivotF)
        withOwnPair(*realPivotF, realPivotScaleID, realPivotChordID, work);
    else
        withOwnPair(*realf, realScaleID, realChordID, work);
}

// Must run before updateRootName and bassMidiMod12, which read myMapRootNote and myRoot. myRoot is
// the function's target degree from the map root, turned into a pitch class by its first interval.
void QRVStoredFunction::updateRootNotes(qint64 keyRoot, qint64 keyAccID)
{
    myMapRootNote = sMM->findStoredNoteGiven(int(keyRoot), int(keyAccID), int(intervalIDToStartingMapRoot));
    const QRVSimpleFunction& active = *activeFunction();
    const int t = active.targetRootMidiMod12(myMapRootNote.midiMod12);
    myRoot = sMC->c.degreeIDToMidiMod12(t, int(active.storedFunction->sMFunction.f1IntervalID));
}

void QRVStoredFunction::updateRootName(bool simpleAccidentals, bool keyTableAccidentals)
{
    const int keyRoot = myMapRootNote.midiMod12;
    const int keyAcc = int(keyAccidental(keyTableAccidentals));
    // The lambda reads activeFunction while withActiveOwnPair has selected that same function's
    // pair.
    withActiveOwnPair([&] { rootLSAcc = activeFunction()->rootName(keyRoot, keyAcc, simpleAccidentals); });
}

void QRVStoredFunction::updateChordSymbol(bool simpleAccidentals, bool showTensions, bool jazz,
                                          bool keyTableAccidentals, bool berklee)
{
    const int keyRoot = myMapRootNote.midiMod12;
    const int keyAcc = int(keyAccidental(keyTableAccidentals));
    // The pedal is spelled from the map root by the pedal interval, with the same key accidental
    // used for the root.
    const QRVStoredNoteName pedal = sMM->findStoredNoteGiven(keyRoot, keyAcc, int(pedalIntervalIDToMyMapRoot));
    withActiveOwnPair([&] {
        const QRVSimpleFunction& function = *activeFunction();
        chordSymbol = function.chordSymbol(keyRoot, keyAcc, simpleAccidentals, showTensions, int(inversionID),
                                           pedal.midiMod12, pedal.accID, jazz, berklee);
        // Only a typed chord shown without the full tensions is rebuilt; every other chord keeps
        // the symbol computed just above.
        if (!isWritten || showTensions)
            return;
        // The chord as it was typed: its quality without the alteration its
        // scale would name (a jazz "7#9" over a plain dominant), then the
        // typed tensions, then the bass as the map writes it.
        const QRVStoredStructureChordPair pair = function.currentPair();
        const QString root = function.rootName(keyRoot, keyAcc, simpleAccidentals);
        const QString plain = function.chordSymbol(keyRoot, keyAcc, simpleAccidentals, false, int(inversionID),
                                                   pedal.midiMod12, pedal.accID, false, false);
        // Whatever follows the root and the pair's own symbol in the plain symbol is kept as the
        // bass: root "C" and symbol "7" in "C7/E" give mid(2), which is "/E".
        const QString bass = plain.mid(root.size() + pair.chordSymbol.size());
        QString quality = jazz && pair.chGlobalIndex != 77 ? pair.chordSymbolJazz() : pair.chordSymbol;
        if (jazz && berklee)
            quality.replace(QStringLiteral("."), QStringLiteral("-"));
        // For root "C", quality "7", tensions "b9" and no bass this yields "C7(b9)".
        chordSymbol = root + quality + writtenTensionsText(quality, writtenTensions, !bass.isEmpty()) + bass;
    });
}

const QStringList& QRVStoredFunction::tensionNames()
{
    static const QStringList names{"9", "b9", "#9", "11", "#11", "13", "b13"};
    return names;
}

// Returns empty as soon as one name is unknown or repeated: "9,9" and "9,x" give "", while ",9,"
// gives "9" because empty parts are skipped. Callers compare lengths to detect a rejected input.
QString QRVStoredFunction::validTensions(const QString& tensions)
{
    const QStringList list = tensions.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList seen;
    for (const QString& t : list) {
        if (!tensionNames().contains(t) || seen.contains(t))
            return QString();
        seen << t;
    }
    return seen.join(QLatin1Char(','));
}

QString QRVStoredFunction::writtenTensionsText(const QString& quality, const QString& tensions, bool hasBass)
{
    if (tensions.isEmpty())
        return tensions;
    const QStringList list = tensions.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The "/9" form applies only to the single tension 9 on a quality ending in 6 with no bass;
    // "9,#11" on a sixth chord still takes parentheses.
    if (!hasBass && list == QStringList{QStringLiteral("9")} && quality.endsWith(QLatin1Char('6')))
        return QStringLiteral("/9");
    return QLatin1Char('(') + list.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The order matters: updateRootNotes sets myMapRootNote, which the root name, pedal, chord symbol
// and saved key all read afterwards. The functional symbols are built for the song view (forMap
// false) with showOfWhat set, the pivot's first.
QRVMapKeySharpsMinor QRVStoredFunction::refreshDerivedValues(qint64 keyRoot, qint64 keyAccID, bool simpleAccidentals,
                                                             bool showTensions, bool jazz, bool keyTableAccidentals,
                                                             bool berklee)
{
    scaleName = activePair().name;
    updateRootNotes(keyRoot, keyAccID);
    updateRootName(simpleAccidentals, keyTableAccidentals);
    const int keyRootPC = myMapRootNote.midiMod12;
    const qint64 keyAcc = keyAccidental(keyTableAccidentals);
    pedalMidi = sMM->findStoredNoteGiven(keyRootPC, int(keyAcc), int(pedalIntervalIDToMyMapRoot)).midiMod12;
    updateChordSymbol(simpleAccidentals, showTensions, jazz, keyTableAccidentals, berklee);
    if (realPivotF)
        updatePivotFunctionalSymbol(false, jazz, true, berklee);
    updateFunctionalSymbol(false, jazz, true, berklee);
    savedKeySM = QRVMapKeySharpsMinor(keyRootPC, keyAcc, isMapInMinor);
    return savedKeySM;
}

// Returns only the accidental of the target root, in simple or full form, not its pitch.
qint64 QRVStoredFunction::rootNoteValue(bool simpleAccidentals, bool keyTableAccidentals) const
{
    const QRVSimpleFunction& active = *activeFunction();
    const int k = myMapRootNote.midiMod12;
    const int a = int(keyAccidental(keyTableAccidentals));
    const int t = active.targetRootMidiMod12(k);
    const int ta = active.targetRootAccID(k, a, simpleAccidentals);
    const QRVStoredNoteName n = sMC->c.degreeStoredNote(active.storedFunction->sMFunction.f1IntervalString, t, ta);
    return simpleAccidentals ? n.simpleAccID : n.accID;
}

qint64 QRVStoredFunction::soundingInversionID() const
{
    // Inversion 4 is the song's pedal and is kept even when the map function fixes an inversion.
    if (inversionID == 4)
        return inversionID;
    const auto& function = activeFunction();
    // -1 in inversionPermited means the function fixes none, so the song's inversion is used.
    if (function && function->storedFunction && function->storedFunction->sMFunction.inversionPermited != -1)
        return function->storedFunction->sMFunction.inversionPermited;
    return inversionID;
}

// Inversions 1 to 3 take the pair's third or sus4, fifth, or seventh or sixth above myRoot; 4
// gives the pedal; any other value, or a degree the pair lacks, gives the root.
qint64 QRVStoredFunction::bassMidiMod12() const
{
    const QRVStoredStructureChordPair& pair = activePair();
    const QRVStoredDegreeNote* degree = nullptr;
    switch (soundingInversionID()) {
    case 1:
        degree = &pair.ctThirdOrSus4;
        break;
    case 2:
        degree = &pair.ctFifth;
        break;
    case 3:
        degree = &pair.ctSeventhOrSixth;
        break;
    case 4:
        return pedalMidi;
    default:
        return myRoot;
    }
    return degree->isValid ? degree->midiMod12(int(myRoot)) : myRoot;
}

// Does nothing without a pivot; otherwise it uses the pivot's own pair, not realPair.
void QRVStoredFunction::updatePivotFunctionalSymbol(bool forMap, bool jazz, bool showOfWhat, bool berklee)
{
    if (!realPivotF)
        return;
    withOwnPair(*realPivotF, realPivotScaleID, realPivotChordID, [&] {
        pivotFuncionalChordSymbol = realPivotF->functionalSymbol(forMap, jazz, inversionID, showOfWhat, berklee);
    });
}

void QRVStoredFunction::updateFunctionalSymbol(bool forMap, bool jazz, bool showOfWhat, bool berklee)
{
    withOwnPair(*realf, realScaleID, realChordID, [&] {
        funcionalChordSymbol = realf->functionalSymbol(forMap, jazz, inversionID, showOfWhat, berklee);
    });
}

QString QRVStoredFunction::displayChordSymbol() const
{
    return plainChordSymbol(chordSymbol);
}

// Each replacement runs over the whole text in turn; none of the inserted texts holds a later key,
// so the order does not change the result.
QString QRVStoredFunction::plainChordSymbol(const QString& symbol)
{
    QString text = symbol;
    static const std::array<std::pair<QString, QString>, 7> replacements{{{"t", "o"},
                                                                          {".", "m"},
                                                                          {QString(QChar(0x201C)), "sus"},
                                                                          {"@", "add"},
                                                                          {"^", "maj7"},
                                                                          {"&", "aug"},
                                                                          {"w", "sub"}}};
    for (const auto& [from, to] : replacements)
        text.replace(from, to);
    return text;
}
