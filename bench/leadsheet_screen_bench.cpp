// Costs of the lead-sheet screen on a 64-bar song played with three repeats:
// pressing play (write-back, played order, the whole play-along sequence
// built; goal under 150 ms) and its MIDI export with accompaniment (goal
// under 300 ms).
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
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

// The same ID names the song that is saved and the one the screen then loads, so both uses must
// stay equal.
const QString songID = QStringLiteral("BenchSong0000000001");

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
        song->loadFromData(programbench::sixtyFourBarSong(songID, true));
        // The save comes before loadCurrentProgression, which receives only the ID and not this
        // song object.
        song->save(false, true);
        screen.resize(1000, 700);
        screen.show();
        screen.loadCurrentProgression(songID, true);
        // The repeat settings live in the shared settings object, so they remain set for any later
        // benchmark in the same process.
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
        // Both flags are raised before every press, so each iteration asks for the form and
        // grooves to be rebuilt, not only the first one.
        sss.needsToRecalcFormBeforePlaying = true;
        sss.needsToRecreateMidiGrooves = true;
        // A refused press marks the run as an error.
        if (!s.screen.startPlayAlong(false))
            state.SkipWithError("play refused");
    }
    // After the last press, bars counts the written bars and played_bars counts the entries of the
    // form's bar index list, so both lengths appear side by side in the report.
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
        // Checking the result and deleting the exported file are kept out of the timing, so each
        // iteration measures only the export.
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
    return programbench::runScreenBenchmarks<QApplication>(argc, argv, [] {
        programbench::loadSongScreenResources();
        // The play-along master gets the shared conductor after the resources load and before any
        // benchmark presses play.
        QRVPlayAlongMaster::shared()->conductor = QRVConductor::shared();
    });
}
