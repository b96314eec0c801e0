// What a file handed over from outside (named on the command line, chosen in
// the share menu's import row) says on screen when it cannot be imported,
// and what a song book says about the songs that came in and the ones that
// did not.
#include "Brevant/menus/ui/QRVImportTableViewCell.h"
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/foundation/StoragePaths.h"
#include "Platform/ui/AlertPresenter.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "ShellTestSupport.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Every case starts on an empty storage, with the alerts collected instead
// of shown and no file waiting for the chart input; what it set goes back.
class OpenedFileMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::freshStorageRoot();
        QRVProgressionsCatalogue::resetShared();
        QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.reset();
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            alerts.push_back(alert);
            return 0;
        });
    }
    void TearDown() override
    {
        plat::Dispatch::waitForBackgroundWork();
        shelltest::drainMainQueue();
        plat::AlertPresenter::setTestResponder({});
        QRVImportTableViewCell::setFileChooser({});
        QRVImportTableViewCell::setFileOpener({});
        auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
        if (detector.urlToImport)
            QRVMusicXMLDetector::discardImportedFile(*detector.takeURLToImport());
        QRVProgressionsCatalogue::resetShared();
    }
    // The first alert after the file is opened from outside.
    std::optional<plat::Alert> alertAfterOpening(AppDelegate& delegate, const QString& path)
    {
        alerts.clear();
        delegate.applicationOpen(path);
        if (!shelltest::pumpUntil([this] { return !alerts.empty(); }))
            return std::nullopt;
        return alerts.front();
    }
    static qsizetype storedSongCount()
    {
        return QDir(testenv::storageRoot() + QStringLiteral("/Application Support/progressions"))
            .entryList(QDir::Files)
            .size();
    }
    std::vector<plat::Alert> alerts;
};

QString fixture(const QString& relative)
{
    return testenv::fixturePath(QStringLiteral("songs/") + relative);
}

// Regression: a file that could not be imported got the generic "Cannot Open
// File" alert (or, a broken .mxl, no alert until the main screen showed);
// the reader's own reason never reached the screen. Now the alert names the
// file and carries the reason, and nothing waits for the chart input.
TEST_F(OpenedFileMessages, AFileThatCannotBeImportedSaysWhyInItsAlert)
{
    QTemporaryDir dir;
    // Larger than any file from outside may be: made here, not kept.
    const QString large = dir.filePath(QStringLiteral("larger-than-32-MiB.musicxml"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<score-partwise>");
        file.write(QByteArray(33 * 1024 * 1024, ' '));
        file.write("</score-partwise>\n");
    }
    const struct {
        QString path;
        QString reason;
        bool namesTheKindsTaken;
    } cases[] = {
        {fixture("outside/internal-dtd.musicxml"), "Document type declarations are not allowed.", true},
        {fixture("outside/not-in-declared-encoding.musicxml"), "Encountered incorrectly encoded content.", true},
        {fixture("outside/broken-container.mxl"), "The compressed MusicXML file could not be opened as a zip archive.",
         false},
        {large, "The file is larger than 32 MiB.", true},
        // Not XML, and its first bytes are a zip archive's.
        {fixture("notxml.bin"), "The compressed MusicXML file could not be opened as a zip archive.", true},
        // A song book refused whole goes through the book import, which says
        // why in the same alert.
        {fixture("books/internal-dtd.xml"),
         "The song book has an error: Line 2, column 37: Document type declarations are not allowed.", false},
    };
    AppDelegate delegate;
    for (const auto& c : cases) {
        const QString name = QFileInfo(c.path).fileName();
        const std::optional<plat::Alert> alert = alertAfterOpening(delegate, c.path);
        ASSERT_TRUE(alert.has_value()) << name.toStdString();
        EXPECT_EQ(alert->title, QStringLiteral("Cannot Open File")) << name.toStdString();
        EXPECT_TRUE(alert->message.startsWith(QStringLiteral("“%1” could not be imported. ").arg(name)))
            << alert->message.toStdString();
        EXPECT_TRUE(alert->message.contains(c.reason)) << alert->message.toStdString();
        EXPECT_EQ(alert->message.contains(QStringLiteral("Brevant opens MusicXML scores")), c.namesTheKindsTaken)
            << alert->message.toStdString();
        EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.has_value()) << name.toStdString();
    }
    EXPECT_EQ(storedSongCount(), 0);
}

// Regression: a song book broken inside its first song imported nothing and
// one whose songs held stray records imported one song, with nothing said on
// screen. Now every song that reads comes in and the alert says how many,
// and which were skipped and why.
TEST_F(OpenedFileMessages, ASongBookSaysHowManySongsCameInAndWhichWereSkippedAndWhy)
{
    const QString imported = QStringLiteral("Song Book Imported");
    const QString cannotOpen = QStringLiteral("Cannot Open File");
    const struct {
        const char* file;
        QString title;
        qsizetype stored;
        QStringList lines;
    } cases[] = {
        {"first-song-broken.xml",
         imported,
         2,
         {"2 of the 3 songs of “first-song-broken.xml” imported.", "",
          "Skipped:", "Song 1 “Broken First”: Line 8, column 4: Opening and ending tag mismatch."}},
        {"stray-records.xml", imported, 5, {"3 songs of “stray-records.xml” imported."}},
        // Regression: a book that gave no song said "Song Book Imported — 0
        // of the 2 songs"; it cannot be opened, and says why.
        {"every-song-broken.xml",
         cannotOpen,
         5,
         {"“every-song-broken.xml” could not be imported. None of its 2 songs could be read.", "",
          "Skipped:", "Song 1 “One”: Line 8, column 4: Opening and ending tag mismatch.",
          "Song 2 “Two”: Line 21, column 4: Opening and ending tag mismatch."}},
    };
    AppDelegate delegate;
    for (const auto& c : cases) {
        const std::optional<plat::Alert> alert =
            alertAfterOpening(delegate, fixture(QStringLiteral("books/") + c.file));
        ASSERT_TRUE(alert.has_value()) << c.file;
        EXPECT_EQ(alert->title, c.title) << c.file;
        EXPECT_EQ(alert->message.split(QLatin1Char('\n')), c.lines) << c.file;
        EXPECT_EQ(storedSongCount(), c.stored) << c.file;
    }
}

// Regression: a song book whose only song is broken, or that holds no song,
// said "Song Book Imported" with nothing imported. It gets "Cannot Open File"
// with the reason, and no song is stored.
TEST_F(OpenedFileMessages, RegressionASongBookThatGivesNoSongCannotBeOpened)
{
    QTemporaryDir dir;
    const auto book = [&dir](const char* name, const QByteArray& content) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    };
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {book("only-song-broken.xml", "<ps><p><h>x</q></p></ps>"), "Its one song could not be read."},
        {book("no-songs.xml", "<ps></ps>"), "It holds no songs."},
    };
    AppDelegate delegate;
    for (const auto& c : cases) {
        const QString name = QFileInfo(c.path).fileName();
        const std::optional<plat::Alert> alert = alertAfterOpening(delegate, c.path);
        ASSERT_TRUE(alert.has_value()) << name.toStdString();
        EXPECT_EQ(alert->title, QStringLiteral("Cannot Open File")) << name.toStdString();
        EXPECT_TRUE(alert->message.startsWith(QStringLiteral("“%1” could not be imported. %2").arg(name, c.reason)))
            << alert->message.toStdString();
        EXPECT_EQ(storedSongCount(), 0) << name.toStdString();
    }
}

// The share menu's import row hands its file to the same path once the
// program has launched: a broken book chosen there says the same.
TEST_F(OpenedFileMessages, AFileChosenInTheImportRowSaysTheSame)
{
    AppDelegate delegate;
    plat::Application app(&delegate);
    app.finishLaunching();
    QRVImportTableViewCell::setFileChooser(
        [](QWidget*) { return fixture(QStringLiteral("books/first-song-broken.xml")); });
    QRVImportTableViewCell row;
    alerts.clear();
    row.chooseFile();
    ASSERT_TRUE(shelltest::pumpUntil([this] {
        return std::any_of(alerts.begin(), alerts.end(),
                           [](const plat::Alert& a) { return a.title == QStringLiteral("Song Book Imported"); });
    }));
    const auto alert = std::find_if(alerts.begin(), alerts.end(), [](const plat::Alert& a) {
        return a.title == QStringLiteral("Song Book Imported");
    });
    EXPECT_TRUE(alert->message.contains(
        QStringLiteral("Song 1 “Broken First”: Line 8, column 4: Opening and ending tag mismatch.")))
        << alert->message.toStdString();
    QTimer::singleShot(0, app.window(), &QWidget::close);
    EXPECT_EQ(app.run(), 0);
}

// The files waiting in the storage's inbox.
QStringList inbox()
{
    const auto any = QRVData::sharedQRVData().urlForDataStorage(QStringLiteral("x"), QStringLiteral("inbox"));
    return any ? QFileInfo(*any).absoluteDir().entryList(QDir::Files | QDir::Hidden) : QStringList();
}

// Regression: a .txt chart named on the command line was copied whole into
// the inbox before any check (512 MiB went in and stayed after a restart).
// A chart too large or not text is refused with its reason before anything
// is copied, and whatever a run left in the inbox is gone at the next start.
TEST_F(OpenedFileMessages, RegressionAChartIsCheckedBeforeItIsCopiedAndTheInboxIsEmptiedAtStart)
{
    QTemporaryDir dir;
    const auto file = [&dir](const char* name, qint64 bytes, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return path;
        if (text.isEmpty())
            out.resize(bytes);
        else
            out.write(text);
        return path;
    };
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {file("half-gibibyte.txt", 512LL * 1024 * 1024, {}), "A chord chart may hold at most 1 MiB of text."},
        {file("latin1.txt", 0, "| Caf\xe9 | C |\n"), "A chord chart is text in UTF-8; this file is not."},
    };
    {
        AppDelegate delegate;
        for (const auto& c : cases) {
            const QString name = QFileInfo(c.path).fileName();
            const std::optional<plat::Alert> alert = alertAfterOpening(delegate, c.path);
            ASSERT_TRUE(alert.has_value()) << name.toStdString();
            EXPECT_EQ(alert->title, QStringLiteral("Cannot Open File")) << name.toStdString();
            EXPECT_EQ(alert->message, QStringLiteral("“%1” could not be imported. %2").arg(name, c.reason));
            EXPECT_TRUE(inbox().isEmpty()) << inbox().join(' ').toStdString();
            EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.has_value());
        }
    }
    // A chart that waited when the last run ended, and a stray copy.
    ASSERT_TRUE(QRVMusicXMLDetector::sharedMusicXMLDetector().keepForImport(
        file("waiting.txt", 0, "| C | F | G7 | C |\n")));
    QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.reset();
    ASSERT_EQ(inbox().size(), 1);
    AppDelegate next;
    EXPECT_TRUE(inbox().isEmpty()) << inbox().join(' ').toStdString();
}

// Regression: when the copy into the inbox could not be made, the file was
// dropped without a word (and the chart input still sent for whatever file
// waited). Now the alert says why and nothing waits.
TEST_F(OpenedFileMessages, RegressionAChartThatCannotBeCopiedSaysSo)
{
    const auto written = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    QTemporaryDir dir;
    const QString chart = dir.filePath(QStringLiteral("blues.txt"));
    ASSERT_TRUE(written(chart, "| C7 | F7 | C7 | C7 |\n"));
    AppDelegate delegate;
    // The inbox cannot be made: a file stands where its folder would be.
    const QString inboxPath = plat::StoragePaths::applicationSupportDir() + QStringLiteral("/inbox");
    QDir(inboxPath).removeRecursively();
    ASSERT_TRUE(written(inboxPath, QByteArray()));
    const std::optional<plat::Alert> alert = alertAfterOpening(delegate, chart);
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, QStringLiteral("Cannot Open File"));
    EXPECT_EQ(alert->message,
              QStringLiteral("“blues.txt” could not be imported. It could not be copied into the program's storage."));
    EXPECT_FALSE(QRVMusicXMLDetector::sharedMusicXMLDetector().urlToImport.has_value());
    QFile::remove(inboxPath);
}

} // namespace
