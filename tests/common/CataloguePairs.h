#pragma once
// The framework's catalogues for tests that check what is delivered with it:
// the chord-scale pairs by scale and chord, and the loaded structure catalogue.
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Chordwell/structures/QRVStructures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace testenv {

// Global indexes (scale, chord) of pairs the tests look at.
struct PairIds {
    qint64 scale;
    qint64 chord;
};
constexpr PairIds kIonianTriad{0, 53}, kIonianMaj7{0, 65}, kDorianMin7{2, 69}, kMixolydianDom7{1, 77},
    kLocrianHalfDim{5, 73}, kAlteredAug7{11, 81}, kAlteredDom7b5{11, 99}, kHalfWholeDom7{137, 77},
    kWholeToneAug7{25, 81}, kMelodicMinorMinMaj7{7, 128}, kLydianDominant7{13, 77}, kPhrygianDominant7{15, 77};

// The pair of the framework catalogue; a test fails when it is missing.
inline const QRVStoredStructureChordPair& cataloguePair(PairIds ids)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    const auto it = std::find_if(pairs.begin(), pairs.end(), [&](const QRVStoredStructureChordPair& p) {
        return p.stGlobalIndex == ids.scale && p.chGlobalIndex == ids.chord;
    });
    if (it == pairs.end()) {
        ADD_FAILURE() << "no pair of scale " << ids.scale << " and chord " << ids.chord;
        static const QRVStoredStructureChordPair none;
        return none;
    }
    return *it;
}

// The shared structure catalogue, loaded on first use in the test process.
inline QRVStructures& loadedStructures()
{
    const auto structures = QRVStructures::sharedStructures();
    if (structures->structureModesArrays.empty())
        structures->parseXML();
    return *structures;
}

} // namespace testenv
