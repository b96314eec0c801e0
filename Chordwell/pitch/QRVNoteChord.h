#pragma once
#include <vector>

// The chord a structure note is heard against, as the note sees it: only the
// chord's node belonging list (12 entries by node; empty for a chord that
// holds nothing). The chord structures of the framework implement it, so a
// note can carry its chord without the note model depending on them.
class QRVNoteChord {
public:
    virtual ~QRVNoteChord() = default;
    virtual const std::vector<bool>& chordNodeBelongingArray() const = 0;
};
