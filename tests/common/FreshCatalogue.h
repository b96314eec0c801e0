#pragma once
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

namespace testenv {

// The stored-notes catalogue and the pair database it fills are shared by the
// whole process. A test that needs them unread (or that reads a catalogue of
// its own, which refills the shared database) holds this guard: the test
// starts, and the next test continues, as in a process that has not read the
// catalogue yet; the next use of the shared catalogue reads the bundle again.
class FreshCatalogue {
public:
    FreshCatalogue() { forget(); }
    ~FreshCatalogue() { forget(); }
    FreshCatalogue(const FreshCatalogue&) = delete;
    FreshCatalogue& operator=(const FreshCatalogue&) = delete;

    static void forget()
    {
        QRVNotesCatalogueMaster::dispose();
        QRVStoredStructureChordPairs& database = QRVStoredStructureChordPairs::sharedStoredStChordPairs();
        database.pairs.clear();
        database.majorScalePair.reset();
    }
};

} // namespace testenv
