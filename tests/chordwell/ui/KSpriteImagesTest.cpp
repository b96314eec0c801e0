#include "Chordwell/core/K.h"
#include "Chordwell/ui/UIButton.h"

#include <gtest/gtest.h>

namespace {

int maxAlpha(const QImage& image)
{
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, image.pixelColor(x, y).alpha());
    return best;
}

} // namespace

// The inversion markers named by K exist in the application's bundle, are
// told apart by their marks, and the static markers are hollow badges.
TEST(KSpriteImages, EveryInversionMarkerLoadsAndDiffers)
{
    const QString moving[] = {K::rootSpriteImageName(), K::firstInversionSpriteImageName(),
                              K::secondInversionSpriteImageName(), K::thirdInversionSpriteImageName(),
                              K::pedalSpriteImageName()};
    const QString still[] = {K::staticRootSpriteImageName(), K::staticFirstInversionSpriteImageName(),
                             K::staticSecondInversionSpriteImageName(), K::staticThirdInversionSpriteImageName(),
                             K::staticPedalSpriteImageName()};
    std::vector<QImage> all;
    for (int i = 0; i < 5; ++i) {
        for (const QString& name : {moving[i], still[i]}) {
            const auto image = UIButton::imageNamed(name);
            ASSERT_TRUE(image.has_value()) << name.toStdString();
            EXPECT_EQ(image->size(), QSize(32, 32)) << name.toStdString();
            // The mark is solid, so it also shows as a template image.
            EXPECT_EQ(maxAlpha(*image), 255) << name.toStdString();
            all.push_back(image->convertToFormat(QImage::Format_ARGB32));
        }
        const QImage& filled = all[all.size() - 2];
        const QImage& hollow = all.back();
        // Inside the badge but away from ring and mark: tinted when moving,
        // empty when static.
        EXPECT_GT(filled.pixelColor(6, 16).alpha(), 0) << moving[i].toStdString();
        EXPECT_EQ(hollow.pixelColor(6, 16).alpha(), 0) << still[i].toStdString();
        EXPECT_EQ(filled.pixelColor(0, 0).alpha(), 0) << "rounded corner";
    }
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b)
            EXPECT_NE(all[a], all[b]) << a << " and " << b;
}
