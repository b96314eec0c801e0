/*
 * Tests the on/off button that shows each state's image untinted. setImages loads both images by
 * name, clears any background image and sets the initial state. A name missing from the bundle
 * leaves that state with no image.
 */
#include "Chordwell/ui/UIOnOffImageButton.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(UIOnOffImageButton, ShowsTheStateImageAsItIs)
{
    const auto onSprite = UIButton::imageNamed("ssprite");
    const auto offSprite = UIButton::imageNamed("sstaticsprite");
    ASSERT_TRUE(onSprite && offSprite);

    UIOnOffImageButton button(QRectF(0, 0, 32, 32));
    button.setBackgroundImage(*onSprite);
    button.setImages("ssprite", "sstaticsprite", false);
    // setImages clears the background image, and false makes off the initial state.
    EXPECT_FALSE(button.backgroundImage().has_value());
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(*button.image(), *offSprite);
    EXPECT_FALSE(button.imageIsTemplate());
    EXPECT_EQ(*button.displayedImage(), *offSprite);

    button.toggleOnOff();
    EXPECT_TRUE(button.isOn);
    EXPECT_EQ(*button.image(), *onSprite);
    // on(false) turns the button off, as the image shows.
    button.on(false);
    EXPECT_EQ(*button.image(), *offSprite);
    button.on(true);
    button.off();
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(*button.image(), *offSprite);

    // Setting images again with true switches to on and shows the new on image.
    button.setImages("tsprite", "tstaticsprite", true);
    EXPECT_TRUE(button.isOn);
    EXPECT_EQ(*button.image(), *UIButton::imageNamed("tsprite"));
}

TEST(UIOnOffImageButton, MissingImageShowsNone)
{
    UIOnOffImageButton button;
    // The off name is missing, so off has no image, while on still gets one.
    button.setImages("psprite", "not-in-the-bundle", true);
    ASSERT_TRUE(button.image().has_value());
    button.off();
    EXPECT_FALSE(button.offImage.has_value());
    EXPECT_FALSE(button.image().has_value());
}
