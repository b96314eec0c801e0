#include "Platform/foundation/FileManager.h"

#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using plat::FileManager;

namespace {
// Each test works in a folder of its own under the storage root, removed
// afterwards: tests that list their folder see only their own files, in
// whatever order the tests run in one process.
class FileManagerTest : public ::testing::Test {
protected:
    QTemporaryDir folder{testenv::storageRoot() + "/filemanager-XXXXXX"};
    QString root = folder.path();
    QString at(const QString& relative) const { return root + "/" + relative; }

    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray content(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QSet<QString> entries(const QString& path) const
    {
        const QStringList names = FileManager::contentsOfDirectory(path);
        return QSet<QString>(names.begin(), names.end());
    }
};
} // namespace

TEST(FileManagerNames, SafeFileNames)
{
    struct Row {
        QString name;
        bool safe;
    };
    const Row rows[] = {
        {"pcatalogue.xml", true},
        {"Autumn Leaves", true},
        {".hidden", true},
        {"a.b.c", true},
        {"ünï", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../etc/passwd", false},
        {"a/b", false},
        {"/abs", false},
        {"a\\b", false},
        {"a..b", false},
        {QString("a") + QChar(u'\0') + "b", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FileManager::isSafeFileName(r.name), r.safe) << r.name.toStdString();
}

TEST_F(FileManagerTest, ExistenceCreationAndListing)
{
    bool isDir = true;
    EXPECT_FALSE(FileManager::fileExists(at("progressions"), &isDir));
    EXPECT_FALSE(isDir);

    QString error;
    EXPECT_FALSE(FileManager::createDirectory(at("a/b/c"), false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FileManager::fileExists(at("a")));
    EXPECT_TRUE(FileManager::createDirectory(at("a/b/c"), true));
    EXPECT_TRUE(FileManager::fileExists(at("a/b/c"), &isDir));
    EXPECT_TRUE(isDir);
    // An existing folder is fine with intermediates, an error without.
    EXPECT_TRUE(FileManager::createDirectory(at("a/b/c"), true));
    EXPECT_FALSE(FileManager::createDirectory(at("a/b/c"), false));
    EXPECT_TRUE(FileManager::createDirectory(at("a/single"), false));

    put(at("a/file.xml"), "x");
    put(at("a/.hidden"), "y");
    EXPECT_TRUE(FileManager::fileExists(at("a/file.xml"), &isDir));
    EXPECT_FALSE(isDir);
    EXPECT_FALSE(FileManager::createDirectory(at("a/file.xml"), true));
    EXPECT_FALSE(FileManager::createDirectory(at("a/file.xml/sub"), true));

    bool ok = false;
    FileManager::contentsOfDirectory(at("a"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(entries(at("a")), QSet<QString>({"b", "single", "file.xml", ".hidden"}));
    EXPECT_TRUE(FileManager::contentsOfDirectory(at("a/single"), &ok).isEmpty());
    EXPECT_TRUE(ok);
    for (const QString& notAFolder : {at("missing"), at("a/file.xml"), QString()}) {
        EXPECT_TRUE(FileManager::contentsOfDirectory(notAFolder, &ok).isEmpty());
        EXPECT_FALSE(ok) << notAFolder.toStdString();
    }
}

TEST_F(FileManagerTest, RemovalOfFilesAndFolderTrees)
{
    ASSERT_TRUE(QDir().mkpath(at("tree/sub/deeper")));
    put(at("tree/sub/deeper/f"), "1");
    put(at("tree/g"), "2");
    put(at("single.xml"), "3");

    EXPECT_TRUE(FileManager::removeItem(at("single.xml")));
    EXPECT_FALSE(QFileInfo::exists(at("single.xml")));
    EXPECT_TRUE(FileManager::removeItem(at("tree")));
    EXPECT_FALSE(QFileInfo::exists(at("tree")));

    QString error;
    EXPECT_FALSE(FileManager::removeItem(at("tree"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FileManager::removeItem(QString()));
}

TEST_F(FileManagerTest, RemovingALinkLeavesItsTarget)
{
    ASSERT_TRUE(QDir().mkpath(at("kept")));
    put(at("kept/f"), "1");
    ASSERT_TRUE(QFile::link(at("kept"), at("link")));
    EXPECT_TRUE(FileManager::removeItem(at("link")));
    EXPECT_FALSE(QFileInfo(at("link")).isSymLink());
    EXPECT_EQ(content(at("kept/f")), "1");
}

TEST_F(FileManagerTest, CopyNeverOverwritesOrCreatesFromNothing)
{
    put(at("source.xml"), "new");
    put(at("taken.xml"), "old");

    EXPECT_TRUE(FileManager::copyItem(at("source.xml"), at("copy.xml")));
    EXPECT_EQ(content(at("copy.xml")), "new");
    EXPECT_EQ(content(at("source.xml")), "new");

    QString error;
    EXPECT_FALSE(FileManager::copyItem(at("source.xml"), at("taken.xml"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(content(at("taken.xml")), "old");

    EXPECT_FALSE(FileManager::copyItem(at("missing.xml"), at("fresh.xml")));
    EXPECT_FALSE(QFileInfo::exists(at("fresh.xml")));

    ASSERT_TRUE(QDir().mkpath(at("folder")));
    EXPECT_FALSE(FileManager::copyItem(at("folder"), at("folder2")));
    EXPECT_FALSE(FileManager::copyItem(at("source.xml"), at("no/such/folder/x.xml")));
}

TEST_F(FileManagerTest, TextRoundTripsAsUtf8AndReplacesTheOldFile)
{
    const QString text = QString::fromUtf8("<h>1,C\xe2\x99\xaf,caf\xc3\xa9,\xf0\x9d\x84\x9e</h>\n");
    EXPECT_TRUE(FileManager::writeText(at("song.xml"), text));
    EXPECT_EQ(content(at("song.xml")), text.toUtf8());
    QString read;
    EXPECT_TRUE(FileManager::readText(at("song.xml"), &read));
    EXPECT_EQ(read, text);

    EXPECT_TRUE(FileManager::writeText(at("song.xml"), "short"));
    EXPECT_TRUE(FileManager::readText(at("song.xml"), &read));
    EXPECT_EQ(read, "short");
    EXPECT_TRUE(FileManager::writeText(at("empty.xml"), ""));
    EXPECT_TRUE(FileManager::readText(at("empty.xml"), &read));
    EXPECT_EQ(read, "");
    // No temporary file is left beside the targets.
    EXPECT_EQ(entries(root), QSet<QString>({"song.xml", "empty.xml"}));
}

TEST_F(FileManagerTest, ReadingFailsOnMissingFilesBadTextAndOversizedFiles)
{
    QString text = "unchanged";
    QString error;
    EXPECT_FALSE(FileManager::readText(at("missing.xml"), &text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FileManager::readText(root, &text));
    EXPECT_EQ(text, "unchanged");

    for (const QByteArray& bad : {QByteArray("caf\xe9"), QByteArray("caf\xe9 au lait"), QByteArray("\xff\xfe")}) {
        put(at("bad.txt"), bad);
        EXPECT_FALSE(FileManager::readText(at("bad.txt"), &text)) << bad.constData();
    }
    EXPECT_EQ(text, "unchanged");
    put(at("bom.txt"), "\xef\xbb\xbfok");
    EXPECT_TRUE(FileManager::readText(at("bom.txt"), &text));
    EXPECT_EQ(text, "ok");

    put(at("ten.bin"), "0123456789");
    QByteArray bytes;
    EXPECT_FALSE(FileManager::readBytes(at("ten.bin"), &bytes, 9));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_TRUE(FileManager::readBytes(at("ten.bin"), &bytes, 10));
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_TRUE(FileManager::readBytes(at("ten.bin"), &bytes));
    EXPECT_EQ(bytes, "0123456789");
}

// A size-limited read took a whole chunk of 64 KiB (and callers that read at
// once, the limit itself) for any file: the bytes read hold about what the
// file holds, whatever the limit.
TEST_F(FileManagerTest, RegressionALimitedReadTakesTheFileSizeNotTheLimit)
{
    for (const qint64 size : {qint64(0), qint64(10), qint64(3000), qint64(200 * 1024)}) {
        SCOPED_TRACE(size);
        put(at("file.bin"), QByteArray(size, 'b'));
        for (const qint64 limit : {size, size + 1, qint64(32 * 1024 * 1024)}) {
            SCOPED_TRACE(limit);
            QByteArray bytes;
            ASSERT_TRUE(FileManager::readBytes(at("file.bin"), &bytes, limit));
            EXPECT_EQ(bytes, QByteArray(size, 'b'));
            EXPECT_LE(bytes.capacity(), size + 64);
        }
    }
}

TEST_F(FileManagerTest, WritesThatCannotHappenTouchNothing)
{
    ASSERT_TRUE(QDir().mkpath(at("folder/inner")));
    put(at("plain"), "file");
    QString error;
    // The target is a folder.
    EXPECT_FALSE(FileManager::writeText(at("folder"), "text", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(at("folder/inner")).isDir());
    // The parent is a regular file or missing.
    EXPECT_FALSE(FileManager::writeText(at("plain/child.xml"), "text"));
    EXPECT_EQ(content(at("plain")), "file");
    EXPECT_FALSE(FileManager::writeText(at("nowhere/child.xml"), "text"));
    EXPECT_FALSE(QFileInfo::exists(at("nowhere")));
    EXPECT_FALSE(FileManager::writeText(QString(), "text"));
}

// A write that fails half-way (here: the process may not write files larger
// than 1 KiB, a limit root is held to as well) must leave the earlier
// content in place and no temporary file behind.
TEST_F(FileManagerTest, AFailedWriteKeepsTheOldContent)
{
    const QByteArray old = "<p>the song as saved before</p>";
    put(at("song.xml"), old);

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool written = FileManager::writeBytes(at("song.xml"), QByteArray(64 * 1024, 'x'), &error);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(content(at("song.xml")), old);
    EXPECT_EQ(entries(root), QSet<QString>({"song.xml"}));
}

// A file whose size is not known before reading (a special file, a pipe) or
// that holds more than its size said must be refused once it passes the
// limit: never cut at the limit and reported as read.
TEST_F(FileManagerTest, SizeLimitedReadRefusesFilesLongerThanTheirStatedSize)
{
    struct Row {
        const char* path;
        qint64 limit;
    };
    // Both report a size of 0 before reading.
    const Row rows[] = {{"/dev/zero", 100}, {"/dev/zero", 0}, {"/proc/self/status", 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.path) + " limit " + std::to_string(r.limit));
        QByteArray bytes = "unchanged";
        QString error;
        EXPECT_FALSE(FileManager::readBytes(r.path, &bytes, r.limit, &error));
        EXPECT_EQ(bytes, "unchanged");
        EXPECT_FALSE(error.isEmpty());
    }
    // Under a generous limit the same kind of file is read in full.
    QByteArray status;
    ASSERT_TRUE(FileManager::readBytes("/proc/self/status", &status, 1 << 20));
    EXPECT_TRUE(status.startsWith("Name:"));
    EXPECT_TRUE(status.endsWith('\n'));

    // A pipe: its writer sends 200 bytes.
    const QString fifo = at("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (qint64 limit : {qint64(199), qint64(200)}) {
        SCOPED_TRACE(limit);
        std::thread writer([&] {
            QFile out(fifo);
            if (out.open(QIODevice::WriteOnly))
                out.write(QByteArray(200, 'p'));
        });
        QByteArray bytes;
        const bool read = FileManager::readBytes(fifo, &bytes, limit);
        writer.join();
        EXPECT_EQ(read, limit >= 200);
        EXPECT_EQ(bytes, read ? QByteArray(200, 'p') : QByteArray());
    }
}

// A dangling symbolic link occupies its path: a copy that must not overwrite
// refuses it (and does not create the file it points to), and removal removes
// the link.
TEST_F(FileManagerTest, DanglingLinkCountsAsOccupied)
{
    put(at("source.xml"), "new");
    ASSERT_TRUE(QFile::link(at("gone.xml"), at("dangling.xml")));
    ASSERT_FALSE(QFileInfo::exists(at("dangling.xml")));

    QString error;
    EXPECT_FALSE(FileManager::copyItem(at("source.xml"), at("dangling.xml"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(at("gone.xml")));
    EXPECT_TRUE(QFileInfo(at("dangling.xml")).isSymLink());

    EXPECT_TRUE(FileManager::removeItem(at("dangling.xml")));
    EXPECT_FALSE(QFileInfo(at("dangling.xml")).isSymLink());
    EXPECT_EQ(entries(root), QSet<QString>({"source.xml"}));
    // Once it is gone the copy goes ahead.
    EXPECT_TRUE(FileManager::copyItem(at("source.xml"), at("dangling.xml")));
    EXPECT_EQ(content(at("dangling.xml")), "new");
}
