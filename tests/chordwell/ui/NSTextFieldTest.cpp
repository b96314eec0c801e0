/*
 * Tests the text field: rich text set as runs comes back run by run with its font name, size and
 * colour, sizing to fit makes it wider for longer text, and moving the origin keeps the size.
 */
#include "Chordwell/ui/NSTextField.h"

#include <gtest/gtest.h>

TEST(NSTextField, KeepsItsAttributedTextAndSizesToFit)
{
    NSTextField field(QRectF(0, 0, 2, 2));
    // A new field holds no runs.
    EXPECT_TRUE(field.attributedStringValue().empty());

    // The first run leaves the font name empty; only the second run, which names a font, is
    // checked on the way back.
    const plat::AttributedText title{
        {QStringLiteral("Autumn "), QString(), 18, QColor(Qt::black)},
        {QStringLiteral("Leaves"), QStringLiteral("Times New Roman"), 24, QColor(Qt::red)},
    };
    field.setAttributedStringValue(title);
    const plat::AttributedText back = field.attributedStringValue();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].text, QStringLiteral("Leaves"));
    EXPECT_EQ(back[1].fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(back[1].fontSize, 24);
    EXPECT_EQ(back[1].color, QColor(Qt::red));

    field.adjustSize();
    // The bounds are loose: they require only that this two-run title needs more than 60 by 20
    // pixels.
    EXPECT_GT(field.width(), 60);
    EXPECT_GE(field.height(), 20);

    // A longer text needs a wider field.
    const int oneLine = field.width();
    field.setAttributedStringValue({{QStringLiteral("Autumn Leaves, Autumn Leaves"), QString(), 18, QColor()}});
    field.adjustSize();
    EXPECT_GT(field.width(), oneLine);
}

TEST(NSTextField, SetFrameOriginKeepsTheSize)
{
    NSTextField field(QRectF(5, 6, 120, 30));
    // Only the origin moves; the 120 x 30 size set at construction is kept each time.
    field.setFrameOrigin(QPointF(40, 12));
    EXPECT_EQ(field.geometry(), QRect(40, 12, 120, 30));
    field.setFrameOrigin(QPointF(0, 0));
    EXPECT_EQ(field.geometry(), QRect(0, 0, 120, 30));
}
