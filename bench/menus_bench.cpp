// Costs of the side menus: each menu from its creation until its rows are
// made and laid out at the menu's size (goal: under 30 ms), and a
// transposition chosen in the play-along menu until the open map view has
// relabelled every function (goal: under 100 ms together with the lead
// sheet's redraw).
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/menus/ui/QRVGlobalSettingsMenuViewController.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStylesCatalogViewController.h"
#include "Brevant/menus/ui/QRVTempoTranspositionTableViewCell.h"
#include "Brevant/menus/ui/VoicingsPlayersCatalogViewController.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/TableView.h"
#include "ProgramBench.h"

#include <QApplication>

namespace {

// Creates the menu, shows it at a side menu's size and lets its table make
// and place every row.
template <typename Menu>
void buildMenu(benchmark::State& state)
{
    for (auto _ : state) {
        Menu menu;
        menu.resize(360, 900);
        menu.show();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(menu.tabla->cellForRow(menu.numberOfCells() - 1));
    }
}

void BM_MapMenu(benchmark::State& state)
{
    buildMenu<QRVMapMenuContentViewController>(state);
}
BENCHMARK(BM_MapMenu)->Unit(benchmark::kMillisecond);

void BM_PlayAlongMenu(benchmark::State& state)
{
    buildMenu<QRVPlayAlongMenuContentViewController>(state);
}
BENCHMARK(BM_PlayAlongMenu)->Unit(benchmark::kMillisecond);

void BM_GlobalSettingsMenu(benchmark::State& state)
{
    buildMenu<QRVGlobalSettingsMenuViewController>(state);
}
BENCHMARK(BM_GlobalSettingsMenu)->Unit(benchmark::kMillisecond);

void BM_StylesList(benchmark::State& state)
{
    buildMenu<QRVStylesCatalogViewController>(state);
}
BENCHMARK(BM_StylesList)->Unit(benchmark::kMillisecond);

void BM_PlayersCatalogue(benchmark::State& state)
{
    buildMenu<VoicingsPlayersCatalogViewController>(state);
}
BENCHMARK(BM_PlayersCatalogue)->Unit(benchmark::kMillisecond);

// One row of the play-along menu made and dropped (argument: the row), to
// see which cell the menu's time goes to.
void BM_PlayAlongRow(benchmark::State& state)
{
    QRVPlayAlongMenuContentViewController menu;
    menu.loadViewIfNeeded();
    const int row = int(state.range(0));
    for (auto _ : state) {
        QRVExpandableTableViewCell* cell = menu.makeCell(*menu.tabla, QRVIndexPath{row, 0});
        benchmark::DoNotOptimize(cell);
        delete cell;
    }
}
BENCHMARK(BM_PlayAlongRow)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// A segment of the transposition cell touched, with the map view listening:
// the key moves and every map label is written again.
void BM_TranspositionRelabelsTheMap(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVCadencesMaster::sharedCadencesMaster();
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    QRVMapImageView view(QRVMapImages::backgroundImage(
        QRVBRVColorMaster::sharedColorMaster().backgroundImageName(gms->mapIsInMinor(), gms->curMapLevel)));
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    modulation.modulationMapDelegate = &view;
    QRVTempoTranspositionTableViewCell cell;
    int segment = 0;
    for (auto _ : state) {
        segment = (segment + 1) % 5;
        cell.transpositionSegmented->tapSegment(segment);
        view.repaint();
        benchmark::DoNotOptimize(view.mapChordLayersArray.front().chordSymbolLayer->string());
    }
    cell.transpositionSegmented->tapSegment(0);
    modulation.removeDelegate(&view);
}
BENCHMARK(BM_TranspositionRelabelsTheMap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The menus' cells of other subsystems come from the shell, as in the
    // program.
    return programbench::runScreenBenchmarks<QApplication>(argc, argv, [] { QRVScreenRegistry::registerCells(); });
}
