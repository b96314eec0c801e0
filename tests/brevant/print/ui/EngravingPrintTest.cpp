// The every-mark engraving chart (tests/fixtures/engraving) on paper, in the
// default layout: its printed pages against committed reference pictures,
// planted defects the tolerance must catch (a barline moved by a fifth of a
// staff space, a system a point lower), and the chart printed to PDF through
// the print screen in the layout a new user starts with, read back with
// poppler and kept as engraving-form-marks.pdf in $BREVANT_ARTIFACTS for
// review.
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/graphics/Layer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PrintController.h"

#include "PrintTestSupport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

namespace {

const QString everyMark = QStringLiteral("EngravingFormMarks01");

std::shared_ptr<QRVProgression> engravingSong(const QString& id)
{
    const QByteArray text =
        testenv::songFromBook(QStringLiteral(BREVANT_TEST_FIXTURES "/engraving/engraving.xml"), id);
    auto song = std::make_shared<QRVProgression>();
    return !text.isEmpty() && song->loadFromData(text) ? song : nullptr;
}

// Pages rendered at two pixels a point (1600 x 2100), where a staff space is
// about ten pixels: a thin barline moved by a fifth of a staff space changes
// some thirty clearly differing pixels (0.0008 % of the page), so the
// tolerance stays at half that; renders on one machine differ by none.
constexpr double kScale = 2;
constexpr double kTolerance = 0.000004;

class EngravingPrint : public PrintableSheetFixture {
protected:
    bool buildChart()
    {
        sheet->rootLayer()->setBackgroundColor(Qt::white);
        return build(engravingSong(everyMark));
    }
    QImage page(qint64 i) const
    {
        return QRVPrintableMultiStaffViewController::renderImage(*sheet, sheet->pageRect(i), kScale);
    }
    static QString pageName(qint64 i) { return QStringLiteral("print-page-%1.png").arg(i + 1); }
};

TEST_F(EngravingPrint, ThePrintedPagesMatchTheReference)
{
    ASSERT_TRUE(buildChart());
    const qint64 pages = sheet->printPageCount();
    ASSERT_GE(pages, 1);
    ASSERT_LE(pages, 3) << "thirty bars in the default layout";
    for (qint64 i = 0; i < pages; ++i)
        slashtest::matchReference(page(i), pageName(i), kTolerance, QStringLiteral("engraving"));
    // No reference is left over from a longer print.
    if (qEnvironmentVariableIsEmpty("BREVANT_UPDATE_REFERENCE_IMAGES"))
        EXPECT_FALSE(QFile::exists(testenv::fixturePath(QStringLiteral("engraving/") + pageName(pages))));
}

TEST_F(EngravingPrint, PlantedDefectsExceedTheTolerance)
{
    if (!qEnvironmentVariableIsEmpty("BREVANT_UPDATE_REFERENCE_IMAGES"))
        GTEST_SKIP() << "writing references";
    ASSERT_TRUE(buildChart());
    const QImage reference(testenv::fixturePath(QStringLiteral("engraving/") + pageName(0)));
    ASSERT_FALSE(reference.isNull());
    ASSERT_LT(stafftest::compareImages(page(0), reference).share, kTolerance);

    // The plain barline after the second bar, a fifth of a staff space to
    // the right.
    const double space = sheet->staffsArray.front()->lineSpacing();
    plat::Layer& barline = *sheet->barsArray[1]->rightBarlineContainerLayer.containerLayer;
    const QPointF at = barline.position();
    barline.setPosition(at + QPointF(space / 5, 0));
    EXPECT_GT(stafftest::compareImages(page(0), reference).share, kTolerance) << "barline moved";
    barline.setPosition(at);
    EXPECT_LT(stafftest::compareImages(page(0), reference).share, kTolerance);

    // The second system one point lower.
    auto& system = *sheet->staffsArray[1];
    system.setFrame(system.frame().translated(0, 1));
    EXPECT_GT(stafftest::compareImages(page(0), reference).share, kTolerance) << "system moved";
    system.setFrame(system.frame().translated(0, -1));
}

// The chart printed as a user prints it: the print screen's button, the
// dialog answered by printing to a PDF file.
class EngravingPrintedPDF : public PrintableSheetFixture {
protected:
    void SetUp() override
    {
        PrintableSheetFixture::SetUp();
        if (!printtest::hasPoppler())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
        plat::PrintController::sharedPrintController().clearPages();
        // The layout a new user starts with: the first built-in one.
        QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
        QRVStaffPreferencesTemplates::resetShared();
        auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        ASSERT_FALSE(store.bundledIDs().isEmpty());
        store.selectTemplate(store.indexOfTemplate(store.bundledIDs().front()));
        ASSERT_EQ(store.currentTemplate()->name, QStringLiteral("Full Analysis"));
    }
    void TearDown() override
    {
        plat::PrintController::sharedPrintController().dialogRunner = {};
        plat::PrintController::sharedPrintController().clearPages();
        screen.reset();
        QRVStaffPreferencesTemplates::resetShared();
        PrintableSheetFixture::TearDown();
    }
    std::unique_ptr<QRVPrintableMultiStaffViewController> screen;
};

TEST_F(EngravingPrintedPDF, TheChartPrintsWithItsTitleChordsAndScalesOnEveryPage)
{
    const auto song = engravingSong(everyMark);
    ASSERT_NE(song, nullptr);
    QRVProgressions::sharedProgressions().loadedProgression = song;
    screen = std::make_unique<QRVPrintableMultiStaffViewController>();
    screen->printableStaff->screenNotes = [] { return std::vector<std::shared_ptr<QRVSlashNotaStaff>>(); };
    screen->resize(900, 800);
    screen->show();
    ASSERT_TRUE(printtest::pumpUntil([this] { return screen->printaButton->isEnabled(); }));

    const QString path = QDir(testenv::storageRoot()).filePath(QStringLiteral("engraving-form-marks.pdf"));
    QFile::remove(path);
    // The file goes with the test, kept only in $BREVANT_ARTIFACTS.
    const struct RemovedAtTheEnd {
        QString path;
        ~RemovedAtTheEnd() { QFile::remove(path); }
    } removedAtTheEnd{path};
    plat::PrintController::sharedPrintController().dialogRunner = [&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(path);
        return true;
    };
    QTest::mouseClick(screen->printaButton, Qt::LeftButton);
    ASSERT_GT(QFileInfo(path).size(), 0) << "no PDF was written";
    printtest::keepArtifact(path);

    const qint64 pages = screen->printableStaff->printPageCount();
    ASSERT_GE(pages, 1);
    EXPECT_EQ(printtest::pdfInfo(path, QStringLiteral("Pages")), QString::number(pages));
    EXPECT_FALSE(printtest::pdfInfo(path, QStringLiteral("Title")).isEmpty());

    // The title and composer head the first page; later pages name the song
    // beside their page number.
    const QString first = printtest::pageText(path, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Every Form Mark")));
    EXPECT_TRUE(first.contains(QStringLiteral("Engraving Fixtures")));
    QString all;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const QString text = printtest::pageText(path, p);
        all += text;
        if (p > 1)
            EXPECT_TRUE(text.contains(QStringLiteral("Every Form Mark PAGE %1").arg(p)));
    }
    // Every chord's scale name is printed as text, in the order of the
    // chart (pdftotext keeps a system's row on one line).
    QStringList names;
    for (const auto& note : screen->printableStaff->notesArray)
        if (note->functionWI && !note->scaleLayer->isHidden() && !note->scaleLayer->string().isEmpty())
            names << note->scaleLayer->string();
    ASSERT_GE(names.size(), 40) << "a scale name for (almost) every chord";
    qsizetype at = 0;
    for (const QString& name : names) {
        const qsizetype found = all.indexOf(name, at);
        ASSERT_GE(found, 0) << name.toStdString() << " missing or out of order";
        at = found + name.size();
    }
}

} // namespace
