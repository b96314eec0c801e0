// Loading the structure catalogue from the framework's structures file:
// reading 344 mode families, numbering 2036 structures, the chord-source
// lists and the chords inside every structure.
#include "Chordwell/structures/QRVStructures.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

static void BM_StructureCatalogueLoad(benchmark::State& state)
{
    std::size_t structures = 0;
    for (auto _ : state) {
        QRVStructures catalogue;
        catalogue.parseXML();
        structures = catalogue.allStructuresArrayByGlobalIndex.size();
        benchmark::DoNotOptimize(structures);
    }
    state.counters["structures"] = static_cast<double>(structures);
}
BENCHMARK(BM_StructureCatalogueLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
