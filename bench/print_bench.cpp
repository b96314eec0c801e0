// Costs of printing: building the printable lead sheet of the 64-bar test
// song and writing its PDF (goal under 200 ms: the user waits on
// "PREPARING..." and then on the print), the page images one page at a time
// (memory bounded by one page), and a one-shot mode for the LilyPond
// comparison: print_bench --once <song file> <pdf file> builds the sheet of
// the song and writes the PDF, as bench/print/time-print.sh times it. The
// sheet is laid out in the layout a new user starts with.
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Brevant/slashstaff/ui/QRVPrintableSlashMultiStaffView.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/songs/QRVProgression.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/PrintController.h"
#include "ProgramBench.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

namespace {

// The first song of a song book file (or a single song file).
std::shared_ptr<QRVProgression> readSong(const QString& path, const QString& id = QString())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray text = file.readAll();
    const int at = id.isEmpty() ? text.indexOf("<h>") : text.indexOf("<h>" + id.toUtf8() + ",");
    if (at < 0)
        return nullptr;
    const int start = text.lastIndexOf("<p>", at);
    const int end = text.indexOf("</p>", at);
    auto song = std::make_shared<QRVProgression>();
    if (start < 0 || end < 0 || !song->loadFromData(text.mid(start, end + 4 - start) + "\n"))
        return nullptr;
    return song;
}

std::shared_ptr<QRVProgression> sixtyFourBars()
{
    return readSong(QStringLiteral(BREVANT_PRINT_FIXTURES "/print.xml"), QStringLiteral("PrintSixtyFourBars01"));
}

// Builds the sheet of a song and waits for it (the sheet's own deferred
// steps run on the event loop).
bool buildSheet(QRVPrintableSlashMultiStaffView& sheet, const std::shared_ptr<QRVProgression>& song)
{
    sheet.screenNotes = [] { return std::vector<std::shared_ptr<QRVSlashNotaStaff>>(); };
    sheet.rootLayer()->setBackgroundColor(Qt::white);
    sheet.loadProgression(song);
    QDeadlineTimer deadline(10000);
    while (!sheet.isReady() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return sheet.isReady();
}

bool writePDF(QRVPrintableSlashMultiStaffView& sheet, const QString& path)
{
    plat::PrintController& controller = plat::PrintController::sharedPrintController();
    controller.printInfo.jobName = QRVPrintableMultiStaffViewController::jobNameForTitle(sheet.realTitleString);
    controller.clearPages();
    std::vector<QRectF> pages;
    for (qint64 i = 0; i < sheet.printPageCount(); ++i)
        pages.push_back(sheet.pageRect(i));
    controller.setLayerPages(sheet.rootLayer(), std::move(pages));
    return controller.printToPDF(path);
}

void BM_BuildSheetAndWritePDF(benchmark::State& state)
{
    const auto song = sixtyFourBars();
    if (!song) {
        state.SkipWithError("the test song cannot be read");
        return;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.pdf"));
    qint64 pages = 0;
    for (auto _ : state) {
        QRVPrintableSlashMultiStaffView sheet;
        if (!buildSheet(sheet, song) || !writePDF(sheet, path)) {
            state.SkipWithError("the sheet was not printed");
            return;
        }
        pages = sheet.printPageCount();
    }
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_BuildSheetAndWritePDF)->Unit(benchmark::kMillisecond);

// The page images at the screen scale 2, one rendering a page: the bytes
// held at once are those of one page image.
void BM_PageImagesOneByOne(benchmark::State& state)
{
    const auto song = sixtyFourBars();
    QRVPrintableSlashMultiStaffView sheet;
    if (!song || !buildSheet(sheet, song)) {
        state.SkipWithError("the sheet was not built");
        return;
    }
    qint64 largest = 0;
    for (auto _ : state) {
        for (qint64 i = 0; i < sheet.printPageCount(); ++i) {
            const QImage image = QRVPrintableMultiStaffViewController::renderImage(sheet, sheet.pageRect(i), 2);
            largest = std::max<qint64>(largest, image.sizeInBytes());
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.counters["bytes_per_page"] = double(largest);
    state.counters["pages"] = double(sheet.printPageCount());
}
BENCHMARK(BM_PageImagesOneByOne)->Unit(benchmark::kMillisecond);

int runOnce(const QString& songPath, const QString& pdfPath)
{
    const auto song = readSong(songPath);
    QRVPrintableSlashMultiStaffView sheet;
    if (!song || !buildSheet(sheet, song) || !writePDF(sheet, pdfPath)) {
        QTextStream(stderr) << "cannot print " << songPath << " to " << pdfPath << "\n";
        return 1;
    }
    return 0;
}

void setUp()
{
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QRVFontGlyphs::install();
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVCustomMapPairMaster::shared().loadMap("mapa1");
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    // The layout a new user starts with (the first built-in one), as the
    // program applies it at its first launch.
    QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir storage;
    programbench::isolate(storage, true);
    QApplication app(argc, argv);
    setUp();
    if (argc == 4 && QByteArray(argv[1]) == "--once")
        return runOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    return programbench::runBenchmarks(argc, argv);
}
