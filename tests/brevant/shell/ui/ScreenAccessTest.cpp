// The ways shell hands one subsystem's screens to another's: the cells
// registered by name, and the calls of the map screen and of the inversions
// panel that the lead sheet, the history staff and the song editor make.
#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/controls/ui/QRVInversionsPanelAccess.h"
#include "Brevant/controls/ui/QRVMapScreenAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "brevant/shell/ui/ProgramWithMap.h"

#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace {

class CountedCell : public QRVExpandableTableViewCell { };

TEST(QRVCellFiles, BuildsTheRegisteredCellAndAnEmptyNamedOneOtherwise)
{
    const QString name = QStringLiteral("ScreenAccessTestCell");
    // A name never registered still yields a cell: the plain QRVExpandableTableViewCell, whose
    // object name is set to the name asked for.
    std::unique_ptr<QRVExpandableTableViewCell> empty(QRVCellFiles::instantiate(name));
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(QRVCellFiles::isRegistered(name));
    EXPECT_EQ(typeid(*empty), typeid(QRVExpandableTableViewCell));
    EXPECT_EQ(empty->objectName(), name);

    // built counts calls of the registered function, so the test can show that each instantiate
    // calls it once and that the later empty registration calls it no more.
    int built = 0;
    QRVCellFiles::registerCell(name, [&built] {
        ++built;
        return new CountedCell;
    });
    std::unique_ptr<QRVExpandableTableViewCell> first(QRVCellFiles::instantiate(name));
    std::unique_ptr<QRVExpandableTableViewCell> second(QRVCellFiles::instantiate(name));
    EXPECT_NE(dynamic_cast<CountedCell*>(first.get()), nullptr);
    EXPECT_NE(first, second) << "a new cell each time";
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(first->objectName().isEmpty()) << "a registered cell keeps the name it gives itself";

    // A registration without a function gives the empty cell again.
    QRVCellFiles::registerCell(name, QRVCellFiles::Factory{});
    std::unique_ptr<QRVExpandableTableViewCell> again(QRVCellFiles::instantiate(name));
    EXPECT_EQ(typeid(*again), typeid(QRVExpandableTableViewCell));
    // built stays at 2 because the empty registration replaces the counting function instead of
    // sitting beside it.
    EXPECT_EQ(built, 2);
}

class ScreenAccess : public launched::ProgramWithMap { };

TEST_F(ScreenAccess, TheMapScreenAnswersForItsViewAndItsLabels)
{
    ASSERT_TRUE(start());
    plat::Screen* mapScreen = main->mapControllerIfOpen();
    // of() is asked twice for the same screen below and must hand back this same pointer both
    // times.
    QRVMapScreenAccess* map = QRVMapScreenAccess::of(mapScreen);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(QRVMapScreenAccess::of(mapScreen), map) << "one access per screen";
    EXPECT_EQ(QRVMapScreenAccess::of(main), nullptr) << "the main screen is no map";
    EXPECT_EQ(QRVMapScreenAccess::of(nullptr), nullptr);

    // The access hands out the view's own label array, so the indexes used below are exactly those
    // of mapView.
    ASSERT_EQ(map->chordLabels(), &mapView->mapChordLayersArray);
    const qint64 count = qint64(mapView->mapChordLayersArray.size());
    // Both ends just outside the range: with 12 labels this tries -1 and 12, and neither may be
    // refreshed.
    for (qint64 outside : {qint64(-1), count})
        EXPECT_FALSE(map->refreshChordLabel(outside)) << outside;
    // A label written over is drawn again from the display settings.
    QRVChordInMap& label = mapView->mapChordLayersArray[3];
    // Index 3 needs at least four chord labels on the map; the text is kept so the refresh can be
    // checked against it.
    const QString shown = label.chordSymbolLayer->string();
    label.setLabelText(QStringLiteral("X"));
    EXPECT_TRUE(map->refreshChordLabel(3));
    EXPECT_EQ(label.chordSymbolLayer->string(), shown);

    // Every valid index must agree with isAvailableArray, and the two indexes just past either end
    // answer false.
    for (qint64 i = 0; i < qint64(mapView->isAvailableArray.size()); ++i)
        EXPECT_EQ(map->isChordAvailable(i), bool(mapView->isAvailableArray[size_t(i)])) << i;
    EXPECT_FALSE(map->isChordAvailable(qint64(mapView->isAvailableArray.size())));
    EXPECT_FALSE(map->isChordAvailable(-1));
}

TEST_F(ScreenAccess, TheInversionsPanelOfTheMainScreenLightsTheInversionAsked)
{
    ASSERT_TRUE(start());
    // ofMainScreen reaches the panel through the main screen; of(panel) below must reach the same
    // access.
    QRVInversionsPanelAccess* inversions = QRVInversionsPanelAccess::ofMainScreen();
    ASSERT_NE(inversions, nullptr);
    QRVInversionsViewController* panel = main->inversionsPanelVC;
    EXPECT_EQ(QRVInversionsPanelAccess::of(panel), inversions) << "one access per panel";
    EXPECT_EQ(QRVInversionsPanelAccess::of(main), nullptr);

    // Asking for inversion 2 lights only the second-inversion button, so root goes dark.
    inversions->selectInversionButton(2);
    EXPECT_TRUE(panel->secondInversionButton->isSelected());
    EXPECT_FALSE(panel->rootButton->isSelected());
    // The basses told: the panel shows the motion from G to C.
    inversions->detectBassMotion(-1);
    inversions->detectBassMotion(7);
    inversions->detectBassMotion(0);
    // Only the last bass told, 0, is kept as the one last played.
    EXPECT_EQ(panel->lastMidiBassPlayed, 0);
    // The expected image comes from the same bassMotionKind lookup for the previous bass 7 and the
    // new one 0; ASSERT_GE keeps the bassImages index from going negative.
    const int kind = QRVInversionsViewController::bassMotionKind(7, 0);
    ASSERT_GE(kind, 0);
    EXPECT_EQ(panel->shownBassImage(), panel->bassImages[kind]);
}

} // namespace
