// Start-up costs of the stored-notes catalogue: building the degree-name
// table (3000 spellings) and reading the framework's catalogue resource into
// the degree-note list and the pair database.
#include "Chordwell/pitch/QRVStoredMusicMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <benchmark/benchmark.h>

static void BM_DegreeNameTableBuild(benchmark::State& state)
{
    for (auto _ : state) {
        QRVStoredMusicMaster table;
        benchmark::DoNotOptimize(table.completeDegreesArrayByKey.data());
    }
}
BENCHMARK(BM_DegreeNameTableBuild)->Unit(benchmark::kMicrosecond);

static void BM_CatalogueRead(benchmark::State& state)
{
    // The shared degree-name table is built once, outside the measurement.
    QRVStoredMusicMaster::sharedStoredMM();
    std::size_t pairs = 0;
    std::size_t notes = 0;
    for (auto _ : state) {
        QRVNotesCatalogueMaster catalogue;
        pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs.size();
        notes = catalogue.allDegreeNotes.size();
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["degreeNotes"] = static_cast<double>(notes);
}
BENCHMARK(BM_CatalogueRead)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
