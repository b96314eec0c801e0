// The marked page as the scanner shows it, against its committed reference
// picture: the grey page, a red band over and under each word read and the
// blank rows in blue. A copy with a planted defect (one line's bands gone)
// must fail the same comparison. Set BREVANT_WRITE_REFERENCES=1 to rewrite
// the reference after a deliberate change, and look at it before committing.
#include "Brevant/input/ui/QRVScannerViewController.h"

#include <QTest>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const QString reference = QStringLiteral(BREVANT_TEST_FIXTURES "/scans-reference/grid-00-serif-150-marked.png");

// The share of pixels whose colour differs by more than a little.
double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48)
                ++differing;
        }
    return double(differing) / (double(a.width()) * a.height());
}

QImage markedPage()
{
    QRVScannerViewController scanner;
    // Pages from files only: the camera's media system stays unloaded.
    scanner.camera.reset();
    scanner.loadViewIfNeeded();
    if (!scanner.openImageFile(QStringLiteral(BREVANT_TEST_FIXTURES "/scans/grid-00-serif-150.png")))
        return QImage();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::processEvents();
    while (scanner.isRecognizing() && clock.elapsed() < 200000)
        QTest::qWait(10); // sleeps between turns: a spinning wait starves the reading threads
    return scanner.shownImage().convertToFormat(QImage::Format_RGB32);
}

TEST(MarkedScanReference, TheMarkedPageLooksAsItsReference)
{
    const QImage marked = markedPage();
    ASSERT_FALSE(marked.isNull());
    if (qEnvironmentVariableIsSet("BREVANT_WRITE_REFERENCES"))
        ASSERT_TRUE(marked.save(reference));
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << reference.toStdString();
    const double share = differingShare(marked, expected);
    EXPECT_LT(share, 0.001) << share;

    // The planted defect: the bands of the first line of chords left out.
    QImage defective = expected;
    int removed = 0;
    for (int y = defective.height() / 5; y < defective.height() * 2 / 5; ++y)
        for (int x = 0; x < defective.width(); ++x)
            if (defective.pixel(x, y) == qRgb(255, 0, 0)) {
                defective.setPixel(x, y, qRgb(255, 255, 255));
                ++removed;
            }
    ASSERT_GT(removed, 500);
    EXPECT_GE(differingShare(marked, defective), 0.001);
}

} // namespace
