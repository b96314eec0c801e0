// Costs of the practice tools: reharmonising a 250-chord song with every
// technique always on, the target notes of 500 chords (guide-tone lines),
// and the twelve-key workout's song rebuild from an 8-bar block. The aims:
// under 2 ms, 1 ms and 20 ms.
#include "ProgramBench.h"

#include "Brevant/analysis/QRVReharmMaster.h"
#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/menus/QRVTwelveKeyWorkout.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/RandomSource.h"

#include <benchmark/benchmark.h>

namespace {

// ii-V-I-vi-IV-V7/IV-V7/V-I over and over, one or two bars each, in C.
QRVFunctionsList jazzChords(int count)
{
    // Each call first readies the shared note catalogue, loads the style map and sets the time
    // signature, all before any chord is made.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    QRVCustomMapPairMaster::shared().loadMap("mapa1");
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    // Chord i uses entry i % 8, so the eight functions cycle and chord 8 repeats chord 0.
    const qint64 functions[] = {1, 3, 0, 13, 2, 23, 25, 0};
    QRVStoredFunction key(map->simpleFunction(0), 0, 65, 2, 0, 0, false, false, 0, 0);
    QRVFunctionsList fl;
    qint64 beat = 0;
    for (int i = 0; i < count; ++i) {
        // Every third chord lasts 7680 ticks and the others 3840, and the beat moves by ticks /
        // 960: chord 0 runs from beat 0 to 8, chord 1 from 8 to 12, chord 2 from 12 to 16, and
        // chord 3 starts at 16.
        const qint64 ticks = i % 3 == 0 ? 7680 : 3840;
        fl.list.push_back(QRVReharmMaster::makeChord(functions[i % 8], key, ticks, beat));
        beat += ticks / 960;
    }
    return fl;
}

void BM_Reharmonize250ChordsAllTechniquesAlways(benchmark::State& state)
{
    const QRVFunctionsList source = jazzChords(250);
    const QRVReharmMaster& engine = QRVReharmMaster::sharedReharmMaster();
    // The generator is seeded once before the loop, so separate runs draw the same random
    // sequence; iterations within a run continue that sequence rather than restarting it.
    plat::RandomSource::seed(1);
    // Copying the song and freeing the last result stay out of the timing.
    QRVFunctionsList fl;
    std::shared_ptr<QRVFunctionsList> result;
    for (auto _ : state) {
        state.PauseTiming();
        // Dropping the previous result and refilling fl with fresh copies of the 250 source chords
        // gives each timed call the same input.
        result.reset();
        fl.list.clear();
        for (const auto& c : source.list)
            fl.list.push_back(c->copy());
        state.ResumeTiming();
        result = engine.reharmonize(fl, 3, 3, 3, 3, 3, 3, 3, 3, false);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_Reharmonize250ChordsAllTechniquesAlways)->Unit(benchmark::kMillisecond);

void BM_TargetNotes500Chords(benchmark::State& state)
{
    QRVFunctionsList fl = jazzChords(500);
    // Derived values are refreshed once, outside the timing, so the loop measures only the
    // target-note lookups.
    for (auto& c : fl.list)
        c->refreshDerivedValues(0, 0, true, false, true, false, false);
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().targetNoteID = 8;
    const QRVTargetNotesMaster& tm = QRVTargetNotesMaster::sharedTargetNotesMaster();
    for (auto _ : state) {
        // Both history slots start empty on each pass, and after each chord the window slides, so
        // chord n is given the targets of chords n - 1 and n - 2.
        std::optional<QRVStoredExactNote> previous, twoBack;
        for (const auto& c : fl.list) {
            auto t = tm.targetNote(*c, previous, twoBack, false);
            twoBack = previous;
            previous = t;
        }
        benchmark::DoNotOptimize(previous);
    }
}
BENCHMARK(BM_TargetNotes500Chords)->Unit(benchmark::kMillisecond);

void BM_WorkoutFromAnEightBarBlock(benchmark::State& state)
{
    const QRVFunctionsList source = jazzChords(16);
    std::unique_ptr<QRVProgression> last;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous song is freed here, outside the timing. The new song's ownership then
        // passes to last, and the reference song stays valid because moving the unique_ptr moves
        // only the pointer.
        last.reset();
        auto made = std::make_unique<QRVProgression>();
        QRVProgression& song = *made;
        last = std::move(made);
        song.progHeader = std::make_shared<QRVProgressionHeader>();
        song.form = std::make_shared<QRVForm>();
        song.functionsList = std::make_shared<QRVFunctionsList>();
        // The song gets 24 empty form elements and copies of the 16 source chords before the
        // workout is built from it.
        for (int b = 0; b < 24; ++b)
            song.form->list.push_back(std::make_shared<QRVFormElement>());
        for (const auto& c : source.list)
            song.functionsList->list.push_back(c->copy());
        state.ResumeTiming();
        benchmark::DoNotOptimize(QRVTwelveKeyWorkout::buildTwelveKeyWorkout(song, 7, 0, true));
    }
}
BENCHMARK(BM_WorkoutFromAnEightBarBlock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runModelBenchmarks(argc, argv);
}
