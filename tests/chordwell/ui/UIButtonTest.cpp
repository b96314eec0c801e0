/*
 * Tests the button's touch signals and template images. A drag exit fires once each time a held
 * press crosses out of the bounds, and a release outside fires in place of clicked. A template
 * image is drawn in the tint colour, and a plain image keeps its own colours.
 */
#include "Chordwell/ui/UIButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Counts {
    int dragExits = 0;
    int upOutside = 0;
    int clicks = 0;
};

// A shown 40 x 40 button whose touch events are counted.
class UIButtonTouches : public ::testing::Test {
protected:
    // Each test gets a new shown 40 x 40 button and zeroed counts, with one counter connected to
    // each signal.
    void SetUp() override
    {
        button = std::make_unique<UIButton>(QRectF(0, 0, 40, 40));
        QObject::connect(button.get(), &UIButton::touchDragExit, [this] { ++counts.dragExits; });
        QObject::connect(button.get(), &UIButton::touchUpOutside, [this] { ++counts.upOutside; });
        QObject::connect(button.get(), &QAbstractButton::clicked, [this] { ++counts.clicks; });
        button->show();
    }
    std::unique_ptr<UIButton> button;
    Counts counts;
};

} // namespace

TEST_F(UIButtonTouches, DragExitOnceWhenLeavingAndUpOutsideOnRelease)
{
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(button.get(), QPoint(30, 20));
    EXPECT_EQ(counts.dragExits, 0);
    // (60, 20) is past the right edge at 40, so this is the first exit; (30, 20) stayed inside.
    QTest::mouseMove(button.get(), QPoint(60, 20));
    EXPECT_EQ(counts.dragExits, 1);
    QTest::mouseMove(button.get(), QPoint(90, 50)); // still outside: no new exit
    EXPECT_EQ(counts.dragExits, 1);
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(90, 50));
    EXPECT_EQ(counts.upOutside, 1);
    // A release outside does not emit clicked.
    EXPECT_EQ(counts.clicks, 0);
}

TEST_F(UIButtonTouches, ReenteringAndLeavingAgainIsASecondExit)
{
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(5, 5));
    // Out through the left edge, back in, then out through the top: two separate exits.
    QTest::mouseMove(button.get(), QPoint(-10, 5));
    QTest::mouseMove(button.get(), QPoint(10, 5));
    QTest::mouseMove(button.get(), QPoint(10, -10));
    EXPECT_EQ(counts.dragExits, 2);
    // Released back inside: a click, not a release outside.
    QTest::mouseMove(button.get(), QPoint(10, 10));
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(counts.upOutside, 0);
    EXPECT_EQ(counts.clicks, 1);
}

TEST_F(UIButtonTouches, PlainClickAndMovesWithoutPressGiveNoTouchEvents)
{
    // Moves with no button held never count as a drag, before or after the click.
    QTest::mouseMove(button.get(), QPoint(80, 80));
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(button.get(), QPoint(80, 80));
    EXPECT_EQ(counts.clicks, 1);
    EXPECT_EQ(counts.dragExits, 0);
    EXPECT_EQ(counts.upOutside, 0);
    // A button has no image until one is set.
    EXPECT_FALSE(button->image().has_value());
}

TEST(UIButton, TemplateImageIsDrawnInTheTint)
{
    // imageNamed returns an optional image, which is empty for a name that is not in the bundle.
    const auto sprite = UIButton::imageNamed("rsprite");
    ASSERT_TRUE(sprite.has_value());
    EXPECT_FALSE(UIButton::imageNamed("no-such-image").has_value());

    UIButton button;
    const QColor tint = QColor::fromRgbF(0.8f, 0.1f, 0.3f, 1.0f);
    button.setTintColor(tint);
    // True marks the image as a template: its shape is kept and its colour is replaced by the
    // tint.
    button.setImage(sprite, true);
    const auto shown = button.displayedImage();
    ASSERT_TRUE(shown.has_value());
    // The centre of the 32 x 32 sprite is taken to lie in its mark.
    const QColor centre = shown->pixelColor(16, 16);
    EXPECT_NEAR(centre.redF(), tint.redF(), 0.01);
    EXPECT_NEAR(centre.greenF(), tint.greenF(), 0.01);
    EXPECT_NEAR(centre.blueF(), tint.blueF(), 0.01);

    // Drawn as it is, the image keeps its own colours.
    button.setImage(sprite, false);
    // With false, displayedImage equals the source image pixel for pixel.
    EXPECT_EQ(*button.displayedImage(), *sprite);
}
