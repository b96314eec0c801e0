// Costs of the lead sheet of a 64-bar song with 128 chords: opening it with
// the analysis arrows on (build, layout and drawing of the visible area, goal
// under 100 ms), one playing step (highlight, scroll probe, repaint: goal
// under 8 ms) and the layout after a width change (goal under 50 ms).
#include "Brevant/leadsheet/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"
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

// 16 systems of 4 bars, two chords a bar: ii V I vi over and over.
QByteArray sixtyFourBarSong()
{
    QString text =
        QStringLiteral("<p>\n<h>BenchSong0000000001,1,mapa1,Bench,Sixty-Four Bars,0,0,120,0,0,0,0,0,,,0,0,d,d,0,0,"
                       "</h>\n<f>\n");
    for (int bar = 0; bar < 64; ++bar)
        text +=
            QStringLiteral("<b>0,0,0,0,0,0,0,0,0,%1,%2,-1,0</b>\n").arg(bar == 63 ? 1 : 0).arg(bar % 4 == 3 ? 1 : 0);
    text += QStringLiteral("</f>\n<c>\n");
    const char* chords[] = {"1,2,69", "3,1,77", "0,0,65", "13,3,69"};
    for (int i = 0; i < 128; ++i)
        text += QStringLiteral("<w>%1,-1,,,2,0,0,1920,0,%2,0</w>\n").arg(QLatin1String(chords[i % 4])).arg(i * 2);
    text += QStringLiteral("</c>\n<pf>0,1,1,0,-1,-1,,0,-1,3,-1.00,-1.00,-1.00,-1.00,-1.00,-1,-1,-1,-1,</pf>\n</p>\n");
    return text.toUtf8();
}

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
        song->loadFromData(sixtyFourBarSong());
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
    QTemporaryDir storage;
    programbench::isolate(storage, true);
    QApplication app(argc, argv);
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QRVFontGlyphs::install();
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVCustomMapPairMaster::shared().loadMap("mapa1");
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    return programbench::runBenchmarks(argc, argv);
}
