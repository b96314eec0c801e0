// The scanner's marks on a prepared page: a grey photo of printed text gets
// its text bands in red and the rows between the lines in blue.
#include "Brevant/input/QRVUtilsMaster.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(QRVUtilsMaster, APreparedPageIsMarkedBetweenItsLines)
{
    // A cream page with two lines of grey-blue print, as a phone photo gives.
    QImage photo(200, 120, QImage::Format_RGB32);
    photo.fill(QColor(235, 228, 205));
    {
        QPainter painter(&photo);
        painter.fillRect(QRect(20, 20, 120, 14), QColor(60, 62, 80));
        painter.fillRect(QRect(20, 80, 90, 14), QColor(60, 62, 80));
    }
    auto& utils = QRVUtilsMaster::shared();
    const QImage grey = utils.prepareScan(photo);
    EXPECT_EQ(grey.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(grey.pixel(30, 25), qRgb(0, 0, 0));

    const QImage bands = utils.markTextBoxes(grey, {QRect(20, 20, 60, 14)}, Qt::red);
    const QImage marked = utils.markBlankRows(bands);
    struct Pixel {
        int x, y;
        QRgb expected;
    };
    const QRgb red = qRgba(255, 0, 0, 255), blue = qRgba(0, 0, 255, 255), white = qRgba(255, 255, 255, 255),
               black = qRgba(0, 0, 0, 255);
    // The first word of the top line is boxed: its bands stay red where the
    // rest of the line keeps ink in the row; a row whose ink the bands cover
    // turns blue with the blank rows.
    const Pixel pixels[] = {
        {30, 20, red},    {30, 25, red},  {30, 26, black}, {30, 29, red},   {30, 33, red},   {30, 34, blue},
        {100, 25, black}, {5, 25, white}, {100, 50, blue}, {1, 50, white},  {197, 50, blue}, {198, 50, white},
        {5, 85, white},   {5, 5, white},  {5, 110, blue},  {5, 111, white},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(marked.pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

} // namespace

namespace {

TEST(QRVUtilsMaster, AnOpenedPageImageIsReadOrRefusedWithItsReason)
{
    QImage page(40, 30, QImage::Format_RGB32);
    page.fill(Qt::white);
    QByteArray png;
    {
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(page.save(&out, "PNG"));
    }
    using Why = QRVUtilsMaster::ImageRefusal;
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 maxPixels;
        Why why;
    };
    const Case cases[] = {
        {"a PNG page", png, 100'000, Why::none},
        {"a PNG page larger than the limit", png, 40 * 30 - 1, Why::tooLarge},
        {"chart text", "| C7 - - - |", 100'000, Why::notAnImage},
        {"nothing", QByteArray(), 100'000, Why::notAnImage},
        {"a PNG cut after its header", png.left(33), 100'000, Why::unreadable},
    };
    const int allocationLimit = QImageReader::allocationLimit();
    for (const Case& c : cases) {
        QByteArray bytes = c.bytes;
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        Why why = Why::none;
        const QImage image = QRVUtilsMaster::readScanImage(&in, c.maxPixels, &why);
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_EQ(image.isNull(), c.why != Why::none) << c.what;
        if (c.why == Why::none)
            EXPECT_EQ(image.size(), QSize(40, 30)) << c.what;
        // The decoder's limit for the whole program is left as it was.
        EXPECT_EQ(QImageReader::allocationLimit(), allocationLimit) << c.what;
    }
}

} // namespace
