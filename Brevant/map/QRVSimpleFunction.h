#pragma once
#include "Brevant/map/QRVStoredSimpleFunction.h"

#include <QString>
#include <memory>

// One chord of the function map with the pair now chosen for it. Gives, in any
// key, the chord's root name, chord symbol with slash bass, bass note,
// chord-scale name and roman label. The map data owns one per entry; songs and
// other services share it.
class QRVSimpleFunction {
public:
    std::shared_ptr<QRVStoredMasterCalculator> sMC;
    std::shared_ptr<QRVStoredSimpleFunction> storedFunction;
    qint64 curPairIndex = 0;

    QRVSimpleFunction(std::shared_ptr<QRVStoredMasterCalculator> sMC,
                      std::shared_ptr<QRVStoredSimpleFunction> storedFunction, qint64 curPairIndex = 0);
    virtual ~QRVSimpleFunction() = default;

    // The pair at curPairIndex; outside the list the default pair; for a
    // function without pairs the pair database's first pair.
    QRVStoredStructureChordPair currentPair() const;

    // Root, pair symbol and " - " scale name in the current key and settings.
    virtual QString chordScaleName() const;
    // Pitch class and accidental of the key the function belongs to.
    virtual int targetRootMidiMod12(int keyRootMidiMod12) const;
    virtual int targetRootAccID(int keyRootMidiMod12, int keyRootAccID, bool simpleAccidentals) const;
    virtual int bassMidiMod12(int keyRootMidiMod12, int inversionID, int pedalMidi) const;
    virtual QString rootName(int keyRootMidiMod12, int keyRootAccID, bool simpleAccidentals) const;
    virtual QString chordSymbol(int keyRoot, int keyAccID, bool simpleAccidentals, bool showTensions, int inversionID,
                                int pedalMidi, int pedalAccID, bool jazz, bool berklee) const;
    // chordSymbol with the key and display settings of the music settings.
    virtual QString currentChordSymbol() const;
    virtual QString functionalSymbol(bool forMap, bool jazz, qint64 inversion, bool showOfWhat, bool berklee) const;

    // The pitch class of the chord root above a key root.
    int chordRootMidiMod12(int keyRootMidiMod12) const;
    // The accidental with which the chord root is written.
    int chordRootAccID(int keyRootMidiMod12, int keyRootAccID, bool simpleAccidentals) const;
    // The function's fixed inversion, or the asked one when it has none.
    int effectiveInversion(int inversionID) const;
};
