// Costs of the song model: reading and writing a song of 200 chords, the
// played order of a 250-bar form with repeats and a D.S., and the catalogue
// of 1,000 songs (read, sort, rebuild from the song files). Runs in a
// temporary storage root.
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "ProgramBench.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Shared by both song benchmarks; each writes the file again before its loop, so their order does
// not matter.
const QString songID = QStringLiteral("benchSong00000000001");

// A 4/4 song of 50 bars with four one-beat chords a bar.
QString songText(const QString& id, const QString& title)
{
    // Only the id and the title vary, so the thousand catalogue songs differ in those two fields
    // alone.
    QString text =
        QStringLiteral("<p>\n<h>%1,1,mapa1,composer,%2,0,0,120,0,0,0,0,0,,,0,0,d,d,0,0,</h>\n<f>\n").arg(id, title);
    for (int b = 0; b < 50; ++b)
        text += QStringLiteral("<b>0,0,0,0,0,0,0,0,0,0,0,-1,0</b>\n");
    text += QStringLiteral("</f>\n<c>\n");
    // The first field takes c % 14 (c = 14 gives 0 again) and %2 takes c itself, 0 to 199.
    for (int c = 0; c < 200; ++c)
        text += QStringLiteral("<w>%1,0,0,-1,,,0,0,0,960,0,%2,0</w>\n").arg(c % 14).arg(c);
    return text + QStringLiteral("</c>\n<pf></pf>\n</p>\n");
}

void BM_SongRead200Chords(benchmark::State& state)
{
    // Written before the loop, so only the load is timed; each pass makes and drops its own
    // QRVProgression.
    QRVData::sharedQRVData().saveXMLToDataStorage(songText(songID, "Bench"), songID + ".xml", "progressions");
    for (auto _ : state) {
        QRVProgression song;
        benchmark::DoNotOptimize(song.load(songID));
    }
}
BENCHMARK(BM_SongRead200Chords)->Unit(benchmark::kMillisecond);

void BM_SongWrite200Chords(benchmark::State& state)
{
    QRVData::sharedQRVData().saveXMLToDataStorage(songText(songID, "Bench"), songID + ".xml", "progressions");
    QRVProgression song;
    // Loaded once, untimed; every pass then saves the same unchanged song.
    song.load(songID);
    for (auto _ : state)
        benchmark::DoNotOptimize(song.save(false, true));
}
BENCHMARK(BM_SongWrite200Chords)->Unit(benchmark::kMillisecond);

void BM_PlayedOrder250Bars(benchmark::State& state)
{
    // Sections of 25 bars: a repeat of bars 0-7 with a first ending, a segno,
    // a To Coda, a D.S. al Coda at bar 240 and the coda after it.
    QRVForm form;
    for (int i = 0; i < 250; ++i)
        form.list.push_back(std::make_shared<QRVFormElement>());
    // Ten sections at 0, 25, ..., 225: a start repeat at s, a first ending at s + 6 and an end
    // repeat with count 1 at s + 7. The highest index touched is 232, inside the 250 elements.
    for (int s = 0; s < 250; s += 25) {
        form.list[s]->hasStartRepeatLeft = true;
        form.list[s + 6]->hasFirstEndingLeft = true;
        form.list[s + 7]->endRepeatCount = 1;
    }
    // Bar 200 also starts a section, so its start repeat and its To Coda share one element.
    form.list[10]->hasSegnoLeft = true;
    form.list[200]->hasToCodaRight = true;
    form.list[240]->hasDSalCodaRight = true;
    form.list[241]->hasCodaLeft = true;
    QRVFunctionsList chords;
    // One stored chord per bar from the same text, with its last field set to c * 4: 0, 4, ...,
    // 996.
    for (qint64 c = 0; c < 250; ++c)
        chords.list.push_back(
            QRVStoredFunctionSaver::shared().storedFunction(QStringLiteral("0,0,0,-1,,,0,0,0,3840,0,%1,0").arg(c * 4)));
    bool ok = false;
    for (auto _ : state) {
        // The same form is recomputed on each pass; ok and barIndexArray keep the last pass's
        // result for the counters.
        ok = form.computePlayedOrder(true, 0, chords, 1);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["playedBars"] = static_cast<double>(form.barIndexArray.size());
    state.counters["ok"] = ok ? 1 : 0;
}
BENCHMARK(BM_PlayedOrder250Bars)->Unit(benchmark::kMicrosecond);

void writeThousandSongs()
{
    // Written once per process and shared by the three catalogue benchmarks, whichever of them
    // runs first.
    static bool written = false;
    if (written)
        return;
    written = true;
    QRVProgressionsCatalogue catalogue;
    for (int i = 0; i < 1000; ++i) {
        const QString id = QStringLiteral("catalogueSong%1").arg(i, 6, 10, QLatin1Char('0'));
        auto header = std::make_shared<QRVProgressionHeader>();
        header->progID = id;
        // 7919 % 1000 is 919, which shares no factor with 1000, so the titles are 0 to 999 in a
        // scrambled order, each used once: i = 1 gives Song 919 and i = 2 gives Song 838.
        header->songName = QStringLiteral("Song %1").arg((i * 7919) % 1000);
        catalogue.songsList.push_back(header);
        QRVData::sharedQRVData().saveXMLToDataStorage(songText(id, header->songName), id + ".xml", "progressions");
    }
    catalogue.saveCatalogue();
}

void BM_CatalogueRead1000(benchmark::State& state)
{
    writeThousandSongs();
    for (auto _ : state) {
        QRVProgressionsCatalogue catalogue;
        catalogue.readCatalogue();
        benchmark::DoNotOptimize(catalogue.songsList.size());
    }
}
BENCHMARK(BM_CatalogueRead1000)->Unit(benchmark::kMillisecond);

void BM_CatalogueSort1000(benchmark::State& state)
{
    writeThousandSongs();
    QRVProgressionsCatalogue catalogue;
    catalogue.readCatalogue();
    for (auto _ : state) {
        // The reverse is untimed, so after the first pass each sort starts from the reverse of the
        // previous result rather than from its own output.
        state.PauseTiming();
        std::reverse(catalogue.songsList.begin(), catalogue.songsList.end());
        state.ResumeTiming();
        catalogue.sortSongsList();
    }
}
BENCHMARK(BM_CatalogueSort1000)->Unit(benchmark::kMillisecond);

void BM_CatalogueRebuild1000(benchmark::State& state)
{
    writeThousandSongs();
    QRVProgressionsCatalogue catalogue;
    for (auto _ : state) {
        // The same catalogue object is rebuilt on every pass; the songs counter shows its size
        // after the last one.
        catalogue.rebuildCatalogue(false);
        benchmark::DoNotOptimize(catalogue.songsList.size());
    }
    state.counters["songs"] = static_cast<double>(catalogue.songsList.size());
}
BENCHMARK(BM_CatalogueRebuild1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runModelBenchmarks(argc, argv, [] { QRVNotesCatalogueMaster::sharedCatalogMaster(); });
}
