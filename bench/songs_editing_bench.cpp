// Costs of song editing on a long song: saving a 250-bar, 500-chord song
// with a catalogue of 1,000 songs (sheet into song, song file, catalogue
// sorted and written: goal under 50 ms), and a bar tool from the tool panel
// to the redrawn sheet on that song (the sheet also writes the song in edit
// mode: goal under 100 ms).
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/ui/QRVProgressionEditorToolBarController.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/ui/ScrollView.h"
#include "ProgramBench.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kSongID = QStringLiteral("EditBenchSong0000001");

// 250 bars of 4/4, two chords a bar: ii V I vi over and over.
QByteArray longSong()
{
    QString text =
        QStringLiteral("<p>\n<h>%1,1,mapa1,Bench,Long Song,0,0,120,0,0,0,0,0,,,0,0,d,d,0,0,</h>\n<f>\n").arg(kSongID);
    for (int bar = 0; bar < 250; ++bar)
        text += QStringLiteral("<b>0,0,0,0,0,0,0,0,0,%1,%2,-1,0</b>\n").arg(bar == 249 ? 1 : 0).arg(bar % 4 == 3);
    text += QStringLiteral("</f>\n<c>\n");
    const char* chords[] = {"1,2,69", "3,1,77", "0,0,65", "13,3,69"};
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("<w>%1,-1,,,2,0,0,1920,0,%2,0</w>\n").arg(QLatin1String(chords[i % 4])).arg(i * 2);
    text += QStringLiteral("</c>\n<pf>0,1,1,0,-1,-1,,0,-1,3,-1.00,-1.00,-1.00,-1.00,-1.00,-1,-1,-1,-1,</pf>\n</p>\n");
    return text.toUtf8();
}

// The long song open on the lead-sheet screen, in edit mode, with 999 other
// songs in the catalogue.
struct Editing {
    QRVMultiSlashStaffViewController* screen = new QRVMultiSlashStaffViewController;
    Editing()
    {
        auto& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
        catalogue.songsList.clear();
        for (int i = 0; i < 999; ++i) {
            auto header = std::make_shared<QRVProgressionHeader>();
            header->progID = QStringLiteral("CatalogueSong%1").arg(i, 7, 10, QLatin1Char('0'));
            header->songName = QStringLiteral("Song %1").arg((i * 7919) % 1000);
            catalogue.songsList.push_back(header);
        }
        auto song = std::make_shared<QRVProgression>();
        song->loadFromData(longSong());
        catalogue.songsList.push_back(song->progHeader);
        QRVProgressions::sharedProgressions().loadedProgression = song;
        auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        sss.curProgressionCatID = kSongID;
        sss.editModeIsOn = true;
        QRVMasterControllerManager::sharedManager().realMultiStaffController = screen;
        screen->resize(1000, 700);
        screen->show();
        screen->multiStaffView->resize(screen->scrollView->viewport()->width(), 700);
        screen->multiStaffView->loadProgression();
    }
};

void BM_SaveLongSongWithLargeCatalogue(benchmark::State& state)
{
    Editing editing;
    auto& editor = QRVMasterProgressionEditor::sharedMasterProgressionEditor();
    // The first save also makes the voicing players it records (once per
    // run).
    editor.saveCurrentProgression();
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.saveCurrentProgression());
    state.counters["bars"] = double(editing.screen->multiStaffView->barsArray.size());
    state.counters["songs"] = double(QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.size());
}
BENCHMARK(BM_SaveLongSongWithLargeCatalogue)->Unit(benchmark::kMillisecond);

void BM_BarToolToRedrawnSheet(benchmark::State& state)
{
    Editing editing;
    auto* panel = new QRVProgressionEditorToolBarController;
    panel->loadViewIfNeeded();
    panel->lastClickResultado = {std::nullopt, 120, false};
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    bool fine = true;
    for (auto _ : state) {
        // Fine and its erasing, in turn: each changes the bar.
        sss.curToolID = fine ? 7 : 11;
        fine = !fine;
        panel->runSelectedTool();
        QCoreApplication::processEvents();
    }
    delete panel;
}
BENCHMARK(BM_BarToolToRedrawnSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return programbench::runScreenBenchmarks<QApplication>(argc, argv, [] {
        QRVScreenRegistry::registerScreens();
        programbench::loadSongScreenResources();
    });
}
