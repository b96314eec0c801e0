// The configuration cell's five buttons drawn in their on and off tints,
// compared with a committed reference picture.
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/menus/ui/QRVMapConfigurationTableViewCell.h"
#include "MenusTestSupport.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdlib>

namespace {

using ConfigurationIcons = playbacktest::PlaybackFixture;

constexpr int kSide = 44;
const QString kReference = QStringLiteral("configuration-icons.png");

// Two rows on a dark ground: every button on (top) and off (bottom).
QImage renderButtons(QRVMapConfigurationTableViewCell& cell, const std::vector<bool>& invertTop = {})
{
    QImage sheet(kSide * 5, kSide * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(26, 26, 26));
    QPainter painter(&sheet);
    for (int row = 0; row < 2; ++row) {
        for (size_t i = 0; i < cell.buttonsArray.size(); ++i) {
            QRVOnOffButtonTwoImages* button = cell.buttonsArray[i];
            bool on = row == 0;
            if (row == 0 && i < invertTop.size() && invertTop[i])
                on = !on;
            button->setSelected(on);
            button->updateTint();
            button->resize(kSide, kSide);
            QImage one(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
            one.fill(Qt::transparent);
            button->render(&one, QPoint(), QRegion(), QWidget::DrawChildren);
            painter.drawImage(int(i) * kSide, row * kSide, one);
        }
    }
    return sheet;
}

TEST_F(ConfigurationIcons, OnAndOffTintsMatchTheReferenceAndEachPairDiffers)
{
    QRVMapConfigurationTableViewCell cell;
    ASSERT_EQ(cell.buttonsArray.size(), 5u);
    const QImage sheet = renderButtons(cell);
    const QByteArray update = qgetenv("BREVANT_UPDATE_REFERENCE_IMAGES");
    if (!update.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(update));
        ASSERT_TRUE(sheet.save(QDir(QString::fromLocal8Bit(update)).filePath(kReference)));
        return;
    }
    const QImage reference(testenv::fixturePath(QStringLiteral("menus/") + kReference));
    ASSERT_FALSE(reference.isNull()) << "missing reference; run scripts/update-reference-images.sh";
    const QString actual = QDir(testenv::storageRoot()).filePath(kReference);
    sheet.save(actual);
    // One button in the wrong state changes about half a percent of the sheet.
    constexpr double tolerance = 0.002;
    EXPECT_LT(stafftest::compareImages(sheet, reference).share, tolerance) << "see " << actual.toStdString();

    // A button drawn in the wrong state is a visible fault.
    for (size_t i = 0; i < 5; ++i) {
        std::vector<bool> swapped(5, false);
        swapped[i] = true;
        const double share = stafftest::compareImages(renderButtons(cell, swapped), reference).share;
        EXPECT_GT(share, tolerance) << i << " " << share;
    }
    // Each pair shows two different pictures, not one picture in two tints.
    for (size_t i = 0; i < 5; ++i) {
        const QImage on = sheet.copy(int(i) * kSide, 0, kSide, kSide);
        const QImage off = sheet.copy(int(i) * kSide, kSide, kSide, kSide);
        QImage onShape = on.convertToFormat(QImage::Format_Grayscale8);
        QImage offShape = off.convertToFormat(QImage::Format_Grayscale8);
        int onInk = 0, offInk = 0, both = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Ink: anything set apart from the dark ground.
                const bool a = std::abs(qGray(onShape.pixel(x, y)) - 26) > 12;
                const bool b = std::abs(qGray(offShape.pixel(x, y)) - 26) > 12;
                onInk += a;
                offInk += b;
                both += a && b;
            }
        EXPECT_GT(onInk, 20) << i;
        EXPECT_GT(offInk, 20) << i;
        // The drawn areas overlap only in part.
        EXPECT_LT(double(both), 0.9 * std::max(onInk, offInk)) << i;
    }
}

} // namespace
