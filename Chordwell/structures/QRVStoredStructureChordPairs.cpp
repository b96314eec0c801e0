/*
 * A single shared database of chord-scale pairs, with lookups by structure and chord global index
 * or by catalogue id over the stored list or a list of map entries. Every lookup is a linear scan
 * that returns the first match. A miss gives an empty Found, index 0, or the first stored pair.
 * That last becomes a default pair when the database is empty. A static initializer links key
 * signatures to the major-scale pair, which loadMajorAndMinorPairs must set before the link can
 * return notes.
 */
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include "Chordwell/pitch/QRVKeySignature.h"

#include <algorithm>

namespace {

// A key signature, below this folder, spells the key through the major-scale pair.
const bool linkedToKeySignature = [] {
    // The callback reads the shared database on each call rather than capturing it. It therefore
    // sees whatever majorScalePair holds at that moment, and gives nullptr while it is still
    // empty.
    QRVKeySignature::majorScaleNotesLink().install([]() -> const std::vector<QRVStoredDegreeNote>* {
        const auto& majorScalePair = QRVStoredStructureChordPairs::sharedStoredStChordPairs().majorScalePair;
        return majorScalePair ? &majorScalePair->notas : nullptr;
    });
    return true;
}();

} // namespace

QRVStoredStructureChordPairs& QRVStoredStructureChordPairs::sharedStoredStChordPairs()
{
    // Built on first call, so the link installed above and every other user reach the same
    // instance.
    static QRVStoredStructureChordPairs shared;
    return shared;
}

void QRVStoredStructureChordPairs::loadMajorAndMinorPairs()
{
    for (const QRVStoredStructureChordPair& pair : pairs) {
        // The Ionian entry with no chord symbol is the scale-only pair. Only the first such pair
        // is taken, and when none exists majorScalePair keeps its earlier value.
        if (pair.name == QStringLiteral("Ionian") && pair.chordSymbol.isEmpty()) {
            majorScalePair = pair;
            return;
        }
    }
}

QRVStoredStructureChordPairs::Found QRVStoredStructureChordPairs::isPairIncluded(qint64 stIDX, qint64 chIDX) const
{
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].stGlobalIndex == stIDX && pairs[i].chGlobalIndex == chIDX)
            return {true, static_cast<qint64>(i)};
    }
    return {};
}

QRVStoredStructureChordPairs::Found
QRVStoredStructureChordPairs::isMapPairIncluded(qint64 stIDX, qint64 chIDX,
                                                const std::vector<QRVStoredStructureChordPairOnMap>& in) const
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].pair().stGlobalIndex == stIDX && in[i].pair().chGlobalIndex == chIDX)
            return {true, static_cast<qint64>(i)};
    }
    return {};
}

QRVStoredStructureChordPairs::Found
QRVStoredStructureChordPairs::isPairIncluded(const QRVStoredStructureChordPair& pair,
                                             const std::vector<QRVStoredStructureChordPair>& in) const
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].stGlobalIndex == pair.stGlobalIndex && in[i].chGlobalIndex == pair.chGlobalIndex)
            return {true, static_cast<qint64>(i)};
    }
    return {};
}

qint64 QRVStoredStructureChordPairs::getPairIndex(qint64 stIDX, qint64 chIDX,
                                                  const std::vector<QRVStoredStructureChordPair>& in) const
{
    // A miss returns 0, the same as a hit on the first entry; use isPairIncluded when the two must
    // be told apart.
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].stGlobalIndex == stIDX && in[i].chGlobalIndex == chIDX)
            return static_cast<qint64>(i);
    }
    return 0;
}

qint64 QRVStoredStructureChordPairs::getMapPairIndex(qint64 stIDX, qint64 chIDX,
                                                     const std::vector<QRVStoredStructureChordPairOnMap>& in) const
{
    // Returns the stored index on a hit and 0 on a miss.
    const Found found = isMapPairIncluded(stIDX, chIDX, in);
    return found.isIncluded ? found.index : 0;
}

qint64 QRVStoredStructureChordPairs::getPairIndex(qint64 stIDX, qint64 chIDX) const
{
    return getPairIndex(stIDX, chIDX, pairs);
}

const QRVStoredStructureChordPair& QRVStoredStructureChordPairs::firstPair() const
{
    // Lets callers always receive a reference, even from an empty database.
    static const QRVStoredStructureChordPair noPair;
    return pairs.empty() ? noPair : pairs.front();
}

QRVStoredStructureChordPair QRVStoredStructureChordPairs::getPair(qint64 stIDX, qint64 chIDX) const
{
    const Found found = isPairIncluded(stIDX, chIDX);
    // A missing pair gives the first stored pair, so callers cannot tell a miss from a request for
    // that pair.
    return found.isIncluded ? pairs[static_cast<std::size_t>(found.index)] : firstPair();
}

QRVStoredStructureChordPair QRVStoredStructureChordPairs::getPairByCatMID(qint64 catMID) const
{
    for (const QRVStoredStructureChordPair& pair : pairs) {
        if (pair.catMID == catMID)
            return pair;
    }
    return firstPair();
}

QRVStoredStructureChordPairs::Found
QRVStoredStructureChordPairs::isPairIncludedByCatMID(qint64 catMID,
                                                     const std::vector<QRVStoredStructureChordPairOnMap>& in) const
{
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i].pair().catMID == catMID)
            return {true, static_cast<qint64>(i)};
    }
    return {};
}

qint64 QRVStoredStructureChordPairs::getPairIndexByCatMID(qint64 catMID) const
{
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].catMID == catMID)
            return static_cast<qint64>(i);
    }
    // Like getPairIndex, a missing catalogue id yields 0.
    return 0;
}

std::vector<QRVStoredStructureChordPair>
QRVStoredStructureChordPairs::getMissingPairs(const std::vector<QRVStoredStructureChordPairOnMap>& in) const
{
    std::vector<QRVStoredStructureChordPair> missing;
    // Compares catalogue ids only and keeps the database order. Each stored pair scans the whole
    // map list.
    for (const QRVStoredStructureChordPair& pair : pairs) {
        const bool onMap = std::any_of(in.begin(), in.end(), [&pair](const QRVStoredStructureChordPairOnMap& m) {
            return m.pair().catMID == pair.catMID;
        });
        if (!onMap)
            missing.push_back(pair);
    }
    return missing;
}
