// Costs of the function map: reading the map file "brvmastermap" into its
// entries and map functions, and a style switch (reading one style map and
// giving every map function its chord-scale pairs and roman texts).
#include "ProgramBench.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <benchmark/benchmark.h>

static void BM_MapLoad(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    std::size_t functions = 0;
    for (auto _ : state) {
        QRVMapaDataMaster map(QStringLiteral("brvmastermap"));
        functions = map.simpleFunctionsArray.size();
        benchmark::DoNotOptimize(functions);
    }
    state.counters["functions"] = static_cast<double>(functions);
}
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond);

static void BM_StyleSwitch(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVCustomMapPairMaster reader;
    reader.mapData = QRVMapaDataMaster::sharedMapaDataMaster();
    int style = 0;
    for (auto _ : state) {
        // Alternates the jazz map and the union of all styles (the largest).
        reader.loadMap(style++ % 2 == 0 ? QStringLiteral("mapa1") : QStringLiteral("mapa10"));
        benchmark::DoNotOptimize(reader.curStoredSimpleFunction);
    }
}
BENCHMARK(BM_StyleSwitch)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return programbench::runModelBenchmarks(argc, argv);
}
