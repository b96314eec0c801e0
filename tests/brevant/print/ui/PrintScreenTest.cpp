// The print screen offscreen: the disabled button while the sheet is
// prepared and without a song, the page images cut page by page, the print
// info, and printing to PDF through the print controller, read back with
// poppler (page count, title, labels and footers on their pages, text on
// every page, chord-scale names in song order).
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PrintController.h"
#include "Platform/ui/ScrollView.h"

#include "PrintTestSupport.h"

#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

namespace {

using printtest::useExampleLayout;

class PrintScreen : public PrintableSheetFixture {
protected:
    void SetUp() override
    {
        PrintableSheetFixture::SetUp();
        plat::PrintController::sharedPrintController().clearPages();
    }
    void TearDown() override
    {
        plat::PrintController::sharedPrintController().dialogRunner = {};
        plat::PrintController::sharedPrintController().clearPages();
        screen.reset();
        PrintableSheetFixture::TearDown();
    }
    // The screen shown offscreen with the song loaded (none for no song).
    void open(const QString& id)
    {
        QRVProgressions::sharedProgressions().loadedProgression = id.isEmpty() ? nullptr : printtest::fixtureSong(id);
        screen = std::make_unique<QRVPrintableMultiStaffViewController>();
        screen->printableStaff->screenNotes = [] { return std::vector<std::shared_ptr<QRVSlashNotaStaff>>(); };
        screen->resize(900, 800);
        screen->show();
    }
    bool ready()
    {
        return printtest::pumpUntil([this] { return screen->printaButton->isEnabled(); });
    }
    // Prints through the screen's button, the dialog answered by printing to
    // a PDF file; the file's path, or empty when nothing was written.
    QString printToPDF(const QString& name)
    {
        const QString path = QDir(testenv::storageRoot()).filePath(name);
        QFile::remove(path);
        bool dialogShown = false;
        plat::PrintController::sharedPrintController().dialogRunner = [&](QPrintDialog& dialog) {
            dialogShown = true;
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(path);
            return true;
        };
        QTest::mouseClick(screen->printaButton, Qt::LeftButton);
        EXPECT_TRUE(dialogShown);
        return QFileInfo(path).size() > 0 ? path : QString();
    }

    std::unique_ptr<QRVPrintableMultiStaffViewController> screen;
};

TEST_F(PrintScreen, WithoutASongTheButtonStaysDisabledAndTheScreenSaysSo)
{
    open(QString());
    printtest::pumpUntil([this] { return screen->messageLabel->isVisible(); }, 3000);
    EXPECT_TRUE(screen->messageLabel->isVisible());
    EXPECT_EQ(screen->messageLabel->text(), QStringLiteral("No song to print"));
    EXPECT_FALSE(screen->printaButton->isEnabled());
    EXPECT_EQ(screen->printaButton->text(), QStringLiteral("PREPARING..."));
    EXPECT_FALSE(screen->printSheet());
}

TEST_F(PrintScreen, TheButtonWaitsForTheSheetAndATapBeforeHasNoEffect)
{
    useExampleLayout(settings());
    open(printtest::pagination);
    EXPECT_FALSE(screen->printaButton->isEnabled());
    EXPECT_EQ(screen->printaButton->text(), QStringLiteral("PREPARING..."));
    bool dialogShown = false;
    plat::PrintController::sharedPrintController().dialogRunner = [&](QPrintDialog&) {
        dialogShown = true;
        return false;
    };
    QTest::mouseClick(screen->printaButton, Qt::LeftButton);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(plat::PrintController::sharedPrintController().pageCount(), 0);

    ASSERT_TRUE(ready());
    EXPECT_EQ(screen->printaButton->text(), QStringLiteral("PRINT"));
    EXPECT_TRUE(screen->printableStaff->isReady());
    QTest::mouseClick(screen->printaButton, Qt::LeftButton);
    EXPECT_TRUE(dialogShown);
}

// The preview shows the page's whole width, the composer and the end of
// every system included, beside the vertical scroll bar: a window narrower
// than the page shrinks the preview, a wider one keeps a pixel a point.
TEST_F(PrintScreen, ThePreviewFitsItsWindow)
{
    struct Case {
        QSize size;
        bool shrinks;
    };
    const Case cases[] = {{QSize(1600, 1000), false}, {QSize(1280, 800), false}, {QSize(700, 800), true}, {QSize(520, 600), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + " x " + std::to_string(c.size.height()));
        open(printtest::sixtyFourBars);
        screen->resize(c.size);
        ASSERT_TRUE(ready());
        QCoreApplication::processEvents();
        const auto& sheet = *screen->printableStaff;
        const QWidget* viewport = screen->scrollView->viewport();
        EXPECT_EQ(screen->scrollView->horizontalScrollBar()->maximum(), 0) << "no sideways scrolling";
        EXPECT_LE(sheet.geometry().right(), viewport->width());
        const QRectF composer = sheet.composerLayer->frame();
        EXPECT_LE(composer.right() * sheet.previewScale(), viewport->width()) << "the composer is in view";
        for (const auto& system : sheet.staffsArray)
            EXPECT_LE(system->frame().right() * sheet.previewScale(), viewport->width());
        if (c.shrinks)
            EXPECT_LT(sheet.previewScale(), 1.0);
        else
            EXPECT_DOUBLE_EQ(sheet.previewScale(), 1.0);
        // The pages printed and their images keep their size.
        EXPECT_EQ(screen->pageImages(1).front().size(), QSize(800, 1050));
    }
}

TEST_F(PrintScreen, PagesAreCutOneByOneAtMultiplesOf1050)
{
    useExampleLayout(settings());
    open(printtest::pagination);
    ASSERT_TRUE(ready());
    const auto images = screen->pageImages(2);
    ASSERT_EQ(images.size(), 3u);
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(images[i].size(), QSize(1600, 2100)) << i;
        EXPECT_EQ(screen->printableStaff->pageRect(qint64(i)), QRectF(0, 1050.0 * double(i), 800, 1050)) << i;
    }
    // Each image is its own page: the same crop of the whole sheet.
    const QImage whole = QRVPrintableMultiStaffViewController::renderImage(
        *screen->printableStaff, QRectF(QPointF(0, 0), screen->printableStaff->sheetFrame().size()), 1);
    for (int i = 0; i < 3; ++i) {
        const QImage page = screen->pageImages(1)[size_t(i)].convertToFormat(QImage::Format_RGB32);
        const QImage crop = whole.copy(0, 1050 * i, 800, 1050).convertToFormat(QImage::Format_RGB32);
        EXPECT_LT(stafftest::compareImages(page, crop).share, 0.002) << i;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
}

TEST_F(PrintScreen, ThePrintInfoNamesTheJobAfterTheSongPortraitAndGeneral)
{
    useExampleLayout(settings());
    open(printtest::pagination);
    ASSERT_TRUE(ready());
    screen->preparePrintController();
    const plat::PrintController& controller = plat::PrintController::sharedPrintController();
    const QString title = screen->printableStaff->realTitleString;
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(controller.printInfo.jobName, title);
    EXPECT_EQ(controller.printInfo.fileName, title + QStringLiteral(".pdf"));
    EXPECT_EQ(controller.printInfo.orientation, plat::PrintInfo::Orientation::portrait);
    EXPECT_EQ(controller.printInfo.outputType, plat::PrintInfo::OutputType::general);
    EXPECT_EQ(controller.pageCount(), 3);
    EXPECT_EQ(controller.printingItems.size(), 3u);
    QPrinter printer;
    controller.applyPrintInfo(printer);
    EXPECT_EQ(printer.docName(), title);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

TEST(PrintFileName, TheOfferedFileIsTheTitleMadeSafeAndNeverLeavesItsFolder)
{
    struct Case {
        const char* title;
        const char* file;
    };
    const Case cases[] = {
        {"Blue Bossa", "Blue Bossa.pdf"},
        {"Mr. P.C.", "Mr. P.C.pdf"},
        {"Blues/Rock: Take 2?", "Blues-Rock- Take 2-.pdf"},
        {"../../etc/passwd", "etc-passwd.pdf"},
        {"..", "Lead sheet.pdf"},
        {"   ", "Lead sheet.pdf"},
        {"C:\\Songs\\Tune", "C--Songs-Tune.pdf"},
        {".hidden", "hidden.pdf"},
        {"Line\nbreak\tand tab", "Line break and tab.pdf"},
    };
    for (const Case& c : cases) {
        const QString file = QRVPrintableMultiStaffViewController::pdfFileName(QString::fromUtf8(c.title));
        EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.title;
        // One name inside whatever folder it is offered in.
        EXPECT_FALSE(file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))) << c.title;
        EXPECT_EQ(QDir::cleanPath(QStringLiteral("/songs/") + file).section(QLatin1Char('/'), 0, -2),
                  QStringLiteral("/songs"))
            << c.title;
    }
    // A very long title still leaves a name a file system keeps.
    EXPECT_LE(QRVPrintableMultiStaffViewController::pdfFileName(QString(400, QChar(u'\u00e9'))).toUtf8().size(), 255);
}

TEST(PrintControllerFit, PagesAreScaledToFitAndCentred)
{
    struct Case {
        QSizeF page;
        QRectF area;
        QRectF expected;
    };
    const Case cases[] = {
        {{800, 1050}, {0, 0, 800, 1050}, {0, 0, 800, 1050}},
        {{800, 1050}, {0, 0, 1600, 1050}, {400, 0, 800, 1050}},
        {{800, 1050}, {0, 0, 400, 1050}, {0, 262.5, 400, 525}},
        {{0, 1050}, {0, 0, 400, 1050}, {0, 0, 400, 1050}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::PrintController::fittedRect(c.page, c.area), c.expected);
}

class PrintedPDF : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        if (!printtest::hasPoppler())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    }
    // The chord-scale names the sheet's chords show, in song order.
    QStringList scaleNames() const
    {
        QStringList names;
        for (const auto& note : screen->printableStaff->notesArray)
            if (note->functionWI && !note->scaleLayer->isHidden() && !note->scaleLayer->string().isEmpty())
                names << note->scaleLayer->string();
        return names;
    }
};

// Where each name is found after the one before it, in the text of the
// pages in order; -1 for the first name not found so.
int firstMissingInOrder(const QString& text, const QStringList& names)
{
    qsizetype at = 0;
    // pdftotext -layout keeps each system's row on one line: names follow
    // each other left to right, rows top to bottom.
    for (int i = 0; i < names.size(); ++i) {
        const qsizetype found = text.indexOf(names[i], at);
        if (found < 0)
            return i;
        at = found + names[i].size();
    }
    return -1;
}

TEST_F(PrintedPDF, PaginationExampleComesOutAsThreePagesOfText)
{
    useExampleLayout(settings());
    open(printtest::pagination);
    ASSERT_TRUE(ready());
    const QString path = printToPDF(QStringLiteral("print-pagination.pdf"));
    ASSERT_FALSE(path.isEmpty());
    printtest::keepArtifact(path);
    EXPECT_EQ(printtest::pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(printtest::pdfInfo(path, QStringLiteral("Title")), screen->printableStaff->realTitleString);
    EXPECT_TRUE(printtest::pdfInfo(path, QStringLiteral("Page size")).contains(QStringLiteral("portrait")) ||
                printtest::pdfInfo(path, QStringLiteral("Page size")).split(QLatin1Char(' ')).value(0).toDouble() <
                    printtest::pdfInfo(path, QStringLiteral("Page size")).split(QLatin1Char(' ')).value(2).toDouble());

    QString all;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = printtest::pageText(path, page);
        all += text;
        EXPECT_TRUE(text.contains(QStringLiteral("Created using Brevant by Vantor Music")));
        EXPECT_EQ(text.contains(QStringLiteral("Pagination Example PAGE ") + QString::number(page)), page > 1);
        // Text, not a picture of text: every page has chord symbols.
        EXPECT_GT(text.simplified().size(), 80);
    }
    EXPECT_TRUE(printtest::pageText(path, 1).contains(QStringLiteral("Pagination Example")));
    EXPECT_TRUE(printtest::pageText(path, 1).contains(QStringLiteral("Print Fixtures")));
    const QStringList names = scaleNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(firstMissingInOrder(all, names), -1) << names.join(QLatin1Char(',')).toStdString();

    // The pages are drawn: a page rendered back by poppler is not blank.
    const QString png = QDir(testenv::storageRoot()).filePath(QStringLiteral("page"));
    printtest::poppler(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"),
                        QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"), path, png});
    const QImage page2(png + QStringLiteral("-2.png"));
    ASSERT_FALSE(page2.isNull());
    int dark = 0;
    for (int y = 0; y < page2.height(); ++y)
        for (int x = 0; x < page2.width(); ++x)
            dark += qGray(page2.pixel(x, y)) < 128;
    EXPECT_GT(dark, page2.width() * page2.height() / 200);
}

TEST_F(PrintedPDF, TheStudyPrintsWithItsChordScalesInSongOrder)
{
    open(printtest::sixtyFourBars);
    ASSERT_TRUE(ready());
    const QString path = printToPDF(QStringLiteral("print-64bars.pdf"));
    ASSERT_FALSE(path.isEmpty());
    printtest::keepArtifact(path);
    const qint64 pages = screen->printableStaff->printPageCount();
    EXPECT_EQ(printtest::pdfInfo(path, QStringLiteral("Pages")), QString::number(pages));
    QString all;
    for (int page = 1; page <= pages; ++page) {
        const QString text = printtest::pageText(path, page);
        EXPECT_GT(text.simplified().size(), 40) << page;
        all += text;
    }
    const QStringList names = scaleNames();
    EXPECT_GT(names.size(), 40);
    EXPECT_EQ(firstMissingInOrder(all, names), -1);
}

TEST_F(PrintedPDF, PagesFromTheSeventhOnCarryNoFooterOrLabel)
{
    // Two tall systems of one staff a page: the study's sixteen lines (some
    // going on over two systems, their bars being wide) fill eight pages or
    // more.
    settings().isGrand = false;
    settings().visibleCount = 2;
    settings().minProportion = 0.1;
    open(printtest::sixtyFourBars);
    ASSERT_TRUE(ready());
    const QString path = printToPDF(QStringLiteral("print-long.pdf"));
    ASSERT_FALSE(path.isEmpty());
    printtest::keepArtifact(path);
    const int pages = printtest::pdfInfo(path, QStringLiteral("Pages")).toInt();
    ASSERT_GE(pages, 8);
    EXPECT_EQ(pages, screen->printableStaff->printPageCount());
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = printtest::pageText(path, page);
        EXPECT_EQ(text.contains(QStringLiteral("Vantor Music")), page <= 6);
        EXPECT_EQ(text.contains(QStringLiteral("Sixty-Four Bar Study PAGE ")), page >= 2 && page <= 6);
        EXPECT_GT(text.simplified().size(), 20) << "a page without text";
    }
}

TEST_F(PrintedPDF, AChordlessSongPrintsOnePageWithTitleAndFooter)
{
    open(printtest::noChords);
    ASSERT_TRUE(ready()) << "a song without chords stayed on PREPARING...";
    const QString path = printToPDF(QStringLiteral("print-empty.pdf"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(printtest::pdfInfo(path, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = printtest::pageText(path, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Empty Form")));
    EXPECT_TRUE(text.contains(QStringLiteral("Created using Brevant by Vantor Music")));
}

} // namespace
