#include "Platform/ui/Switch.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The box around every pixel the switch paints (its own drawing, no
// window background).
QRect paintedBox(plat::Switch& toggle)
{
    QImage image(toggle.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    toggle.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Where the style puts the check indicator of an unscaled switch of that size.
QRect indicatorRect(plat::Switch& toggle)
{
    QStyleOptionButton option;
    option.initFrom(&toggle);
    return toggle.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &toggle);
}

TEST(Switch, ScaleShrinksTheDrawingAboutTheCentreAndKeepsTheFrame)
{
    plat::Switch toggle;
    toggle.setGeometry(0, 0, 60, 40);
    const QRect natural = paintedBox(toggle);
    ASSERT_FALSE(natural.isEmpty());
    toggle.setScale(0.75);
    EXPECT_EQ(toggle.scale(), 0.75);
    EXPECT_EQ(toggle.size(), QSize(60, 40)) << "the frame stays";
    EXPECT_EQ(toggle.drawnRect(), QRectF(7.5, 5, 45, 30));
    const QRect scaled = paintedBox(toggle);
    ASSERT_FALSE(scaled.isEmpty());
    EXPECT_NEAR(scaled.width(), 0.75 * natural.width(), 1.5);
    EXPECT_NEAR(scaled.height(), 0.75 * natural.height(), 1.5);
    // Each edge moves three quarters of its way from the centre.
    const QPointF centre(30, 20);
    EXPECT_NEAR(scaled.left(), centre.x() + 0.75 * (natural.left() - centre.x()), 1.5);
    EXPECT_NEAR(scaled.top(), centre.y() + 0.75 * (natural.top() - centre.y()), 1.5);
}

TEST(Switch, NonPositiveScalesAreIgnored)
{
    plat::Switch toggle;
    for (double bad : {0.0, -1.0}) {
        toggle.setScale(bad);
        EXPECT_EQ(toggle.scale(), 1.0) << bad;
    }
}

TEST(Switch, ClicksCountOnlyOnTheScaledDrawing)
{
    plat::Switch toggle;
    toggle.setGeometry(0, 0, 60, 40);
    toggle.show();
    const QRect indicator = indicatorRect(toggle);
    ASSERT_FALSE(indicator.isEmpty());
    toggle.setScale(0.5);
    // The indicator's unscaled top-left corner lies outside the half-size
    // drawing: no toggle.
    QTest::mouseClick(&toggle, Qt::LeftButton, Qt::NoModifier, indicator.topLeft() + QPoint(1, 1));
    EXPECT_FALSE(toggle.isChecked());
    // The centre of the scaled indicator toggles.
    const QPointF centre(30, 20);
    const QPointF scaledIndicator = centre + (QPointF(indicator.center()) - centre) * 0.5;
    QTest::mouseClick(&toggle, Qt::LeftButton, Qt::NoModifier, scaledIndicator.toPoint());
    EXPECT_TRUE(toggle.isChecked());
}

} // namespace
