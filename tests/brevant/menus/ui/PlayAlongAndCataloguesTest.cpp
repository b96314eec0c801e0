/*
 * Tests the play-along menu, the global settings menu, the styles list and the voicing players
 * catalogue by building their screens and cells directly, outside the running program. Cells are
 * produced through each menu's makeCell with an index path, the way the table asks for them. The
 * fixture resets the shared meter, the current groove index and the current map number before and
 * after every test, since the styles list, the styles title and the catalogue rows are read from
 * those singletons. Where a cell hands work to the main queue, the test runs drainMainQueue before
 * checking the result.
 */
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/menus/ui/QRVCompressorMixerTableViewCell.h"
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"
#include "Brevant/menus/ui/QRVMapTemplatesTableViewCell.h"
#include "Brevant/menus/ui/QRVGlobalSettingsMenuViewController.h"
#include "Brevant/menus/ui/QRVPlayAlongMenuContentViewController.h"
#include "Brevant/menus/ui/QRVStylesCatalogViewController.h"
#include "Brevant/menus/ui/QRVStylesPresetsTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTableViewCell.h"
#include "Brevant/menus/ui/QRVTempoTranspositionTableViewCell.h"
#include "Brevant/menus/ui/QRVVoicingPlayerTableViewCell.h"
#include "Brevant/menus/ui/VoicingsPlayersCatalogViewController.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/ui/QRVInstrumentsSoundTableViewCell.h"
#include "Brevant/playback/ui/QRVMIDIOutSettingsTableViewCell.h"
#include "Brevant/playback/ui/QRVMixerTableViewCell.h"
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "MenusTestSupport.h"
#include "Platform/ui/TableView.h"

#include <QLayout>
#include <QPointer>

namespace {

// Builds on the playback fixture and adds the menus' shared state. SetUp calls the base first,
// then resets; TearDown resets first, then calls the base.
class PlayAlongMenus : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The playback's cells come from the shell.
        QRVScreenRegistry::registerCells();
        // Puts the time signature back to its default so a meter set by one test does not choose
        // the styles list of the next.
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        // Groove 0 and map 1 are the baseline that the title and catalogue tests start from.
        grooves.curGrooveIndex = 0;
        status.curMapaInt = 1;
    }
    // Repeats the resets after the test, because tests such as TheStylesListFollowsTheMeter end
    // with the meter changed (there, on 4).
    void TearDown() override
    {
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        grooves.curGrooveIndex = 0;
        status.curMapaInt = 1;
        PlaybackFixture::TearDown();
    }
    // Returns the screen's direct child screens that qobject_cast to T, in child order. Children
    // of other types are skipped, so an empty vector means there are none of that type.
    template <typename T>
    static std::vector<T*> childrenOf(plat::Screen& screen)
    {
        std::vector<T*> found;
        for (plat::Screen* child : screen.childScreens())
            if (auto* typed = qobject_cast<T*>(child))
                found.push_back(typed);
        return found;
    }
    // These are references to process-wide singletons, so changes made in one test persist unless
    // SetUp and TearDown reset them.
    QRVGroovesMaster& grooves = QRVGroovesMaster::sharedGroovesMaster();
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
};

TEST_F(PlayAlongMenus, SevenRowsInOrderAndThePlayerRowGetsTheDelegate)
{
    QRVPlayAlongMenuContentViewController menu;
    menustest::RecordedMapChanges changes;
    menu.delegate = &changes;
    menu.loadViewIfNeeded();
    ASSERT_EQ(menu.numberOfCells(), 7);
    EXPECT_FALSE(menu.keepsOneCellOpen());
    // makeCell hands back a cell the caller must delete, so wrapping each one frees all seven when
    // the test ends.
    std::vector<std::unique_ptr<QRVExpandableTableViewCell>> cells;
    for (int row = 0; row < 7; ++row)
        cells.emplace_back(menu.makeCell(*menu.tabla, QRVIndexPath{row, 0}));
    EXPECT_NE(dynamic_cast<QRVTempoTableViewCell*>(cells[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<QRVMixerTableViewCell*>(cells[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<QRVCompressorMixerTableViewCell*>(cells[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<QRVStylesPresetsTableViewCell*>(cells[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<QRVTempoTranspositionTableViewCell*>(cells[4].get()), nullptr);
    auto* player = dynamic_cast<QRVPlayerTableViewCell*>(cells[5].get());
    ASSERT_NE(player, nullptr);
    // Of the seven rows, only the player row is checked for receiving the menu's map-changes
    // delegate.
    EXPECT_EQ(player->delegate, &changes);
    EXPECT_NE(dynamic_cast<QRVInstrumentsSoundTableViewCell*>(cells[6].get()), nullptr);
}

// Each time the styles row was produced a new list joined the menu and the
// old one stayed: one list per cell.
TEST_F(PlayAlongMenus, ProducingTheStylesRowAgainKeepsOneListInTheCell)
{
    QRVPlayAlongMenuContentViewController menu;
    menu.loadViewIfNeeded();
    // Row 3 is the styles row, and the cell already carries a styles list right after makeCell.
    auto* cell = static_cast<QRVStylesPresetsTableViewCell*>(menu.makeCell(*menu.tabla, QRVIndexPath{3, 0}));
    // The QPointer goes null once the list it points to is destroyed, which is how the test sees
    // the first list go away.
    QPointer<QRVStylesCatalogViewController> first = cell->stylesListController;
    ASSERT_TRUE(first);
    // Embedding twice must replace the list each time rather than add one. The old list is only
    // gone after the main queue runs, hence the drain before the checks.
    menu.embedStylesList(cell);
    menu.embedStylesList(cell);
    menustest::drainMainQueue();
    EXPECT_FALSE(first);
    EXPECT_EQ(childrenOf<QRVStylesCatalogViewController>(menu).size(), 1u);
    EXPECT_EQ(cell->stylesContainerView->findChildren<QRVStylesCatalogViewController*>().size(), 1);
    // Deleting the cell must take its list out of the menu's children as well, again only after
    // the queue runs.
    delete cell;
    menustest::drainMainQueue();
    EXPECT_TRUE(childrenOf<QRVStylesCatalogViewController>(menu).empty());
}

TEST_F(PlayAlongMenus, TheStylesListFollowsTheMeter)
{
    struct Case {
        qint64 meter;
        bool threeFour;
    };
    const QRVGrooves& drums = *grooves.drumsGrooves;
    // The case table pairs time-signature value 2 with the 3/4 grooves, and values 1 and 4 with
    // the 4/4 grooves.
    for (const Case& c : {Case{2, true}, Case{1, false}, Case{4, false}}) {
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(c.meter);
        const auto& expected = c.threeFour ? drums.grooves34 : drums.grooves44;
        ASSERT_FALSE(expected.empty());
        // A fresh list and a fresh cell are built for each case, so both read the meter just set.
        // The row count must match that meter's list, and the cell's title must name its first
        // groove.
        QRVStylesCatalogViewController list;
        list.loadViewIfNeeded();
        EXPECT_EQ(list.numberOfCells(), int(expected.size())) << c.meter;
        QRVStylesPresetsTableViewCell cell;
        EXPECT_EQ(cell.titleLabel->text(), "Groove: " + expected.front()->name) << c.meter;
    }
}

TEST_F(PlayAlongMenus, AStyleChosenBeforeTheCellOpenedLeavesTheTitleAfterwardsTheTitleFollows)
{
    QRVPlayAlongMenuContentViewController menu;
    menu.loadViewIfNeeded();
    std::unique_ptr<QRVStylesPresetsTableViewCell> cell(
        static_cast<QRVStylesPresetsTableViewCell*>(menu.makeCell(*menu.tabla, QRVIndexPath{3, 0})));
    const auto& list = QRVStylesCatalogViewController::groovesOfCurrentMeter();
    ASSERT_GE(list.size(), 3u);
    const QString title = cell->titleLabel->text();
    // The list is reached through the cell while it is still closed. reloadData fills its table so
    // that cellForRow(2) returns a row.
    auto* list1 = cell->stylesListController.data();
    list1->tabla->reloadData();
    auto* style = qobject_cast<QRVStyleTableViewCell*>(list1->tabla->cellForRow(2));
    ASSERT_NE(style, nullptr);
    // Loading row 2 from the closed cell sets the current groove index to 2, but the cell's title
    // keeps the text it had.
    style->loadStyle(style->loadButton);
    EXPECT_EQ(grooves.curGrooveIndex, 2);
    EXPECT_EQ(cell->titleLabel->text(), title);

    // Once the cell is open, loading row 1 sets the index to 1 and retitles the cell with the name
    // of list[1].
    cell->setOpen(true);
    style = qobject_cast<QRVStyleTableViewCell*>(cell->stylesListController->tabla->cellForRow(1));
    ASSERT_NE(style, nullptr);
    style->loadStyle(style->loadButton);
    EXPECT_EQ(grooves.curGrooveIndex, 1);
    EXPECT_EQ(cell->titleLabel->text(), "Groove: " + list[1]->name);
    // The open height of 380 and help tip 33 are the values this cell reports.
    EXPECT_EQ(cell->openHeight(), 380.0);
    EXPECT_EQ(cell->helpTipID(), 33);
}

// An index outside the meter's list names no groove.
TEST_F(PlayAlongMenus, AStyleIndexOutsideTheMetersListLeavesTheTitle)
{
    QRVStylesPresetsTableViewCell cell;
    const QString title = cell.titleLabel->text();
    const qint64 count = qint64(QRVStylesCatalogViewController::groovesOfCurrentMeter().size());
    // count, count + 5 and -1 all fall outside 0..count-1. For each, styleChanged must leave the
    // title unchanged.
    for (qint64 index : {count, count + 5, qint64(-1)}) {
        cell.styleChanged(index);
        EXPECT_EQ(cell.titleLabel->text(), title) << index;
    }
}

TEST_F(PlayAlongMenus, LeavingTheMenuWithTheTranspositionCellOpenLeavesNoListener)
{
    QRVPlayAlongMenuContentViewController menu;
    // The menu is sized and shown so its table lays out rows, which makes row 4, the transposition
    // cell, exist.
    menu.resize(360, 800);
    menu.show();
    menustest::drainMainQueue();
    auto* transposition = qobject_cast<QRVTempoTranspositionTableViewCell*>(menu.tabla->cellForRow(4));
    ASSERT_NE(transposition, nullptr);
    // Opening the transposition cell registers it as the modulation master's play-along keyboard
    // delegate.
    transposition->openCell();
    menustest::drainMainQueue();
    EXPECT_EQ(QRVModulationMaster::sharedModulationMaster().modulationPlayalongKeyboardDelegate,
              static_cast<QRVModulationDelegate*>(transposition));
    // Hiding the menu must clear that delegate, so the master keeps no pointer to the cell.
    menu.hide();
    menustest::drainMainQueue();
    EXPECT_EQ(QRVModulationMaster::sharedModulationMaster().modulationPlayalongKeyboardDelegate, nullptr);
}

TEST_F(PlayAlongMenus, TheGlobalSettingsMenuHoldsOnlyTheMidiOutCell)
{
    QRVGlobalSettingsMenuViewController menu;
    menu.loadViewIfNeeded();
    EXPECT_EQ(menu.numberOfCells(), 1);
    std::unique_ptr<QRVExpandableTableViewCell> cell(menu.makeCell(*menu.tabla, QRVIndexPath{0, 0}));
    EXPECT_NE(dynamic_cast<QRVMIDIOutSettingsTableViewCell*>(cell.get()), nullptr);
}

TEST_F(PlayAlongMenus, TheCatalogueListsTheCurrentStylesPlayersAndNoneForAStyleWithout)
{
    // More than two maps of profiles are required, so that index 2 exists.
    auto master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    ASSERT_GT(master->playerProfilesByMap().size(), 2u);
    VoicingsPlayersCatalogViewController catalogue;
    catalogue.loadViewIfNeeded();
    // The catalogue reads the map number when asked for its rows, so setting it after
    // loadViewIfNeeded still selects list [2].
    status.curMapaInt = 2;
    const auto& players = master->playerProfilesByMap()[2].playerProfiles;
    ASSERT_FALSE(players.empty());
    EXPECT_EQ(catalogue.numberOfCells(), int(players.size()));
    // The last row must show the last profile's name in both labels, along with its description.
    // The row's delegate is the catalogue itself.
    std::unique_ptr<QRVVoicingPlayerTableViewCell> cell(static_cast<QRVVoicingPlayerTableViewCell*>(
        catalogue.makeCell(*catalogue.tabla, QRVIndexPath{int(players.size()) - 1, 0})));
    EXPECT_EQ(cell->playerNameLabel->text(), players.back().name);
    EXPECT_EQ(cell->titleLabel->text(), players.back().name);
    EXPECT_EQ(cell->playerDescripcionLabel->text(), players.back().descripcion);
    EXPECT_EQ(cell->delegate, static_cast<QRVMapChangesDelegate*>(&catalogue));

    // Clearing the list gives zero rows. The saved list is put back before the next check.
    const auto saved = master->playerProfilesByMap()[2].playerProfiles;
    master->playerProfilesByMap()[2].playerProfiles.clear();
    EXPECT_EQ(catalogue.numberOfCells(), 0);
    master->playerProfilesByMap()[2].playerProfiles = saved;
    // A map number with no profiles, here 99, also gives zero rows.
    status.curMapaInt = 99;
    EXPECT_EQ(catalogue.numberOfCells(), 0);
    EXPECT_EQ(catalogue.headerHeight(), 55.0);
}

TEST_F(PlayAlongMenus, APlayerRowShowsItsInstrument)
{
    auto master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    auto& players = master->playerProfilesByMap()[1].playerProfiles;
    ASSERT_FALSE(players.empty());
    // The first profile of map 1 is changed in place on the shared master, so it is copied here
    // and restored at the end.
    const auto saved = players[0];
    // isGuitar true must pick the image "guitars" and false must pick "pianokeys"; in both cases a
    // pixmap must actually load.
    for (const auto& [guitar, image] : std::vector<std::pair<bool, QString>>{{true, "guitars"}, {false, "pianokeys"}}) {
        players[0].isGuitar = guitar;
        QRVVoicingPlayerTableViewCell cell;
        cell.playerIndex = 0;
        cell.refreshPlayer();
        EXPECT_EQ(cell.instrumentImageName(), image);
        EXPECT_FALSE(cell.imagenInstrument->pixmap().isNull());
    }
    players[0] = saved;
}

// The picker rows (a voicing player, the map templates, the map
// configuration) start their controls 4 below the header and 16 in from the
// left, so that an open row of one reads like an open row of another.
TEST_F(PlayAlongMenus, PickerRowsStartTheirControlsAtTheSamePlaceBelowTheHeader)
{
    QRVVoicingPlayerTableViewCell player;
    QRVMapTemplatesTableViewCell templates;
    QRVMapConfigurationTableViewCell configuration;
    struct Case {
        const char* name;
        QRVExpandableTableViewCell* cell;
        QWidget* control; // a control of the row's first line
    };
    for (const Case& c : {Case{"player", &player, player.imagenInstrument},
                          Case{"templates", &templates, templates.infoLabel},
                          Case{"configuration", &configuration, configuration.functionalButton.data()}}) {
        ASSERT_NE(c.control, nullptr) << c.name;
        c.cell->resize(360, int(c.cell->openHeight()));
        c.cell->show();
        // The control's parent widget holds the row's first-line controls. Its layout is activated
        // so child positions are computed before they are read.
        QWidget* area = c.control->parentWidget();
        ASSERT_NE(area->layout(), nullptr) << c.name;
        area->layout()->activate();
        // Starts from the area's full size and shrinks to the smallest x and y among the visible
        // direct children, which gives the top-left corner of the controls.
        int top = area->height();
        int left = area->width();
        for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(area))
                continue;
            top = std::min(top, child->y());
            left = std::min(left, child->x());
        }
        // Mapped into cell coordinates, that corner must be (16, 54): 16 in from the left and 4
        // below the 50 the test allows for the header.
        const QPoint origin = area->mapTo(c.cell, QPoint(left, top));
        EXPECT_EQ(origin, QPoint(16, 50 + 4)) << c.name;
    }
}

TEST_F(PlayAlongMenus, AChosenPlayerReachesTheMainScreenThroughTheCatalogueOnTheMainQueue)
{
    menustest::RecordedMapChanges main;
    VoicingsPlayersCatalogViewController catalogue;
    catalogue.delegate = &main;
    QRVVoicingPlayerTableViewCell cell;
    cell.playerIndex = 1;
    cell.delegate = &catalogue;
    // The click selects the button at once, but the catalogue passes the choice on only when the
    // main queue runs. That is why calls is still empty before the drain.
    cell.loadButton->click();
    EXPECT_TRUE(cell.loadButton->isSelected());
    EXPECT_TRUE(main.calls.empty());
    menustest::drainMainQueue();
    // The cell's playerIndex, 1, arrives as the argument of the forwarded call.
    EXPECT_EQ(main.calls, std::vector<QString>{"voicingPlayersChanged 1"});
    // showVoicingPlayersCatalog is forwarded straight away, with no drain needed.
    catalogue.showVoicingPlayersCatalog();
    EXPECT_EQ(main.calls.back(), "showVoicingPlayersCatalog");

    // Without a delegate the button only flashes.
    QRVVoicingPlayerTableViewCell alone;
    // A cell with no delegate still selects its button, but nothing new reaches main: calls stays
    // at its two entries.
    alone.loadButton->click();
    EXPECT_TRUE(alone.loadButton->isSelected());
    menustest::drainMainQueue();
    EXPECT_EQ(main.calls.size(), 2u);
}

} // namespace
