// Cost of the analysis marks of a 64-bar song with 128 chords on 16 laid-out
// systems: the pass that builds both paths (part of the lead sheet's opening
// and of every relayout, goal well under 5 ms), and the pass with the paths
// set on the two shape layers and drawn into an image of the sheet.
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"

#include "ProgramBench.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// 16 systems of 4 bars stacked in one view; chords on beats 1 and 3 of every
// bar, their mark kinds running through every kind, every third chord with a
// skip arrow.
struct Song {
    std::shared_ptr<plat::Layer> view = std::make_shared<plat::Layer>();
    std::vector<std::unique_ptr<QRVSlashStaffView>> systems;
    std::vector<QRVSlashStaffView*> staffs;
    std::vector<QRVSlashBarStaff*> bars;
    std::vector<QRVSlashNotaStaff*> notes;

    Song()
    {
        view->setFrame(QRectF(0, 0, 1000, 16 * 180));
        qint64 chords = 0;
        for (int s = 0; s < 16; ++s) {
            auto system = std::make_unique<QRVSlashStaffView>(4, QRectF(0, 180.0 * s, 1000, 180));
            system->layoutStaff(true);
            view->addSublayer(system->layer());
            for (const auto& bar : system->barArray) {
                bars.push_back(bar.get());
                for (const auto& note : bar->slashNotesArray) {
                    note->indexOfMyBar = qint64(bars.size());
                    note->globalIndex = qint64(notes.size());
                    note->staffIndexInProgression = s;
                    if (note->indexInBar % 2 == 0) {
                        auto f = std::make_shared<QRVStoredFunction>(nullptr, 0, 65, 2, 0, 0, false, false, 960, 0);
                        f->arrowBracketID = chords % 12;
                        f->skipArrowBracketID = chords % 3 == 0 ? chords % 2 : -1;
                        note->functionWI = f;
                        ++chords;
                    }
                    notes.push_back(note.get());
                }
            }
            staffs.push_back(system.get());
            systems.push_back(std::move(system));
        }
    }
};

QRVArrowsAndBracketsOptions marksOn()
{
    return {true, 0.32, false, 1};
}

void BM_ArrowsPass(benchmark::State& state)
{
    Song song;
    auto& master = QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster();
    for (auto _ : state) {
        auto paths = master.drawArrowsAndBrackets(song.staffs, song.bars, song.notes, *song.view, marksOn());
        benchmark::DoNotOptimize(paths);
    }
    state.counters["chords"] = 128;
}
BENCHMARK(BM_ArrowsPass)->Unit(benchmark::kMicrosecond);

void BM_ArrowsPassDrawnIntoTheVisibleArea(benchmark::State& state)
{
    Song song;
    auto& master = QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster();
    auto solid = std::make_shared<plat::ShapeLayer>();
    auto dotted = std::make_shared<plat::ShapeLayer>();
    for (const auto& layer : {solid, dotted}) {
        layer->setFrame(song.view->bounds());
        layer->setFillColor(Qt::transparent);
        layer->setStrokeColor(Qt::black);
        song.view->addSublayer(layer);
    }
    dotted->setLineDashPattern({6, 3});
    for (auto _ : state) {
        auto paths = master.drawArrowsAndBrackets(song.staffs, song.bars, song.notes, *song.view, marksOn());
        QRVArrowsAndBracketsMaster::applyArrowsAndBrackets(*paths, *solid, *dotted, true);
        // The first four systems, as a window shows them.
        QImage image = plat::LayerRenderer::renderToImage(*song.view, QSize(1000, 720));
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_ArrowsPassDrawnIntoTheVisibleArea)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runProgramBenchmarks<QGuiApplication>(argc, argv, true, QRVFontGlyphs::install);
}
