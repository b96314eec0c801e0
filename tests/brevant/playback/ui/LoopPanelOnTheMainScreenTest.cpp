// The loop panel as a user reaches it: a long press on a chord of the lead
// sheet in the launched program, the panel's own loop button, then another
// song from the song list and the share menu's MIDI export.
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/menus/ui/QRVExportTableViewCell.h"
#include "Brevant/playback/ui/QRVLoopPanel.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Layer.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "brevant/shell/ui/MainScreenControls.h"
#include "brevant/songs/SongFiles.h"
#include "common/ExportedMidiFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

using launched::LaunchedProgram;
using launched::pumpUntil;

namespace {

const QString kEightBars = QStringLiteral("LoopSongEight0001");
const QString kFourBars = QStringLiteral("LoopSongFour00001");

// A performance record with the given repeat count (the tenth field).
QString performanceWithRepeats(int repeats)
{
    return QStringLiteral("0,1,1,1,84,40,player1,0,100,%1,1.00,0.80,0.80,0.80,0.50,0,0,0,0,").arg(repeats);
}

// Two songs with their own repeat counts: eight bars repeated twice, four
// bars repeated four times; one chord a bar.
void writeSongs()
{
    plat::UserDefaults::standard().setInteger(QStringLiteral("preloadedBookVersion"), 1000000);
    const QString bar = songfiles::plainBar();
    QStringList eightChords;
    const int functions[] = {0, 15, 4, 0, 0, 15, 4, 0};
    for (int i = 0; i < 8; ++i)
        eightChords << songfiles::chord(functions[i], 3840, 4 * i);
    songfiles::write(kEightBars, songfiles::song(kEightBars, QStringLiteral("Eight Bars"), QStringList(8, bar),
                                                 eightChords, performanceWithRepeats(2)));
    songfiles::write(kFourBars, songfiles::song(kFourBars, QStringLiteral("Four Bars"), QStringList(4, bar),
                                                {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4),
                                                 songfiles::chord(4, 3840, 8), songfiles::chord(0, 3840, 12)},
                                                performanceWithRepeats(4)));
}

class LoopPanelOnTheMainScreen : public launched::MainScreenControls<LaunchedProgram> {
protected:
    static QRVSlashStaffViewSettigs& sss() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }

    QRVMasterViewController* launchWithSongs()
    {
        writeSongs();
        QRVMasterViewController* main = launch();
        if (!main || !openFromTheSongList(main, kEightBars))
            return nullptr;
        // The smaller of the two window sizes the program is tried at; the
        // sheet is laid out anew for it before anything is pressed.
        app->window()->resize(1280, 800);
        if (!pumpUntil([this] { return sheetView()->width() > 1000; }))
            return nullptr;
        shelltest::drainMainQueue();
        return main;
    }
    // The rectangle of a bar's loop colouring in window coordinates.
    QRect barRectInWindow(qint64 bar)
    {
        QRVSlashMultiStaffView* view = sheetView();
        const auto& layer = view->barsArray[size_t(bar)]->highlightLayerB;
        const QRectF bounds = layer->bounds();
        const QPointF topLeft = view->rootLayer()->convertPointFrom(bounds.topLeft(), layer.get());
        const QPointF bottomRight = view->rootLayer()->convertPointFrom(bounds.bottomRight(), layer.get());
        return QRect(view->mapTo(view->window(), topLeft.toPoint()), view->mapTo(view->window(), bottomRight.toPoint()));
    }
    static QRect boxInWindow(QRVLoopPanel* panel)
    {
        return QRect(panel->box->mapTo(panel->window(), QPoint(0, 0)), panel->box->size());
    }
    static std::vector<QString> midiFiles() { return testenv::exportedMidiFiles(); }
    // The last note end of the MIDI file the share menu's "Song as MIDI"
    // writes, in beats (-1 when nothing was written). The file is removed
    // once read, so that an export in the same second is a new file again.
    double exportedSongLength()
    {
        const auto before = midiFiles();
        QRVExportTableViewCell cell;
        cell.midiButton->click();
        for (const QString& file : midiFiles()) {
            if (std::find(before.begin(), before.end(), file) != before.end())
                continue;
            QFile midi(file);
            if (!midi.open(QIODevice::ReadOnly))
                return -1;
            const auto contents = plat::StandardMidiFile::read(midi.readAll());
            midi.remove();
            if (!contents)
                return -1;
            double end = 0;
            for (const auto& track : contents->tracks)
                for (const auto& note : track.notes)
                    end = std::max(end, note.position.beats + note.duration.beats);
            return end;
        }
        return -1;
    }
};

} // namespace

TEST_F(LoopPanelOnTheMainScreen, ALongPressShowsTheLoopWithoutSwitchingItOnAndTheButtonSaysWhatItDoes)
{
    QRVMasterViewController* main = launchWithSongs();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(sss().repeatCount, 2);
    ASSERT_FALSE(sss().realIsLoopOn);

    QRVLoopPanel* panel = longPressOnNote(noteInBar(1));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(sss().loopStartingBar, 1);
    EXPECT_FALSE(sss().realIsLoopOn) << "looking at the loop does not switch it on";
    EXPECT_EQ(sss().repeatCount, 2) << "nor changes the song's repeats";
    EXPECT_FALSE(panel->loopButton->isOn);
    EXPECT_EQ(panel->loopButton->text(), panel->loopButtonTitle());
    EXPECT_TRUE(panel->loopButton->text().startsWith(QStringLiteral("Loop")));

    QTest::mouseClick(panel->loopButton, Qt::LeftButton);
    EXPECT_TRUE(sss().realIsLoopOn) << "the loop button switches the loop on";
    EXPECT_GT(sss().repeatCount, 2);
    EXPECT_TRUE(panel->loopButton->isOn);
    EXPECT_TRUE(panel->loopButton->text().startsWith(QStringLiteral("Stop")));
    EXPECT_TRUE(panel->stateLabel->text().contains(QStringLiteral("2\u20133"))) << panel->stateLabel->text().toStdString();

    // The box holds its controls, not most of the window, and leaves the
    // coloured bars of the loop in view.
    const QRect box = boxInWindow(panel);
    EXPECT_LT(box.height(), app->window()->height() / 3);
    EXPECT_LT(box.width(), app->window()->width());
    const QColor clear = QRVColor::sharedQRVColor().clear();
    int coloured = 0;
    for (qint64 b = 0; b < qint64(sheetView()->barsArray.size()); ++b) {
        if (sheetView()->barsArray[size_t(b)]->highlightLayerB->backgroundColor() == clear)
            continue;
        ++coloured;
        EXPECT_FALSE(box.intersects(barRectInWindow(b))) << "bar " << b + 1 << " is under the panel";
    }
    EXPECT_EQ(coloured, 2);

    QTest::mouseClick(panel->loopButton, Qt::LeftButton);
    EXPECT_FALSE(sss().realIsLoopOn);
    EXPECT_EQ(sss().repeatCount, 2) << "switching the loop off brings the song's repeats back";

    // A second look at the loop leaves it as it is too, on or off.
    QTest::mouseClick(panel->loopButton, Qt::LeftButton);
    panel->findChild<QAbstractButton*>(QStringLiteral("closeButton"))->click();
    ASSERT_TRUE(pumpUntil([] { return !QRVMasterControllerManager::sharedManager().isLoopPanelOpen; }));
    const qint64 loopRepeats = sss().repeatCount;
    QRVLoopPanel* again = longPressOnNote(noteInBar(2));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(sss().realIsLoopOn);
    EXPECT_EQ(sss().repeatCount, loopRepeats);
    EXPECT_TRUE(again->loopButton->isOn);
    EXPECT_TRUE(again->loopButton->text().startsWith(QStringLiteral("Stop")));
    QTest::keyClick(app->window(), Qt::Key_Escape);
    EXPECT_TRUE(pumpUntil([] { return !QRVMasterControllerManager::sharedManager().isLoopPanelOpen; }))
        << "Escape closes the panel and a long press may open it again";
}

TEST_F(LoopPanelOnTheMainScreen, TheLoopsRepeatsNeverReachTheNextSongAnExportOrTheSongFile)
{
    QRVMasterViewController* main = launchWithSongs();
    ASSERT_NE(main, nullptr);
    const double songLength = exportedSongLength();
    ASSERT_GT(songLength, 0);

    QRVLoopPanel* panel = longPressOnNote(noteInBar(1));
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->loopButton, Qt::LeftButton);
    ASSERT_TRUE(sss().realIsLoopOn);
    panel->findChild<QAbstractButton*>(QStringLiteral("closeButton"))->click();
    ASSERT_TRUE(pumpUntil([] { return !QRVMasterControllerManager::sharedManager().isLoopPanelOpen; }));

    EXPECT_DOUBLE_EQ(exportedSongLength(), songLength) << "the export is the song as written, not the loop's repeats";

    ASSERT_TRUE(openFromTheSongList(main, kFourBars));
    EXPECT_FALSE(sss().realIsLoopOn);
    EXPECT_EQ(sss().repeatCount, 4) << "the next song plays its own repeats";
    EXPECT_EQ(main->gRepeatsButton->text(), QStringLiteral("x4"));

    ASSERT_TRUE(openFromTheSongList(main, kEightBars));
    EXPECT_EQ(sss().repeatCount, 2);
    auto stored = std::make_shared<QRVProgression>();
    ASSERT_TRUE(stored->load(kEightBars));
    EXPECT_EQ(stored->performanceHeader->repeats, 2) << "the saved song keeps its own repeats";

    // Quit with the loop on: the stored count is the song's.
    QRVLoopPanel* last = longPressOnNote(noteInBar(1));
    ASSERT_NE(last, nullptr);
    QTest::mouseClick(last->loopButton, Qt::LeftButton);
    ASSERT_TRUE(sss().realIsLoopOn);
    app->terminate();
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey(QStringLiteral("repeatCount")), 2);
}
