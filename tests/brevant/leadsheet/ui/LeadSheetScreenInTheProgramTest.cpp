// The lead-sheet screen in the launched program, offscreen with the offline
// engine: opening a song switches the program to it, the play button follows
// what the screen started, the end of a pass stops or rewinds, leaving the
// sheet saves the song, and the share menu's MIDI exports read back.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "MidiExportCheck.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/StandardMidiFile.h"
#include "brevant/shell/ui/FreshProgramState.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "common/ExportedMidiFiles.h"

#include <QDir>
#include <QDirIterator>

using namespace launched;

namespace {

const QString waltzForTea = QStringLiteral("WaltzForTeaBrevant01");
const QString bluesInF = QStringLiteral("BluesInFBrevant00001");
// A folk waltz in 3/4 on the Baroque map, which writes no jazz symbols.
const QString scarboroughFair = QStringLiteral("ScarboroughFair00001");

class LeadSheetScreenInTheProgram : public shelltest::FreshProgramState, public LaunchedProgram {
protected:
    static QRVSlashStaffViewSettigs& sss() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }
    static QRVGlobalRhythmSettings& rhythm() { return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings(); }
    // Opens a song the way the song list does and waits for its sheet.
    bool openSong(QRVMasterViewController* main, const QString& id)
    {
        // Asks the main screen to load the song by id, as the song list does, then pumps events
        // until all four conditions hold. The condition on the id keeps a song that was already
        // shown from satisfying the wait. The condition on the chord count makes the wait last
        // until the sheet has drawn the song.
        main->loadProgression(id);
        return pumpUntil([this, id] {
            const auto song = QRVProgressions::sharedProgressions().loadedProgression;
            return leadSheet() && song && song->progHeader->progID == id && sheetChordCount() > 0;
        });
    }
    // The play-along master's end of a pass, as its MIDI listener reports it.
    static void reachEnd()
    {
        // The delegate is held weakly, so the call is skipped if it has gone. The call runs on the
        // test thread, not on a MIDI thread.
        if (const auto delegate = QRVPlayAlongMaster::shared()->delegate.lock())
            delegate->playAlongDidReachEnd();
    }
    // This is a snapshot of the exported MIDI files. Comparing the snapshots taken before and
    // after one export picks out the single file that export wrote.
    static std::vector<QString> midiFiles() { return testenv::exportedMidiFiles(); }
};

} // namespace

TEST_F(LeadSheetScreenInTheProgram, OpeningASongSwitchesMapMeterTempoAndLevelToIt)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(openSong(main, bluesInF));
    // Opening the blues first means this second open must switch map, meter, tempo and level away
    // from a different song, not just keep them.
    ASSERT_TRUE(openSong(main, scarboroughFair));
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    EXPECT_EQ(leadSheet()->objectName(), QStringLiteral("QRVMultiSlashStaffViewController"));
    EXPECT_EQ(rhythm().timeSignatureInt(), 2);
    // The expected tempo is the performance header's tempo when that header exists and its tempo
    // is above zero. Otherwise it is the song header's tempo: a performance tempo of 0 falls back
    // to the header tempo.
    const qint64 tempo = song->performanceHeader && song->performanceHeader->tempo > 0 ? song->performanceHeader->tempo
                                                                                       : song->progHeader->tempo;
    EXPECT_DOUBLE_EQ(rhythm().tempo(), double(tempo));
    // Opening the song sets the map level to the song's minimum level.
    EXPECT_EQ(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapLevel, song->progHeader->minMapLevel);
    EXPECT_FALSE(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isJazzOn) << "mapa3 has no jazz symbols";
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    EXPECT_EQ(status.curMapaName(), song->progHeader->mapXMLName);
}

TEST_F(LeadSheetScreenInTheProgram, ThePlayButtonFollowsTheScreenAndTheEndOfAPass)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(openSong(main, bluesInF));
    // Play: the sounding beat lights up.
    main->playStopAction();
    ASSERT_TRUE(main->playButton->isSelected());
    conductor->soundEngine().stop();
    bool lit = false;
    // Tries up to six rounds. Each round renders 2.0 and then pumps events until some note is
    // highlighted. It stops at the first round that lights a note.
    for (int i = 0; i < 6 && !lit; ++i) {
        render(2.0);
        lit = pumpUntil([this] { return playingNote() >= 0; });
    }
    EXPECT_TRUE(lit) << "the sounding beat lights up";
    // The end of the song without a loop turns the button off and clears
    // the highlight.
    reachEnd();
    EXPECT_TRUE(pumpUntil([main] { return !main->playButton->isSelected(); }));
    EXPECT_EQ(playingNote(), -1);
    // With the loop on the end rewinds and the button stays on.
    sss().realIsLoopOn = true;
    sss().loopStartingBar = 0;
    sss().loopBarLength = 4;
    main->playStopAction();
    ASSERT_TRUE(main->playButton->isSelected());
    render(3.0);
    // Puts the sequencer at 3.0 so that a rewind shows up as a position below 1.0.
    conductor->realSequencer->setTime(3.0);
    reachEnd();
    EXPECT_TRUE(pumpUntil([this] { return conductor->realSequencer->currentPosition() < 1.0; }));
    EXPECT_TRUE(main->playButton->isSelected());
    // Stop clears.
    main->playStopAction();
    EXPECT_FALSE(main->playButton->isSelected());
    EXPECT_EQ(playingNote(), -1);
    EXPECT_FALSE(conductor->sequenceIsPlaying);
}

TEST_F(LeadSheetScreenInTheProgram, ARefusedStartLeavesThePlayButtonOff)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(openSong(main, bluesInF));
    // A one-bar loop and an eighteen-bar loop are refused without a word.
    for (const qint64 length : {1, 18}) {
        // The loop settings are written again in each round and the alerts are cleared. That way
        // an alert raised in an earlier round cannot hide a silent refusal in this one.
        sss().realIsLoopOn = true;
        sss().loopStartingBar = 0;
        sss().loopBarLength = length;
        alerts.clear();
        main->playStopAction();
        EXPECT_FALSE(main->playButton->isSelected()) << length;
        EXPECT_FALSE(conductor->sequenceIsPlaying) << length;
        EXPECT_TRUE(alerts.empty()) << length;
    }
}

TEST_F(LeadSheetScreenInTheProgram, LeavingTheSheetSavesTheSongWithItsPerformance)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(openSong(main, bluesInF));
    // The tempo is changed while the blues is on the sheet. Opening another song leaves the blues,
    // and leaving is what must store the tempo in its performance header.
    rhythm().setTempo(141);
    ASSERT_TRUE(openSong(main, waltzForTea));
    // A separate progression is loaded by id from storage, so the checks read what was written
    // rather than the song still held in memory.
    auto stored = std::make_shared<QRVProgression>();
    ASSERT_TRUE(stored->load(bluesInF));
    ASSERT_NE(stored->performanceHeader, nullptr);
    EXPECT_EQ(stored->performanceHeader->tempo, 141);
    EXPECT_FALSE(stored->functionsList->list.empty());
}

TEST_F(LeadSheetScreenInTheProgram, TheShareMenusMidiExportsComeFromTheSheet)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    const struct {
        QString id;
        int beats;
    } songs[] = {{bluesInF, 4}, {waltzForTea, 3}};
    for (const auto& s : songs) {
        ASSERT_TRUE(openSong(main, s.id));
        for (const bool voicings : {false, true}) {
            const auto before = midiFiles();
            QRVExportTableViewCell cell;
            // The voicings export and the plain export each go through the same share-menu cell.
            // Each export must add exactly one file.
            voicings ? cell.exportVoicingsMidi() : cell.exportMidi();
            const auto after = midiFiles();
            ASSERT_EQ(after.size(), before.size() + 1) << s.id.toStdString();
            QString written;
            for (const QString& f : after)
                if (std::find(before.begin(), before.end(), f) == before.end())
                    written = f;
            EXPECT_EQ(QFileInfo(written).fileName().startsWith(QStringLiteral("voicings-")), voicings);
            // The last argument is true only for the plain export, so the check expects drums only
            // in the accompaniment file and not in the voicings file.
            leadsheettest::checkMidiExport(written, rhythm().tempoInQuarters(), s.beats, !voicings);
            const QString artifacts = qEnvironmentVariable("BREVANT_ARTIFACTS");
            if (!artifacts.isEmpty()) {
                QDir().mkpath(artifacts);
                const QString target = QDir(artifacts).filePath(
                    QStringLiteral("leadsheet-%1-%2.mid")
                        .arg(s.beats == 4 ? "four-four" : "three-four", voicings ? "chords" : "accompaniment"));
                // The target is removed first because QFile::copy does not overwrite an existing
                // file. A copy left by an earlier run would otherwise stay in place.
                QFile::remove(target);
                QFile::copy(written, target);
            }
        }
    }
}
