// Import and scanning: the 100 MusicXML lead sheets of the test fixtures read
// into charts, one 300-dpi chart page read by text recognition as the
// scanner reads it, and a 12-megapixel photo prepared for recognition.
// Run as the program runs: the recognition threads limited first.
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVLeadSheetReader.h"
#include "Brevant/input/ui/QRVScannerViewController.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/vision/PageMemory.h"
#include "Platform/vision/RecognitionThreads.h"
#include "Platform/vision/TextRecognizer.h"
#include "ProgramBench.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString fixtures = QStringLiteral(BREVANT_IMPORT_FIXTURES);

// Reads every file of the folder into a chart, one after another; the bytes
// are read from the files each time. What is loaded once for the first
// file (the song styles a lyricist's text is matched against) is loaded
// before the timing: start-up is not timed.
void readEveryLeadSheet(benchmark::State& state, const QDir& folder)
{
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        state.SkipWithError("no lead sheets to read");
        return;
    }
    for (const QString& file : files)
        QRVMusicXmlParser::shared().parse(folder.filePath(file));
    qint64 charts = 0;
    for (auto _ : state)
        for (const QString& file : files)
            charts += QRVMusicXmlParser::shared().parse(folder.filePath(file)) ? 1 : 0;
    if (charts != qint64(state.iterations()) * files.size())
        state.SkipWithError("a lead sheet was not read");
    state.counters["files"] = double(files.size());
}

void BM_ReadTheHundredLeadSheets(benchmark::State& state)
{
    readEveryLeadSheet(state, QDir(fixtures + "/musicxml/leadsheets"));
}
BENCHMARK(BM_ReadTheHundredLeadSheets)->Unit(benchmark::kMillisecond);

// The lead sheets of the folder BREVANT_BENCH_LEADSHEETS, as
// bench/make_lead_sheets.py writes them (lyrics, several parts, many jumps).
void BM_ReadTheBenchLeadSheets(benchmark::State& state)
{
    const QString where = qEnvironmentVariable("BREVANT_BENCH_LEADSHEETS");
    if (where.isEmpty()) {
        state.SkipWithError("BREVANT_BENCH_LEADSHEETS names no folder of lead sheets");
        return;
    }
    readEveryLeadSheet(state, QDir(where));
}
BENCHMARK(BM_ReadTheBenchLeadSheets)->Unit(benchmark::kMillisecond);

void BM_RecogniseA300DpiChartPage(benchmark::State& state)
{
    // The whole reading the scanner screen does on its worker: the page
    // prepared, looked at for staves and "|" strokes, read, and its unsure
    // words read again. The file is decoded once, before the timing.
    const QImage page(fixtures + "/scans/grid-05-serif-300.png");
    plat::TextRecognizer recognizer;
    recognizer.characterWhitelist = QRVScannerViewController::kCustomWords;
    recognizer.minimumTextHeight = 0.0012;
    size_t words = 0;
    for (auto _ : state) {
        const auto reading = QRVScannerViewController::readPage(page, true, recognizer);
        words = reading.words ? reading.words->size() : 0;
    }
    if (words == 0)
        state.SkipWithError("the page read no words");
    state.counters["words"] = double(words);
    state.counters["threads"] = plat::RecognitionThreads::currentLimit();
}
// CPU time of the whole process: image work may run on Qt's own threads.
BENCHMARK(BM_RecogniseA300DpiChartPage)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

// An engraved lead sheet at 300 dpi: its staves, then the chord names over
// them read glyph by glyph.
void BM_ReadA300DpiLeadSheetPage(benchmark::State& state)
{
    const QImage page(fixtures + "/scans/outside-06-lilypond-300.png");
    plat::TextRecognizer recognizer;
    recognizer.characterWhitelist = QRVScannerViewController::kCustomWords;
    recognizer.minimumTextHeight = 0.0012;
    size_t chords = 0;
    for (auto _ : state) {
        std::vector<plat::StaffFinder::Staff> staves;
        std::vector<QRect> missed;
        const QImage prepared = QRVScannerViewController::preparedPage(page, &staves, &missed);
        const auto found = QRVLeadSheetReader::read(prepared, staves, recognizer);
        chords = found ? found->size() : 0;
    }
    state.counters["chords"] = double(chords);
}
BENCHMARK(BM_ReadA300DpiLeadSheetPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrepareA12MegapixelPhoto(benchmark::State& state)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(232, 226, 210));
    {
        QPainter painter(&photo);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(90);
        painter.setFont(font);
        painter.setPen(QColor(50, 50, 70));
        for (int row = 0; row < 12; ++row)
            painter.drawText(QPoint(200, 300 + row * 220), QStringLiteral("| Dm7  G7 | Cmaj7  A7 | Dm7  G7 | C6 |"));
    }
    for (auto _ : state) {
        std::vector<plat::StaffFinder::Staff> staves;
        std::vector<QRect> missed;
        const QImage prepared = QRVScannerViewController::preparedPage(photo, &staves, &missed);
        benchmark::DoNotOptimize(prepared.constBits());
    }
}
BENCHMARK(BM_PrepareA12MegapixelPhoto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    plat::RecognitionThreads::limitBeforeStart(argv);
    plat::PageMemory::keepFreedPagesForReuse();
    return programbench::runProgramBenchmarks<QApplication>(argc, argv, true);
}
