// A MusicXML score (.xml / .musicxml) read as the chart input reads a file
// handed over by another program, and the chart it gives read as a typed
// chart.
#include "FuzzEnvironment.h"

#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextStaff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QString path = fuzzenv::scratchFile(QStringLiteral("score.musicxml"), fuzzenv::bytes(data, size));
    QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
    const std::optional<QRVTextProgressionData> chart = parser.parse(path);
    parser.report();
    if (chart && !chart->texto.isEmpty()) {
        QRVTextStaff staff(chart->texto, chart->beatsPerMeasure);
        staff.decodedText();
    }
    return 0;
}
