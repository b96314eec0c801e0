/*
 * Drives the real song list controller as a widget. SetUp writes a six-song catalogue to storage,
 * and show() builds a fresh controller wired to a delegate that deletes through an alert and to a
 * rebuilder that counts its requests. Tests click buttons or type into the search field, then
 * drain the main queue before checking the rows, the "found" count, the filter line and the card
 * heights. Alert answers come from a test responder that picks an action by its title.
 */
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/songs/QRVCatalogueRebuilder.h"
#include "Brevant/songs/ui/QRVProgressionsHeaderTableViewCell.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Platform/ui/AlertPresenter.h"
#include "SongLibraryTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

using songlibrary::drainMainQueue;
using songlibrary::header;

namespace {

// The main screen's part in a deletion: it asks the user in an alert; "DELETE"
// takes the header out of the catalogue and the list re-applies its filters
// on the main queue.
class DeletingDelegate : public songlibrary::RecordingDelegate {
public:
    // Set by show() to the current controller; the DELETE action reads it, so it must point at the
    // live list before any deletion.
    QRVSongListTableViewController* list = nullptr;
    void askDeleteProgression(const QString& id) override
    {
        RecordingDelegate::askDeleteProgression(id);
        plat::Alert alert(QStringLiteral("Delete Progression?"),
                          QStringLiteral("The progression will be gone forever."));
        // The refresh is queued, so the count changes only once the main queue drains; the
        // deletion test drains before it checks.
        alert.addAction(QStringLiteral("DELETE"), plat::AlertAction::Style::Default, [this, id] {
            list->catalogueMaster->removeHeader(id);
            QMetaObject::invokeMethod(
                qApp, [this] { list->applyFilters(); }, Qt::QueuedConnection);
        });
        alert.addAction(QStringLiteral("CANCEL"), plat::AlertAction::Style::Cancel);
        plat::AlertPresenter::present(alert);
    }
};

// Counts rebuild requests; onRequest lets a test change the catalogue at the moment the request
// arrives.
class CountingRebuilder : public QRVCatalogueRebuilder {
public:
    int requests = 0;
    std::function<void()> onRequest;
    void loadProgressionsCatalogue() override
    {
        ++requests;
        if (onRequest)
            onRequest();
    }
};

class QRVSongListTableViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        songlibrary::quietMenus();
        // The last argument is true for songs the own-songs switch hides, so Autumn Song, My Own
        // Cadences and Tritone Study count as the user's own.
        songlibrary::storeCatalogue({
            header("id000000001", "Blues For Two", "Ann Smith", 0, true),
            header("id000000002", "Autumn Song", "Blue Lake", 1, false),
            header("id000000003", "Chorale", "J. S. Bach", 2, true),
            header("id000000004", "My Own Cadences", "Me", 2, false),
            header("id000000005", "Tritone Study", "Me", 3, false),
            header("id000000006", "Another Tritone", "Me", 3, true),
        });
    }
    void show()
    {
        // Each call builds a new controller, which reads the stored catalogue again; the rereading
        // test relies on this.
        list = std::make_unique<QRVSongListTableViewController>();
        deleter.list = list.get();
        list->progressionsDelegate = &deleter;
        list->catalogueRebuilder = &rebuilder;
        list->resize(320, 700);
        list->show();
        // Queued work from showing the list has to finish before any assertion sees the rows.
        drainMainQueue();
    }
    QStringList rows() const { return songlibrary::rowsOf(*list); }
    void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // A click can queue follow-up work, so the queue is drained before the test checks the
        // result.
        drainMainQueue();
    }
    DeletingDelegate deleter;
    CountingRebuilder rebuilder;
    // Declared last so that it is destroyed first, while the delegate and rebuilder it points to
    // still exist.
    std::unique_ptr<QRVSongListTableViewController> list;
};

TEST_F(QRVSongListTableViewControllerTest, ShowsEverySongInTitleOrderUnderA180PointHeader)
{
    show();
    EXPECT_EQ(rows(),
              (QStringList{"Another Tritone", "Autumn Song", "Blues For Two", "Chorale", "My Own Cadences",
                           "Tritone Study"}));
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("6 found"));
    EXPECT_EQ(list->filterLabel->text(), QString());
    // The table starts at y = 180, below the header that holds the buttons, the labels and the
    // search field.
    EXPECT_EQ(list->tabla->geometry().top(), 180);
    EXPECT_TRUE(list->searchBackgroundLabel->isVisibleTo(list.get()));
    // Each button's tag is the category index it filters on, the same index that
    // QRVSongCategories::name takes.
    EXPECT_EQ(list->songsFilterButton->tag, 0);
    EXPECT_EQ(list->practiceFilterButton->tag, 1);
    EXPECT_EQ(list->tradHarmonyFilterButton->tag, 2);
    EXPECT_EQ(list->jazzTheoryButton->tag, 3);
    // Every closed card is 50 points high.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(list->card(row)->height(), 50) << row;
}

TEST_F(QRVSongListTableViewControllerTest, PressingTheActiveCategoryAgainShowsAll)
{
    show();
    click(list->jazzTheoryButton);
    EXPECT_TRUE(list->jazzTheoryButton->isOn);
    EXPECT_EQ(list->curCatFilter, 3);
    EXPECT_EQ(list->filterLabel->text(), QStringLiteral("Jazz Theory"));
    EXPECT_EQ(rows(), (QStringList{"Another Tritone", "Tritone Study"}));
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("2 found"));

    // A second press on the active category clears it, and curCatFilter goes back to -1.
    click(list->jazzTheoryButton);
    EXPECT_FALSE(list->jazzTheoryButton->isOn);
    EXPECT_EQ(list->curCatFilter, -1);
    EXPECT_EQ(list->filterLabel->text(), QString());
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("6 found"));
}

TEST_F(QRVSongListTableViewControllerTest, AnotherCategoryTurnsTheFirstOff)
{
    show();
    click(list->songsFilterButton);
    // Category buttons exclude one another; category 1 holds only Autumn Song.
    click(list->practiceFilterButton);
    EXPECT_FALSE(list->songsFilterButton->isOn);
    EXPECT_TRUE(list->practiceFilterButton->isOn);
    EXPECT_EQ(list->filterLabel->text(), QStringLiteral("Jazz Practice"));
    EXPECT_EQ(rows(), (QStringList{"Autumn Song"}));
}

TEST_F(QRVSongListTableViewControllerTest, OwnSongsSwitchAloneAndWithACategory)
{
    show();
    click(list->userButton);
    EXPECT_TRUE(list->userFilter);
    EXPECT_EQ(list->filterLabel->text(), QStringLiteral("My Songs"));
    EXPECT_EQ(rows(), (QStringList{"Autumn Song", "My Own Cadences", "Tritone Study"}));

    // With the switch on, category 2 narrows the list to My Own Cadences, and the line joins both
    // filters.
    click(list->tradHarmonyFilterButton);
    EXPECT_EQ(list->filterLabel->text(), QString::fromUtf8("My Songs · Traditional Harmony"));
    EXPECT_EQ(rows(), (QStringList{"My Own Cadences"}));
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("1 found"));

    // Turning the switch off keeps the category filter, so Chorale comes back.
    click(list->userButton);
    EXPECT_FALSE(list->userFilter);
    EXPECT_EQ(list->filterLabel->text(), QStringLiteral("Traditional Harmony"));
    EXPECT_EQ(rows(), (QStringList{"Chorale", "My Own Cadences"}));
}

TEST_F(QRVSongListTableViewControllerTest, TypedSearchFindsTitleAndComposerAndHidesTheHint)
{
    show();
    for (const char* text : {"blue", "lue"}) {
        list->searchTextField->clear();
        // keyClicks types one character at a time, so the list is filtered again after each
        // keystroke.
        QTest::keyClicks(list->searchTextField, QString::fromUtf8(text));
        drainMainQueue();
        // "blue" matches the title Blues For Two and Autumn Song's composer Blue Lake, and the
        // rows stay in title order.
        EXPECT_EQ(rows(), (QStringList{"Autumn Song", "Blues For Two"})) << text;
        EXPECT_EQ(list->foundLabel->text(), QStringLiteral("2 found")) << text;
        EXPECT_FALSE(list->searchBackgroundLabel->isVisibleTo(list.get()));
    }
    // setText with no drain afterwards: the rows and the count update at once when the text
    // changes.
    list->searchTextField->setText(QStringLiteral("nothing like it"));
    EXPECT_EQ(rows(), QStringList{});
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("0 found"));
    list->searchTextField->clear();
    // Clearing the search shows the hint behind the field again.
    EXPECT_TRUE(list->searchBackgroundLabel->isVisibleTo(list.get()));
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("6 found"));
}

TEST_F(QRVSongListTableViewControllerTest, SearchKeepsTheOtherFilters)
{
    show();
    click(list->userButton);
    list->searchTextField->setText(QStringLiteral("blue"));
    // Blues For Two matches "blue" but is not one of the user's own songs, so the switch drops it.
    EXPECT_EQ(rows(), (QStringList{"Autumn Song"}));
    EXPECT_EQ(list->filterLabel->text(), QStringLiteral("My Songs"));
}

TEST_F(QRVSongListTableViewControllerTest, OneIDTwiceShowsOneRow)
{
    // Two headers share an id; the list shows one row for them, and the count is 2.
    songlibrary::storeCatalogue({header("id000000001", "Blues For Two"), header("id000000001", "Blues For Two"),
                                 header("id000000002", "Autumn Song")});
    show();
    EXPECT_EQ(rows(), (QStringList{"Autumn Song", "Blues For Two"}));
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("2 found"));
}

TEST_F(QRVSongListTableViewControllerTest, EmptyCatalogueShowsNoRowsAndZeroFound)
{
    songlibrary::storeCatalogue({});
    show();
    EXPECT_EQ(list->tabla->numberOfRows(), 0);
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("0 found"));
}

TEST_F(QRVSongListTableViewControllerTest, CardsOpenTo220AndPassTheirRequestsToTheListsDelegate)
{
    show();
    // In title order, row 3 is Chorale (after Another Tritone, Autumn Song and Blues For Two).
    auto* card = list->card(3);
    ASSERT_EQ(card->ph->songName, QStringLiteral("Chorale"));
    click(card->openButton);
    // The open height is recorded in cellHeights for the row as well as set on the card.
    EXPECT_EQ(list->cellHeights.at(3), 220.0);
    EXPECT_EQ(card->height(), 220);
    click(card->openSongButton());
    // deleter.opened comes from RecordingDelegate, so this shows that the card passed the song's
    // id to the list's delegate.
    EXPECT_EQ(deleter.opened, (QStringList{"id000000003"}));
}

// An open card stayed open on its row: after a search it showed another song
// open. The open state follows the song.
TEST_F(QRVSongListTableViewControllerTest, AnOpenCardStaysWithItsSongWhenTheSearchChanges)
{
    show();
    auto* chorale = list->card(3);
    ASSERT_EQ(chorale->ph->songName, QStringLiteral("Chorale"));
    click(chorale->openButton);
    ASSERT_EQ(list->cellHeights.at(3), 220.0);

    list->searchTextField->setText(QStringLiteral("o")); // drops "Another Tritone"
    drainMainQueue();
    const QStringList shown = rows();
    // The row is looked up again, because the search moves Chorale off row 3.
    const int choraleRow = int(shown.indexOf(QStringLiteral("Chorale")));
    ASSERT_GE(choraleRow, 0);
    for (int row = 0; row < int(shown.size()); ++row) {
        const bool open = row == choraleRow;
        // Only Chorale's row is 220 high; every other row stays at 50.
        EXPECT_EQ(list->cellHeights.at(size_t(row)), open ? 220.0 : 50.0) << shown[row].toStdString();
        EXPECT_EQ(list->card(row)->isOpen, open) << shown[row].toStdString();
    }
    // "Tritone" leaves Chorale out, so no shown card is open.
    list->searchTextField->setText(QStringLiteral("Tritone"));
    drainMainQueue();
    for (int row = 0; row < int(rows().size()); ++row)
        EXPECT_FALSE(list->card(row)->isOpen) << rows()[row].toStdString();
    list->searchTextField->setText(QString());
    drainMainQueue();
    // With the search cleared, Chorale is back on row 3 and open again.
    EXPECT_EQ(list->cellHeights.at(3), 220.0) << "the song's card is open again where it shows";
}

TEST_F(QRVSongListTableViewControllerTest, TheCardShowsKeyMeterAndTheStylesDisplayName)
{
    show();
    auto* card = list->card(0);
    card->ph->originalMapKSM = QRVMapKeySharpsMinor(10, -1, false);
    card->ph->timeSignature = 2;
    card->ph->mapXMLName = QStringLiteral("mapa4");
    // configure is called again so that the labels are rebuilt from the changed header fields.
    card->configure(card->ph);
    click(card->openButton);
    EXPECT_EQ(card->keyLabel()->text(), QStringLiteral("Key: Bb major   Meter: 3/4"));
    EXPECT_EQ(card->mapLabel()->text(), QStringLiteral("Map Style: Late Classical"));
    EXPECT_EQ(QRVProgressionsHeaderTableViewCell::keyText(6, 1, true), "F# minor");
    EXPECT_EQ(QRVProgressionsHeaderTableViewCell::displayName("Pop Rock"), "Pop Rock");
    // Every detail line lies inside the open card, above its hint.
    for (QLabel* label : {card->completeSongNameLabel(), card->composerLabel(), card->tempoLabel(), card->keyLabel(),
                          card->mapLabel(), card->levelLabel(), card->categoryLabel()}) {
        // Each detail line sits below the 50-point closed strip and above the tap-to-open hint.
        EXPECT_LE(label->geometry().bottom(), card->taptoopenLabel()->geometry().top()) << label->text().toStdString();
        EXPECT_GE(label->geometry().top(), 50);
    }
}

TEST_F(QRVSongListTableViewControllerTest, CountDropsByOneAfterADeletion)
{
    // CANCEL runs first, then DELETE, each on a new controller built by show().
    for (const char* answer : {"CANCEL", "DELETE"}) {
        plat::AlertPresenter::setTestResponder(
            [answer](const plat::Alert& alert) { return alert.indexOfAction(QString::fromUtf8(answer)); });
        show();
        auto* card = list->card(1);
        ASSERT_EQ(card->ph->songName, QStringLiteral("Autumn Song"));
        click(card->openButton);
        // Row 1 is Autumn Song, one of the user's own songs, so its trash button shows.
        ASSERT_FALSE(card->trashButton()->isHidden()) << "a user's song has a delete button";
        click(card->trashButton());
        // A second drain lets the applyFilters call queued by the DELETE action run.
        drainMainQueue();
        EXPECT_EQ(deleter.askedToDelete.last(), QStringLiteral("id000000002"));
        if (QByteArray(answer) == "CANCEL") {
            EXPECT_EQ(list->foundLabel->text(), QStringLiteral("6 found"));
            continue;
        }
        EXPECT_EQ(list->foundLabel->text(), QStringLiteral("5 found"));
        EXPECT_FALSE(rows().contains(QStringLiteral("Autumn Song")));
    }
    // The responder is reset so that later tests do not get these answers.
    plat::AlertPresenter::setTestResponder({});
}

TEST_F(QRVSongListTableViewControllerTest, ReadsTheCatalogueFileAgainEachTimeItLoads)
{
    show();
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("6 found"));
    // The second show() builds a new controller, which picks up the catalogue written here.
    songlibrary::storeCatalogue({header("id000000009", "Written Later")});
    show();
    EXPECT_EQ(rows(), (QStringList{"Written Later"}));
}

TEST_F(QRVSongListTableViewControllerTest, RebuildIsRequestedAfterTheEventAndRowsFollowOnlyAtTheNextApplyFilters)
{
    show();
    rebuilder.onRequest = [this] { list->catalogueMaster->songsList = {header("id000000010", "Rebuilt Song")}; };
    // Called directly with the button; the request is queued, so no rebuild runs during the call.
    list->rebuildCatalogue(list->rebuildButton);
    EXPECT_EQ(rebuilder.requests, 0) << "not inside the button's event";
    drainMainQueue();
    EXPECT_EQ(rebuilder.requests, 1);
    // onRequest replaced the catalogue, but the rows and the count stay as they were until
    // applyFilters runs.
    EXPECT_EQ(list->foundLabel->text(), QStringLiteral("6 found"));
    EXPECT_EQ(list->tabla->numberOfRows(), 6);
    list->applyFilters();
    EXPECT_EQ(rows(), (QStringList{"Rebuilt Song"}));
}

TEST_F(QRVSongListTableViewControllerTest, FiltersStayWhileTheListIsKeptAndReappliedOnAppearing)
{
    show();
    click(list->jazzTheoryButton);
    list->hide();
    drainMainQueue();
    // Category 3 is given, and the flag keeps its default, so the song passes the Jazz Theory
    // filter.
    list->catalogueMaster->songsList.push_back(header("id000000011", "Theory Two", "Me", 3));
    list->show();
    drainMainQueue();
    EXPECT_EQ(list->filterLabel->text(), QStringLiteral("Jazz Theory"));
    // The kept controller still has its category filter; showing it again filters again and takes
    // in the new song, in title order.
    EXPECT_EQ(rows(), (QStringList{"Another Tritone", "Theory Two", "Tritone Study"}));
}

TEST_F(QRVSongListTableViewControllerTest, ReturnKeyEndsEditingOfTheSearchField)
{
    show();
    list->activateWindow();
    // The window has to be active before the field can take focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
    list->searchTextField->setFocus();
    ASSERT_TRUE(list->searchTextField->hasFocus());
    QTest::keyClicks(list->searchTextField, QStringLiteral("blue"));
    QTest::keyClick(list->searchTextField, Qt::Key_Return);
    // Return takes focus away from the field, but its text and the search remain.
    EXPECT_FALSE(list->searchTextField->hasFocus());
    EXPECT_EQ(list->searchTextField->text(), QStringLiteral("blue")) << "the search stays";
}

} // namespace
