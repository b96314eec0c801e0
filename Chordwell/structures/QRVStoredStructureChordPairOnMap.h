#pragma once
#include "Chordwell/structures/QRVStoredStructureChordPair.h"

#include <QString>

// A chord-scale pair placed on the function map: whether it is offered for a
// map function and whether it is that function's default.
struct QRVStoredStructureChordPairOnMap {
    bool include = false;
    bool isDefault = false;

    QRVStoredStructureChordPairOnMap(const QRVStoredStructureChordPair& pair, bool include, bool isDefault);

    const QRVStoredStructureChordPair& pair() const { return storedPair; }

    // The pair's plain-text symbol (not its chord-font symbol).
    QString chordSymbol() const;
    QString scaleName() const;
    // The plain symbol with the augmented-sixth name it can stand for:
    // " (It+6)" when it holds "no5", " (Fr+6)" when it holds "7b5", " (Gr+6)"
    // when it is exactly "7".
    QString chordSymbolForAugemntedSixth() const;
    bool isDominant() const { return storedPair.isDominant; }
    bool isMinor() const { return storedPair.isMinor; }
    bool isMajor() const { return storedPair.isMajor; }
    bool isMinorButNotDiminished() const { return storedPair.isMinorButNotDiminished; }

private:
    QRVStoredStructureChordPair storedPair;
};
