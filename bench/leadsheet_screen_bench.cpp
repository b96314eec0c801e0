// Costs of the lead-sheet screen on a 64-bar song played with three repeats:
// pressing play (write-back, played order, the whole play-along sequence
// built; goal under 150 ms) and its MIDI export with accompaniment (goal
// under 300 ms).
#include "Brevant/leadsheet/QRVMultiSlashStaffViewController.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVFontGlyphs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "ProgramBench.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString songID = QStringLiteral("BenchSong0000000001");

// 16 systems of 4 bars, two chords a bar: ii V I vi over and over, the
// whole song between repeat signs.
QByteArray sixtyFourBarSong()
{
    QString text = QStringLiteral("<p>\n<h>") + songID +
        QStringLiteral(",1,mapa1,Bench,Sixty-Four Bars,0,0,120,0,0,0,0,0,,,0,0,d,d,0,0,</h>\n<f>\n");
    for (int bar = 0; bar < 64; ++bar)
        text += QStringLiteral("<b>0,%1,%2,0,0,0,0,0,0,%3,%4,-1,0</b>\n")
                    .arg(bar == 0 ? 1 : 0)
                    .arg(bar == 63 ? 1 : 0)
                    .arg(bar == 63 ? 1 : 0)
                    .arg(bar % 4 == 3 ? 1 : 0);
    text += QStringLiteral("</f>\n<c>\n");
    const char* chords[] = {"1,2,69", "3,1,77", "0,0,65", "13,3,69"};
    for (int i = 0; i < 128; ++i)
        text += QStringLiteral("<w>%1,-1,,,2,0,0,1920,0,%2,0</w>\n").arg(QLatin1String(chords[i % 4])).arg(i * 2);
    text += QStringLiteral("</c>\n<pf>0,1,1,0,-1,-1,,0,-1,3,-1.00,-1.00,-1.00,-1.00,-1.00,-1,-1,-1,-1,</pf>\n</p>\n");
    return text.toUtf8();
}

// The screen without starting the engine: the press of play up to the
// sequence built.
class SilentScreen : public QRVMultiSlashStaffViewController {
protected:
    void togglePlayAlong(bool) override { }
};

struct Screen {
    SilentScreen screen;
    Screen()
    {
        auto song = std::make_shared<QRVProgression>();
        song->loadFromData(sixtyFourBarSong());
        song->save(false, true);
        screen.resize(1000, 700);
        screen.show();
        screen.loadCurrentProgression(songID, true);
        auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        sss.isRepeatOn = true;
        sss.repeatCount = 3;
    }
};

void BM_PressPlayOnASixtyFourBarSongWithThreeRepeats(benchmark::State& state)
{
    Screen s;
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    for (auto _ : state) {
        sss.needsToRecalcFormBeforePlaying = true;
        sss.needsToRecreateMidiGrooves = true;
        if (!s.screen.startPlayAlong(false))
            state.SkipWithError("play refused");
    }
    state.counters["bars"] = double(s.screen.barCount());
    if (const auto song = QRVProgressions::sharedProgressions().loadedProgression)
        state.counters["played_bars"] = double(song->form->barIndexArray.size());
}
BENCHMARK(BM_PressPlayOnASixtyFourBarSongWithThreeRepeats)->Unit(benchmark::kMillisecond);

void BM_MidiExportWithAccompaniment(benchmark::State& state)
{
    Screen s;
    for (auto _ : state) {
        const auto path = s.screen.exportMidiFile(true, QStringLiteral("bench"));
        state.PauseTiming();
        if (!path)
            state.SkipWithError("export failed");
        else
            QFile::remove(*path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MidiExportWithAccompaniment)->Unit(benchmark::kMillisecond);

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
    programbench::shareSilentConductor();
    QRVPlayAlongMaster::shared()->conductor = QRVConductor::shared();
    return programbench::runBenchmarks(argc, argv);
}
