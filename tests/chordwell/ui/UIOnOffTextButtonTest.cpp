/*
 * Tests the on/off text button, whose title colour follows its state. It is white when on and
 * black when off by default. setTexts sets the title, both colours and the initial state, and
 * painting uses the current state's colour.
 */
#include "Chordwell/ui/UIOnOffTextButton.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(UIOnOffTextButton, TitleColourFollowsTheState)
{
    UIOnOffTextButton button(QRectF(0, 0, 80, 30));
    EXPECT_FALSE(button.isOn);
    EXPECT_TRUE(button.isOff());
    EXPECT_EQ(button.onColor, QColor::fromRgbF(1, 1, 1, 1));
    EXPECT_EQ(button.offColor, QColor::fromRgbF(0, 0, 0, 1));

    // The colours are kept as given, alpha included.
    const QColor on = QColor::fromRgbF(0.9f, 0.5f, 0.1f, 0.5f);
    const QColor off = QColor::fromRgbF(0.3f, 0.3f, 0.3f, 1);
    // Runs with each initial value in turn; the last pass leaves the button off.
    for (bool initial : {true, false}) {
        button.setTexts("Swing", on, off, initial);
        EXPECT_EQ(button.text(), QStringLiteral("Swing"));
        EXPECT_EQ(button.isOn, initial);
        EXPECT_EQ(button.titleColor(), initial ? on : off);
    }
    // onColor holds the given colour, alpha 0.5 included.
    EXPECT_EQ(button.onColor, on);

    button.on();
    EXPECT_TRUE(button.isOn);
    EXPECT_FALSE(button.isOff());
    EXPECT_EQ(button.titleColor(), on);
    EXPECT_EQ(button.text(), QStringLiteral("Swing"));
    button.off();
    EXPECT_TRUE(button.isOff());
    EXPECT_EQ(button.titleColor(), off);
}

TEST(UIOnOffTextButton, DrawsItsTitleInTheStateColour)
{
    UIOnOffTextButton button(QRectF(0, 0, 60, 30));
    // Six full block characters fill much of the title area, so the title colour shows up as whole
    // pixels of exactly that colour.
    button.setTexts(QString(6, QChar(0x2588)), QColor(Qt::red), QColor(Qt::blue), true);
    auto countColour = [&](const QColor& wanted) {
        const QImage shot = button.grab().toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y) == wanted;
        return n;
    };
    EXPECT_GT(countColour(QColor(Qt::red)), 0);
    button.off();
    // After off, no pixel is red, because the title is redrawn in blue.
    EXPECT_EQ(countColour(QColor(Qt::red)), 0);
    EXPECT_GT(countColour(QColor(Qt::blue)), 0);
}
