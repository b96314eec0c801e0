/*
 * Wraps one stored chord-scale pair with its map flags and gives its plain-text symbol and scale
 * name, adding an augmented-sixth label for dominant symbols.
 */
#include "Chordwell/structures/QRVStoredStructureChordPairOnMap.h"

QRVStoredStructureChordPairOnMap::QRVStoredStructureChordPairOnMap(const QRVStoredStructureChordPair& pair,
                                                                   bool include, bool isDefault)
    : include(include)
    , isDefault(isDefault)
    , storedPair(pair)
{
}

QString QRVStoredStructureChordPairOnMap::chordSymbol() const
{
    return storedPair.chordSymbolNormalText;
}

QString QRVStoredStructureChordPairOnMap::scaleName() const
{
    return storedPair.name;
}

QString QRVStoredStructureChordPairOnMap::chordSymbolForAugemntedSixth() const
{
    // The checks run in this order, so a symbol holding both "no5" and "7b5" gets only " (It+6)";
    // a symbol such as "7b9" matches none and comes back unchanged.
    const QString symbol = chordSymbol();
    if (symbol.contains(QStringLiteral("no5")))
        return symbol + QStringLiteral(" (It+6)");
    if (symbol.contains(QStringLiteral("7b5")))
        return symbol + QStringLiteral(" (Fr+6)");
    if (symbol == QStringLiteral("7"))
        return symbol + QStringLiteral(" (Gr+6)");
    return symbol;
}
