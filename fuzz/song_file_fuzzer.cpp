// A song file (the song-file vocabulary: "p" with "h", "pf", "b", "w"), read
// as the song manager reads one, then written back, its text chart made and
// its form unrolled as playback does.
#include "FuzzEnvironment.h"

#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    QRVProgression song;
    if (!song.loadFromData(fuzzenv::bytes(data, size)))
        return 0;
    const XMLString written = song.xmlString(false);
    QRVProgression again;
    again.loadFromData(written.xmlString.toUtf8());
    song.textProgressionData();
    song.form->computePlayedOrder(false, song.progHeader->timeSignature, *song.functionsList, 2);
    return 0;
}
