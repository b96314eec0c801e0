// The printed lead sheet read back from the PDF as a reader gets it, printed
// through the print screen on A4 and on Letter (the page fitted to the
// paper's printable area): in every built-in layout no text is set under
// 7 points, chord symbols stand at 10 points at the least, their extensions
// raised, the form words (To Coda, D.S. al Coda, Fine, repeat counts) and
// section letters at 8 points at the least, the staff space at 1.6 mm at the
// least, and the composer is in italics. Sizes are read to half a point.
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

// pdftohtml rounds sizes and places to whole pixels (and zooms no further
// than about three times): read at two pixels a point, they come to half a
// point.
constexpr double kZoom = 2;

// The texts of every page of the PDF, read with pdftohtml, in points.
std::vector<PrintedText> printedTexts(const QString& path)
{
    const QString xml = printtest::poppler(QStringLiteral("pdftohtml"),
                                           {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                            QStringLiteral("-zoom"), QString::number(kZoom), path});
    QHash<QString, std::pair<double, QString>> fonts;
    static const QRegularExpression fontspec(
        QStringLiteral(R"re(<fontspec id="(\d+)" size="([\d.]+)" family="([^"]*)")re"));
    for (auto it = fontspec.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        fonts.insert(m.captured(1), {m.captured(2).toDouble() / kZoom, m.captured(3)});
    }
    static const QRegularExpression text(QStringLiteral(
        R"re(<text top="([\d.-]+)" left="([\d.-]+)" width="([\d.]+)" height="([\d.]+)" font="(\d+)">(.*)</text>)re"));
    std::vector<PrintedText> texts;
    for (auto it = text.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        PrintedText t;
        t.italic = m.captured(6).contains(QStringLiteral("<i>"));
        t.text = QString(m.captured(6)).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).trimmed();
        t.box = QRectF(m.captured(2).toDouble() / kZoom, m.captured(1).toDouble() / kZoom,
                       m.captured(3).toDouble() / kZoom, m.captured(4).toDouble() / kZoom);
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
    // The song printed in the current layout on that paper; the PDF's path,
    // or empty.
    QString print(const std::shared_ptr<QRVProgression>& song, const QString& name, QPageSize::PageSizeId paper)
    {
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
            dialog.printer()->setPageSize(QPageSize(paper));
            dialog.printer()->setOutputFileName(path);
            return true;
        };
        QTest::mouseClick(screen->printaButton, Qt::LeftButton);
        return QFileInfo(path).size() > 0 ? path : QString();
    }
    std::unique_ptr<QRVPrintableMultiStaffViewController> screen;
};

// The every-mark chart (form words, section letters, endings) and the
// 64-bar song (chords of every kind), each on one of the two papers.
struct Print {
    const char* what;
    bool everyMark;
    QPageSize::PageSizeId paper;
};

std::shared_ptr<QRVProgression> songOf(const Print& p)
{
    if (!p.everyMark)
        return printtest::fixtureSong(printtest::sixtyFourBars);
    const QByteArray text =
        testenv::songFromBook(QStringLiteral(BREVANT_TEST_FIXTURES "/engraving/engraving.xml"),
                              QStringLiteral("EngravingFormMarks01"));
    auto song = std::make_shared<QRVProgression>();
    return !text.isEmpty() && song->loadFromData(text) ? song : nullptr;
}

bool isFormWords(const QString& text)
{
    static const QRegularExpression words(
        QStringLiteral(R"re(^(To Coda|D\.[SC]\. al (Coda|Fine)|D\.[SC]\.|Fine|\d+x)$)re"));
    return words.match(text).hasMatch();
}

TEST_F(PrintedTextSizes, EveryLayoutPrintsLegibleTextOnA4AndLetter)
{
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    ASSERT_GE(store.list.size(), 8u);
    const Print prints[] = {{"every mark on A4", true, QPageSize::A4}, {"64 bars on Letter", false, QPageSize::Letter}};
    int formWords = 0;
    for (size_t t = 0; t < store.list.size(); ++t) {
        SCOPED_TRACE(store.list[t]->name.toStdString());
        for (const Print& print : prints) {
            SCOPED_TRACE(print.what);
            store.selectTemplate(qint64(t));
            const QString path =
                this->print(songOf(print), QStringLiteral("text-sizes-%1-%2.pdf").arg(t).arg(print.everyMark), print.paper);
            ASSERT_FALSE(path.isEmpty());
            if (t == 0 && print.everyMark)
                printtest::keepArtifact(path);
            const auto& sheet = *screen->printableStaff;
            // The rows of every printed system read and keep apart, grand
            // staves and pages of ten or twelve systems included.
            EXPECT_GT(textrows::checkRows(sheet.staffsArray, settings()), 10);
            const auto texts = printedTexts(path);
            ASSERT_GT(texts.size(), 20u);

            // The paper's scale, read from the print: the title's size on
            // paper over its size on the sheet.
            const QString title = sheet.titleLayer->string();
            const auto printedTitle = std::find_if(texts.begin(), texts.end(), [&](const PrintedText& p) { return p.text == title; });
            ASSERT_NE(printedTitle, texts.end()) << title.toStdString();
            const double scale = printedTitle->size / sheet.titleLayer->fontSize();
            EXPECT_GT(scale, 0.5);
            EXPECT_LT(scale, 1.0);
            const double space = sheet.staffsArray.front()->lineSpacing() * scale * 25.4 / 72;
            EXPECT_GE(space, 1.6 - 0.02) << "staff space in millimetres";

            int chords = 0;
            int raised = 0;
            bool composer = false;
            for (size_t i = 0; i < texts.size(); ++i) {
                const PrintedText& p = texts[i];
                // Notation glyphs (the music font) are not text.
                if (p.family.contains(QStringLiteral("Bravura")))
                    continue;
                // Read to half a point.
                EXPECT_GE(p.size, 7 - 0.25) << p.text.toStdString() << " in " << p.family.toStdString();
                const bool sectionLetter =
                    p.text.size() == 1 && p.text[0].isUpper() && p.family.contains(QStringLiteral("LiberationSerif"));
                if (sectionLetter || isFormWords(p.text)) {
                    formWords += isFormWords(p.text);
                    EXPECT_GE(p.size, 8 - 0.25) << "form mark " << p.text.toStdString();
                }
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
                EXPECT_GE(p.size, 10 - 0.25) << "chord " << p.text.toStdString();
                // Its extension follows at once, smaller, its box higher.
                if (i + 1 < texts.size() && texts[i + 1].family == p.family && texts[i + 1].size < p.size &&
                    std::abs(texts[i + 1].box.left() - p.box.right()) < 2) {
                    ++raised;
                    EXPECT_LT(texts[i + 1].box.bottom(), p.box.bottom())
                        << p.text.toStdString() << texts[i + 1].text.toStdString();
                }
            }
            EXPECT_TRUE(composer) << "the composer is printed";
            if (settings().showChords) {
                EXPECT_GT(chords, 10);
                EXPECT_GT(raised, 5) << "chord extensions are raised";
            }
        }
    }
    EXPECT_GT(formWords, 10) << "the form words were read";
}

} // namespace
