// The song menu as the program shows it: songs in storage, the catalogue read
// from them, the list hosted by a screen that does the main screen's part
// (opening a song makes it current; the rebuild button rebuilds on the
// background queue with a progress indicator).
#include "Brevant/slashstaff/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/QRVAnnounceButton.h"
#include "Brevant/shell/QRVHelpTipsMaster.h"
#include "Brevant/shell/QRVOnOffNoBorderButton.h"
#include "Brevant/songs/QRVCatalogueRebuilder.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsHeaderTableViewCell.h"
#include "Brevant/songs/QRVSongListTableViewController.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Screen.h"
#include "SongFiles.h"
#include "SongLibraryTestSupport.h"

#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

using songlibrary::drainMainQueue;
using songlibrary::rowsOf;

namespace {

class ProgressRecorder : public QRVProgressDelegate {
public:
    // Set by SongMenuHost's constructor. A stage report dereferences it, so it must be set before
    // any rebuild reports a stage.
    QProgressBar* indicator = nullptr;
    QStringList texts;
    std::vector<qint64> stages;
    void progressText(const QString& text) override
    {
        QMetaObject::invokeMethod(qApp, [this, text] { texts << text; }, Qt::QueuedConnection);
    }
    void progressStage(qint64 stage) override
    {
        QMetaObject::invokeMethod(qApp, [this, stage] {
            stages.push_back(stage);
            // A stage report ends the busy indicator. The rebuild test expects exactly one stage
            // and a hidden indicator afterwards.
            indicator->hide();
        }, Qt::QueuedConnection);
    }
};

// Plays the main screen's part for the song list. It is the list's progressions delegate, which
// opens songs, and its catalogue rebuilder, which starts a rebuild with a visible indicator.
class SongMenuHost : public plat::Screen, public QRVProgressionsDelegate, public QRVCatalogueRebuilder {
public:
    SongMenuHost()
        : list(new QRVSongListTableViewController(this))
        , indicator(new QProgressBar(this))
        , progress(std::make_shared<ProgressRecorder>())
    {
        resize(400, 700);
        // The list sits to the right of the 80-pixel column that holds the indicator.
        list->setGeometry(80, 0, 320, 700);
        list->progressionsDelegate = this;
        list->catalogueRebuilder = this;
        // A range of 0 to 0 makes the bar a busy indicator with no percentage. It stays hidden
        // until a rebuild starts.
        indicator->setRange(0, 0);
        indicator->setGeometry(0, 0, 80, 20);
        indicator->hide();
        progress->indicator = indicator;
    }
    void loadProgression(const QString& id) override
    {
        auto& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        settings.curProgressionCatID = id;
        auto& manager = QRVProgressions::sharedProgressions();
        if (!manager.loadedProgression)
            manager.loadedProgression = std::make_shared<QRVProgression>();
        manager.loadedProgression->load(id);
    }
    void askDeleteProgression(const QString&) override {}
    void loadProgressionsCatalogue() override
    {
        // Counts starts, so the rebuild test can tell whether the button's click has reached here
        // yet.
        ++indicatorStarts;
        indicator->show();
        // Rebuild progress goes to the recorder. The catalogue pointer is captured raw, so the
        // list's catalogue must outlive the queued rebuild, which the test waits for.
        list->catalogueMaster->delegate = progress;
        QRVProgressionsCatalogue* catalogue = list->catalogueMaster;
        plat::Dispatch::appQueueAsync([catalogue] { catalogue->rebuildCatalogue(true); });
    }
    QRVSongListTableViewController* list;
    QProgressBar* indicator;
    std::shared_ptr<ProgressRecorder> progress;
    int indicatorStarts = 0;
};

// Fixture members are built before SetUp runs, so the host and its list exist before the three
// songs are written. showHost then shows the host and drains the main queue, so whatever showing
// posts has run before rows are read.
class SongLibraryProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        songlibrary::quietMenus();
        const QString bar = songfiles::plainBar();
        const QStringList chords{songfiles::chord(1, 3840, 0), songfiles::chord(5, 3840, 4)};
        songfiles::write("BluesForTwo01", songfiles::song("BluesForTwo01", "Blues For Two", {bar, bar}, chords));
        songfiles::write("AutumnSong002", songfiles::song("AutumnSong002", "Autumn Song", {bar, bar}, chords));
        songfiles::write("ChoraleNo3000", songfiles::song("ChoraleNo3000", "Chorale No. 3", {bar, bar}, chords,
                                                          QStringLiteral("0,1,1,1,84,40,player1,0,100,2,1.00,0.80,"
                                                                         "0.80,0.80,0.50,0,0,0,0,"),
                                                          true, 2));
        // No catalogue file yet: the list's first load builds it from the songs.
        QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    }
    void showHost()
    {
        host.show();
        drainMainQueue();
    }
    SongMenuHost host;
};

TEST_F(SongLibraryProgram, OpeningACardMakesItsSongCurrent)
{
    showHost();
    // Rows come back sorted by title, though the songs were written in another order, so index 2
    // is the chorale.
    ASSERT_EQ(rowsOf(*host.list), (QStringList{"Autumn Song", "Blues For Two", "Chorale No. 3"}));
    auto* card = host.list->card(2);
    QTest::mouseClick(card->openButton, Qt::LeftButton);
    drainMainQueue();
    EXPECT_EQ(card->height(), 220);
    EXPECT_EQ(card->categoryLabel()->text(), QStringLiteral("Category: Song"));
    EXPECT_TRUE(card->trashButton()->isHidden()) << "a delivered song";
    // The card's open-song button reaches SongMenuHost::loadProgression through the list's
    // delegate.
    QTest::mouseClick(card->openSongButton(), Qt::LeftButton);
    drainMainQueue();
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID,
              QStringLiteral("ChoraleNo3000"));
    const auto& current = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->lastLoadWasWhole());
    EXPECT_EQ(current->progHeader->songName, QStringLiteral("Chorale No. 3"));
    EXPECT_TRUE(card->openSongButton()->isSelected()) << "highlighted for 1.5 s";
}

TEST_F(SongLibraryProgram, RebuildShowsProgressAndEndsWithTheSameList)
{
    showHost();
    const QStringList before = rowsOf(*host.list);
    ASSERT_EQ(before.size(), 3);
    // The click only posts the rebuild. Nothing has started until the posted events are sent.
    QTest::mouseClick(host.list->rebuildButton, Qt::LeftButton);
    EXPECT_EQ(host.indicatorStarts, 0) << "the rebuild starts after the button's event";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(host.indicatorStarts, 1);
    // Waits for the rebuild itself, then drains the main queue so the recorder's queued reports
    // have landed.
    plat::Dispatch::waitForBackgroundWork();
    drainMainQueue();
    EXPECT_FALSE(host.indicator->isVisible()) << "the final stage stops the indicator";
    EXPECT_EQ(host.progress->stages.size(), 1u);
    EXPECT_TRUE(host.progress->texts.contains(QStringLiteral("Rebuilding Catalog: All 3 songs were parsed.")))
        << host.progress->texts.join('\n').toStdString();
    // The list is refiltered from the rebuilt catalogue before it is compared with the rows shown
    // earlier.
    host.list->applyFilters();
    EXPECT_EQ(rowsOf(*host.list), before);
    EXPECT_EQ(host.list->foundLabel->text(), QStringLiteral("3 found"));
}

} // namespace
