// A compressed MusicXML score (.mxl, a zip archive with a container file
// naming the score) read as the chart input reads one.
#include "FuzzEnvironment.h"

#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVMxlArchive.h"
#include "Brevant/input/QRVTextStaff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QByteArray input = fuzzenv::bytes(data, size);
    const QString path = fuzzenv::scratchFile(QStringLiteral("score.mxl"), input);
    QRVMxlArchive::looksLikeZip(input.left(4));
    QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
    const std::optional<QRVTextProgressionData> chart = parser.parse(path);
    parser.report();
    if (chart && !chart->texto.isEmpty()) {
        QRVTextStaff staff(chart->texto, chart->beatsPerMeasure);
        staff.decodedText();
    }
    return 0;
}
