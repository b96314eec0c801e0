#pragma once
#include <QtGlobal>

class QRVData;

// How chord and scale structures are shown: tensions and avoid notes in chord
// symbols, what a structure's notes are labelled with, which collection of
// structures is listed and the list filters. Starts from its defaults; the
// store is read and written only through loadDatos() and saveDatos().
class QRVGlobalStructuresSettings {
public:
    // Every field at its default; the store is not read.
    QRVGlobalStructuresSettings();

    // The shared instance, created on first use (safe against concurrent
    // first accesses). It lives for the whole process.
    static QRVGlobalStructuresSettings& sharedGStructuresS();
    // Puts the shared instance back to its defaults; references to it stay
    // valid. For tests.
    static void resetSharedGStructuresS();

    QRVData* datix() const { return datix_; }

    bool showTensionsInChordSymbols = false;
    bool includeAvoidInTensionsInChordSymbols = false;
    // Label id: 0 tensions, 1 degrees, 2 whole and half steps, 3 note names,
    // 4 functions.
    qint64 tensionDegreeWholeHalf = 1;
    // Collection id: 0 all, 1 sources, 2 sevenths, 3 triads, 4 modes of one
    // source, 5 sixths, 6 super-structures.
    qint64 structureCollectionSelection = 1;
    bool includeUnnamedStructures = false;
    bool showOnlyFavorite = false;
    bool showOnlySymmetric = false;
    bool showOnlyHexatonic = false;

    // Views of the label id. Writing true selects that label; writing false
    // selects note names (3), except for isNoteNamesOn, where it selects
    // functions (4). isWholeHalfOn also reads true while functions are shown.
    bool isTensionsOn() const;
    void setIsTensionsOn(bool on);
    bool isDegreesOn() const;
    void setIsDegreesOn(bool on);
    bool isWholeHalfOn() const;
    void setIsWholeHalfOn(bool on);
    bool isFunctionalOn() const;
    void setIsFunctionalOn(bool on);
    bool isNoteNamesOn() const;
    void setIsNoteNamesOn(bool on);

    // User defaults: "showTensionsInChordSymbols",
    // "includeAvoidInTensionsInChordSymbols", "tensionDegreeWholeHalf",
    // "includeUnnamedStructures". Loading reads only the keys present.
    void saveDatos();
    void loadDatos();

private:
    QRVData* datix_;
};
