/*
 * Tests the two-state button that setImagenColor configures: on and off images and colours, drawn
 * as a template in the current state's colour. The off colour is the on colour blended halfway
 * with the background when there is no off image of its own or when fading is requested. Otherwise
 * it is the on colour made opaque. Clicking the button does not switch its state by itself.
 */
#include "Chordwell/ui/UIOnOffButton.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Asserts that a colour is present, matches r, g and b within 1e-4, and is fully opaque.
void expectColor(const std::optional<QColor>& c, double r, double g, double b, const char* what)
{
    ASSERT_TRUE(c.has_value()) << what;
    EXPECT_NEAR(c->redF(), r, 1e-4) << what;
    EXPECT_NEAR(c->greenF(), g, 1e-4) << what;
    EXPECT_NEAR(c->blueF(), b, 1e-4) << what;
    EXPECT_NEAR(c->alphaF(), 1.0, 1e-4) << what;
}

const QColor kWhite = QColor::fromRgbF(1, 1, 1, 1);
// Half transparent: the stored colours come out opaque.
const QColor kOn = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);

} // namespace

TEST(UIOnOffButton, OffColourAndImageBySetup)
{
    struct Case {
        const char* offName;
        bool fade;
        bool sameImage;
        double offR, offG, offB;
    };
    const Case cases[] = {
        // No off image: same image, off tint is the midpoint with white, faded or not.
        {"", false, true, 0.6, 0.7, 0.8},
        {"", true, true, 0.6, 0.7, 0.8},
        // Own off image: faded only when asked.
        {"rstaticsprite", true, false, 0.6, 0.7, 0.8},
        {"rstaticsprite", false, false, 0.2, 0.4, 0.6},
    };
    const auto onSprite = UIButton::imageNamed("rsprite");
    const auto offSprite = UIButton::imageNamed("rstaticsprite");
    ASSERT_TRUE(onSprite && offSprite);
    for (const Case& c : cases) {
        UIOnOffButton button;
        button.setBackgroundImage(*onSprite);
        // Blending the on colour's 0.2, 0.4 and 0.6 halfway with white gives the 0.6, 0.7 and 0.8
        // expected for faded cases; the true argument makes on the initial state.
        button.setImagenColor("rsprite", kOn, kWhite, c.offName, true, c.fade, 0.5);

        // setImagenColor clears any background image that was set before it.
        EXPECT_FALSE(button.backgroundImage().has_value());
        EXPECT_TRUE(button.isOn);
        expectColor(button.onUIColor, 0.2, 0.4, 0.6, "on colour");
        expectColor(button.offUIColor, c.offR, c.offG, c.offB, "off colour");
        ASSERT_TRUE(button.onImage && button.offImage);
        EXPECT_EQ(*button.onImage, *onSprite);
        // An empty off name reuses the on image for off.
        EXPECT_EQ(*button.offImage, c.sameImage ? *onSprite : *offSprite);

        // Shown: the on image as a template in the on colour.
        EXPECT_TRUE(button.imageIsTemplate());
        EXPECT_EQ(*button.image(), *onSprite);
        expectColor(button.tintColor(), 0.2, 0.4, 0.6, "on tint");

        button.toggleOnOff();
        EXPECT_FALSE(button.isOn);
        EXPECT_EQ(*button.image(), *button.offImage);
        expectColor(button.tintColor(), c.offR, c.offG, c.offB, "off tint");
    }
}

TEST(UIOnOffButton, InitialStateOffAndExplicitStates)
{
    UIOnOffButton button(QRectF(10, 20, 40, 40));
    EXPECT_EQ(button.geometry(), QRect(10, 20, 40, 40));
    EXPECT_FALSE(button.isOn);
    // The initial state is false, so the button is off and shows its own off image.
    button.setImagenColor("fsprite", kOn, kWhite, "fstaticsprite", false, false, 0.3);
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(*button.image(), *button.offImage);

    button.on(true);
    EXPECT_TRUE(button.isOn);
    EXPECT_EQ(*button.image(), *button.onImage);
    // A second on(true) keeps it on.
    button.on(true);
    EXPECT_TRUE(button.isOn);
    button.off();
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(*button.image(), *button.offImage);
}

TEST(UIOnOffButton, StateWithoutImageOrColourKeepsWhatIsShown)
{
    UIOnOffButton button;
    const auto sprite = UIButton::imageNamed("psprite");
    // Setting the fields directly, without setImagenColor, leaves the off image and colour empty.
    button.onImage = sprite;
    button.onUIColor = QColor::fromRgbF(1, 0, 0, 1);
    button.on(true);
    button.off(); // no off image or colour: the on look stays
    EXPECT_FALSE(button.isOn);
    EXPECT_EQ(*button.image(), *sprite);
    EXPECT_EQ(button.tintColor(), QColor::fromRgbF(1, 0, 0, 1));
}

TEST(UIOnOffButton, ClickingDoesNotToggleByItself)
{
    UIOnOffButton button(QRectF(0, 0, 40, 40));
    button.setImagenColor("rsprite", kOn, kWhite, "", false, true, 0.5);
    int clicks = 0;
    // The handler toggles the state, so a click emits clicked once and the state change comes only
    // from the handler.
    QObject::connect(&button, &QAbstractButton::clicked, [&] {
        ++clicks;
        button.toggleOnOff();
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);
    // It started off (initial false), so the first click and its toggle leave it on and the second
    // turns it off.
    EXPECT_TRUE(button.isOn);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(button.isOn);
}
