/*
 * Checks how the loop panel changes the shared slash staff settings and its own controls. It
 * covers opening, the loop button, the starting bar slider, the bar count stepper and dismissing.
 * SetUp registers a factory so the screen named QRVMultiSlashStaffViewController is built as
 * BarsLeadSheet. Its static bar count and refresh counter let each test set the song length and
 * count highlight refreshes without holding the instance the panel creates. Each test starts from
 * reset settings and opens the panel by loading the view, then beginning and ending the appearance
 * transition, in that order.
 */
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/controls/ui/QRVSlider.h"
#include "Brevant/playback/ui/QRVLoopPanel.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/shell/ui/QRVMasterControllerManager.h"
#include "Platform/ui/Screen.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A lead sheet of a given number of bars that counts its loop refreshes.
class BarsLeadSheet : public plat::Screen, public QRVLeadSheetAccess {
public:
    // Static so SetUp and the tests can set it even though the panel builds its own instance
    // through the registered factory; SetUp puts it back to 12 before every test.
    static inline int bars = 12;
    // Incremented on each updateLoopHighlight call and reset to 0 in SetUp, so a test counts only
    // the refreshes its own actions cause.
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
        // The tests rely on the panel reaching its lead sheet through this registration: setting
        // BarsLeadSheet::bars to 1 is what disables the loop button in
        // OneBarSongLeavesTheLoopAlone.
        QRVInterfaceFiles::registerScreen(QStringLiteral("QRVMultiSlashStaffViewController"),
                                          [] { return new BarsLeadSheet; });
        // The settings are shared across the process, so without this reset one test's loop state
        // would carry into the next.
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

TEST_F(LoopPanelTest, OpeningShowsAtLeastTwoBarsAndLeavesTheLoopAsItWas)
{
    struct Case {
        qint64 length;
        bool loopOn;
        qint64 repeats;
    };
    // Lengths 0 and 1 are below the two-bar minimum and are expected to be raised to 2, while 3 is
    // kept; the loop flag and repeat counts vary to show opening leaves them alone whether the
    // loop is on or off.
    for (const Case& c : {Case{0, false, 3}, Case{1, false, 4}, Case{3, true, 30}}) {
        SCOPED_TRACE(c.length);
        // Each case resets the settings and builds a fresh panel so no earlier case's values carry
        // over.
        QRVSlashStaffViewSettigs::resetShared();
        QRVLoopPanel fresh;
        QRVSlashStaffViewSettigs& settings = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
        settings.loopBarLength = c.length;
        settings.realIsLoopOn = c.loopOn;
        settings.repeatCount = c.repeats;
        settings.recoverRepeatCount = 2;
        fresh.loadViewIfNeeded();
        fresh.beginAppearanceTransition(true, false);
        fresh.endAppearanceTransition();
        // The expected length is the stored one raised to at least 2, e.g. 0 gives 2 and 3 stays
        // 3.
        const qint64 shown = std::max<qint64>(c.length, 2);
        EXPECT_EQ(settings.loopBarLength, shown);
        EXPECT_EQ(fresh.amountOfMeasuresToLoopLabel->text(), QString::number(shown));
        EXPECT_EQ(settings.realIsLoopOn, c.loopOn);
        EXPECT_EQ(settings.repeatCount, c.repeats);
        EXPECT_EQ(settings.recoverRepeatCount, 2);
        EXPECT_EQ(fresh.loopButton->isOn, c.loopOn);
        EXPECT_EQ(fresh.loopButton->text(), c.loopOn ? "Stop looping" : "Loop these bars");
    }
}

TEST_F(LoopPanelTest, TheLoopButtonSwitchesTheLoopAndTheSongsRepeatsComeBack)
{
    // A song repeat count of 3 is the value the loop must hand back when it is switched off.
    sss.repeatCount = 3;
    open();
    EXPECT_FALSE(sss.realIsLoopOn);
    EXPECT_EQ(sss.repeatCount, 3);

    // Switching on saves the song's count 3 in recoverRepeatCount and sets repeatCount to 30,
    // while songRepeatCount() still reports 3.
    panel.toggleLoopAction(panel.loopButton);
    EXPECT_TRUE(sss.realIsLoopOn);
    EXPECT_TRUE(panel.loopButton->isOn);
    EXPECT_EQ(sss.recoverRepeatCount, 3);
    EXPECT_EQ(sss.repeatCount, 30);
    EXPECT_EQ(sss.songRepeatCount(), 3);
    // Switching off restores repeatCount from the saved 3.
    panel.toggleLoopAction(panel.loopButton);
    EXPECT_FALSE(sss.realIsLoopOn);
    EXPECT_EQ(sss.repeatCount, 3);
    // Switched on again, the count kept is still the song's.
    panel.toggleLoopAction(panel.loopButton);
    EXPECT_EQ(sss.recoverRepeatCount, 3);
    EXPECT_EQ(sss.repeatCount, 30);
    // Each of the three toggles is expected to refresh the lead sheet's loop highlight at least
    // once.
    EXPECT_GE(BarsLeadSheet::refreshes, 3);
}

TEST_F(LoopPanelTest, ClickingBesideTheBoxClosesThePanel)
{
    // Set by hand so the test can see a click outside the box clear it.
    QRVMasterControllerManager::sharedManager().isLoopPanelOpen = true;
    panel.resize(900, 700);
    panel.show();
    open();
    // The box must be short and lie wholly inside the 900 x 700 panel, so that a click near the
    // panel's corner can land outside it.
    const QRect box = panel.box->geometry();
    EXPECT_LT(box.height(), 200);
    EXPECT_TRUE(panel.rect().contains(box));
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, box.center() + QPoint(0, 0));
    EXPECT_TRUE(QRVMasterControllerManager::sharedManager().isLoopPanelOpen) << "a click in the box stays";
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(QRVMasterControllerManager::sharedManager().isLoopPanelOpen);
}

TEST_F(LoopPanelTest, StartingMeasureRoundsUpAndSnaps)
{
    // Stored bar 2 is shown as 3: the slider displays the stored value plus one.
    sss.loopStartingBar = 2;
    open();
    QRVSlider* slider = panel.startingMeasureSlider;
    EXPECT_FLOAT_EQ(slider->minimumValue(), 1.0f);
    // With the 12-bar song from SetUp, the slider runs from 1 to 11.
    EXPECT_FLOAT_EQ(slider->maximumValue(), 11.0f);
    EXPECT_FLOAT_EQ(slider->floatValue(), 3.0f);
    EXPECT_EQ(slider->titulo->text(), "First bar") << "bars, as the count beside it says";

    // 4.2 goes up to the shown bar 5, which is stored as 4 and also becomes the slider's reset
    // value.
    slider->setFloatValue(4.2f);
    panel.valueChanged(slider);
    EXPECT_EQ(sss.loopStartingBar, 4);
    EXPECT_FLOAT_EQ(slider->floatValue(), 5.0f);
    EXPECT_FLOAT_EQ(slider->snapTo, 5.0f);

    slider->setFloatValue(9.0f);
    // Reset drops the moved-to 9 and returns the slider to its snap value 5, leaving 4 stored.
    panel.resetAction(slider);
    EXPECT_EQ(sss.loopStartingBar, 4);
    EXPECT_FLOAT_EQ(slider->floatValue(), 5.0f);
}

TEST_F(LoopPanelTest, StepperBelowTwoStoresTwo)
{
    open();
    panel.measuresLoopsStepper->setValue(5);
    EXPECT_EQ(sss.loopBarLength, 5);
    // A length of 1 is stored and shown as 2, the same floor that opening applies.
    panel.measuresLoopsStepper->setValue(1);
    EXPECT_EQ(sss.loopBarLength, 2);
    EXPECT_EQ(panel.amountOfMeasuresToLoopLabel->text(), "2");
}

TEST_F(LoopPanelTest, OneBarSongLeavesTheLoopAlone)
{
    // A one-bar song leaves nothing to loop: the button is expected to be disabled, with the loop
    // flag and repeat count left as set.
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
    // The loop is switched on before dismissing to show that closing does not switch it off.
    panel.toggleLoopAction(panel.loopButton);
    panel.dismissAction(nullptr);
    EXPECT_FALSE(QRVMasterControllerManager::sharedManager().isLoopPanelOpen);
    // The loop stays as the panel left it.
    EXPECT_TRUE(sss.realIsLoopOn);
}

} // namespace
