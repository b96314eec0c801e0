#pragma once
#include "Chordwell/pitch/QRVStoredNoteName.h"

#include <array>

// The five spellings of one pitch class, by accidental column (accidental id
// + 2). A column without a spelling of its own holds a neighbouring spelling.
struct enharmonics {
    std::array<QString, 5> letterSAccsArray;
    std::array<QRVStoredNoteName, 5> storeNoteNamesArray;
};
