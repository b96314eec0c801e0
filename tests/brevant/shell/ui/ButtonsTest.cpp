/*
 * Tests the shell's button classes and the main-queue helper. It covers the no-border on/off
 * button's insets, font and toggle colors, plus its left-aligned and rounded variants. It also
 * checks the two-image button's tint table and how image and tint update separately, the round
 * button's defaults, the announce button's shield, and runOnMainQueue's deferred call.
 */
#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/QRVOnOffNoBorderButton.h"
#include "Brevant/controls/ui/QRVRoundUIButton.h"
#include "Brevant/shell/QRVRunOnMainQueue.h"
#include "Platform/graphics/SystemColors.h"
#include "ShellTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using plat::SystemColors;

namespace {

TEST(QRVOnOffNoBorderButton, InsetsAreTwelveWithATitleAndFourWithout)
{
    struct Case {
        QString title;
        double inset;
    };
    // An empty title gives 4 on every side and a non-empty one gives 12. The font is DemiBold at
    // 12 points either way.
    for (const Case& c : {Case{QString(), 4.0}, Case{QStringLiteral("Chords"), 12.0}}) {
        QRVOnOffNoBorderButton button;
        button.setText(c.title);
        button.setupTitle();
        const QMarginsF insets = button.contentInsets();
        EXPECT_EQ(insets, QMarginsF(c.inset, c.inset, c.inset, c.inset)) << c.title.toStdString();
        EXPECT_EQ(button.font().weight(), QFont::DemiBold);
        EXPECT_EQ(button.font().pointSizeF(), 12.0);
    }
}

TEST(QRVOnOffNoBorderButton, ToggleSwitchesTheLookAndTwiceReturnsToOff)
{
    QRVOnOffNoBorderButton button;
    button.isOn = false;
    button.toggle();
    EXPECT_TRUE(button.isOn);
    // On shows a white(1.0) background with a black title; off shows a white(0.1) background with
    // a white(0.4) title.
    EXPECT_EQ(button.backgroundColor(), SystemColors::white(1.0));
    EXPECT_EQ(button.titleColor(), QColor(Qt::black));
    button.toggle();
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(button.backgroundColor(), SystemColors::white(0.1));
    EXPECT_EQ(button.titleColor(), SystemColors::white(0.4));
    // The flag is the button's own: the selected state never moves.
    EXPECT_FALSE(button.isSelected());
}

TEST(QRVOnOffNoBorderButton, VariantsAddAlignmentAndARoundedBorderAndStartOff)
{
    QRVOnOffNoBorderLeftAlignedButton left;
    EXPECT_EQ(left.horizontalAlignment(), plat::Button::Alignment::left);
    EXPECT_FALSE(left.isOn);
    QRVOnOffRoundSquareButton round;
    // The rounded variant adds a 0.5-wide light gray border, corner radius 3 and clipping, while
    // keeping the off background and centered text.
    EXPECT_EQ(round.borderWidth(), 0.5);
    EXPECT_EQ(round.borderColor(), SystemColors::lightGray());
    EXPECT_EQ(round.cornerRadius(), 3.0);
    EXPECT_TRUE(round.clipsToBounds());
    EXPECT_EQ(round.backgroundColor(), SystemColors::white(0.1));
    EXPECT_EQ(round.horizontalAlignment(), plat::Button::Alignment::center);
}

// A button that has not been toggled yet is off: each variant shows the
// same title and background a button toggled on and off again shows.
TEST(QRVOnOffNoBorderButton, EveryVariantStartsWithTheLookOfAButtonToggledOff)
{
    // Toggling twice gives the reference off look, which each untouched variant must already
    // match.
    QRVOnOffNoBorderButton toggled;
    toggled.toggle();
    toggled.toggle();
    ASSERT_FALSE(toggled.isOn);
    QRVOnOffNoBorderButton plain;
    QRVOnOffNoBorderLeftAlignedButton left;
    QRVOnOffRoundSquareButton round;
    for (QRVOnOffNoBorderButton* fresh : std::initializer_list<QRVOnOffNoBorderButton*>{&plain, &left, &round}) {
        const std::string name = fresh->metaObject()->className();
        EXPECT_FALSE(fresh->isOn) << name;
        EXPECT_EQ(fresh->titleColor(), toggled.titleColor()) << name;
        EXPECT_EQ(fresh->backgroundColor(), toggled.backgroundColor()) << name;
    }
}

TEST(QRVOnOffButtonTwoImages, TintFollowsTheTable)
{
    const QColor on = QColor(Qt::yellow);
    const QColor off = QColor(Qt::blue);
    struct Case {
        bool selected, faded, reverse;
        QColor tint;
    };
    // The tint is the on color when (selected or not faded) differs from reverse. For example,
    // unselected, faded and not reversed compares false with false and gives off, while reversing
    // that button gives on.
    const Case cases[] = {
        {true, true, false, on},   {true, false, false, on}, {true, true, true, off},   {true, false, true, off},
        {false, true, false, off}, {false, true, true, on},  {false, false, false, on}, {false, false, true, off},
    };
    for (const Case& c : cases) {
        QRVOnOffButtonTwoImages button;
        button.setupOnSymbol("play.circle", "stop.circle.fill", c.faded, c.selected, c.reverse, on, off);
        EXPECT_EQ(button.tintColor(), c.tint) << c.selected << c.faded << c.reverse;
    }
}

TEST(QRVOnOffButtonTwoImages, SelectedStateShowsTheOnImageAndTintWaitsForUpdateTint)
{
    QRVOnOffButtonTwoImages button;
    button.setupOnSymbol("info.circle.fill", "info.circle", true, false, false, Qt::white, Qt::darkGray);
    ASSERT_TRUE(button.onImage.has_value());
    ASSERT_TRUE(button.normalImage().has_value());
    // Unselected, the button shows normalImage, and with faded set the tint starts at the off
    // color, as the table predicts.
    EXPECT_EQ(button.currentImage()->cacheKey(), button.normalImage()->cacheKey());
    EXPECT_EQ(button.tintColor(), QColor(Qt::darkGray));

    button.setSelected(true);
    EXPECT_EQ(button.currentImage()->cacheKey(), button.onImage->cacheKey());
    EXPECT_EQ(button.tintColor(), QColor(Qt::darkGray)) << "the tint changes only through updateTint()";
    button.updateTint();
    EXPECT_EQ(button.tintColor(), QColor(Qt::white));
}

TEST(QRVOnOffButtonTwoImages, AClickLeavesTheStateToTheOwner)
{
    QRVOnOffButtonTwoImages button;
    button.setupOnSymbol("play.circle", "stop.circle.fill", true, false, false, Qt::white, Qt::gray);
    button.resize(30, 30);
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // A click does not flip the selection by itself. This handler plays the owner, toggling the
    // selection and then refreshing the tint.
    QObject::connect(&button, &QAbstractButton::clicked, &button, [&button] {
        button.setSelected(!button.isSelected());
        button.updateTint();
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button.isSelected());
    EXPECT_EQ(button.tintColor(), QColor(Qt::white));
}

TEST(QRVRoundUIButton, StartsWithoutRoundingOrBorderUntilSet)
{
    QRVRoundUIButton button;
    // A new button has no radius, no border width and a fully transparent border color.
    EXPECT_EQ(button.cornerRadius(), 0.0);
    EXPECT_EQ(button.borderWidth(), 0.0);
    EXPECT_EQ(button.borderColor().alpha(), 0);
    button.setCornerRadius(8.0);
    button.setBorderWidth(2.0);
    button.setBorderColor(Qt::red);
    EXPECT_EQ(button.cornerRadius(), 8.0);
    EXPECT_EQ(button.borderWidth(), 2.0);
    EXPECT_EQ(button.borderColor(), QColor(Qt::red));
}

TEST(QRVAnnounceButton, ShowsTheShieldWhileSelectedAndEndAnnouncementClearsIt)
{
    QRVAnnounceButton button;
    // okImage starts empty while selectedImage must resolve, so the unselected button shows no
    // image until announce() selects it.
    EXPECT_FALSE(button.okImage.has_value());
    ASSERT_TRUE(button.selectedImage().has_value()) << "checkmark.shield.fill must resolve";
    EXPECT_FALSE(button.currentImage().has_value());
    button.announce();
    EXPECT_TRUE(button.isSelected());
    EXPECT_TRUE(button.currentImage().has_value());
    // endAnnouncement is a free function taking the button, and it clears the selection that
    // announce() set.
    endAnnouncement(&button);
    EXPECT_FALSE(button.isSelected());
}

TEST(RunOnMainQueue, ZeroSecondsRunsAfterTheCurrentEventNotInsideTheCall)
{
    int runs = 0;
    // Even a zero delay defers the block: it has not run when runOnMainQueue returns.
    // drainMainQueue's repeated posting and processing then runs it exactly once.
    runOnMainQueue(0.0, [&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    shelltest::drainMainQueue();
    EXPECT_EQ(runs, 1);
}

} // namespace
