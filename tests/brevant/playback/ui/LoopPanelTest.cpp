#include "Brevant/playback/ui/QRVLoopPanel.h"
#include "Brevant/shell/ui/QRVInterfaceFiles.h"
#include "Brevant/shell/ui/QRVLeadSheetAccess.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Brevant/shell/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/shell/ui/QRVSlider.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

// A lead sheet of a given number of bars that counts its loop refreshes.
class BarsLeadSheet : public plat::Screen, public QRVLeadSheetAccess {
public:
    static inline int bars = 12;
    static inline int refreshes = 0;
    int barCount() const override { return bars; }
    void updateLoopHighlight() override { ++refreshes; }
    void clearScore() override { }
    bool startPlayAlong(bool) override { return true; }
    bool startLoopPlayAlong(int, int) override { return true; }
    void stopPlayAlong() override { }
    void setAnnouncementDelegate(QRVMultiStaffAnnouncementDelegate*) override { }
};

class LoopPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVInterfaceFiles::registerScreen(QStringLiteral("QRVMultiSlashStaffViewController"),
                                          [] { return new BarsLeadSheet; });
        QRVSlashStaffViewSettigs::resetShared();
        BarsLeadSheet::bars = 12;
        BarsLeadSheet::refreshes = 0;
    }
    // Opens the panel the way the lead sheet does.
    void open()
    {
        panel.loadViewIfNeeded();
        panel.beginAppearanceTransition(true, false);
        panel.endAppearanceTransition();
    }
    QRVSlashStaffViewSettigs& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    QRVLoopPanel panel;
};

TEST_F(LoopPanelTest, OpeningSwitchesTheLoopOnWithAtLeastTwoBars)
{
    for (qint64 length : {0, 1}) {
        QRVSlashStaffViewSettigs::resetShared();
        QRVLoopPanel fresh;
        QRVSlashStaffViewSettigs& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        settings.loopBarLength = length;
        settings.repeatCount = 3;
        fresh.loadViewIfNeeded();
        fresh.beginAppearanceTransition(true, false);
        fresh.endAppearanceTransition();
        EXPECT_EQ(settings.loopBarLength, 2);
        EXPECT_EQ(fresh.amountOfMeasuresToLoopLabel->text(), "2");
        EXPECT_TRUE(settings.realIsLoopOn);
        EXPECT_EQ(settings.repeatCount, 50);
        EXPECT_EQ(settings.recoverRepeatCount, 3);
    }
}

TEST_F(LoopPanelTest, RepeatCountsFollowTheLoopButton)
{
    sss.repeatCount = 3;
    open();
    EXPECT_EQ(sss.repeatCount, 50);
    EXPECT_EQ(sss.recoverRepeatCount, 3);
    EXPECT_TRUE(panel.loopButton->isOn);

    panel.toggleLoopAction(panel.loopButton);
    EXPECT_FALSE(sss.realIsLoopOn);
    EXPECT_EQ(sss.repeatCount, 3);
    panel.toggleLoopAction(panel.loopButton);
    EXPECT_TRUE(sss.realIsLoopOn);
    EXPECT_EQ(sss.recoverRepeatCount, 3);
    EXPECT_EQ(sss.repeatCount, 30);
    EXPECT_GE(BarsLeadSheet::refreshes, 3);
}

TEST_F(LoopPanelTest, OpeningWhileTheLoopIsOnKeepsTheCountToRestore)
{
    sss.realIsLoopOn = true;
    sss.repeatCount = 30;
    sss.recoverRepeatCount = 4;
    open();
    EXPECT_EQ(sss.recoverRepeatCount, 4);
    EXPECT_EQ(sss.repeatCount, 50);
}

TEST_F(LoopPanelTest, StartingMeasureRoundsUpAndSnaps)
{
    sss.loopStartingBar = 2;
    open();
    QRVSlider* slider = panel.startingMeasureSlider;
    EXPECT_FLOAT_EQ(slider->minimumValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider->maximumValue(), 11.0f);
    EXPECT_FLOAT_EQ(slider->floatValue(), 3.0f);
    EXPECT_EQ(slider->titulo->text(), "Starting measure");

    slider->setFloatValue(4.2f);
    panel.valueChanged(slider);
    EXPECT_EQ(sss.loopStartingBar, 4);
    EXPECT_FLOAT_EQ(slider->floatValue(), 5.0f);
    EXPECT_FLOAT_EQ(slider->snapTo, 5.0f);

    slider->setFloatValue(9.0f);
    panel.resetAction(slider);
    EXPECT_EQ(sss.loopStartingBar, 4);
    EXPECT_FLOAT_EQ(slider->floatValue(), 5.0f);
}

TEST_F(LoopPanelTest, StepperBelowTwoStoresTwo)
{
    open();
    panel.measuresLoopsStepper->setValue(5);
    EXPECT_EQ(sss.loopBarLength, 5);
    panel.measuresLoopsStepper->setValue(1);
    EXPECT_EQ(sss.loopBarLength, 2);
    EXPECT_EQ(panel.amountOfMeasuresToLoopLabel->text(), "2");
}

TEST_F(LoopPanelTest, OneBarSongLeavesTheLoopAlone)
{
    BarsLeadSheet::bars = 1;
    sss.repeatCount = 3;
    open();
    EXPECT_FALSE(sss.realIsLoopOn);
    EXPECT_EQ(sss.repeatCount, 3);
    EXPECT_FALSE(panel.loopButton->isEnabled());
}

TEST_F(LoopPanelTest, CloseClearsTheOpenFlag)
{
    QRVMasterControllerManager::sharedManager().isLoopPanelOpen = true;
    open();
    panel.dismissAction(nullptr);
    EXPECT_FALSE(QRVMasterControllerManager::sharedManager().isLoopPanelOpen);
    // The loop stays as the panel left it.
    EXPECT_TRUE(sss.realIsLoopOn);
}

} // namespace
