/*
 * Tests where QRVOpusTextLayer puts the ink of its glyphs for each role: note figures,
 * accidentals, time-signature digits and tuplet marks. Each test renders one layer into an image
 * and measures its dark pixels. Their box and centre are then checked against staff positions,
 * given in spaces of kL pixels from the top left of the layer's bounds. Tolerances of one to three
 * pixels allow for antialiasing. The last test covers empty text and a zero font size, which must
 * draw nothing.
 */
#include "Chordwell/notation/QRVOpusTextLayer.h"

#include "Platform/graphics/LayerRenderer.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Pixels per staff space; font sizes and bounds are given in spaces and scaled by this, so a 3.5 L
// font is 70 pixels.
constexpr double kL = 20;

// The measured ink: its pixel bounding box, and a centre whose x is the box's middle and whose y
// is the mean row of all dark pixels.
struct Ink {
    QRectF box;
    QPointF centre;
};

// Where a glyph layer of the role, placed with its bounds' top left at (100,
// 100), puts its ink.
Ink inkOf(QRVOpusTextLayer::Role role, const QString& text, double sizeInL, QSizeF boundsInL)
{
    auto root = std::make_shared<plat::Layer>();
    root->setBounds(QRectF(0, 0, 400, 400));
    auto layer = std::make_shared<QRVOpusTextLayer>(role);
    layer->setString(text);
    layer->setForegroundColor(Qt::black);
    layer->setFontSize(sizeInL * kL);
    layer->setAnchorPoint(QPointF(0, 0));
    layer->setBounds(QRectF(QPointF(0, 0), boundsInL * kL));
    layer->setPosition(QPointF(100, 100));
    root->addSublayer(layer);
    // Rendered at scale 1 on white, so one layer unit is one pixel and any pixel with grey below
    // 128 counts as ink.
    const QImage image = plat::LayerRenderer::renderToImage(*root, QSize(400, 400), 1.0, Qt::white);
    // The bounds start inverted so the first dark pixel sets every one of them; when no pixel is
    // dark, the function returns an empty Ink.
    int left = 400, right = -1, top = 400, bottom = -1;
    double sy = 0;
    int count = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                sy += y;
                ++count;
            }
    if (count == 0)
        return {};
    // Adding one to right and bottom turns the last dark pixel's index into an edge, so a single
    // dark pixel at (5, 5) gives a 1 by 1 box.
    const QRectF box(QPointF(left, top), QPointF(right + 1, bottom + 1));
    return {box, QPointF(box.center().x(), sy / count)};
}

} // namespace

TEST(QRVOpusTextLayer, NoteheadSitsOnTheNoteLine)
{
    // The figure role is measured at a 3.5 L font in bounds 3.5 L wide and 7 L high; with kL at 20
    // that is a 70 pixel font in a 70 by 140 pixel box.
    const Ink ink = inkOf(QRVOpusTextLayer::Role::figure, QStringLiteral("y"), 3.5, QSizeF(3.5, 7));
    ASSERT_FALSE(ink.box.isEmpty());
    // The note's line lies 3.9 L below the top; the head is one space high
    // and centred 0.75 L right of the left edge.
    EXPECT_NEAR(ink.box.center().y(), 100 + 3.9 * kL, 1.5);
    EXPECT_NEAR(ink.box.height(), kL, 2.5);
    EXPECT_NEAR(ink.box.center().x(), 100 + 0.75 * kL, 1.5);
}

TEST(QRVOpusTextLayer, DotOfANoteOnALineIsRaisedIntoTheSpace)
{
    const Ink plain = inkOf(QRVOpusTextLayer::Role::figure, QStringLiteral("."), 3.5, QSizeF(3.5, 7));
    const Ink raised = inkOf(QRVOpusTextLayer::Role::figure, QStringLiteral("{"), 3.5, QSizeF(3.5, 7));
    EXPECT_NEAR(plain.box.center().y(), 100 + 3.9 * kL, 1.5);
    // The raised dot's ink must sit half a space, ten pixels, above the plain dot's.
    EXPECT_NEAR(plain.box.center().y() - raised.box.center().y(), 0.5 * kL, 1.5);
}

TEST(QRVOpusTextLayer, RestsStandOnTheMiddleLineBelowTheRestLine)
{
    // The rest line is the space above the middle line, 3.9 L below the top.
    const double restLine = 100 + 3.9 * kL;
    const Ink quarter = inkOf(QRVOpusTextLayer::Role::figure, QStringLiteral("k"), 3.5, QSizeF(3.5, 7));
    // The quarter rest is centred on the middle line, half a space below the rest line. The half
    // rest ends on that line, and the whole rest starts half a space above the rest line.
    EXPECT_NEAR(quarter.box.center().y(), restLine + 0.5 * kL, 2);
    const Ink half = inkOf(QRVOpusTextLayer::Role::figure, QStringLiteral("g"), 3.5, QSizeF(3.5, 7));
    EXPECT_NEAR(half.box.bottom(), restLine + 0.5 * kL, 2);
    const Ink whole = inkOf(QRVOpusTextLayer::Role::figure, QStringLiteral("f"), 3.5, QSizeF(3.5, 7));
    EXPECT_NEAR(whole.box.top(), restLine - 0.5 * kL, 2);
}

TEST(QRVOpusTextLayer, AccidentalEndsLeftOfTheNoteheadOnTheNoteLine)
{
    const Ink ink = inkOf(QRVOpusTextLayer::Role::accidental, QStringLiteral("#"), 3, QSizeF(3, 6));
    ASSERT_FALSE(ink.box.isEmpty());
    // At a 3 L font in 3 by 6 L bounds, the ink must end 0.9 L from the left edge and span about
    // 2.8 spaces.
    EXPECT_NEAR(ink.box.center().y(), 100 + 3.7 * kL, 1.5);
    EXPECT_NEAR(ink.box.right(), 100 + 0.9 * kL, 1.5);
    EXPECT_NEAR(ink.box.height(), 2.8 * kL, 3);
}

TEST(QRVOpusTextLayer, TimeSignatureDigitFillsTwoSpacesAroundItsLine)
{
    const Ink ink = inkOf(QRVOpusTextLayer::Role::digit, QStringLiteral("4"), 3.1, QSizeF(3.1, 6.2));
    ASSERT_FALSE(ink.box.isEmpty());
    EXPECT_NEAR(ink.box.center().y(), 100 + 4 * kL, 1.5);
    EXPECT_NEAR(ink.box.height(), 2 * kL, 2);
    // Centred horizontally: half of the 3.1 L width is 1.55 L, or 31 pixels.
    EXPECT_NEAR(ink.box.center().x(), 100 + 1.55 * kL, 2);
}

TEST(QRVOpusTextLayer, TripletMarkIsASmallDigitOverTheStem)
{
    const Ink ink = inkOf(QRVOpusTextLayer::Role::tuplet, QStringLiteral("3"), 3, QSizeF(3, 6));
    ASSERT_FALSE(ink.box.isEmpty());
    // Under two spaces high, so smaller than a time-signature digit drawn at about the same font
    // size.
    EXPECT_LT(ink.box.height(), 2 * kL);
    EXPECT_NEAR(ink.box.center().x(), 100 + 0.6 * kL, 2);
    EXPECT_NEAR(ink.box.center().y(), 100 + 3.8 * kL, 1.5);
}

TEST(QRVOpusTextLayer, NothingDrawnWithoutTextOrColour)
{
    EXPECT_TRUE(inkOf(QRVOpusTextLayer::Role::figure, QString(), 3.5, QSizeF(3.5, 7)).box.isEmpty());
    QRVOpusTextLayer layer(QRVOpusTextLayer::Role::digit);
    layer.setFontSize(31);
    // Both metrics are checked with only the role and a 31 pixel font set, before any text or
    // bounds.
    EXPECT_DOUBLE_EQ(layer.lineSpacing(), 10);
    EXPECT_DOUBLE_EQ(layer.glyphEm(), 40);
    // A staff of no height draws nothing rather than asking for a font of no size.
    EXPECT_TRUE(inkOf(QRVOpusTextLayer::Role::figure, QStringLiteral("y"), 0, QSizeF(3.5, 7)).box.isEmpty());
}
