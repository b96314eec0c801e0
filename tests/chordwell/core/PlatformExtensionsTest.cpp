/*
 * Checks the free helpers in PlatformExtensions and related headers: portrait or landscape for a
 * size, totals and averages over vectors, colour components, inversion and the CGColor constants,
 * tinting an image's shape, fitting an image into a size at the screen's content scale, and text
 * layer bounds built on FontRegistry's measurements. Images are checked by sampling single pixels
 * at points chosen just inside and just outside the expected areas.
 */
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/core/CGColor.h"
#include "Chordwell/core/iOSX.h"
#include "Platform/graphics/FontRegistry.h"
#include "common/HalfShapeImage.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

TEST(PlatformExtensions, SizeOrientation)
{
    const struct {
        QSizeF size;
        bool portrait;
    } cases[] = {{{100, 100}, true}, {{99, 100}, true}, {{101, 100}, false}, {{0, 0}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isPortrait(c.size), c.portrait) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(isLandscape(c.size), !c.portrait);
    }
}

TEST(PlatformExtensions, TotalsAndAverages)
{
    EXPECT_EQ(total(std::vector<int>{1, 2, -4}), -1);
    // An empty total is 0 of the element type.
    EXPECT_EQ(total(std::vector<qint64>{}), 0);
    EXPECT_DOUBLE_EQ(total(std::vector<double>{0.5, 0.25}), 0.75);
    EXPECT_DOUBLE_EQ(average(std::vector<int>{1, 2}), 1.5);
    EXPECT_DOUBLE_EQ(average(std::vector<qint64>{2, 3, 5}), 10.0 / 3.0);
    // An empty vector averages to 0 rather than dividing by a count of zero.
    EXPECT_DOUBLE_EQ(average(std::vector<int>{}), 0.0);
    EXPECT_DOUBLE_EQ(average(std::vector<double>{}), 0.0);
    EXPECT_DOUBLE_EQ(average(std::vector<double>{1.0, 2.0, 4.5}), 2.5);
    // Large integer totals do not overflow the element type.
    EXPECT_DOUBLE_EQ(average(std::vector<int>{2000000000, 2000000000}), 2000000000.0);
}

TEST(PlatformExtensions, ColourComponentsAndConstants)
{
    // An HSV colour of hue 0, full saturation and value is pure red, so the helpers must give RGB
    // components whatever spec the colour was made in.
    const QColor hsv = QColor::fromHsvF(0, 1, 1, 0.5f);
    EXPECT_NEAR(redComponent(hsv), 1, 1e-6);
    EXPECT_NEAR(greenComponent(hsv), 0, 1e-6);
    EXPECT_NEAR(blueComponent(QColor::fromRgbF(0, 0, 0.5f)), 0.5, 1e-4);

    // Inversion flips each RGB channel (1 - c, so 0.25 becomes 0.75) and always returns full
    // alpha: half-transparent white gives opaque black.
    const QColor inverse = inverseColor(QColor::fromRgbF(1, 1, 1, 0.5f));
    EXPECT_EQ(inverse, QColor::fromRgbF(0, 0, 0, 1));
    EXPECT_NEAR(inverseColor(QColor::fromRgbF(0.25f, 0.5f, 1, 0.1f)).redF(), 0.75, 1e-4);
    EXPECT_EQ(inverseColor(QColor::fromRgbF(0.25f, 0.5f, 1, 0.1f)).alphaF(), 1.0f);

    EXPECT_EQ(CGColor::white(), QColor(255, 255, 255));
    EXPECT_EQ(CGColor::black(), QColor(0, 0, 0));
    EXPECT_EQ(CGColor::clear().alpha(), 0);
    EXPECT_NEAR(CGColor::gray50().alphaF(), 0.5, 1e-4);
    EXPECT_NEAR(CGColor::gray50().redF(), 0.5, 1e-4);
    // Later image tests multiply sizes by this scale, so it must be positive.
    EXPECT_GT(iOSX().screenContentScale(), 0.0);
}

TEST(PlatformExtensions, MaskFillsTheShapeWithTheColour)
{
    const QColor tint(200, 10, 10);
    // halfShape is a 20 x 10 image; the sampled pixels show its left part is drawn and its right
    // part clear, so the tint fills only where the shape is.
    const auto masked = maskWithColor(testenv::halfShape(), tint);
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->size(), QSize(20, 10));
    EXPECT_EQ(masked->pixelColor(3, 5), tint);
    EXPECT_EQ(masked->pixelColor(15, 5).alpha(), 0);

    // With a target size, the mask is drawn at 40 x 20 and the shape is stretched with it: x = 5
    // is tinted, x = 35 is still clear.
    const auto larger = maskWithColor(testenv::halfShape(), tint, QSizeF(40, 20));
    ASSERT_TRUE(larger.has_value());
    EXPECT_EQ(larger->size(), QSize(40, 20));
    EXPECT_EQ(larger->pixelColor(5, 10), tint);
    EXPECT_EQ(larger->pixelColor(35, 10).alpha(), 0);

    // A null image yields no result instead of an empty one.
    EXPECT_FALSE(maskWithColor(QImage(), tint).has_value());
}

TEST(PlatformExtensions, ScaleFitsTheImageCentred)
{
    QImage wide(200, 100, QImage::Format_ARGB32_Premultiplied);
    wide.fill(QColor(0, 0, 255));
    // Fitting 200 x 100 into 50 x 50 takes the smaller factor, min(50/200, 50/100) = 0.25, giving
    // 50 x 25, centred with (50 - 25) / 2 = 12.5 above and below. The result is in device pixels,
    // 50 times the content scale on each side.
    const QImage fitted = scaleImageToSize(wide, QSizeF(50, 50));
    const double scale = iOSX().screenContentScale();
    ASSERT_EQ(fitted.size(), (QSizeF(50, 50) * scale).toSize());
    // Drawn 50 x 25, from 12.5 to 37.5 down; the margins stay transparent.
    auto at = [&](double x, double y) { return fitted.pixelColor(int(x * scale), int(y * scale)); };
    EXPECT_EQ(at(25, 5).alpha(), 0);
    // 11.5 and 38.5 lie one point outside the drawn band, and (1, 14) and (49, 36) just inside its
    // corners, so the checks pin the band's position and full width.
    EXPECT_EQ(at(25, 11.5).alpha(), 0);
    EXPECT_EQ(at(1, 14), QColor(0, 0, 255));
    EXPECT_EQ(at(49, 36), QColor(0, 0, 255));
    EXPECT_EQ(at(25, 38.5).alpha(), 0);
    EXPECT_EQ(at(25, 45).alpha(), 0);
}

TEST(PlatformExtensions, LayerBoundsScaleTheMeasuredText)
{
    const QString text = QStringLiteral("Cmaj7");
    const QSizeF measured = plat::FontRegistry::shared().measure(text, "Times New Roman", 24);
    ASSERT_GT(measured.width(), 0);
    // With both factors at 1, the bounds are exactly the measured size placed at the origin.
    EXPECT_EQ(layerBounds(text, "Times New Roman", 24, 1, 1), QRectF(QPointF(0, 0), measured));
    const QRectF taller = layerBounds(text, "Times New Roman", 24, 2, 1);
    EXPECT_DOUBLE_EQ(taller.height(), measured.height() * 2);
    EXPECT_DOUBLE_EQ(taller.width(), measured.width());
    // The fourth argument scales the height and the fifth the width: 1.5 and 1.4 here.
    const QRectF wider = layerBounds(text, "Times New Roman", 24, 1.5, 1.4);
    EXPECT_DOUBLE_EQ(wider.width(), measured.width() * 1.4);
    EXPECT_DOUBLE_EQ(wider.height(), measured.height() * 1.5);
    // layerWidth is the plain measured width, with no factors, and grows with longer text.
    EXPECT_DOUBLE_EQ(layerWidth(text, "Times New Roman", 24), measured.width());
    EXPECT_GT(layerWidth(text + text, "Times New Roman", 24), layerWidth(text, "Times New Roman", 24));
}
