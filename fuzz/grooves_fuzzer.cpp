// A groove list (root "ds", one "groove" each with its fields, "midifile"
// records and part start bars), read as the piano and the drums families
// read their resources (each groove's MIDI files cut into parts while it is
// read), then every groove asked for a part and a form section as playback
// does.
#include "FuzzEnvironment.h"

#include "Brevant/playback/QRVGrooves.h"
#include "Brevant/playback/QRVMidiPart.h"

namespace {

void play(const QRVGrooves& family)
{
    for (const auto& groove : family.allgrooves) {
        if (!groove)
            continue;
        for (qint64 type = 0; type < 18; type += 5) {
            if (const auto part = groove->randomPart(type, 0))
                part->randomizedBars(2, 0);
            groove->formSection(type, 4, 0);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QString path = fuzzenv::scratchFile(QStringLiteral("grooves.xml"), fuzzenv::bytes(data, size));
    QRVPianoGrooves piano(path);
    play(piano);
    QRVDrumsGrooves drums(path);
    play(drums);
    return 0;
}
