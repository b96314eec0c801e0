#pragma once
#include "Chordwell/structures/QRVStoredStructureChordPair.h"
#include "Chordwell/structures/QRVStoredStructureChordPairOnMap.h"

#include <optional>
#include <vector>

// The database of every chord-scale pair, in catalogue order, filled once at
// start by the stored-notes catalogue. Lookups take the first match in list
// order and signal a failed search in three ways: (false, -1) for the
// inclusion tests, index 0 for the index searches and the first pair for the
// pair searches (a default-made pair when the database is empty).
class QRVStoredStructureChordPairs {
public:
    struct Found {
        bool isIncluded = false;
        qint64 index = -1;
    };

    std::vector<QRVStoredStructureChordPair> pairs;
    // The first pair named "Ionian" whose chord symbol is empty.
    std::optional<QRVStoredStructureChordPair> majorScalePair;

    static QRVStoredStructureChordPairs& sharedStoredStChordPairs();

    void loadMajorAndMinorPairs();

    Found isPairIncluded(qint64 stIDX, qint64 chIDX) const;
    Found isMapPairIncluded(qint64 stIDX, qint64 chIDX, const std::vector<QRVStoredStructureChordPairOnMap>& in) const;
    Found isPairIncluded(const QRVStoredStructureChordPair& pair,
                         const std::vector<QRVStoredStructureChordPair>& in) const;
    qint64 getPairIndex(qint64 stIDX, qint64 chIDX, const std::vector<QRVStoredStructureChordPair>& in) const;
    qint64 getMapPairIndex(qint64 stIDX, qint64 chIDX, const std::vector<QRVStoredStructureChordPairOnMap>& in) const;
    qint64 getPairIndex(qint64 stIDX, qint64 chIDX) const;
    QRVStoredStructureChordPair getPair(qint64 stIDX, qint64 chIDX) const;
    QRVStoredStructureChordPair getPairByCatMID(qint64 catMID) const;
    Found isPairIncludedByCatMID(qint64 catMID, const std::vector<QRVStoredStructureChordPairOnMap>& in) const;
    qint64 getPairIndexByCatMID(qint64 catMID) const;
    // Every pair, in database order, whose catalogue id none of the map pairs has.
    std::vector<QRVStoredStructureChordPair>
    getMissingPairs(const std::vector<QRVStoredStructureChordPairOnMap>& in) const;

private:
    // The first pair, or a default-made pair when there is none.
    const QRVStoredStructureChordPair& firstPair() const;
};
