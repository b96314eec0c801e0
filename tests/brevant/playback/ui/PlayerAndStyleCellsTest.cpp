/*
 * Checks the voicings player cell, the players menu and the style cell against the shared status,
 * pair voicings, chord player and grooves singletons. The PlayerCell fixture resets the conductor
 * settings and installs a guitar profile named Wes as the current player. Each test then writes
 * the status fields it reads, builds a cell, and calls updateUI after changing shared state so the
 * cell shows it again. Range sliders show MIDI bounds shifted down by the transposition and store
 * them shifted back up. CatalogueRequests records how often the cell asks its delegate for the
 * players catalogue.
 */
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/menus/ui/QRVMapSoundTableViewCell.h"
#include "Brevant/menus/ui/QRVStyleTableViewCell.h"
#include "Brevant/playback/QRVGroove.h"
#include "Brevant/playback/QRVGrooves.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/playback/ui/QRVPlayerTableViewCell.h"
#include "Brevant/playback/ui/QRVPlayersMenuViewController.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/shell/ui/QRVScreenRegistry.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/ui/Button.h"

#include <gtest/gtest.h>

namespace {

// Only showVoicingPlayersCatalog is counted; the other callbacks do nothing.
class CatalogueRequests : public QRVMapChangesDelegate {
public:
    // Incremented on each catalogue request so a test can check that an action reached the
    // delegate exactly once.
    int catalogues = 0;
    void mapChordColorsChanged() override { }
    void mapColorThemeChanged() override { }
    void mapLevelChanged() override { }
    void mapChordSymbolsChanged() override { }
    void mapFontSizeChanged(int, double, double) override { }
    void mapTemplateChanged(int) override { }
    void showVoicingPlayersCatalog() override { ++catalogues; }
    void voicingPlayersChanged(int) override { }
    void cadencesVisibilityChanged() override { }
    void progressionFunctionsVisibilityChanged() override { }
};

class PlayerCell : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVCondutorGlobalSettings::resetShared();
        master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
        QRVVoicingPlayerProfile profile;
        profile.name = QStringLiteral("Wes");
        profile.descripcion = QStringLiteral("Octaves and drop-2 shapes");
        profile.isGuitar = true;
        // The cell reads this profile when it is built, so it must be in place before any cell is
        // constructed.
        master->curPlayer = profile;
    }
    std::shared_ptr<QRVPairVoicingsMaster> master;
    // Not reset in SetUp, so each test sets the status fields it checks before building the cell.
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
};

TEST_F(PlayerCell, ShowsThePlayerAndItsInstrument)
{
    QRVPlayerTableViewCell cell;
    EXPECT_EQ(cell.playerTitle->text(), "Voicings Player: Wes");
    EXPECT_EQ(cell.playerNameLabel->text(), "Wes");
    EXPECT_EQ(cell.playerDescripcionLabel->text(), "Octaves and drop-2 shapes");
    EXPECT_EQ(cell.forcePlayersLabel->text(), "Force Wes to play all chords");
    // A guitar profile picks the guitars image; clearing isGuitar and calling updateUI switches it
    // to pianokeys.
    EXPECT_EQ(cell.instrumentImageName(), "guitars");
    EXPECT_EQ(cell.rangeSlider->titulo->text(), "Top Range (60 = Middle C)");
    EXPECT_EQ(cell.minRangeSlider->titulo->text(), "Low range (40 = open E)");

    master->curPlayer->isGuitar = false;
    cell.updateUI();
    EXPECT_EQ(cell.instrumentImageName(), "pianokeys");
    EXPECT_EQ(cell.openHeight(), 500.0);
    EXPECT_EQ(cell.helpTipID(), 90);
}

TEST_F(PlayerCell, RangeIsShownTransposedAndStoredBeforeTransposition)
{
    QRVCondutorGlobalSettings::shared().transposition = 2;
    status.nonTransposedVoicingsMaxMidi = 84;
    status.nonTransposedVoicingsMinMidi = 40;
    QRVPlayerTableViewCell cell;
    // Shown value = stored value minus transposition: 84 − 2 = 82 and 40 − 2 = 38.
    EXPECT_FLOAT_EQ(cell.rangeSlider->floatValue(), 82.0f);
    EXPECT_FLOAT_EQ(cell.minRangeSlider->floatValue(), 38.0f);

    cell.rangeSlider->setFloatValue(80.0f);
    cell.changeRangeAction(cell.rangeSlider);
    // The stored bound is the shown value plus the transposition, so the
    // next refresh shows what the user chose.
    EXPECT_EQ(status.nonTransposedVoicingsMaxMidi, 82);
    cell.updateUI();
    EXPECT_FLOAT_EQ(cell.rangeSlider->floatValue(), 80.0f);

    cell.minRangeSlider->setFloatValue(45.6f);
    cell.changeRangeAction(cell.minRangeSlider);
    // 45.6 + 2 = 47.6 is stored as 47, so the fraction is dropped rather than rounded.
    EXPECT_EQ(status.nonTransposedVoicingsMinMidi, 47);
}

TEST_F(PlayerCell, AnOutOfRangeBoundKeepsTheResetValue)
{
    status.nonTransposedVoicingsMaxMidi = 84;
    QRVPlayerTableViewCell cell;
    // The reset value is taken from the stored maximum when the cell is built.
    EXPECT_FLOAT_EQ(cell.rangeSlider->snapTo, 84.0f);
    // 120 is beyond the slider's range: the reset value stays 84 and the slider sits at its
    // maximum.
    status.nonTransposedVoicingsMaxMidi = 120;
    cell.updateUI();
    EXPECT_FLOAT_EQ(cell.rangeSlider->snapTo, 84.0f);
    EXPECT_FLOAT_EQ(cell.rangeSlider->floatValue(), cell.rangeSlider->maximumValue());
    // Reset writes the kept 84 back, replacing the out-of-range 120.
    cell.resetAction(cell.rangeSlider);
    EXPECT_EQ(status.nonTransposedVoicingsMaxMidi, 84);
}

TEST_F(PlayerCell, SwitchesWriteTheStatusAndTheListAsksTheDelegate)
{
    status.prioritizeSameVoicing = false;
    status.bassUsesChromaticeApproaches = true;
    QRVPlayerTableViewCell cell;
    // addMissingNotes lives on the chord player, not the status, and the switch shows it only
    // after updateUI.
    QRVProgressionChordMidiPlayer::shared().addMissingNotes = true;
    cell.updateUI();
    EXPECT_TRUE(cell.addMissingSwitch->isChecked());
    cell.addMissingSwitch->setChecked(false);
    EXPECT_FALSE(QRVProgressionChordMidiPlayer::shared().addMissingNotes);
    // Each switch writes its own status flag straight away, with no updateUI call.
    cell.sameVoicingsPrioritySwitch->setChecked(true);
    cell.bassChromaticSwitch->setChecked(false);
    EXPECT_TRUE(status.prioritizeSameVoicing);
    EXPECT_FALSE(status.bassUsesChromaticeApproaches);

    cell.loadPlayersListAction(nullptr); // no delegate: nothing
    CatalogueRequests requests;
    cell.delegate = &requests;
    // Once a delegate is set, the same action asks it once for the players catalogue.
    cell.loadPlayersListAction(nullptr);
    EXPECT_EQ(requests.catalogues, 1);
}

TEST_F(PlayerCell, PlayersMenuHoldsTwoPlayerRowsAndTheMapSoundRow)
{
    // The map sound cell is the menus', built by the shell.
    QRVScreenRegistry::registerCells();
    // Three rows are expected: two player rows followed by the map sound row.
    QRVPlayersMenuViewController menu;
    menu.loadViewIfNeeded();
    EXPECT_EQ(menu.numberOfCells(), 3);
    for (int row : {0, 1})
        EXPECT_NE(dynamic_cast<QRVPlayerTableViewCell*>(menu.configuredCell({row, 0})), nullptr) << row;
    EXPECT_EQ(dynamic_cast<QRVPlayerTableViewCell*>(menu.configuredCell({2, 0})), nullptr);
    EXPECT_NE(dynamic_cast<QRVMapSoundTableViewCell*>(menu.configuredCell({2, 0})), nullptr);
}

TEST(QRVStyleTableViewCell, ShowsAGrooveAndMakesItCurrent)
{
    QRVGroovesMaster& master = QRVGroovesMaster::sharedGroovesMaster();
    const auto& list = master.drumsGrooves->meterList();
    // Needs at least two grooves so that index 1 is valid and differs from the wrap target 0.
    ASSERT_GE(list.size(), 2u);
    QRVStyleTableViewCell cell;
    // setStyle takes the index and shows that groove's name and its tempo boundaries.
    cell.setStyle(1);
    EXPECT_EQ(cell.styleIndex, 1);
    EXPECT_EQ(cell.styleName->text(), list[1]->name);
    EXPECT_TRUE(cell.groovesIntervalsLabel->text().startsWith("Tempo boundaries"));

    // An index at the list's count shows the first groove.
    cell.setStyle(qint64(list.size()));
    EXPECT_EQ(cell.styleIndex, 0);
    EXPECT_EQ(cell.styleName->text(), list[0]->name);

    // A current index other than the cell's 0 shows that loadStyle replaces it with the cell's
    // styleIndex.
    master.curGrooveIndex = 3;
    cell.loadStyle(cell.loadButton);
    EXPECT_EQ(master.curGrooveIndex, 0);
    // loadStyle also leaves the load button selected.
    EXPECT_TRUE(static_cast<plat::Button*>(cell.loadButton.data())->isSelected());
}

} // namespace
