// The share menu's "Song as MIDI" export of book songs as a user plays them
// (the lead sheet's repeat count, three choruses): the whole form on every
// chorus, the coda on the last, the file starting with the music. With
// $BREVANT_ARTIFACTS set the files are kept there as export-<title>.mid for
// listening in another player.
#include "common/ExportedMidiFiles.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/StandardMidiFile.h"
#include "brevant/shell/ui/FreshProgramState.h"
#include "brevant/shell/ui/LaunchedProgram.h"

#include <QDir>
#include <QDirIterator>

using namespace launched;

namespace {

class ShareMenuSongExports : public LaunchedProgram {
protected:
    bool openSong(QRVMasterViewController* main, const QString& id)
    {
        main->loadProgression(id);
        return pumpUntil([this, id] {
            const auto song = QRVProgressions::sharedProgressions().loadedProgression;
            return leadSheet() && song && song->progHeader->progID == id && sheetChordCount() > 0;
        });
    }
    static std::vector<QString> midiFiles() { return testenv::exportedMidiFiles(); }
};

TEST_F(ShareMenuSongExports, ThreeChorusesOfBookSongsAsAUserPlaysThem)
{
    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    struct Case {
        const char* id;
        const char* title;
        int playedBars; // three choruses
    };
    const Case cases[] = {
        {"WaltzForTeaBrevant01", "Waltz for Tea", 72},       // the D.S. on every chorus, the coda on the last
        {"ChoraleOldHundredth1", "Old Hundredth", 3 * 8},    // no drums: no lead-in in the file
        {"BluesInFBrevant00001", "Blues in F", 3 * 3 * 12 + 1}, // its three-time repeat in every chorus, the closing bar once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(openSong(main, QString::fromLatin1(c.id)));
        sss.isRepeatOn = true;
        ASSERT_EQ(sss.songRepeatCount(), 3) << "a user's three choruses";
        const auto before = midiFiles();
        QRVExportTableViewCell cell;
        cell.exportMidi();
        const auto after = midiFiles();
        ASSERT_EQ(after.size(), before.size() + 1);
        QString written;
        for (const QString& f : after)
            if (std::find(before.begin(), before.end(), f) == before.end())
                written = f;
        const auto song = QRVProgressions::sharedProgressions().loadedProgression;
        ASSERT_TRUE(song);
        EXPECT_EQ(int(song->form->barIndexArray.size()), c.playedBars);
        const auto contents = plat::StandardMidiFile::readFile(written);
        ASSERT_TRUE(contents);
        ASSERT_EQ(contents->tracks.size(), 4u);
        double first = 1e9, last = 0.0;
        for (const auto& t : contents->tracks)
            for (const auto& n : t.notes) {
                first = std::min(first, n.position.beats);
                last = std::max(last, n.position.beats);
            }
        const double bar = double(contents->timeSignatures.front().numerator);
        EXPECT_LT(first, 0.05) << "the file starts with a sound";
        // The music of every played bar is there: at most the count-off and
        // the drums' lead-in after it (four bars) ahead of it, and the closing
        // hit on the downbeat after the last bar.
        EXPECT_GE(last, (c.playedBars - 1) * bar);
        EXPECT_LE(last, (c.playedBars + 4) * bar + 0.05);
        const QString artifacts = qEnvironmentVariable("BREVANT_ARTIFACTS");
        if (!artifacts.isEmpty()) {
            QDir().mkpath(artifacts);
            const QString target = QDir(artifacts).filePath(QStringLiteral("export-%1.mid").arg(c.title));
            QFile::remove(target);
            EXPECT_TRUE(QFile::copy(written, target));
        }
    }
}

} // namespace
