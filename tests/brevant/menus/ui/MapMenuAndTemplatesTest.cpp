/*
 * Tests the map menu's six rows and the template cell. The MapMenu fixture registers the shell's
 * cells and starts each test at map 1, with no loaded song and no current player; loadSong then
 * loads a song with a given number of chords. The template cell lists one row per style map and
 * shows the current one. It hides its picker when there is no song with chords, and reports a
 * choice only to a delegate. The last test checks the pair row's text colour.
 */
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/map/ui/QRVMapColorsTableViewCell.h"
#include "Brevant/map/ui/QRVMapKeyTableViewCell.h"
#include "Brevant/map/ui/QRVMapLevelsTableViewCell.h"
#include "Brevant/map/ui/QRVPairTableViewCell.h"
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/menus/ui/QRVMapSoundTableViewCell.h"
#include "Brevant/menus/ui/QRVMapTemplatesTableViewCell.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "MenusTestSupport.h"
#include "Platform/graphics/SystemColors.h"

namespace {

class MapMenu : public playbacktest::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The map's cells come from the shell.
        QRVScreenRegistry::registerCells();
        // Later tests rely on starting at map 1, for example where the picker is expected at row
        // 1.
        status.curMapaInt = 1;
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        // With no current player, the header shows the piano image.
        QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayer.reset();
    }
    void TearDown() override
    {
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        status.curMapaInt = 1;
        PlaybackFixture::TearDown();
    }
    // A loaded song with that many chords.
    static void loadSong(int chords)
    {
        // Each chord is a bare stored function; the picker tests depend only on how many there
        // are.
        auto song = std::make_shared<QRVProgression>();
        for (int i = 0; i < chords; ++i)
            song->functionsList->list.push_back(
                std::make_shared<QRVStoredFunction>(nullptr, 0, 0, 0, 0, 0, false, false, 1920, i));
        QRVProgressions::sharedProgressions().loadedProgression = song;
    }
    // A reference to the process-wide status, so changes outlive the test unless TearDown resets
    // them.
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
};

TEST_F(MapMenu, SixRowsInOrderAndTheirDelegates)
{
    QRVMapMenuContentViewController menu;
    menustest::RecordedMapChanges changes;
    menu.delegate = &changes;
    menu.loadViewIfNeeded();
    ASSERT_EQ(menu.numberOfCells(), 6);
    // Built with makeCell outside the table, so the test owns the cells and deletes them at the
    // end.
    QRVExpandableTableViewCell* cells[6];
    for (int row = 0; row < 6; ++row)
        cells[row] = menu.makeCell(*menu.tabla, QRVIndexPath{row, 0});
    // Row order: templates, levels, key, configuration, colours, sound.
    auto* templates = dynamic_cast<QRVMapTemplatesTableViewCell*>(cells[0]);
    auto* levels = dynamic_cast<QRVMapLevelsTableViewCell*>(cells[1]);
    auto* configuration = dynamic_cast<QRVMapConfigurationTableViewCell*>(cells[3]);
    auto* colours = dynamic_cast<QRVMapColorsTableViewCell*>(cells[4]);
    ASSERT_TRUE(templates && levels && configuration && colours);
    EXPECT_NE(dynamic_cast<QRVMapKeyTableViewCell*>(cells[2]), nullptr);
    EXPECT_NE(dynamic_cast<QRVMapSoundTableViewCell*>(cells[5]), nullptr);
    // The four cells that take a delegate are given the menu's own delegate.
    for (QRVMapChangesDelegate* given :
         {templates->delegate, levels->delegate, configuration->delegate, colours->delegate})
        EXPECT_EQ(given, &changes);
    for (QRVExpandableTableViewCell* cell : cells)
        delete cell;
}

// When templateRows gets as many titles as files, it uses them as they are. With fewer, it reads
// each file through customMapNameParser. A file that gives no title shows the style's name and an
// empty description.
TEST(TemplateRows, OneRowPerMapFileAndAMapWithoutTitleShowsItsName)
{
    const QStringList files{"mapa1", "mapa2", "nosuchmap"};
    const QStringList names{"Jazz Standard", "Blues", "Lost"};
    // Three titles for three maps are taken as they stand.
    const std::vector<QRVCustomMapInfo> three{{"d1", "T1"}, {"d2", "T2"}, {"d3", "T3"}};
    const auto same = QRVMapTemplatesTableViewCell::templateRows(three, files, names);
    ASSERT_EQ(same.size(), 3u);
    EXPECT_EQ(same[2].title, "T3");
    // Fewer titles than maps: each file is read on its own, the one that
    // gives none shows the style's name.
    const auto rows = QRVMapTemplatesTableViewCell::templateRows({{"d1", "T1"}}, files, names);
    ASSERT_EQ(rows.size(), 3u);
    // The parser's shared list is filled by the templateRows call just above.
    const auto& read = customMapNameParser::shared().mapTitles;
    ASSERT_GE(read.size(), 2u);
    EXPECT_EQ(rows[0].title, read[0].title);
    EXPECT_EQ(rows[1].title, read[1].title);
    EXPECT_EQ(rows[2].title, "Lost");
    EXPECT_TRUE(rows[2].descripcion.isEmpty());
}

TEST_F(MapMenu, TheTemplateCellListsEveryStyleMapAndShowsTheCurrentOne)
{
    // The cell reads this at construction, so the picker row and both labels follow map 2.
    status.curMapaInt = 2;
    QRVMapTemplatesTableViewCell cell;
    ASSERT_EQ(cell.templates().size(), size_t(status.mapas.size()));
    EXPECT_EQ(cell.mapNamesPicker->count(), status.mapas.size());
    const QRVCustomMapInfo& t = cell.templates()[2];
    EXPECT_EQ(cell.selectedMapNameLevel->text(), "Music Style: " + t.title);
    EXPECT_EQ(cell.infoLabel->text(), "Style description: " + t.title + " Map: " + t.descripcion);
    EXPECT_EQ(cell.mapNamesPicker->currentRow(), 2);
    EXPECT_EQ(cell.openHeight(), 340.0);
    EXPECT_EQ(cell.helpTipID(), 40);
}

// The current map index comes from storage: one past the list must not be
// read as a template.
TEST_F(MapMenu, ACurrentMapOutsideTheListLeavesTheLabelsAndReadsNoRow)
{
    QRVMapTemplatesTableViewCell cell;
    const QString style = cell.selectedMapNameLevel->text();
    // The template count is one past the last valid index. Here, as with -1 below, the labels keep
    // what they showed.
    status.curMapaInt = qint64(cell.templates().size());
    cell.refreshTemplateInfo();
    EXPECT_EQ(cell.selectedMapNameLevel->text(), style);
    status.curMapaInt = -1;
    cell.refreshTemplateInfo();
    EXPECT_EQ(cell.selectedMapNameLevel->text(), style);
}

TEST_F(MapMenu, ThePickerIsHiddenWithoutASongOrWithoutChords)
{
    struct Case {
        const char* name;
        int chords; // -1: no song
        bool hidden;
    };
    // The song is cleared for each case, so an earlier case's song cannot stay loaded.
    for (const Case& c : {Case{"no song", -1, true}, Case{"no chords", 0, true}, Case{"chords", 3, false}}) {
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        if (c.chords >= 0)
            loadSong(c.chords);
        QRVMapTemplatesTableViewCell cell;
        EXPECT_EQ(cell.mapNamesPicker->isHidden(), c.hidden) << c.name;
        // The description and style lines show the template in every case.
        EXPECT_TRUE(cell.selectedMapNameLevel->text().startsWith("Music Style: ")) << c.name;
    }
}

TEST_F(MapMenu, OpeningReselectsTheTemplateChangedElsewhere)
{
    loadSong(2);
    QRVMapTemplatesTableViewCell cell;
    EXPECT_EQ(cell.mapNamesPicker->currentRow(), 1);
    // Changed outside the cell; opening it selects the new row and relabels.
    status.curMapaInt = 6;
    cell.setOpen(true);
    EXPECT_EQ(cell.mapNamesPicker->currentRow(), 6);
    EXPECT_EQ(cell.selectedMapNameLevel->text(), "Music Style: " + cell.templates()[6].title);
}

TEST_F(MapMenu, ChoosingATemplateRelabelsAndTellsTheDelegateOnlyWhenThereIsOne)
{
    loadSong(2);
    QRVMapTemplatesTableViewCell cell;
    // A choice made through the picker uses shorter labels than construction: "Style: " instead of
    // "Music Style: ", and no "Style description: ".
    cell.mapNamesPicker->setCurrentRow(3);
    const QRVCustomMapInfo& t = cell.templates()[3];
    EXPECT_EQ(cell.selectedMapNameLevel->text(), "Style: " + t.title);
    EXPECT_EQ(cell.infoLabel->text(), t.title + " Map: " + t.descripcion);
    EXPECT_EQ(status.curMapaInt, 1); // the cell stores nothing itself

    menustest::RecordedMapChanges changes;
    cell.delegate = &changes;
    // With a delegate set, the choice is passed on with its row; the row 3 change above passed on
    // nothing.
    cell.mapNamesPicker->setCurrentRow(4);
    EXPECT_EQ(changes.calls, std::vector<QString>{"mapTemplateChanged 4"});
}

TEST_F(MapMenu, TheHeaderShowsTheCurrentPlayersInstrument)
{
    QRVVoicingPlayerProfile guitar;
    guitar.isGuitar = true;
    // No player and a default profile both give "pianokeys"; only a guitar profile gives
    // "guitars". Every image must load.
    for (const auto& [player, image] : std::vector<std::pair<std::optional<QRVVoicingPlayerProfile>, QString>>{
             {std::nullopt, "pianokeys"},
             {QRVVoicingPlayerProfile{}, "pianokeys"},
             {guitar, "guitars"}}) {
        QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayer = player;
        QRVMapTemplatesTableViewCell cell;
        EXPECT_EQ(cell.headerImageName(), image);
        EXPECT_FALSE(cell.headerImageView->pixmap().isNull()) << image.toStdString();
    }
}

} // namespace

namespace {

TEST(PairRow, TheTextIsWhiteWhenChosenAndLightGreyOtherwise)
{
    QRVPairTableViewCell row;
    // The colour is checked in both directions, then again after turning selection back on.
    for (bool selected : {true, false, true}) {
        row.setSelected(selected);
        EXPECT_EQ(row.pairTextLabel->palette().color(QPalette::WindowText),
                  selected ? QColor(Qt::white) : plat::SystemColors::lightGray())
            << selected;
    }
}

} // namespace
