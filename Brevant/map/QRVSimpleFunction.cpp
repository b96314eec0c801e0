/*
 * Computes a map function's chord in any key. The target root is the f2 interval above the key
 * root, the chord root is the f1 interval above that, and the pair chosen by currentPair supplies
 * the chord's structure. rootName, bassMidiMod12 and chordSymbol build on these roots;
 * effectiveInversion lets a function's fixed inversion override the requested one, and inversion 4
 * means a pedal bass. currentChordSymbol and chordScaleName read the global music settings, and
 * functionalSymbol adjusts the stored roman text.
 */
#include "Brevant/map/QRVSimpleFunction.h"

#include "Chordwell/structures/QRVStructure.h"

#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

QRVSimpleFunction::QRVSimpleFunction(std::shared_ptr<QRVStoredMasterCalculator> sMC,
                                     std::shared_ptr<QRVStoredSimpleFunction> storedFunction, qint64 curPairIndex)
    : sMC(std::move(sMC))
    , storedFunction(std::move(storedFunction))
    , curPairIndex(curPairIndex)
{
}

QRVStoredStructureChordPair QRVSimpleFunction::currentPair() const
{
    const auto& pairs = storedFunction->pairs;
    // The fallback order is the chosen index, then the stored default index, then the first pair.
    if (curPairIndex >= 0 && curPairIndex < qint64(pairs.size()))
        return pairs[size_t(curPairIndex)].pair();
    const qint64 d = storedFunction->defaultPairIndexInMyPairs;
    if (d >= 0 && d < qint64(pairs.size()))
        return pairs[size_t(d)].pair();
    if (!pairs.empty())
        return pairs.front().pair();
    // A function the current map gives no pair (or the placeholder of an
    // empty map): the database's fallback pair rather than a read past the list.
    return storedFunction->scPairs->getPair(-1, -1);
}

int QRVSimpleFunction::targetRootMidiMod12(int keyRootMidiMod12) const
{
    // An empty f2 means the function belongs to the key itself, so the target root is the key root
    // unchanged.
    if (storedFunction->sMFunction.f2.isEmpty())
        return keyRootMidiMod12;
    return sMC->c.degreeIDToMidiMod12(keyRootMidiMod12, int(storedFunction->sMFunction.f2IntervalID));
}

int QRVSimpleFunction::targetRootAccID(int keyRootMidiMod12, int keyRootAccID, bool simpleAccidentals) const
{
    if (storedFunction->sMFunction.f2.isEmpty())
        return keyRootAccID;
    // The f2 note is spelled from the key root's pitch class and accidental; the simple setting
    // chooses which of the note's two accidental ids is returned.
    const QRVStoredNoteName note =
        sMC->c.degreeStoredNote(storedFunction->sMFunction.f2IntervalString, keyRootMidiMod12, keyRootAccID);
    return simpleAccidentals ? note.simpleAccID : note.accID;
}

int QRVSimpleFunction::chordRootMidiMod12(int keyRootMidiMod12) const
{
    // Two interval steps: f2 above the key root gives the target root, and f1 above that gives the
    // chord root.
    return sMC->c.degreeIDToMidiMod12(targetRootMidiMod12(keyRootMidiMod12),
                                      int(storedFunction->sMFunction.f1IntervalID));
}

int QRVSimpleFunction::chordRootAccID(int keyRootMidiMod12, int keyRootAccID, bool simpleAccidentals) const
{
    // The f1 spelling starts from the target root's spelling, so the chord root's accidental
    // follows the target key rather than the map key.
    const int t = targetRootMidiMod12(keyRootMidiMod12);
    const int ta = targetRootAccID(keyRootMidiMod12, keyRootAccID, simpleAccidentals);
    const QRVStoredNoteName root = sMC->c.degreeStoredNote(storedFunction->sMFunction.f1IntervalString, t, ta);
    return simpleAccidentals ? root.simpleAccID : root.accID;
}

int QRVSimpleFunction::effectiveInversion(int inversionID) const
{
    const qint64 permitted = storedFunction->sMFunction.inversionPermited;
    // -1 means the function allows any inversion.
    return permitted == -1 ? inversionID : int(permitted);
}

QString QRVSimpleFunction::rootName(int keyRootMidiMod12, int keyRootAccID, bool simpleAccidentals) const
{
    const int root = chordRootMidiMod12(keyRootMidiMod12);
    const int accID = chordRootAccID(keyRootMidiMod12, keyRootAccID, simpleAccidentals);
    const QRVStoredStructureChordPair pair = currentPair();
    // A pair with no notes gives an empty name, and chordSymbol then builds a symbol without a
    // root.
    if (pair.notas.empty())
        return QString();
    // The pair's first note names the root and is spelled from the computed pitch class and
    // accidental.
    return pair.notas.front().lSAcc(root, accID, simpleAccidentals);
}

namespace {

// The named degree note that an inversion puts in the bass (none for root
// position and the pedal).
const QRVStoredDegreeNote* inversionDegree(const QRVStoredStructureChordPair& pair, int inversion)
{
    switch (inversion) {
    case 1:
        return &pair.ctThirdOrSus4;
    case 2:
        return &pair.ctFifth;
    case 3:
        return &pair.ctSeventhOrSixth;
    default:
        return nullptr;
    }
}

} // namespace

int QRVSimpleFunction::bassMidiMod12(int keyRootMidiMod12, int inversionID, int pedalMidi) const
{
    const int root = chordRootMidiMod12(keyRootMidiMod12);
    const int inversion = effectiveInversion(inversionID);
    // For a pedal only the pitch class of pedalMidi is kept, and the double modulo keeps negative
    // values in range: 38 gives 2, and -1 gives 11.
    if (inversion == 4)
        return ((pedalMidi % 12) + 12) % 12;
    const QRVStoredStructureChordPair pair = currentPair();
    const QRVStoredDegreeNote* degree = inversionDegree(pair, inversion);
    // Inversions 1 to 3 use the third (or sus4), the fifth, or the seventh (or sixth) when the
    // pair marks it valid; otherwise, and in root position, the bass is the root.
    if (degree && degree->isValid)
        return degree->midiMod12(root) % 12;
    return root;
}

QString QRVSimpleFunction::chordSymbol(int keyRoot, int keyAccID, bool simpleAccidentals, bool showTensions,
                                       int inversionID, int pedalMidi, int pedalAccID, bool jazz, bool berklee) const
{
    const QRVStoredStructureChordPair pair = currentPair();
    const QString root = rootName(keyRoot, keyAccID, simpleAccidentals);
    QString text;
    // Tensions take precedence over the jazz form; with neither, the pair's plain chord symbol
    // follows the root.
    if (showTensions) {
        text = root + pair.chordSymbolWithTensions;
    } else if (jazz) {
        QString quality = pair.chordSymbolJazz();
        // One pair, named by its chord and scale global indices, on the function with original ID
        // 0 gets #11 added to its jazz quality.
        if (storedFunction->sMFunction.originalID == 0 && pair.chGlobalIndex == 65 && pair.stGlobalIndex == 6)
            quality += "#11";
        // In Berklee style, dots in the jazz quality are written as dashes.
        if (berklee)
            quality.replace(".", "-");
        text = root + quality;
    } else {
        text = root + pair.chordSymbol;
    }

    const int inversion = effectiveInversion(inversionID);
    QString bass;
    // The pedal is spelled with pedalAccID; an inversion's degree note is spelled from the chord
    // root, always with the full rather than the simple accidental.
    if (inversion == 4) {
        bass = sMC->c.midiMod12TolSAcc(pedalMidi, pedalAccID, simpleAccidentals);
    } else if (const QRVStoredDegreeNote* degree = inversionDegree(pair, inversion); degree && degree->isValid) {
        const int chordRoot = chordRootMidiMod12(keyRoot);
        const int rootAcc = chordRootAccID(keyRoot, keyAccID, simpleAccidentals);
        bass = degree->lSAcc(chordRoot, rootAcc, false);
    }
    // Root position, or an inversion whose degree note is not valid, leaves no bass and no slash.
    return bass.isEmpty() ? text : text + "/" + bass;
}

QString QRVSimpleFunction::currentChordSymbol() const
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // The pedal accidental is passed as 0, so the pedal's spelling here depends only on its pitch
    // and the simple setting.
    return chordSymbol(gms->curMapKey(), int(gms->mapKeySM().accID), gms->simpleAccidentals(),
                       gms->showTensionsInChordSymbols, int(gms->curInversion), int(gms->curPedalMidi), 0,
                       gms->isJazzOn, gms->isBerkleeOn);
}

QString QRVSimpleFunction::chordScaleName() const
{
    // The chord named as its box on the map names it (the map's style: "-"
    // or "m" for minor, a jazz map's "7b9"), in plain letters, then its scale.
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Uses root position and pedal -1 so the name has no slash bass; the key comes from rootMod12
    // and rootAccID rather than the curMapKey that currentChordSymbol uses.
    const QString chord = chordSymbol(gms->rootMod12(), gms->rootAccID(), gms->simpleAccidentals(), false, 0, -1, 0,
                                      gms->isJazzOn, gms->isBerkleeOn);
    return QRVStructure::chordSymbolAsNormalText(chord) + " - " + currentPair().name;
}

QString QRVSimpleFunction::functionalSymbol(bool forMap, bool jazz, qint64 inversion, bool showOfWhat,
                                            bool berklee) const
{
    QString text = storedFunction->functionalSymbol(curPairIndex, jazz, forMap, inversion, showOfWhat, berklee);
    // Outside Berklee style, VIIt is written viit.
    if (!berklee)
        text.replace("VIIt", "viit");
    // Every sus becomes the single character with code point 0x201C. If the text then holds 7,
    // that character and 4 together with /J, every J becomes 4.
    text.replace("sus", QString(QChar(0x201C)));
    if (text.contains(QStringLiteral("7\u201C4")) && text.contains("/J"))
        text.replace("J", "4");
    return text;
}
