/*
 * Tests QRVMusicXMLDetector, the shared object that tells whether a file is MusicXML and holds one
 * file waiting for import. examine() reads a file and sets isMusicXML. keepForImport() refuses
 * exactly the files that refusalToKeep() gives a reason for. Otherwise it copies the file into the
 * data storage's inbox, deleting any earlier copy, and records the copy in urlToImport until
 * takeURLToImport() hands it over. discardImportedFile() and emptyInbox() remove copies from that
 * inbox only, and because the detector is a singleton the tests clear its state before relying on
 * the inbox's contents.
 */
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Chordwell/core/QRVData.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString fixture(const char* name)
{
    return testenv::fixturePath(QStringLiteral("songs/") + QString::fromLatin1(name));
}

TEST(QRVMusicXMLDetector, TellsMusicXMLFromSongBooksAndOtherFiles)
{
    struct Case {
        const char* file;
        bool musicXML;
    };
    auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    // partwise.musicxml is checked again after other files, so a false result for one file must
    // not stick to the next. A missing file counts as not MusicXML.
    for (const Case& c : {Case{"partwise.musicxml", true}, Case{"book.xml", false}, Case{"timewise.musicxml", true},
                          Case{"notxml.bin", false}, Case{"partwise.musicxml", true},
                          Case{"measure-after-error.xml", false}, Case{"no-such-file.xml", false}}) {
        EXPECT_EQ(detector.examine(fixture(c.file)), c.musicXML) << c.file;
        EXPECT_EQ(detector.isMusicXML, c.musicXML) << c.file;
    }
}

TEST(QRVMusicXMLDetector, RegressionAWaitingFileIsAPrivateCopy)
{
    auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    QTemporaryDir outside;
    const QString handed = outside.filePath(QStringLiteral("../score.musicxml"));
    const QString sent = outside.filePath(QStringLiteral("score.musicxml"));
    ASSERT_TRUE(QFile::copy(fixture("partwise.musicxml"), sent));
    // keepForImport copies the file into the data storage, so removing the sender's file below
    // leaves the copy readable.
    ASSERT_TRUE(detector.keepForImport(sent));
    ASSERT_TRUE(detector.urlToImport.has_value());
    const QString first = *detector.urlToImport;
    EXPECT_TRUE(first.startsWith(testenv::storageRoot()));
    QFile::remove(sent); // the sending program's temporary file goes away
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(detector.examine(first));

    // A second file replaces the first, whose copy is deleted.
    ASSERT_TRUE(detector.keepForImport(fixture("timewise.musicxml")));
    EXPECT_FALSE(QFileInfo::exists(first));
    // takeURLToImport hands over the path and empties urlToImport. Deleting the copy is then left
    // to the caller.
    const std::optional<QString> taken = detector.takeURLToImport();
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(detector.urlToImport.has_value());
    QRVMusicXMLDetector::discardImportedFile(*taken);
    EXPECT_FALSE(QFileInfo::exists(*taken));

    // Files outside the private folder are never deleted.
    QRVMusicXMLDetector::discardImportedFile(fixture("partwise.musicxml"));
    EXPECT_TRUE(QFileInfo::exists(fixture("partwise.musicxml")));
    EXPECT_FALSE(detector.keepForImport(handed + QStringLiteral("missing")));
}

// The files waiting in the storage's inbox.
QStringList inbox()
{
    // Any file name gives a path in the inbox folder. Only that folder is listed, including hidden
    // files such as the stray file below whose name starts with a dot.
    const auto any = QRVData::sharedQRVData().urlForDataStorage(QStringLiteral("x"), QStringLiteral("inbox"));
    return any ? QFileInfo(*any).absoluteDir().entryList(QDir::Files | QDir::Hidden) : QStringList();
}

// A file of that many bytes: text repeated, or a sparse file of zeros.
QString fileOf(const QTemporaryDir& dir, const QString& name, qint64 bytes, const QByteArray& text = {})
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    // Without text the file is only resized, so it holds that many zero bytes. With text, the
    // pattern is repeated and cut to exactly the given size.
    if (text.isEmpty()) {
        file.resize(bytes);
        return path;
    }
    QByteArray content;
    while (content.size() < bytes)
        content += text;
    file.write(content.left(bytes));
    return path;
}

// Regression: a .txt chart handed over was copied whole into the inbox
// before any check (512 MiB went in; 1 GiB was copied, then refused as
// "Error reading"). Size and kind are checked first; a refused file leaves
// nothing in the inbox.
TEST(QRVMusicXMLDetector, RegressionAFileTooLargeOrOfTheWrongKindIsRefusedBeforeItIsCopied)
{
    auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    // The detector and the inbox are shared with other tests, so the waiting file is dropped and
    // the inbox emptied before its files are counted.
    detector.urlToImport.reset();
    QRVMusicXMLDetector::emptyInbox();
    QTemporaryDir dir;
    const qint64 chart = QRVMusicXMLDetector::kMaxChartTextBytes;
    const qint64 score = QRVMusicXMLDetector::kMaxScoreBytes;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    // A folder and a FIFO, both given a .txt name, are neither of them ordinary files.
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Exactly kMaxChartTextBytes of text is kept, and one byte more is refused. The 512 MiB file
    // of zeros gets the size refusal rather than the UTF-8 one. A Latin-1 byte or a run of zero
    // bytes fails the UTF-8 check.
    const struct {
        QString path;
        QString refusal; // empty: kept
    } cases[] = {
        {fileOf(dir, "chart.txt", 200, "| C | F | G7 | C |\n"), ""},
        {fileOf(dir, "full.txt", chart, "| Am7 | D7 |\n"), ""},
        {fileOf(dir, "over.txt", chart + 1, "| Am7 | D7 |\n"), "A chord chart may hold at most 1 MiB of text."},
        {fileOf(dir, "half-gibibyte.txt", 512LL * 1024 * 1024), "A chord chart may hold at most 1 MiB of text."},
        {fileOf(dir, "latin1.txt", 40, "| Caf\xe9 | C |\n"), "A chord chart is text in UTF-8; this file is not."},
        {fileOf(dir, "zeros.txt", 64), "A chord chart is text in UTF-8; this file is not."},
        {fileOf(dir, "score.musicxml", score + 1), "The file is larger than 32 MiB."},
        {fileOf(dir, "score.mxl", score + 1), "The file is larger than 32 MiB."},
        {dir.filePath(QStringLiteral("folder.txt")), "It is not an ordinary file."},
        {fifo, "It is not an ordinary file."},
        {dir.filePath(QStringLiteral("missing.txt")), "The file does not exist."},
    };
    for (const auto& c : cases) {
        const std::string name = QFileInfo(c.path).fileName().toStdString();
        // refusalToKeep gives its reason as text, and keepForImport succeeds exactly when that
        // text is empty.
        EXPECT_EQ(QRVMusicXMLDetector::refusalToKeep(c.path), c.refusal) << name;
        EXPECT_EQ(detector.keepForImport(c.path), c.refusal.isEmpty()) << name;
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(detector.urlToImport.has_value()) << name;
            QFile copy(*detector.urlToImport);
            QFile original(c.path);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly)) << name;
            // A kept file must be an exact byte-for-byte copy. The copy is then taken and
            // discarded, so the inbox check below holds for every case.
            EXPECT_EQ(copy.readAll(), original.readAll()) << name;
            QRVMusicXMLDetector::discardImportedFile(*detector.takeURLToImport());
        }
        EXPECT_TRUE(inbox().isEmpty()) << name << ": " << inbox().join(' ').toStdString();
    }
}

TEST(QRVMusicXMLDetector, EmptyingTheInboxRemovesEveryFileInItAndNothingElse)
{
    auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    QTemporaryDir dir;
    const QString chart = fileOf(dir, "chart.txt", 100, "| C | G7 |\n");
    // The second keep replaces the chart's copy and deletes it, so together with the hidden stray
    // file the inbox holds two files.
    ASSERT_TRUE(detector.keepForImport(chart));
    ASSERT_TRUE(detector.keepForImport(fixture("partwise.musicxml")));
    const auto stray = QRVData::sharedQRVData().urlForDataStorage(QStringLiteral(".left-by-a-crash.xml"),
                                                                  QStringLiteral("inbox"));
    ASSERT_TRUE(stray.has_value());
    ASSERT_TRUE(QFile(*stray).open(QIODevice::WriteOnly));
    ASSERT_EQ(inbox().size(), 2);
    // urlToImport is cleared first, so the detector no longer points at the copy that emptyInbox
    // is about to remove.
    detector.urlToImport.reset();
    QRVMusicXMLDetector::emptyInbox();
    EXPECT_TRUE(inbox().isEmpty()) << inbox().join(' ').toStdString();
    // Only the inbox is emptied: the original chart and the fixture stay.
    EXPECT_TRUE(QFileInfo::exists(chart));
    EXPECT_TRUE(QFileInfo::exists(fixture("partwise.musicxml")));
}

} // namespace
