// A MusicXML score (.xml / .musicxml) read as the chart input reads a file
// handed over by another program, and the chart it gives read as a typed
// chart.
#include "FuzzEnvironment.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QString path = fuzzenv::scratchFile(QStringLiteral("score.musicxml"), fuzzenv::bytes(data, size));
    fuzzenv::readScore(path);
    return 0;
}
