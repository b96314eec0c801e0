// A chord chart typed as text (a .txt file handed over, or the text of the
// chart input), read as the chart input reads it: the file's bytes under the
// same limits (1 MiB, 2000 bars, UTF-8), the chart with its faults marked,
// then the steps towards a song (numbering, durations, intervals, form and
// chords over the shared map).
#include "FuzzEnvironment.h"

#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVTextProgressionData.h"

#include <QStringDecoder>

namespace {
// As the chart input screen limits a chart file.
constexpr qint64 maxChartBytes = 1024 * 1024;
constexpr qint64 maxChartBars = 2000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    if (qint64(size) > maxChartBytes)
        return 0;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(fuzzenv::bytes(data, size));
    if (utf8.hasError() || text.isEmpty() || text.count(QLatin1Char('|')) > maxChartBars + 1)
        return 0;
    QRVTextProgressionData chart;
    chart.texto = text;
    chart.guessBeatsPerMeasure();
    QRVTextStaff staff(chart.texto, chart.beatsPerMeasure);
    staff.decodedText();
    if (staff.hasErrors())
        return 0;
    staff.numberNotes();
    staff.mergeRepeatedChords();
    staff.markModulations();
    staff.computeDurations();
    staff.computeIntervals();
    staff.chordNotes();
    staff.buildForm();
    staff.buildFunctionsList(*QRVMapaDataMaster::sharedMapaDataMaster());
    return 0;
}
