/*
 * Checks the host screen that puts the map panel and the map menu side by side. Each test builds a
 * new host through open(), which sizes it, shows it and handles pending events before anything is
 * read. BREVANT_MAP_EDIT decides whether the editing menu is built, so the tests that set it unset
 * it again. Other tests drive the host as the level cell's delegate and as the target of a
 * function move, then read the image view's label layers.
 */
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVMapCellsMenuViewController.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapLevelsTableViewCell.h"
#include "Brevant/map/ui/QRVMapPanelHostScreen.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVMapMenuContentViewController.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class MapPanelHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The audio driver is set to none before anything else in the fixture runs, so every host
        // built later reads this value.
        qputenv("BREVANT_AUDIO_DRIVER", "none");
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        // The map menu and its map cells come from the shell.
        QRVScreenRegistry::registerScreens();
    }
    std::unique_ptr<QRVMapPanelHostScreen> open()
    {
        // The host is returned owned by the caller, so each test's host is destroyed when that
        // test ends.
        auto host = std::make_unique<QRVMapPanelHostScreen>();
        host->resize(1400, 700);
        host->show();
        // Events queued by resize and show are handled here, before a test reads the host's
        // geometry or its members.
        QCoreApplication::processEvents();
        return host;
    }
};

TEST_F(MapPanelHost, ShowsThePanelBesideTheMapMenuWithoutTheEditingCells)
{
    // Unset explicitly because an earlier test in the same process may have left it set; the host
    // built in open() reads it afterwards.
    qunsetenv("BREVANT_MAP_EDIT");
    auto host = open();
    ASSERT_TRUE(host->mapPanel);
    ASSERT_TRUE(host->mapMenu);
    EXPECT_FALSE(host->mapEditingMenu);
    EXPECT_EQ(host->mapMenu->numberOfCells(), 6);
    // QRect::right() is left plus width minus one, so adding one gives the first pixel past the
    // panel: the menu must start exactly there, with no gap and no overlap.
    EXPECT_EQ(host->mapPanel->geometry().right() + 1, host->mapMenu->geometry().left());
    EXPECT_TRUE(host->mapPanel->mapaImageView);
    EXPECT_EQ(host->mapMenu->objectName(), "QRVMapMenuContentViewController");
    EXPECT_NE(qobject_cast<QRVMapMenuContentViewController*>(host->mapMenu.data()), nullptr);
}

TEST_F(MapPanelHost, EditingCellsShowWhenAskedFor)
{
    // Set before open() so that the host built there has the editing menu, then unset at the end
    // for the tests that follow.
    qputenv("BREVANT_MAP_EDIT", "1");
    auto host = open();
    ASSERT_TRUE(host->mapEditingMenu);
    EXPECT_EQ(host->mapEditingMenu->numberOfCells(), 2);
    qunsetenv("BREVANT_MAP_EDIT");
}

TEST_F(MapPanelHost, ALevelChosenInTheCellReachesTheMap)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // Starting from level 7 with the song filter off, the click on the first level button must
    // hide every label whose minLevel is above 1.
    gms->curMapLevel = 7;
    gms->hideFunctionsNotInProgression = false;
    auto host = open();
    // Row 1 of the menu's table must be the levels cell, and its delegate must be the host, for a
    // level choice to reach the map panel.
    auto* cell = dynamic_cast<QRVMapLevelsTableViewCell*>(host->mapMenu->tabla->cellForRow(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->delegate, host.get());
    cell->levelButtonsArray[0]->click();
    const auto& entries = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
    const auto& labels = host->mapPanel->mapaImageView->mapChordLayersArray;
    // Label i belongs to data entry i by position: it is hidden exactly when that entry needs a
    // level above 1.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(labels[i].containerLayer->isHidden(), entries[i].chordFunctionData.minLevel > 1) << i;
}

TEST_F(MapPanelHost, AMovedFunctionMovesItsLabel)
{
    auto host = open();
    // Relative coordinates become image pixels: for an image of 1024 by 768, (0.5, 0.25) would put
    // label 3's container at (512, 192).
    host->mapFunctionMoved(3, 0.5, 0.25);
    const QRVChordInMap& label = host->mapPanel->mapaImageView->mapChordLayersArray[3];
    const QSizeF size = host->mapPanel->mapaImageView->imageSize();
    EXPECT_EQ(label.containerLayer->position(), QPointF(0.5 * size.width(), 0.25 * size.height()));
}

} // namespace
