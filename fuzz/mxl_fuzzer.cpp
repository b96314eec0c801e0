// A compressed MusicXML score (.mxl, a zip archive with a container file
// naming the score) read as the chart input reads one.
#include "FuzzEnvironment.h"

#include "Brevant/input/QRVMxlArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QByteArray input = fuzzenv::bytes(data, size);
    const QString path = fuzzenv::scratchFile(QStringLiteral("score.mxl"), input);
    QRVMxlArchive::looksLikeZip(input.left(4));
    fuzzenv::readScore(path);
    return 0;
}
