// Costs of the automatic analysis: a 32-bar standard of about 50 chords with
// its statistics load, the statistics load alone, and a book of 1,000 songs
// (the corpus's songs over and over) analysed from their chords. Console
// lines are silenced.
#include "AnalysisBookEvaluator.h"
#include "AnalysisCorpus.h"
#include "TableText.h"

#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/Console.h"
#include "ProgramBench.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A 32-bar AABA standard in Eb: 50 chords of two-fives, turnarounds and a
// bridge to the fourth.
QRVAnalysisRunner::Request standard()
{
    static const auto map = QRVAnalysisStyleMap::loadStyleMap(1);
    const std::vector<std::pair<int, qint64>> a{{3, 65},  {0, 69}, {5, 69}, {10, 77}, {7, 69},  {0, 77}, {5, 69},
                                                {10, 77}, {3, 65}, {3, 77}, {8, 65},  {11, 77}, {7, 69}, {0, 77}};
    const std::vector<std::pair<int, qint64>> bridge{{10, 69}, {3, 77},  {8, 65}, {8, 65}, {0, 69},
                                                     {5, 77},  {10, 65}, {5, 69}, {10, 77}};
    QRVAnalysisRunner::Request r;
    std::vector<QRVChartReadingSource::Chord> chords;
    r.mapNumber = 1;
    r.styleMap = map;
    r.logs = false;
    for (const auto* part : {&a, &a, &bridge})
        for (const auto& [root, structure] : *part)
            chords.push_back({root, structure, -1});
    for (size_t i = 0; i < 13; ++i)
        chords.push_back({a[i].first, a[i].second, -1});
    chords.push_back({3, 65, -1});
    r.readings =
        QRVChartReadingSource::fromChords(chords, map, 1, false, QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    return r;
}

void BM_AnalyseStandardWithStatisticsLoad(benchmark::State& state)
{
    const auto request = standard();
    QRVAnalysisRunner runner;
    size_t chords = 0;
    for (auto _ : state) {
        // The runner reads its statistics once per process: the load is made
        // here to count it in every round.
        QRVSimplifyStatistics stats;
        stats.logs = false;
        stats.loadStatistics(1);
        benchmark::DoNotOptimize(stats.fidsCostInMajor.data());
        chords = runner.analyse(request).size();
    }
    state.counters["chords"] = double(chords);
}
BENCHMARK(BM_AnalyseStandardWithStatisticsLoad)->Unit(benchmark::kMillisecond);

void BM_StatisticsLoad(benchmark::State& state)
{
    QRVSimplifyStatistics stats;
    stats.logs = false;
    for (auto _ : state) {
        stats.loadStatistics(1);
        benchmark::DoNotOptimize(stats.fidsCostInMajor.data());
    }
}
BENCHMARK(BM_StatisticsLoad)->Unit(benchmark::kMillisecond);

void BM_AnalyseThousandSongBook(benchmark::State& state)
{
    bool ok = false;
    QString error;
    const auto functions = AnalysisCorpus::readFunctions(
        TableText::readFile(QStringLiteral(ANALYSIS_TABLES_DIR "/../map/functions.tsv"), &ok), &error);
    std::vector<AnalysisCorpus::Song> corpus, book;
    AnalysisCorpus::read(TableText::readFile(QStringLiteral(ANALYSIS_TABLES_DIR "/progressions.txt"), &ok), functions,
                         &corpus, &error);
    for (size_t i = 0; book.size() < 1000 && !corpus.empty(); ++i)
        book.push_back(corpus[i % corpus.size()]);
    AnalysisBookEvaluator evaluator;
    for (auto _ : state) {
        const auto figures = evaluator.evaluate(book);
        state.counters["chords"] = double(figures.chords);
        state.counters["functions%"] = figures.functionPercent();
    }
}
BENCHMARK(BM_AnalyseThousandSongBook)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runModelBenchmarks(argc, argv, [] {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        plat::Console::setSink([](const QString&) {});
    });
}
