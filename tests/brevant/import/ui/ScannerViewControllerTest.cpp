// The scanner screen offscreen: a page from an image file or a camera
// picture is prepared, read on a worker thread and marked, and the chords
// read reach the chart input through "Use this chart".
#include "Brevant/input/ui/QRVScannerViewController.h"
#include "Brevant/input/QRVTextObject.h"
#include "Brevant/input/QRVTextObjectListMaster.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/vision/Camera.h"
#include "brevant/import/ChordGridPage.h"

#include <QTest>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using scantest::chordGridPage;

// A camera that hands over the picture (or the error) it was given.
class FakeCamera : public plat::Camera {
public:
    bool present = true;
    QImage picture;
    QString error;
    int pictures = 0;
    bool available(QString* reason) const override
    {
        if (!present && reason)
            *reason = QStringLiteral("No camera was found on this computer.");
        return present;
    }
    void takePicture(std::function<void(const QImage&, const QString&)> done) override
    {
        ++pictures;
        done(picture, error);
    }
    void cancel() override { }
};

QByteArray littleEndian(qint64 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(i < 8 ? (value >> (8 * i)) & 0xff : 0);
    return out;
}

bool waitForReading(QRVScannerViewController& scanner, int ms = 150000)
{
    QElapsedTimer clock;
    clock.start();
    // The page is read after a turn of the event loop, then on the worker.
    QCoreApplication::processEvents();
    while (scanner.isRecognizing() && clock.elapsed() < ms)
        QTest::qWait(10); // sleeps between turns: a spinning wait starves the reading threads
    QCoreApplication::processEvents();
    return !scanner.isRecognizing();
}

int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
}

struct Screen {
    QRVScannerViewController scanner;
    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
    QString received;
    Screen()
    {
        scanner.camera = camera;
        scanner.chartReceiver = [this](const QString& chart) { received = chart; };
        scanner.resize(1200, 900);
        scanner.loadViewIfNeeded();
    }
};

const QStringList blues{"F7", "Bb7", "F7", "Cm7", "Bb7", "Bdim", "F7", "D7", "Gm7", "C7", "F7", "C7"};

TEST(QRVScannerViewController, AnImageFileIsMarkedAndReadAsAChart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("blues.png");
    ASSERT_TRUE(chordGridPage(blues).save(path));
    Screen s;
    ASSERT_TRUE(s.scanner.openImageFile(path));
    ASSERT_TRUE(waitForReading(s.scanner));
    const QImage shown = s.scanner.shownImage();
    ASSERT_FALSE(shown.isNull());
    // Grey page: red bands over the words, blue rows between the lines.
    EXPECT_GT(countPixels(shown, qRgb(255, 0, 0)), 12 * 40 * 6);
    EXPECT_GT(countPixels(shown, qRgb(0, 0, 255)), shown.width() * 40);
    EXPECT_EQ(s.scanner.imageView->pixmap().height(), int(shown.height() * s.scanner.zoomScale()));

    // The chart, one printed line a chart line, and the text objects behind it.
    const QString chart = s.scanner.textoLabel->toPlainText();
    EXPECT_EQ(chart.count('\n'), 2) << chart.toStdString();
    int exact = 0;
    QStringList read;
    for (const QString& bar : chart.split('|', Qt::SkipEmptyParts))
        if (!bar.trimmed().isEmpty())
            read << bar.trimmed().section(' ', 0, 0);
    for (int i = 0; i < std::min(read.size(), blues.size()); ++i)
        exact += read[i] == blues[i] ? 1 : 0;
    EXPECT_GE(exact, 11) << chart.toStdString();
    const QRVTextObjectListMaster& master = *s.scanner.textObjectsMaster;
    EXPECT_EQ(master.systems.sysLista.size(), 3u);
    EXPECT_GE(master.lista.size(), 12u);
    EXPECT_TRUE(s.scanner.messageLabel->text().contains("chords read in 3 lines"))
        << s.scanner.messageLabel->text().toStdString();

    // Corrected on the chord keyboard, then handed over.
    s.scanner.textoLabel->moveCursor(QTextCursor::End);
    s.scanner.keyPressed(QStringLiteral("\n"));
    s.scanner.keyPressed(QStringLiteral("|"));
    s.scanner.useChartButton->click();
    EXPECT_EQ(s.received, s.scanner.textoLabel->toPlainText().trimmed());
    EXPECT_TRUE(s.received.endsWith("|\n|"));
}

TEST(QRVScannerViewController, FilesThatAreNoPageAreRefusedWithAReason)
{
    QTemporaryDir dir;
    auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    // A BMP whose header claims 12000 x 10000 pixels.
    QByteArray huge = QByteArray::fromHex("424d") + littleEndian(54 + 12000 * 3 * 10000, 4) + littleEndian(0, 4) +
        littleEndian(54, 4) + littleEndian(40, 4) + littleEndian(12000, 4) + littleEndian(10000, 4) +
        littleEndian(1, 2) + littleEndian(24, 2) + littleEndian(0, 24);
    struct Case {
        QString path;
        const char* says;
    };
    const Case cases[] = {
        {write("chart.txt", "| C7 - - - |"), "is no PNG, JPEG, TIFF or BMP image"},
        {write("empty.png", ""), "is no PNG, JPEG, TIFF or BMP image"},
        {write("huge.bmp", huge), "larger than 100 megapixels"},
        {write("cut.png", QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000064000000640806000000")),
         "could not be read"},
        {dir.filePath("missing.png"), "is no PNG, JPEG, TIFF or BMP image"},
    };
    for (const Case& c : cases) {
        Screen s;
        s.scanner.textoLabel->setPlainText("| C - - - |");
        EXPECT_FALSE(s.scanner.openImageFile(c.path)) << c.path.toStdString();
        EXPECT_TRUE(s.scanner.messageLabel->text().contains(c.says)) << s.scanner.messageLabel->text().toStdString();
        EXPECT_FALSE(s.scanner.isRecognizing());
        EXPECT_EQ(s.scanner.textoLabel->toPlainText(), "| C - - - |");
    }
}

TEST(QRVScannerViewController, ACameraPictureIsReadAndACancelledOneLeavesTheScreenReady)
{
    Screen s;
    s.scanner.textoLabel->setPlainText("| G - - - |");
    // Cancelled or failed: the reason is said, the camera can be used again.
    for (const char* error : {"The picture was cancelled.", "The camera failed: busy"}) {
        s.camera->picture = QImage();
        s.camera->error = error;
        s.scanner.cameraButton->click();
        EXPECT_EQ(s.scanner.messageLabel->text(), error);
        EXPECT_TRUE(s.scanner.cameraButton->isEnabled());
        EXPECT_FALSE(s.scanner.isRecognizing());
        EXPECT_EQ(s.scanner.textoLabel->toPlainText(), "| G - - - |");
    }
    s.camera->picture = chordGridPage({"Dm7", "G7", "Cmaj7", "A7"});
    s.camera->error.clear();
    s.scanner.scanDocument();
    ASSERT_TRUE(waitForReading(s.scanner));
    EXPECT_EQ(s.camera->pictures, 3);
    EXPECT_EQ(s.scanner.textoLabel->toPlainText().toStdString(), "| Dm7 - - - | G7 - - - | Cmaj7 - - - | A7 - - - |");
    // The next page is taken exactly as the first.
    s.camera->picture = chordGridPage({"Bb7", "Eb7"});
    s.scanner.scanNextPage();
    ASSERT_TRUE(waitForReading(s.scanner));
    EXPECT_EQ(s.scanner.textoLabel->toPlainText().toStdString(), "| Bb7 - - - | Eb7 - - - |");
}

TEST(QRVScannerViewController, WithoutACameraItsButtonIsDisabledWithTheReason)
{
    Screen s;
    s.camera->present = false;
    s.scanner.scanDocument();
    EXPECT_FALSE(s.scanner.cameraButton->isEnabled());
    EXPECT_TRUE(s.scanner.cameraButton->toolTip().contains("No camera"));
    EXPECT_TRUE(s.scanner.messageLabel->text().contains("No camera"));
    EXPECT_EQ(s.camera->pictures, 0);
    EXPECT_TRUE(s.scanner.openButton->isEnabled());
}

TEST(QRVScannerViewController, ReadingCanBeCancelledAndOnlyTheFirstPageIsRead)
{
    Screen s;
    QStringList many;
    for (int i = 0; i < 120; ++i)
        many << blues[i % blues.size()];
    s.scanner.configureTextRecognition();
    s.scanner.documentCameraViewControllerDidFinishWithScan({chordGridPage(many, 2400), chordGridPage({"C7"})});
    QCoreApplication::processEvents();
    ASSERT_TRUE(s.scanner.isRecognizing());
    EXPECT_TRUE(s.scanner.cancelButton->isEnabled());
    EXPECT_FALSE(s.scanner.openButton->isEnabled());
    s.scanner.cancelButton->click();
    EXPECT_FALSE(s.scanner.isRecognizing());
    EXPECT_EQ(s.scanner.messageLabel->text(), "Reading cancelled.");
    plat::Dispatch::waitForBackgroundWork();
    QCoreApplication::processEvents();
    // The first page is shown grey and unmarked; nothing was read.
    EXPECT_EQ(s.scanner.shownImage().width(), 2400);
    EXPECT_EQ(countPixels(s.scanner.shownImage(), qRgb(255, 0, 0)), 0);
    EXPECT_TRUE(s.scanner.textoLabel->toPlainText().isEmpty());
    EXPECT_TRUE(s.scanner.openButton->isEnabled());
}

TEST(QRVScannerViewController, ThePageZoomsWithinItsLimitsAndFitsTheHeight)
{
    Screen s;
    s.scanner.show();
    s.scanner.configureTextRecognition();
    s.scanner.documentCameraViewControllerDidFinishWithScan({chordGridPage({"C7", "F7"})});
    ASSERT_TRUE(waitForReading(s.scanner));
    // The page fills the height (give or take a scroll bar).
    const int height = s.scanner.scrollView->viewport()->height();
    EXPECT_NEAR(s.scanner.zoomScale() * s.scanner.shownImage().height(), height, 20);
    struct Case {
        double asked, got;
    };
    for (const Case& c : {Case{0.01, 0.05}, Case{0.5, 0.5}, Case{3.0, 2.0}, Case{2.0, 2.0}}) {
        s.scanner.setZoomScale(c.asked);
        EXPECT_DOUBLE_EQ(s.scanner.zoomScale(), c.got);
        EXPECT_EQ(s.scanner.imageView->width(), int(s.scanner.shownImage().width() * c.got));
    }
    EXPECT_EQ(s.scanner.viewForZoomingInScrollView(), s.scanner.imageView.data());
    s.scanner.fitButton->click();
    EXPECT_NEAR(s.scanner.zoomScale() * s.scanner.shownImage().height(), s.scanner.scrollView->viewport()->height(),
                20);
}

TEST(QRVScannerViewController, PagesTooSmallForTheMarksAreReadWithoutHarm)
{
    for (const QSize size : {QSize(3, 30), QSize(40, 19), QSize(1, 1)}) {
        Screen s;
        QImage tiny(size, QImage::Format_RGB32);
        tiny.fill(Qt::white);
        s.scanner.configureTextRecognition();
        s.scanner.documentCameraViewControllerDidFinishWithScan({tiny});
        ASSERT_TRUE(waitForReading(s.scanner));
        EXPECT_EQ(s.scanner.shownImage().size(), size);
        EXPECT_FALSE(s.scanner.messageLabel->text().isEmpty());
        EXPECT_TRUE(s.scanner.textoLabel->toPlainText().isEmpty());
    }
}

// The status line said "18 chords read in 7 lines" for a chart of three
// lines: it counted the recognised words and printed lines of the page. It
// counts the chart's own lines and the chord names in its bars, and names
// every word that is not in it.
TEST(QRVScannerViewController, RegressionTheStatusLineCountedWordsOfThePageNotTheChart)
{
    struct Case {
        const char* chart;
        QStringList notRead;
        const char* says;
    };
    const Case cases[] = {
        {"| C - - - | Dm7 - G7 - |\n| - - - - | F - - - |\n| Bb7 - - - |", {},
         "5 chords read in 3 lines; check them against the page."},
        {"| Cmaj7 - - - |", {"Liberation in line 1, bar 1"},
         "1 chord read in 1 line; check them against the page.\nNot read as chords (1): Liberation in line 1, bar 1"},
        {"| - - - - |\n| - - - - |", {"Fmg (read as Fm)", "love in line 2, bar 1"},
         "No chord symbol was read on the page.\nNot read as chords (2): Fmg (read as Fm); love in line 2, bar 1"},
        {"", {}, "No chord symbol was read on the page."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRVScannerViewController::readingSummary(c.chart, c.notRead).toStdString(), c.says) << c.chart;
}

// A page of four systems of which the finder read two said "8 chords read
// in 2 lines" as if that were all: a staff not read leads the status line,
// with where it stands.
TEST(QRVScannerViewController, RegressionStavesNotReadAreNoSuccess)
{
    EXPECT_EQ(QRVScannerViewController::readingSummary("| C - - - | G7 - - - |", {}, {"the staff 60% down the page"})
                  .toStdString(),
              "1 staff of the page could not be read (the staff 60% down the page): its bars are missing from the "
              "chart. 2 chords read in 1 line; check them against the page.");
    EXPECT_EQ(QRVScannerViewController::readingSummary("", {"love in line 1, bar 1"},
                                                       {"the staff 40% down the page", "the staff 70% down the page"})
                  .toStdString(),
              "2 staves of the page could not be read (the staff 40% down the page, the staff 70% down the page): "
              "their bars are missing from the chart. No chord symbol was read on the page.\nNot read as chords "
              "(1): love in line 1, bar 1");
}

// A worn copy whose staff lines all broke up into dashes: no staff was
// found, the page was read as a typed chart, and the status line reported
// the chords of that reading as all there was. The staves are marked on the
// page and lead the status line.
TEST(QRVScannerViewController, RegressionAPageWhoseStavesAllBrokeUpIsNoSuccess)
{
    QImage page(1000, 520, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 16));
        for (const int top : {150, 350}) {
            painter.drawText(QPoint(120, top - 25), QStringLiteral("C"));
            painter.drawText(QPoint(520, top - 25), QStringLiteral("G7"));
            for (int line = 0; line < 5; ++line)
                for (int x = 80 + 3 * line; x < 920; x += 18)
                    painter.fillRect(QRect(x, top + line * 10, 10, 2), Qt::black);
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("worn.png");
    ASSERT_TRUE(page.save(path));
    Screen s;
    ASSERT_TRUE(s.scanner.openImageFile(path));
    ASSERT_TRUE(waitForReading(s.scanner));
    EXPECT_TRUE(s.scanner.staves.empty());
    EXPECT_EQ(s.scanner.missedStaves.size(), 2u);
    const QString said = s.scanner.messageLabel->text();
    EXPECT_TRUE(said.startsWith("2 staves of the page could not be read (the staff 32% down the page, the staff "
                                "71% down the page): their bars are missing from the chart."))
        << said.toStdString();
    EXPECT_GT(countPixels(s.scanner.shownImage(), qRgb(0, 90, 255)), 0);
}

// "Use this chart" replaced the chart already on the chart input without a
// word: it asks first, and only "Replace" hands the chart over.
TEST(QRVScannerViewController, UseThisChartAsksBeforeReplacingAChartOnTheInput)
{
    struct Case {
        const char* held;
        int answer; // the alert's action taken (-1: no alert expected)
        bool handedOver;
    };
    const Case cases[] = {
        {"", -1, true},                      // nothing to lose
        {"| C - - - |", -1, true},           // the same chart: nothing to lose
        {"| Am - - - |", 0, true},           // "Replace"
        {"| Am - - - |", 1, false},          // "Cancel"
    };
    for (const Case& c : cases) {
        int asked = 0;
        plat::AlertPresenter::setTestResponder([&](const plat::Alert& alert) {
            ++asked;
            EXPECT_EQ(alert.title, "Replace the chart?");
            EXPECT_EQ(alert.actions.size(), 2u);
            return c.answer;
        });
        Screen s;
        QString held = c.held;
        s.scanner.currentChart = [&held] { return held; };
        s.scanner.textoLabel->setPlainText("| C - - - |");
        s.scanner.useChartButton->click();
        QCoreApplication::processEvents();
        plat::AlertPresenter::setTestResponder({});
        EXPECT_EQ(asked, c.answer < 0 ? 0 : 1) << c.held;
        EXPECT_EQ(s.received, c.handedOver ? "| C - - - |" : "") << c.held << " answered " << c.answer;
    }
}

} // namespace

namespace {

// A typed chart's words the recognition read unsure or as no chord (a flat
// taken for an o, a blurred 9 for a g) were listed although a second look
// at the word alone reads it: such a word is read again, grown, and a chord
// read so replaces a reading that is none; the same text read again makes
// the word sure. A word already read sure as a chord is not read again.
TEST(QRVScannerViewController, RegressionUnsureWordsOfATypedChartAreReadAgainAlone)
{
    QImage page(900, 120, QImage::Format_Grayscale8);
    page.fill(255);
    {
        QPainter painter(&page);
        QFont sans(QStringLiteral("Liberation Sans"));
        sans.setPixelSize(30);
        painter.setFont(sans);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(40, 70), QStringLiteral("Cm7"));
        painter.drawText(QPoint(240, 70), QStringLiteral("Bbmaj7"));
        painter.drawText(QPoint(480, 70), QStringLiteral("F7"));
        painter.drawText(QPoint(680, 70), QStringLiteral("xwz"));
    }
    auto boxOf = [&](int left, int right) {
        // The ink's rows and columns between left and right.
        QRect box;
        for (int y = 0; y < page.height(); ++y)
            for (int x = left; x < right; ++x)
                if (page.constScanLine(y)[x] < 128)
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    };
    struct Case {
        const char* read;
        double confidence;
        int left, right;
        const char* expected;
        bool sureAfter;
    };
    const Case cases[] = {
        {"Cm?", 40, 0, 200, "Cm7", true},        // no chord: read again
        {"Bbmaj7", 5, 200, 450, "Bbmaj7", true}, // right but unsure: made sure
        {"G7", 95, 450, 650, "G7", true},        // a sure chord: not read again
        {"xwz", 30, 650, 900, "xwz", false},     // still no chord: kept as read
    };
    std::vector<plat::TextRecognizer::Observation> words;
    for (const Case& c : cases)
        words.push_back({QString::fromLatin1(c.read), boxOf(c.left, c.right), c.confidence});
    QRVScannerViewController scanner;
    scanner.configureTextRecognition();
    QString error;
    ASSERT_TRUE(QRVScannerViewController::readUnsureWordsAgain(page, &words, *scanner.textRecognitionRequest,
                                                               &error, nullptr))
        << error.toStdString();
    ASSERT_EQ(words.size(), std::size(cases));
    for (size_t k = 0; k < words.size(); ++k) {
        EXPECT_EQ(words[k].text.toStdString(), cases[k].expected) << k;
        EXPECT_EQ(words[k].confidence >= 60, cases[k].sureAfter) << k << ": " << words[k].confidence;
    }
}

} // namespace
