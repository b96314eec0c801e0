// The chord-chart input: reading and writing back a long chart, loading the
// chord-symbol dictionary, the readings of a 32-bar standard in the twelve
// key roots, and the conversion of an analysed chart into a song.
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/FileManager.h"
#include "ProgramBench.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A 32-bar AABA standard in Eb with tensions, slashes and marks.
const QString& standard()
{
    static const QString chart =
        QStringLiteral("|:RA Ebmaj7 - Cm7 - | Fm7 - Bb7(b9) - | Gm7 - C7alt - | Fm7 - Bb13sus - |\n"
                       "| Ebmaj7 - Eb7/G - | Abmaj7 - Do7 - | Gm7 - C7 - | Fm7 - Bb7 - :|\n"
                       "|RB Bbm7 - Eb7 - | Abmaj7 - - - | Cm7 - F7 - | Fm7 - Bb7 - |\n"
                       "| Bbm7 - Eb7 - | Abmaj7 - Ab6/9 - | Am7b5 - D7(b9) - | Gm7 - C7 - |\n"
                       "|RA Fm7 - Bb7 - | Gm7 - C7 - | Fm7 - Bb7 - | Ebmaj7 - Cm7 - |\n"
                       "| Fm7 - Bb7 - | Gm7 - Gb7 - | Fm7 - Bb7 - | Eb6 - - - |\n"
                       "| Ebmaj7 - Cm7 - | Fm7 - Bb7 - | Gm7 - C7 - | Fm7 - Bb7 - |\n"
                       "| Ebmaj7 - Cm(maj7) - | Fm7 - Bb7 - | Eb6/9 - - - {fine} | {double} Eb6 - - - |");
    return chart;
}

// Sixteen times the 32-bar standard: 512 bars.
const QString& longChart()
{
    static const QString chart = [] {
        QString text;
        for (int i = 0; i < 16; ++i)
            text += standard() + QLatin1Char('\n');
        return text;
    }();
    return chart;
}

// Each iteration reads the 512-bar chart into a fresh staff and writes it straight back, so the
// time covers both halves; the bar counter keeps only the last iteration's count of read bars.
void BM_ReadAndWriteBackA500BarChart(benchmark::State& state)
{
    const QString& chart = longChart();
    qint64 bars = 0;
    for (auto _ : state) {
        QRVTextStaff staff(chart, 4);
        const QString text = staff.decodedText();
        benchmark::DoNotOptimize(text.data());
        bars = qint64(staff.textBars.size());
    }
    state.counters["bars"] = double(bars);
}
BENCHMARK(BM_ReadAndWriteBackA500BarChart)->Unit(benchmark::kMillisecond);

// The two halves of the round trip apart: reading the text into bars and
// tokens, and writing the read chart back (each token's chord type is
// worked out on the first writing).
void BM_ReadA500BarChart(benchmark::State& state)
{
    for (auto _ : state) {
        // Only the reading is timed: the staff is built and destroyed inside the loop, and its
        // notes are kept alive so the read is not discarded.
        QRVTextStaff staff(longChart(), 4);
        benchmark::DoNotOptimize(staff.textNotes.data());
    }
}
BENCHMARK(BM_ReadA500BarChart)->Unit(benchmark::kMillisecond);

void BM_WriteBackA500BarChart(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh staff is read for each iteration with timing paused, so every timed writing is a
        // first writing and includes working out each token's chord type; the staff is also
        // destroyed with timing paused, so its teardown is left out.
        state.PauseTiming();
        auto staff = std::make_unique<QRVTextStaff>(longChart(), 4);
        state.ResumeTiming();
        const QString text = staff->decodedText();
        benchmark::DoNotOptimize(text.data());
        state.PauseTiming();
        staff.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteBackA500BarChart)->Unit(benchmark::kMillisecond);

void BM_LoadTheDictionary(benchmark::State& state)
{
    // The dictionary file is read into memory once, before the loop, so each iteration times only
    // the parsing of the bytes into chords.
    QByteArray bytes;
    plat::FileManager::readBytes(QRVData::sharedQRVData()
                                     .bundleURL(QStringLiteral("chordSymbols"), QStringLiteral("xml"), false)
                                     .value_or(QString()),
                                 &bytes);
    for (auto _ : state) {
        QRVTextHarmonyMaster dictionary(bytes);
        benchmark::DoNotOptimize(dictionary.chords.data());
        // The counter is overwritten on each pass, so it reports the chord count of the last
        // dictionary built.
        state.counters["chords"] = double(dictionary.chords.size());
    }
}
BENCHMARK(BM_LoadTheDictionary)->Unit(benchmark::kMillisecond);

void BM_ReadingsOfA32BarStandardInTwelveKeys(benchmark::State& state)
{
    // The style map and the read staff are built once; each iteration times only building the
    // reading source and asking it for candidates.
    const auto map = QRVAnalysisStyleMap::loadStyleMap(1);
    QRVTextStaff staff(standard(), 4);
    const QRVTextHarmonyMaster& dictionary = QRVTextHarmonyMaster::sharedTextHarmonyMaster();
    size_t readings = 0;
    for (auto _ : state) {
        QRVChartReadingSource source(staff.chordNotes(), map, 1, false, dictionary);
        // Reset on each iteration, so the counter reports one pass: for every chord, the
        // candidates summed over all twelve roots, which is twelve calls per chord.
        readings = 0;
        for (size_t c = 0; c < source.chordCount(); ++c)
            for (int root = 0; root < 12; ++root)
                readings += source.candidates(c, root).size();
    }
    state.counters["chords"] = double(staff.chordNotes().size());
    state.counters["readings"] = double(readings);
}
BENCHMARK(BM_ReadingsOfA32BarStandardInTwelveKeys)->Unit(benchmark::kMillisecond);

void BM_ConvertA32BarStandardToASong(benchmark::State& state)
{
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    // A new progression is made the loaded song and named; every iteration converts into this same
    // song.
    songs.newProgression();
    songs.loadedProgression->progHeader->songName = QStringLiteral("Bench (A)");
    const auto& map = *QRVMapaDataMaster::sharedMapaDataMaster();
    for (auto _ : state) {
        // The staff is read again on each iteration, so its reading is timed along with the
        // conversion.
        QRVTextStaff staff(standard(), 4);
        // Every chord read as I in Eb: the conversion's own work.
        for (const auto& n : staff.chordNotes()) {
            n->chordID = 65;
            n->scaleID = 0;
            n->mapKey = 3;
        }
        benchmark::DoNotOptimize(
            staff.saveAsAnalysedSong(*songs.loadedProgression, map, QStringLiteral("mapa1"), 3, -1, false));
    }
}
BENCHMARK(BM_ConvertA32BarStandardToASong)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The set-up runs before the benchmarks: the shared catalogue is built first so no benchmark
    // pays for it, and console output goes to an empty sink so logging is neither printed nor
    // timed.
    return programbench::runProgramBenchmarks<QGuiApplication>(argc, argv, true, [] {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        plat::Console::setSink([](const QString&) {});
    });
}
