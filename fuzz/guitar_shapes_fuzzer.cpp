// The guitar shape catalogue (root "gs", one "g" per shape with id, name and
// dot data), read as the program reads its resource, then every id looked
// up and voiced on every root as the lead sheet's guitar layer and the
// fretboard do.
#include "FuzzEnvironment.h"

#include "Brevant/instruments/QRVGuitarChordsMaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QRVGuitarChordsMaster shapes(fuzzenv::bytes(data, size));
    for (qint64 id = -1; id <= QRVGuitarChordsMaster::kTableSlots + 1; ++id) {
        const QRVGuitarChordData& shape = shapes.shape(id);
        for (qint64 root = 0; root < 12; root += 5) {
            shape.frets(root);
            shape.midiNotesText(root);
        }
    }
    return 0;
}
