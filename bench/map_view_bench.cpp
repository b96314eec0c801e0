// Costs of the map screen's view: building the map view (background, one
// label per map function, the sprite and the cadence arrows) and relabelling
// it after a key change (the modulation service tells the view, which reloads
// its background and relabels every function). Both stay well under a frame
// (16 ms).
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "ProgramBench.h"

#include <QApplication>
#include <QDir>
#include <benchmark/benchmark.h>

static QImage background()
{
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    return QRVMapImages::backgroundImage(
        QRVBRVColorMaster::sharedColorMaster().backgroundImageName(gms->mapIsInMinor(), gms->curMapLevel));
}

static void BM_MapViewBuild(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVCadencesMaster::sharedCadencesMaster();
    const QImage image = background();
    std::size_t labels = 0;
    for (auto _ : state) {
        QRVMapImageView view(image);
        labels = view.mapChordLayersArray.size();
        benchmark::DoNotOptimize(labels);
    }
    state.counters["labels"] = static_cast<double>(labels);
}
BENCHMARK(BM_MapViewBuild)->Unit(benchmark::kMillisecond);

static void BM_MapRelabelAfterKeyChange(benchmark::State& state)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapImageView view(background());
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    modulation.modulationMapDelegate = &view;
    qint64 root = 0;
    for (auto _ : state) {
        // Round the circle of fifths, so that every step is a new key.
        root = (root + 7) % 12;
        modulation.changeMapKey(QRVMapKeySharpsMinor(root, 0, false));
        benchmark::DoNotOptimize(view.mapChordLayersArray.front().chordSymbolLayer->string());
    }
    modulation.removeDelegate(&view);
}
BENCHMARK(BM_MapRelabelAfterKeyChange)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return programbench::runProgramBenchmarks<QApplication>(argc, argv, true, QRVFontGlyphs::install);
}
