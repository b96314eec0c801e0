/*
 * Renders layer trees through LayerRenderer to images and PDF files, then checks sampled pixels,
 * ink counts or raw PDF text against what the layer properties should produce. The helpers build a
 * white root whose frame covers the whole canvas and filled rectangle shapes. `near` compares
 * colours channel by channel with a tolerance, and `differing` counts the pixels in an area that
 * stray from a background. Most tests render once, change a single property such as z position,
 * masking, opacity, gravity or alignment, and render again to see that change alone.
 */
#include "Platform/graphics/ImageLayer.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// The anchor is set before the frame because setFrame turns the frame into a position through the
// current anchor point. With anchor (0,0) the root's bounds start at the canvas origin. The white
// background gives the tests a known colour wherever nothing else draws.
std::shared_ptr<Layer> whiteRoot(double w = 100, double h = 100)
{
    auto root = std::make_shared<Layer>();
    root->setAnchorPoint(QPointF(0, 0));
    root->setFrame(QRectF(0, 0, w, h));
    root->setBackgroundColor(Qt::white);
    return root;
}

std::shared_ptr<ShapeLayer> rectShape(const QRectF& r, const QColor& fill)
{
    // The layer keeps its default zero size at the origin, so the path's coordinates are root
    // coordinates unless the position is changed.
    auto shape = std::make_shared<ShapeLayer>();
    QPainterPath path;
    path.addRect(r);
    shape->setPath(path);
    shape->setFillColor(fill);
    return shape;
}

// Close enough, channel by channel (antialiasing and rounding).
::testing::AssertionResult near(QColor got, QColor want, int tolerance = 6)
{
    // All four channels, alpha included, must lie within the tolerance. For example (250,3,0,255)
    // passes as red at the default of 6.
    if (std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance &&
        std::abs(got.blue() - want.blue()) <= tolerance && std::abs(got.alpha() - want.alpha()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.name(QColor::HexArgb).toStdString() << ", want "
                                         << want.name(QColor::HexArgb).toStdString();
}

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Number of pixels in a rectangle that differ from a colour.
int differing(const QImage& image, const QRect& area, const QColor& background)
{
    int count = 0;
    // Clipping to the image keeps pixelColor inside the picture. QRect's right and bottom are
    // inclusive, hence the <= bounds.
    QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!near(image.pixelColor(x, y), background, 40))
                ++count;
    return count;
}

} // namespace

TEST(LayerRendering, ShapesFillStrokeAndStackInZOrder)
{
    auto root = whiteRoot();
    auto red = rectShape(QRectF(0, 0, 40, 40), Qt::red);
    // The 40 x 40 path drawn at (10,10) covers 10..50 on both axes, so (20,20) is red only.
    red->setPosition(QPointF(10, 10)); // zero bounds: the path sits at the position
    auto blue = rectShape(QRectF(30, 30, 40, 40), Qt::blue);
    // An invalid QColor means no fill, leaving only the stroke.
    auto outline = rectShape(QRectF(80, 10, 15, 80), QColor());
    outline->setStrokeColor(Qt::green);
    outline->setLineWidth(4);
    root->addSublayer(red);
    root->addSublayer(blue);
    root->addSublayer(outline);

    QImage image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 20, 20), Qt::red));
    // Blue covers 30..70, so at (45,45) it overlaps red and wins by being added later.
    EXPECT_TRUE(near(pixel(image, 45, 45), Qt::blue)); // blue added later, on top
    EXPECT_TRUE(near(pixel(image, 60, 60), Qt::blue));
    EXPECT_TRUE(near(pixel(image, 5, 95), Qt::white));
    // A 4-wide stroke centred on the edge x = 80 covers roughly 78..82.
    EXPECT_TRUE(near(pixel(image, 80, 50), Qt::green)); // stroke on the edge
    EXPECT_TRUE(near(pixel(image, 88, 50), Qt::white)); // no fill inside

    // z position 1 lifts red above blue even though blue comes later in the sublayer list.
    red->setZPosition(1);
    image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 45, 45), Qt::red));

    red->setHidden(true);
    image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 20, 20), Qt::white));

    // Twice the scale: the same picture on twice the pixels.
    image = LayerRenderer::renderToImage(*root, QSize(100, 100), 2.0);
    // Scale 2.0 doubles the image size, so (130,130) is the point (65,65), inside blue only.
    EXPECT_EQ(image.size(), QSize(200, 200));
    EXPECT_TRUE(near(pixel(image, 130, 130), Qt::blue));
}

TEST(LayerRendering, DefaultFillIsBlackAndDashesLeaveGaps)
{
    auto root = whiteRoot();
    // No fill colour is set here, so the black at (20,20) is the default fill.
    auto shape = std::make_shared<ShapeLayer>();
    QPainterPath path;
    path.addRect(10, 10, 20, 20);
    shape->setPath(path);
    auto dashed = std::make_shared<ShapeLayer>();
    QPainterPath line;
    line.moveTo(0, 60);
    line.lineTo(100, 60);
    dashed->setPath(line);
    dashed->setStrokeColor(Qt::black);
    dashed->setLineWidth(4);
    // Ten on and ten off along y = 60 gives black over 0..10, white over 10..20 and black over
    // 20..30.
    dashed->setLineDashPattern({10, 10});
    root->addSublayer(shape);
    root->addSublayer(dashed);

    QImage image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 20, 20), Qt::black));
    EXPECT_TRUE(near(pixel(image, 5, 60), Qt::black));  // first dash 0..10
    EXPECT_TRUE(near(pixel(image, 15, 60), Qt::white)); // first gap 10..20
    EXPECT_TRUE(near(pixel(image, 25, 60), Qt::black));
}

TEST(LayerRendering, MasksToBoundsClipsSublayersAndRoundedCorners)
{
    auto root = whiteRoot();
    auto box = std::make_shared<Layer>();
    box->setAnchorPoint(QPointF(0, 0));
    box->setFrame(QRectF(20, 20, 40, 40));
    // In the box's coordinates the shape spans -20..80, which is 0..100 on the root, the whole
    // canvas.
    auto big = rectShape(QRectF(-20, -20, 100, 100), Qt::red);
    box->addSublayer(big);
    root->addSublayer(box);

    QImage image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 10, 10), Qt::red)); // not masked: spills over
    EXPECT_TRUE(near(pixel(image, 70, 70), Qt::red));

    // Clipping keeps red only within the box's 20..60 square.
    box->setMasksToBounds(true);
    image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 10, 10), Qt::white));
    EXPECT_TRUE(near(pixel(image, 70, 70), Qt::white));
    EXPECT_TRUE(near(pixel(image, 40, 40), Qt::red));
    EXPECT_TRUE(near(pixel(image, 21, 21), Qt::red));

    // A 15 radius rounds the clip. (21,21) is one pixel in from the box corner and falls outside
    // the arc.
    box->setCornerRadius(15);
    image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 21, 21), Qt::white)); // the corner is cut off
    EXPECT_TRUE(near(pixel(image, 40, 21), Qt::red));
}

TEST(LayerRendering, OpacityBlendsBackgroundAndBorder)
{
    auto root = whiteRoot();
    auto box = std::make_shared<Layer>();
    box->setAnchorPoint(QPointF(0, 0));
    box->setFrame(QRectF(10, 10, 80, 80));
    box->setBackgroundColor(Qt::red);
    box->setBorderColor(Qt::blue);
    // The samples expect the 5-wide border inside the bounds: blue at x = 12, white at x = 8, just
    // outside the frame.
    box->setBorderWidth(5);
    root->addSublayer(box);

    QImage image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(image, 50, 50), Qt::red));
    EXPECT_TRUE(near(pixel(image, 12, 50), Qt::blue)); // border inside the bounds
    EXPECT_TRUE(near(pixel(image, 8, 50), Qt::white));

    box->setOpacity(0.5);
    image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    // Half-opaque red over white gives green and blue of about 255 / 2 = 128.
    EXPECT_TRUE(near(pixel(image, 50, 50), QColor(255, 128, 128), 3));

    // Opacity multiplies down the tree.
    auto inner = rectShape(QRectF(40, 40, 20, 20), Qt::blue);
    box->setBackgroundColor(QColor());
    box->setBorderWidth(0);
    box->addSublayer(inner);
    box->setOpacity(0.5);
    inner->setOpacity(0.5);
    image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    // Opacities 0.5 × 0.5 = 0.25 for blue over white give red and green of 255 × 0.75 ≈ 191. The
    // inner rectangle at 40..60 inside the box at 10 sits at 50..70 on the root, hence (60,60).
    EXPECT_TRUE(near(pixel(image, 60, 60), QColor(191, 191, 255), 3));

    // Transparent background renders transparent.
    root->setBackgroundColor(QColor());
    image = LayerRenderer::renderToImage(*root, QSize(100, 100));
    // (2,2) lies outside the box, so only the root's now invalid background would paint it.
    EXPECT_EQ(pixel(image, 2, 2).alpha(), 0);
}

TEST(LayerRendering, ImageLayerDrawsTintsAndFits)
{
    // A 20 x 10 image: opaque green left half, transparent right half.
    QImage source(20, 10, QImage::Format_ARGB32);
    // Starting from transparent means the right half stays fully transparent.
    source.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            source.setPixelColor(x, y, Qt::green);

    auto root = whiteRoot();
    auto image = std::make_shared<ImageLayer>();
    image->setImage(source);
    image->setAnchorPoint(QPointF(0, 0));
    // The 20 x 10 image is stretched to 100 x 100, so its green half covers x < 50.
    image->setFrame(QRectF(0, 0, 100, 100));
    root->addSublayer(image);

    QImage out = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(out, 25, 80), Qt::green)); // stretched over the layer
    EXPECT_TRUE(near(pixel(out, 75, 80), Qt::white));

    // A tint recolours the opaque pixels and keeps their alpha.
    image->setTintColor(Qt::magenta);
    out = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(out, 25, 80), Qt::magenta)); // alpha filled with the tint
    EXPECT_TRUE(near(pixel(out, 75, 80), Qt::white));   // transparent stays transparent

    // Aspect fit scales by min(100/20, 100/10) = 5, giving 100 x 50, centred with 25 above and
    // below.
    image->setContentsGravity(ImageLayer::Gravity::resizeAspect);
    EXPECT_EQ(image->imageRect(), QRectF(0, 25, 100, 50));
    out = LayerRenderer::renderToImage(*root, QSize(100, 100));
    EXPECT_TRUE(near(pixel(out, 25, 50), Qt::magenta));
    EXPECT_TRUE(near(pixel(out, 25, 10), Qt::white)); // margin above the fitted image

    // Centre gravity keeps the natural 20 x 10 size: (100-20)/2 = 40 and (100-10)/2 = 45.
    image->setContentsGravity(ImageLayer::Gravity::center);
    EXPECT_EQ(image->imageRect(), QRectF(40, 45, 20, 10));
}

TEST(LayerRendering, TextLayerDrawsInBoundsWithAlignment)
{
    auto root = whiteRoot(200, 60);
    auto text = std::make_shared<TextLayer>();
    text->setAnchorPoint(QPointF(0, 0));
    text->setFrame(QRectF(0, 0, 200, 60));
    text->setString("Hi");
    text->setFontName("Times New Roman");
    text->setFontSize(40);
    text->setForegroundColor(Qt::black);
    root->addSublayer(text);

    // Each call renders afresh, so it sees the latest alignment.
    auto inkIn = [&](const QRect& area) {
        QImage image = LayerRenderer::renderToImage(*root, QSize(200, 60));
        return differing(image, area, Qt::white);
    };
    // Left aligned, the ink lies in the left strip and none reaches the right 60 pixels.
    EXPECT_GT(inkIn(QRect(0, 0, 60, 60)), 20);
    EXPECT_EQ(inkIn(QRect(140, 0, 60, 60)), 0);

    text->setAlignmentMode(TextLayer::Alignment::right);
    EXPECT_EQ(inkIn(QRect(0, 0, 60, 60)), 0);
    EXPECT_GT(inkIn(QRect(140, 0, 60, 60)), 20);

    text->setAlignmentMode(TextLayer::Alignment::center);
    EXPECT_EQ(inkIn(QRect(0, 0, 50, 60)), 0);
    EXPECT_EQ(inkIn(QRect(150, 0, 50, 60)), 0);
    // Centred, both outer 50-pixel strips stay empty and the middle strip holds the ink.
    EXPECT_GT(inkIn(QRect(70, 0, 60, 60)), 20);

    // Runs keep their own colours.
    text->setAlignmentMode(TextLayer::Alignment::left);
    // The second run gives no font, no size and an invalid colour. The test expects its ink to be
    // black, the layer's own foreground colour.
    text->setAttributedString({{"MM", "Times New Roman", 40, Qt::red}, {"MM", "", 0, QColor()}});
    QImage image = LayerRenderer::renderToImage(*root, QSize(200, 60));
    // Four "M" glyphs at 40 points are expected to be wider than 60.
    QSizeF size = text->preferredSize();
    EXPECT_GT(size.width(), 60);
    int redPixels = 0, blackPixels = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            QColor c = image.pixelColor(x, y);
            if (near(c, Qt::red, 30))
                ++redPixels;
            if (near(c, Qt::black, 30))
                ++blackPixels;
        }
    EXPECT_GT(redPixels, 50);
    EXPECT_GT(blackPixels, 50);
}

// An italic layer leans: the ink of an upright stroke ("l") lies further
// right at its top than at its foot, and not so upright.
TEST(LayerRendering, ItalicTextLeans)
{
    // Mean x of the ink in a band of rows.
    auto meanX = [](const QImage& image, int top, int bottom) {
        double sum = 0;
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    sum += x;
                    ++count;
                }
        // With no ink the result is -1, which the ASSERT_GE checks below catch.
        return count ? sum / count : -1.0;
    };
    for (const bool italic : {false, true}) {
        SCOPED_TRACE(italic ? "italic" : "upright");
        auto root = whiteRoot(100, 100);
        auto text = std::make_shared<TextLayer>();
        text->setAnchorPoint(QPointF(0, 0));
        text->setFrame(QRectF(20, 0, 80, 100));
        text->setString("l");
        text->setFontName("Times New Roman");
        text->setFontSize(80);
        text->setForegroundColor(Qt::black);
        text->setItalic(italic);
        EXPECT_EQ(text->isItalic(), italic);
        root->addSublayer(text);
        // This call passes the scale and background explicitly.
        const QImage image = LayerRenderer::renderToImage(*root, QSize(100, 100), 1.0, Qt::white);
        // Rows 20..35 sample the top of the "l" and rows 60..72 its foot. Italic must shift the
        // top more than 4 pixels right, while upright must stay within 2.
        const double top = meanX(image, 20, 35);
        const double foot = meanX(image, 60, 72);
        ASSERT_GE(top, 0);
        ASSERT_GE(foot, 0);
        if (italic)
            EXPECT_GT(top - foot, 4);
        else
            EXPECT_LT(std::abs(top - foot), 2);
    }
}

// Each root becomes one page of the PDF.
TEST(LayerRendering, WritesOnePdfPagePerRoot)
{
    // Each page holds a coloured square and a line of text, so every page has both shape and text
    // content.
    auto pageWith = [](const QColor& c) {
        auto root = whiteRoot(300, 400);
        root->addSublayer(rectShape(QRectF(20, 20, 100, 100), c));
        auto text = std::make_shared<TextLayer>();
        text->setFrame(QRectF(20, 200, 200, 40));
        text->setString("Page");
        text->setFontName("Times New Roman");
        text->setFontSize(20);
        text->setForegroundColor(Qt::black);
        root->addSublayer(text);
        return root;
    };
    const int counts[] = {1, 3};
    for (int pages : counts) {
        std::vector<std::shared_ptr<Layer>> roots;
        for (int i = 0; i < pages; ++i)
            roots.push_back(pageWith(i % 2 ? Qt::blue : Qt::red));
        QString path = testenv::storageRoot() + QString("/pages%1.pdf").arg(pages);
        ASSERT_TRUE(LayerRenderer::writePDF(roots, QSizeF(300, 400), path, "Test"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        QString text = QString::fromLatin1(bytes);
        // The negative lookahead counts page objects but not the /Pages tree node.
        EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page(?!s)")), pages);
        // The page box is the size asked for, in points.
        EXPECT_TRUE(text.contains(QRegularExpression("/MediaBox \\[0 0 300(\\.0+)? 400(\\.0+)?\\]")))
            << text.mid(text.indexOf("/MediaBox"), 40).toStdString();
    }
    // Both an empty list of roots and a path in a missing folder are expected to fail.
    EXPECT_FALSE(LayerRenderer::writePDF({}, QSizeF(300, 400), testenv::storageRoot() + "/none.pdf"));
    EXPECT_FALSE(LayerRenderer::writePDF({pageWith(Qt::red)}, QSizeF(300, 400), "/nonexistent-folder/x.pdf"));
}
