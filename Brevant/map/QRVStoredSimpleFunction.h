#pragma once
#include "Brevant/map/QRVFunctionInMapData.h"
#include "Brevant/map/storedFunctionalChordSymbols.h"
#include "Chordwell/pitch/QRVStoredMasterCalculator.h"
#include "Chordwell/structures/QRVStoredStructureChordPairOnMap.h"

#include <QString>
#include <memory>
#include <vector>

class QRVStoredStructureChordPairs;

// The data of one map function: its numerals and intervals, the chord-scale
// pairs the current map offers for it with their precomputed roman texts,
// and which pair is the default. Shared by the map function, the songs and
// every other holder of the function.
class QRVStoredSimpleFunction {
public:
    std::shared_ptr<QRVStoredMasterCalculator> sMC;
    QRVStoredStructureChordPairs* scPairs;
    QRVFunctionInMapData sMFunction;
    // One record per pair, its texts made on first use (symbolsOfPair).
    mutable std::vector<storedFunctionalChordSymbols> pairFunctionalSymbols;
    std::vector<QRVStoredStructureChordPairOnMap> pairs;
    qint64 defaultPairIndexInMyPairs = 0;

    QRVStoredSimpleFunction(std::shared_ptr<QRVStoredMasterCalculator> sMC, QRVStoredStructureChordPairs& scPairs,
                            const QRVFunctionInMapData& sMFunction);
    virtual ~QRVStoredSimpleFunction() = default;

    // Appends the pair (scale, chord) of the database with its flags and its
    // roman texts; a default pair becomes the function's default.
    virtual void addPair(qint64 scaleID, qint64 chordID, bool include = true, bool isDefault = false);
    // The steps of the minus-sign style.
    virtual QString insertChordQuality(const QString& text, qint64 pairIndex) const;
    virtual QString berkleeRoman(const QString& text, qint64 pairIndex) const;
    // The roman text of one pair in one inversion (the first pair's texts
    // for an index outside the list).
    virtual QString functionalSymbol(qint64 pairIndex, bool jazz, bool forMap, qint64 inversion, bool showOfWhat,
                                     bool berklee) const;

    // Empties the pairs and their texts; the default index goes back to 0.
    void removeAllPairs();

private:
    // The roman texts of pair p, made the first time they are asked for.
    const storedFunctionalChordSymbols& symbolsOfPair(size_t p) const;
};
