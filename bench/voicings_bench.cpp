// Costs of the voicing players: creating the master (the profile of every
// player file read, each file in full), loading one player's voicing table,
// and one near choice.
#include "ProgramBench.h"

#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <benchmark/benchmark.h>

static void BM_MasterCreation(benchmark::State& state)
{
    // Made before the loop so its cost falls outside timing; each pass builds and destroys its own
    // master.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    for (auto _ : state) {
        QRVPairVoicingsMaster master;
        benchmark::DoNotOptimize(master.playerProfilesByMap().data());
    }
}
BENCHMARK(BM_MasterCreation)->Unit(benchmark::kMillisecond);

static void BM_LoadPlayer(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairVoicingsMaster master;
    for (auto _ : state) {
        // The same player is set on every pass, on one master made before the loop.
        master.setPlayer(0, 5);
        benchmark::DoNotOptimize(master.pairsPianoVoicings.data());
    }
}
BENCHMARK(BM_LoadPlayer)->Unit(benchmark::kMillisecond);

static void BM_NearChoice(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVPairVoicingsMaster master;
    master.setPlayer(0, 0);
    // Picked once, untimed; every pass then asks for a voicing near its midiString() with the same
    // fixed arguments.
    const auto first = master.pickVoicing(2, 2, 12, 0, "Dorian", "m7", 84, 48, false);
    for (auto _ : state) {
        const auto next = master.pickVoicingNear(7, 7, 42, 0, first.midiString(), "Mixolydian", "7", 84, 48, false);
        benchmark::DoNotOptimize(next.midis.data());
    }
}
BENCHMARK(BM_NearChoice)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // No set-up callback is passed: each benchmark builds the shared catalogue itself before its
    // loop.
    return programbench::runModelBenchmarks(argc, argv);
}
