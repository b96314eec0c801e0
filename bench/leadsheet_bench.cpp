// Costs of the lead sheet of a 64-bar song with 128 chords: opening it with
// the analysis arrows on (build, layout and drawing of the visible area, goal
// under 100 ms), one playing step (highlight, scroll probe, repaint: goal
// under 8 ms) and the layout after a width change (goal under 50 ms).
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/ui/ScrollView.h"
#include "ProgramBench.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Sheet {
    plat::ScrollView scroll;
    QRVSlashMultiStaffView* view = new QRVSlashMultiStaffView;
    Sheet()
    {
        scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll.resize(1000, 600);
        view->scrollView = &scroll;
        scroll.setWidget(view);
        scroll.show();
    }
    void load()
    {
        auto song = std::make_shared<QRVProgression>();
        song->loadFromData(programbench::sixtyFourBarSong(QStringLiteral("BenchSong0000000001"), false));
        QRVProgressions::sharedProgressions().loadedProgression = song;
        view->resize(scroll.viewport()->width(), view->height());
        view->loadProgression();
    }
    // The visible part of the sheet, drawn as the window repaints it.
    QImage drawVisible() const
    {
        const QRect visible = scroll.visibleRect().toRect();
        QImage image(visible.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        view->render(&image, QPoint(), QRegion(visible));
        return image;
    }
};

void BM_OpenSixtyFourBarSongWithArrows(benchmark::State& state)
{
    QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().showArrowsAndBrackets = true;
    Sheet sheet;
    for (auto _ : state) {
        sheet.load();
        benchmark::DoNotOptimize(sheet.drawVisible());
    }
    state.counters["bars"] = double(sheet.view->barsArray.size());
}
BENCHMARK(BM_OpenSixtyFourBarSongWithArrows)->Unit(benchmark::kMillisecond);

void BM_PlayingStep(benchmark::State& state)
{
    Sheet sheet;
    sheet.load();
    qint64 n = 0;
    const qint64 count = qint64(sheet.view->notesArray.size());
    for (auto _ : state) {
        sheet.view->showPlayingNote(n);
        benchmark::DoNotOptimize(sheet.drawVisible());
        n = (n + 1) % count;
    }
}
BENCHMARK(BM_PlayingStep)->Unit(benchmark::kMillisecond);

void BM_RelayoutAfterAWidthChange(benchmark::State& state)
{
    Sheet sheet;
    sheet.load();
    int width = 1000;
    for (auto _ : state) {
        width = width == 1000 ? 1100 : 1000;
        sheet.scroll.resize(width, 600);
        sheet.view->redrawScore(true, false, true);
    }
}
BENCHMARK(BM_RelayoutAfterAWidthChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runScreenBenchmarks<QApplication>(argc, argv, programbench::loadSongScreenResources);
}
