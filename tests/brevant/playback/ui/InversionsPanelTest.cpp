/*
 * Exercises the inversions panel controller: its static classification of the bass motion between
 * two MIDI notes, the run count the bass detector shows for equal motions in a row, the reset to
 * root position, and choosing an inversion with and without the lock and the pedal. Every test
 * builds a Panel, which zeroes the current inversion and the lock in the shared global music
 * settings and then loads the view. Each test therefore starts from root position and no lock,
 * whatever an earlier one left. The checks read button selection states, the detector's widgets
 * and the settings.
 */
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/playback/ui/QRVInversionsViewController.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"

#include <gtest/gtest.h>

namespace {

struct Panel {
    Panel()
    {
        gms->curInversion = 0;
        gms->lockInt = 0;
        panel.loadViewIfNeeded();
    }
    std::shared_ptr<QRVGlobalMusicSettings> gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    QRVInversionsViewController panel;

    // The inversion ids whose buttons are on.
    std::vector<int> lit() const
    {
        std::vector<int> ids;
        // A button's place in the array is its inversion id; the tests use 2 for the second
        // inversion and 4 for the pedal.
        for (size_t i = 0; i < panel.inversionsButtonArray.size(); ++i)
            if (panel.inversionsButtonArray[i]->isSelected())
                ids.push_back(int(i));
        return ids;
    }
};

TEST(QRVInversionsViewController, BassMotionKinds)
{
    struct Case {
        int previous, next, kind;
    };
    // The cases read motion by pitch class. Kind 2 is a fourth up (0 to 5, or 7 to 0). Kind 0 is a
    // step up of one or two semitones, and 11 to 0 wraps. Kind 1 is a step down of one or two.
    // Kind 3 is the same pitch class, 0 to 12 included. Anything else, such as 0 to 7, is -1.
    const Case cases[] = {
        {0, 7, -1}, {0, 5, 2},  {5, 10, 2}, {10, 11, 0}, {11, 0, 0}, {0, 2, 0},  {2, 0, 1},
        {0, 11, 1}, {0, 10, 1}, {7, 0, 2},  {4, 4, 3},   {0, 12, 3}, {0, 3, -1}, {0, 6, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVInversionsViewController::bassMotionKind(c.previous, c.next), c.kind)
            << c.previous << "->" << c.next;
}

TEST(QRVInversionsViewController, CountsEqualMotionsInARowAndClearsOnOtherKinds)
{
    Panel p;
    auto& panel = p.panel;
    EXPECT_TRUE(panel.bassDetectorStackView->isHidden());

    // The first bass only stores itself.
    panel.detectBassMotion(0);
    EXPECT_TRUE(panel.bassDetectorStackView->isHidden());
    EXPECT_EQ(panel.lastMidiBassPlayed, 0);

    panel.detectBassMotion(5); // F after C: up a fourth
    EXPECT_FALSE(panel.bassDetectorStackView->isHidden());
    EXPECT_EQ(panel.shownBassImage(), "me.arrow");
    EXPECT_EQ(panel.bassCountLabel->text(), "1");
    panel.detectBassMotion(10); // B flat: again
    EXPECT_EQ(panel.bassCountLabel->text(), "2");
    panel.detectBassMotion(11); // a step up
    EXPECT_EQ(panel.shownBassImage(), "me.step.up");
    EXPECT_EQ(panel.bassCountLabel->text(), "1");
    // Counts are kept per kind and indexed by kind: the step up has 1, and the fourth's run of 2
    // was cleared when the kind changed.
    EXPECT_EQ(panel.bassValues, (std::vector<int>{1, 0, 0, 0}));

    // G after C: no kind hides the display and clears every count.
    panel.detectBassMotion(4);
    panel.detectBassMotion(11);
    EXPECT_TRUE(panel.bassDetectorStackView->isHidden());
    EXPECT_TRUE(panel.bassCountLabel->isHidden());
    EXPECT_EQ(panel.bassValues, (std::vector<int>{0, 0, 0, 0}));
}

TEST(QRVInversionsViewController, ResetForgetsTheBassAndShowsRootPosition)
{
    Panel p;
    auto& panel = p.panel;
    panel.detectBassMotion(0);
    // Two equal basses are the same-pitch kind, shown with the anchor.
    panel.detectBassMotion(0);
    EXPECT_FALSE(panel.bassDetectorStackView->isHidden());
    EXPECT_EQ(panel.shownBassImage(), "me.anchor");
    panel.selectInversionButton(2);
    EXPECT_EQ(p.lit(), std::vector<int>{2});

    panel.resetToRootPosition();
    EXPECT_TRUE(panel.bassDetectorStackView->isHidden());
    EXPECT_EQ(panel.bassValues, (std::vector<int>{0, 0, 0, 0}));
    // -1 marks that there is no previous bass, so the next call only stores its note, as on the
    // first chord.
    EXPECT_EQ(panel.lastMidiBassPlayed, -1);
    EXPECT_EQ(p.lit(), std::vector<int>{0});
    // The next chord after a reset shows nothing.
    panel.detectBassMotion(5);
    EXPECT_TRUE(panel.bassDetectorStackView->isHidden());
}

TEST(QRVInversionsViewController, AnInversionLastsOneChordUnlessLocked)
{
    Panel p;
    auto& panel = p.panel;
    panel.changeInversion(panel.secondInversionButton);
    EXPECT_EQ(p.gms->curInversion, 2);
    EXPECT_EQ(p.lit(), std::vector<int>{2});
    // Without the lock, the next update call returns the panel to root position.
    panel.updateInversionButtons(7);
    EXPECT_EQ(p.gms->curInversion, 0);
    EXPECT_EQ(p.lit(), std::vector<int>{0});

    panel.changeInversion(panel.secondInversionButton);
    panel.toggleLock();
    EXPECT_TRUE(panel.lockButton->isSelected());
    // Locking stores the chosen inversion, 2, as lockInt, and later updates keep it.
    EXPECT_EQ(p.gms->lockInt, 2);
    panel.updateInversionButtons(9);
    panel.updateInversionButtons(2);
    EXPECT_EQ(p.gms->curInversion, 2);
    EXPECT_EQ(p.lit(), std::vector<int>{2});
}

TEST(QRVInversionsViewController, ThePedalLightsTheLockAndUnlockingReturnsToRoot)
{
    Panel p;
    auto& panel = p.panel;
    panel.changeInversion(panel.pedalInversionButton);
    EXPECT_TRUE(panel.lockButton->isSelected());
    EXPECT_EQ(p.gms->curInversion, 4);
    // The pedal lights the lock button but leaves lockInt at 0, and it stays through updates on
    // its own.
    EXPECT_EQ(p.gms->lockInt, 0);
    // The pedal stays from chord to chord.
    panel.updateInversionButtons(0);
    EXPECT_EQ(p.lit(), std::vector<int>{4});

    panel.toggleLock();
    EXPECT_FALSE(panel.lockButton->isSelected());
    EXPECT_EQ(p.gms->curInversion, 0);
    EXPECT_EQ(p.gms->lockInt, 0);
    EXPECT_EQ(p.lit(), std::vector<int>{0});
}

} // namespace
