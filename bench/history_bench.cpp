// Costs of the history panel: drawing eight chords on the staff with
// functions (notes, three text rows, marks: goal under 5 ms) and adding a
// chord to a full history, which drops the oldest, re-spells all eight,
// recomputes the marks and redraws the staff (goal under 5 ms, it happens on
// every map touch while the panel shows).
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVSimpleFunctionWithInversion.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/slashstaff/ui/QRVHistoryStaffViewController.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "ProgramBench.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// ii V I vi V/V V I iv of the map in C.
const qint64 kChords[] = {1, 3, 0, 13, 25, 3, 0, 5};

struct Played {
    QRVEnhanceVoicingInfo voicing;
    QString scaleName;
    std::shared_ptr<QRVSimpleFunctionWithInversion> function;
};

// A chord as the map plays it: its current pair, voiced by the voicing player.
Played play(qint64 mapFunction)
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const auto f = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunction(mapFunction);
    const auto pair = f->currentPair();
    const qint64 root = f->chordRootMidiMod12(gms->rootMod12());
    Played p;
    p.voicing = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->pickVoicing(root, root, pair.catMID, 0, pair.name,
                                                                               f->currentChordSymbol(), 84, 36, true);
    p.scaleName = f->chordScaleName();
    p.function = std::make_shared<QRVSimpleFunctionWithInversion>(f);
    return p;
}

void BM_DrawEightChordsWithFunctions(benchmark::State& state)
{
    QRVStaffViewWithFunctions staff(QRectF(0, 0, 1200, 320));
    staff.staffVerticalInset = 5.0;
    staff.createGrandStaffWithLedgerLinesAbove(6, 2, false, false, 1);
    staff.overrideTimeSignature = true;
    auto list = std::make_shared<QRVPureNotesList>(0);
    const qint64 whole = QRVRhythmMaster::sharedRhythmMaster().whole->durationInTicks;
    for (size_t i = 0; i < std::size(kChords); ++i) {
        const Played p = play(kChords[i]);
        list->addEnotes(p.voicing.exactNotes(), whole, 1, p.function->simplef->currentChordSymbol(), "ii7", p.scaleName,
                        qint64(i % 5) - 1);
    }
    for (auto _ : state) {
        staff.drawPureNoteList(list);
        benchmark::DoNotOptimize(staff.notesArray.size());
    }
    state.counters["chords"] = double(staff.notesArray.size());
}
BENCHMARK(BM_DrawEightChordsWithFunctions)->Unit(benchmark::kMillisecond);

void BM_AddAChordToAFullHistory(benchmark::State& state)
{
    QRVHistoryStaffViewController screen;
    screen.resize(1200, 360);
    screen.show();
    std::vector<Played> chords;
    for (const qint64 f : kChords)
        chords.push_back(play(f));
    for (const Played& p : chords)
        screen.addPlayedChordToHistory(p.voicing, p.scaleName, p.function);
    size_t next = 0;
    for (auto _ : state) {
        const Played& p = chords[next++ % chords.size()];
        screen.addPlayedChordToHistory(p.voicing, p.scaleName, p.function);
    }
    state.counters["chords"] = double(screen.functionsList->list.size());
}
BENCHMARK(BM_AddAChordToAFullHistory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runScreenBenchmarks<QApplication>(argc, argv, programbench::loadSongScreenResources);
}
