#pragma once
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <cstddef>
#include <vector>

namespace playbacktest {

// Replaces the shared pair database with `count` blank pairs for as long as
// it lives, then puts the shipped pairs back, so the tests that follow in the
// same process read the real database.
class BlankPairTable {
public:
    explicit BlankPairTable(std::size_t count = 4)
        : saved(QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs)
    {
        QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.assign(count, QRVStoredStructureChordPair{});
    }
    ~BlankPairTable() { QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs = saved; }
    BlankPairTable(const BlankPairTable&) = delete;
    BlankPairTable& operator=(const BlankPairTable&) = delete;

private:
    std::vector<QRVStoredStructureChordPair> saved;
};

} // namespace playbacktest
