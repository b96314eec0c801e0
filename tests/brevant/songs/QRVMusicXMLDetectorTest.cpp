#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
