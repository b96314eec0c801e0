#include "Brevant/map/ui/QRVMapColorsTableViewCell.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <QTest>
#include <gtest/gtest.h>

// The colours cell's customise row: "Customize" and the two-fives colours
// switch stand side by side, and each answers only its own clicks.
namespace {

TEST(MapColoursCellLayout, ACustomizeClickOpensTheViewAndLeavesTheTwoFivesSwitchAlone)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->isPairColorsOn = false;
    QRVMapColorsTableViewCell cell;
    cell.resize(340, 518);
    cell.show();
    for (const bool open : {false, true}) {
        if (open != cell.isAdvancedViewOpen) {
            // The click goes to whatever lies uppermost under the label.
            const QPoint point = cell.customizeImage->geometry().center();
            QWidget* target = cell.childAt(point);
            ASSERT_NE(target, nullptr);
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&cell, point));
        }
        ASSERT_EQ(cell.isAdvancedViewOpen, open);
        EXPECT_FALSE(cell.customizeImage->geometry().intersects(cell.colorsEnableSwitch->geometry()))
            << (open ? "open" : "closed");
        EXPECT_TRUE(QRect(0, 0, 340, int(cell.realMaxAltura)).contains(cell.colorsEnableSwitch->geometry()));
        EXPECT_FALSE(cell.colorsEnableSwitch->isChecked()) << (open ? "open" : "closed");
        EXPECT_FALSE(gms->isPairColorsOn);
    }
    // The switch itself still switches.
    QTest::mouseClick(cell.colorsEnableSwitch, Qt::LeftButton, Qt::NoModifier,
                      cell.colorsEnableSwitch->rect().center());
    EXPECT_TRUE(gms->isPairColorsOn);
    gms->isPairColorsOn = false;
}

// The cell lies on the menu's dark background: its texts are light.
TEST(MapColoursCellLayout, CustomizeAndTheSwitchAreWrittenLight)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVMapColorsTableViewCell cell;
    const QColor customize = cell.customizeImage->property("textColour").value<QColor>();
    EXPECT_GT(customize.lightnessF(), 0.8);
    EXPECT_GT(cell.colorsEnableSwitch->palette().color(QPalette::WindowText).lightnessF(), 0.8);
}

} // namespace
