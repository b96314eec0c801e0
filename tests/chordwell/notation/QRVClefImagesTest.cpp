/*
 * Checks the clef images against the renderer. For each clef in QRVClefImageRenderer::clefs(), the
 * committed PNG must match a fresh render to within 2 in every channel of every pixel. Each render
 * must also be the expected height, with ink kept off its first and last rows yet spanning more
 * than 80% of the height. inkRows finds the topmost and bottommost rows that hold a pixel with
 * alpha above 128.
 */
#include "clefimages/QRVClefImageRenderer.h"

#include "ImageCompare.h"

#include "Platform/foundation/Bundle.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// First and last rows holding ink.
std::pair<int, int> inkRows(const QImage& image)
{
    // Both stay -1 when no pixel has ink, so an empty render fails the first > 0 check below.
    int first = -1;
    int last = -1;
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col)
            if (qAlpha(image.pixel(col, row)) > 128) {
                if (first < 0)
                    first = row;
                last = row;
                // One inked pixel is enough to mark a row, so the column loop stops there; the row
                // loop goes on, leaving last at the lowest inked row.
                break;
            }
    return {first, last};
}

} // namespace

TEST(QRVClefImages, CommittedImagesAreWhatTheGeneratorDrawsToday)
{
    for (const auto& clef : QRVClefImageRenderer::clefs()) {
        SCOPED_TRACE(clef.name.toStdString());
        const auto path = plat::Bundle::framework().pathForResource(clef.name, QStringLiteral("png"));
        ASSERT_TRUE(path.has_value()) << "run tools' generate-clef-images (scripts/update-reference-images.sh)";
        const QImage committed(*path);
        const QImage drawn = QRVClefImageRenderer::render(clef);
        ASSERT_FALSE(drawn.isNull());
        // largest covers alpha as well as colour; share is not checked here.
        EXPECT_LE(stafftest::compareImages(committed, drawn).largest, 2) << "the committed image is out of date";
    }
}

TEST(QRVClefImages, EachClefFillsItsFrameWithoutTouchingTheEdges)
{
    for (const auto& clef : QRVClefImageRenderer::clefs()) {
        SCOPED_TRACE(clef.name.toStdString());
        const QImage image = QRVClefImageRenderer::render(clef);
        // The frame height is heightInSpaces × pixelsPerSpace rounded to nearest by +0.5 and
        // truncation, so a product of 89.5 gives 90.
        EXPECT_EQ(image.height(), int(clef.heightInSpaces * QRVClefImageRenderer::pixelsPerSpace + 0.5));
        const auto [first, last] = inkRows(image);
        EXPECT_GT(first, 0) << "the glyph is cut at the top";
        EXPECT_LT(last, image.height() - 1) << "the glyph is cut at the bottom";
        // The clef reaches at least most of its frame.
        EXPECT_GT(last - first, 0.8 * image.height());
    }
}
