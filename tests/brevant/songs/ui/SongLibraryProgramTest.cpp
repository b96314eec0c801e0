// The song menu as the program shows it: the example songs written into the
// storage at start, the catalogue read from them, the list hosted by a screen that does the main screen's part
// (opening a song makes it current; the rebuild button rebuilds on the
// background queue with a progress indicator).
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVCatalogueRebuilder.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVSongLibraryLaunch.h"
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Screen.h"
#include "SongLibraryTestSupport.h"
#include "common/TestEnvironment.h"

#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using songlibrary::drainMainQueue;
using songlibrary::rowsOf;

namespace {

// Each callback may come from the rebuild's worker, so it posts its work to the main queue; texts,
// stages and the indicator change only when that queue drains.
class ProgressRecorder : public QRVProgressDelegate {
public:
    // Set by the host's constructor; progressStage hides it, so it must be set before a rebuild
    // reports a stage.
    QProgressBar* indicator = nullptr;
    QStringList texts;
    std::vector<qint64> stages;
    void progressText(const QString& text) override
    {
        QMetaObject::invokeMethod(
            qApp, [this, text] { texts << text; }, Qt::QueuedConnection);
    }
    void progressStage(qint64 stage) override
    {
        QMetaObject::invokeMethod(
            qApp,
            [this, stage] {
                stages.push_back(stage);
                // Any stage hides the indicator; the rebuild test expects exactly one stage.
                indicator->hide();
            },
            Qt::QueuedConnection);
    }
};

// Stands in for the main screen: it is both the list's delegate and its rebuilder, and it shows an
// indicator while a rebuild runs.
class SongMenuHost : public plat::Screen, public QRVProgressionsDelegate, public QRVCatalogueRebuilder {
public:
    SongMenuHost()
        : list(new QRVSongListTableViewController(this))
        , indicator(new QProgressBar(this))
        , progress(std::make_shared<ProgressRecorder>())
    {
        resize(400, 700);
        // The list sits to the right of the 80-point strip where the indicator is placed.
        list->setGeometry(80, 0, 320, 700);
        list->progressionsDelegate = this;
        list->catalogueRebuilder = this;
        // A range of 0 to 0 makes QProgressBar show a busy indicator with no percentage.
        indicator->setRange(0, 0);
        indicator->setGeometry(0, 0, 80, 20);
        indicator->hide();
        progress->indicator = indicator;
    }
    // Records the id as the current song, creates the shared loaded progression if there is none
    // yet, and loads the song into it.
    void loadProgression(const QString& id) override
    {
        auto& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        settings.curProgressionCatID = id;
        auto& manager = QRVProgressions::sharedProgressions();
        if (!manager.loadedProgression)
            manager.loadedProgression = std::make_shared<QRVProgression>();
        manager.loadedProgression->load(id);
    }
    void askDeleteProgression(const QString&) override { }
    // Counts each start and shows the indicator. It points the catalogue's progress at the
    // recorder, then posts the rebuild, so the button's event returns before the rebuild begins.
    void loadProgressionsCatalogue() override
    {
        ++indicatorStarts;
        indicator->show();
        list->catalogueMaster->delegate = progress;
        QRVProgressionsCatalogue* catalogue = list->catalogueMaster;
        plat::Dispatch::appQueueAsync([catalogue] { catalogue->rebuildCatalogue(true); });
    }
    QRVSongListTableViewController* list;
    QProgressBar* indicator;
    std::shared_ptr<ProgressRecorder> progress;
    int indicatorStarts = 0;
};

class SongLibraryProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A storage and an empty catalogue of its own: earlier tests of the
        // same process leave songs in the catalogue (screens they made still
        // point to the shared catalogue, so it is emptied, not replaced).
        testenv::freshStorageRoot();
        // Emptying the shared catalogue keeps the pointers that earlier screens hold valid, which
        // replacing it would not.
        QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList.clear();
        songlibrary::quietMenus();
        // As the program starts: the example songs of the preloaded book are
        // written into the storage and the catalogue is built from them.
        exampleSongs = QRVSongLibraryLaunch::loadSongLibrary();
        // At least 20 example songs must have been written for the later tests to mean anything.
        ASSERT_GE(exampleSongs, 20);
    }
    void showHost()
    {
        host.show();
        drainMainQueue();
    }
    SongMenuHost host;
    qint64 exampleSongs = 0;
};

// Searches the shown rows for the id; returns -1 when no card has it.
int rowOf(const QRVSongListTableViewController& list, const QString& id)
{
    for (int row = 0; row < list.tabla->numberOfRows(); ++row)
        if (list.card(row)->ph->progID == id)
            return row;
    return -1;
}

TEST_F(SongLibraryProgram, OpeningACardMakesItsSongCurrent)
{
    showHost();
    ASSERT_EQ(host.list->tabla->numberOfRows(), exampleSongs);
    EXPECT_EQ(host.list->foundLabel->text(), QStringLiteral("%1 found").arg(exampleSongs));
    const int row = rowOf(*host.list, QStringLiteral("IqGDr3MhZJ5DFpMWTi0u"));
    ASSERT_GE(row, 0);
    auto* card = host.list->card(row);
    QTest::mouseClick(card->openButton, Qt::LeftButton);
    drainMainQueue();
    EXPECT_EQ(card->height(), 220);
    // Delivered songs show no trash button on their open card.
    EXPECT_TRUE(card->trashButton()->isHidden()) << "a delivered song";
    QTest::mouseClick(card->openSongButton(), Qt::LeftButton);
    drainMainQueue();
    EXPECT_EQ(QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().curProgressionCatID,
              QStringLiteral("IqGDr3MhZJ5DFpMWTi0u"));
    const auto& current = QRVProgressions::sharedProgressions().loadedProgression;
    ASSERT_TRUE(current);
    // The song was loaded whole into the shared progression, and its title matches the card.
    EXPECT_TRUE(current->lastLoadWasWhole());
    EXPECT_EQ(current->progHeader->songName, card->ph->songName);
    EXPECT_TRUE(card->openSongButton()->isSelected()) << "highlighted for 1.5 s";
}

TEST_F(SongLibraryProgram, EveryExampleSongsCardReadsFromTheTables)
{
    showHost();
    QSet<qint64> categories;
    for (int row = 0; row < host.list->tabla->numberOfRows(); ++row) {
        auto* card = host.list->card(row);
        categories.insert(card->ph->catID);
        // "Category: ?" would mean a category id missing from the name table.
        EXPECT_NE(card->categoryLabel()->text(), QStringLiteral("Category: ?")) << card->ph->songName.toStdString();
        EXPECT_GT(card->mapLabel()->text().size(), QStringLiteral("Map Style: ").size())
            << card->ph->songName.toStdString();
        EXPECT_GT(card->levelLabel()->text().size(), 2) << card->ph->songName.toStdString();
    }
    // The example songs use four distinct category ids.
    EXPECT_EQ(categories.size(), 4) << "the examples fill every category button";
}

TEST_F(SongLibraryProgram, RebuildShowsProgressAndEndsWithTheSameList)
{
    showHost();
    const QStringList before = rowsOf(*host.list);
    ASSERT_EQ(before.size(), exampleSongs);
    QTest::mouseClick(host.list->rebuildButton, Qt::LeftButton);
    // The request is queued, so the indicator has not started while the click is handled.
    EXPECT_EQ(host.indicatorStarts, 0) << "the rebuild starts after the button's event";
    // Delivering the posted events runs loadProgressionsCatalogue, which starts the indicator and
    // posts the rebuild.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(host.indicatorStarts, 1);
    // Waits for the rebuild to end, then drains the progress callbacks it queued.
    plat::Dispatch::waitForBackgroundWork();
    drainMainQueue();
    EXPECT_FALSE(host.indicator->isVisible()) << "the final stage stops the indicator";
    EXPECT_EQ(host.progress->stages.size(), 1u);
    EXPECT_TRUE(host.progress->texts.contains(
        QStringLiteral("Rebuilding Catalog: All %1 songs were parsed.").arg(exampleSongs)))
        << host.progress->texts.join('\n').toStdString();
    // The rebuild does not refresh the rows itself; applyFilters must run before they are
    // compared.
    host.list->applyFilters();
    EXPECT_EQ(rowsOf(*host.list), before);
    EXPECT_EQ(host.list->foundLabel->text(), QStringLiteral("%1 found").arg(exampleSongs));
}

} // namespace
