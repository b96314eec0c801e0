// The printed lead sheet read back from the PDF as a reader gets it (A4, the
// page fitted to the paper): in every built-in layout no text is set under
// 7 points, chord symbols stand at 10 points at the least, their extensions
// raised, and the composer is in italics.
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/PrintController.h"

#include "PrintTestSupport.h"
#include "brevant/slashstaff/TextRowsCheck.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// One run of text as poppler reads it from a page: its box in points, its
// font's size in points and family, and whether it is set in italics.
struct PrintedText {
    QString text;
    QRectF box;
    double size = 0;
    QString family;
    bool italic = false;
};

// The texts of the PDF's first page, read with pdftohtml at one pixel a point.
std::vector<PrintedText> printedTexts(const QString& path)
{
    const QString xml = printtest::poppler(QStringLiteral("pdftohtml"),
                                           {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                            QStringLiteral("-zoom"), QStringLiteral("1"), QStringLiteral("-f"),
                                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), path});
    QHash<QString, std::pair<double, QString>> fonts;
    static const QRegularExpression fontspec(
        QStringLiteral(R"re(<fontspec id="(\d+)" size="([\d.]+)" family="([^"]*)")re"));
    for (auto it = fontspec.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        fonts.insert(m.captured(1), {m.captured(2).toDouble(), m.captured(3)});
    }
    static const QRegularExpression text(QStringLiteral(
        R"re(<text top="([\d.-]+)" left="([\d.-]+)" width="([\d.]+)" height="([\d.]+)" font="(\d+)">(.*)</text>)re"));
    std::vector<PrintedText> texts;
    for (auto it = text.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        PrintedText t;
        t.italic = m.captured(6).contains(QStringLiteral("<i>"));
        t.text = QString(m.captured(6)).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).trimmed();
        t.box = QRectF(m.captured(2).toDouble(), m.captured(1).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble());
        const auto font = fonts.value(m.captured(5));
        t.size = font.first;
        t.family = font.second;
        if (!t.text.isEmpty())
            texts.push_back(t);
    }
    return texts;
}

class PrintedTextSizes : public PrintableSheetFixture {
protected:
    void SetUp() override
    {
        PrintableSheetFixture::SetUp();
        if (!printtest::hasPoppler() || QStandardPaths::findExecutable(QStringLiteral("pdftohtml")).isEmpty())
            GTEST_SKIP() << "poppler-utils (pdftohtml) is not installed";
        QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
        QRVStaffPreferencesTemplates::resetShared();
    }
    void TearDown() override
    {
        plat::PrintController::sharedPrintController().dialogRunner = {};
        plat::PrintController::sharedPrintController().clearPages();
        screen.reset();
        QRVStaffPreferencesTemplates::resetShared();
        PrintableSheetFixture::TearDown();
    }
    // The song printed in the current layout to an A4 PDF; its path, or empty.
    QString print(const QString& name)
    {
        auto song = printtest::fixtureSong(printtest::sixtyFourBars);
        if (!song)
            return {};
        song->progHeader->composerName = QStringLiteral("Leo Shee Figures");
        QRVProgressions::sharedProgressions().loadedProgression = song;
        screen = std::make_unique<QRVPrintableMultiStaffViewController>();
        screen->printableStaff->screenNotes = [] { return std::vector<std::shared_ptr<QRVSlashNotaStaff>>(); };
        screen->resize(900, 800);
        screen->show();
        if (!printtest::pumpUntil([this] { return screen->printaButton->isEnabled(); }))
            return {};
        const QString path = QDir(testenv::storageRoot()).filePath(name);
        QFile::remove(path);
        plat::PrintController::sharedPrintController().dialogRunner = [&](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setPageSize(QPageSize(QPageSize::A4));
            dialog.printer()->setOutputFileName(path);
            return true;
        };
        QTest::mouseClick(screen->printaButton, Qt::LeftButton);
        return QFileInfo(path).size() > 0 ? path : QString();
    }
    std::unique_ptr<QRVPrintableMultiStaffViewController> screen;
};

TEST_F(PrintedTextSizes, EveryLayoutPrintsLegibleTextAndChordsAtTenPoints)
{
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    ASSERT_GE(store.list.size(), 8u);
    for (size_t t = 0; t < store.list.size(); ++t) {
        SCOPED_TRACE(store.list[t]->name.toStdString());
        store.selectTemplate(qint64(t));
        const QString path = print(QStringLiteral("text-sizes-%1.pdf").arg(t));
        ASSERT_FALSE(path.isEmpty());
        if (t == 0)
            printtest::keepArtifact(path);
        // The rows of every printed system read and keep apart, grand staves
        // and pages of ten or twelve systems included.
        EXPECT_GT(textrows::checkRows(screen->printableStaff->staffsArray, settings()), 10);
        const auto texts = printedTexts(path);
        ASSERT_GT(texts.size(), 20u);
        int chords = 0;
        int raised = 0;
        bool composer = false;
        for (size_t i = 0; i < texts.size(); ++i) {
            const PrintedText& p = texts[i];
            // Notation glyphs (the music font) are not text; section letters
            // and the fret labels of guitar diagrams are sized by the form
            // marks and the diagrams, not by these rows.
            if (p.family.contains(QStringLiteral("Bravura")) ||
                (p.text.size() == 1 && p.text[0].isUpper() && p.family.contains(QStringLiteral("LiberationSerif"))) ||
                p.text.endsWith(QStringLiteral(" fr")))
                continue;
            // pdftohtml rounds sizes to whole points.
            EXPECT_GE(p.size, 7) << p.text.toStdString() << " in " << p.family.toStdString();
            if (p.text == QStringLiteral("Leo Shee Figures")) {
                composer = true;
                EXPECT_TRUE(p.italic) << "the composer is set in italics";
            }
            // A chord symbol: a root in the chord font, drawn black.
            const bool root = p.family.contains(QStringLiteral("Petaluma")) && p.text.front() >= QLatin1Char('A') &&
                p.text.front() <= QLatin1Char('G') && !p.text.contains(QLatin1Char(':'));
            if (!root || !settings().showChords)
                continue;
            ++chords;
            EXPECT_GE(p.size, 10) << "chord " << p.text.toStdString();
            // Its extension follows at once, smaller, its box higher.
            if (i + 1 < texts.size() && texts[i + 1].family == p.family && texts[i + 1].size < p.size &&
                std::abs(texts[i + 1].box.left() - p.box.right()) < 2) {
                ++raised;
                EXPECT_LT(texts[i + 1].box.bottom(), p.box.bottom()) << p.text.toStdString() << texts[i + 1].text.toStdString();
            }
        }
        EXPECT_TRUE(composer) << "the composer is printed";
        if (settings().showChords) {
            EXPECT_GT(chords, 10);
            EXPECT_GT(raised, 5) << "chord extensions are raised";
        }
    }
}

} // namespace
