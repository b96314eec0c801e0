// MusicXML files as they arrive: plain and compressed, both DOCTYPEs, UTF-16,
// and the files that must be refused with a reason while the user's file
// stays as it was.
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVMxlArchive.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "MusicXmlScore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

using namespace mxl;

namespace {

QByteArray blues()
{
    return score(bar(1, attributes() + harmony("F", "dominant") + note(4)) +
                     bar(2, harmony("Bb", "dominant") + note(4)),
                 "<work><work-title>Tenor Blues</work-title></work>");
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// A zip archive of the given entries (name, bytes).
QString writeZip(const QTemporaryDir& dir, const QString& name,
                 const std::vector<std::pair<QString, QByteArray>>& entries)
{
    const QString path = dir.filePath(name);
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    std::vector<QByteArray> keep;
    for (const auto& [entry, bytes] : entries) {
        keep.push_back(bytes);
        zip_source_t* source = zip_source_buffer(archive, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        EXPECT_GE(zip_file_add(archive, entry.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    EXPECT_EQ(zip_close(archive), 0);
    return path;
}

QByteArray container(const QString& rootAttribute)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><container><rootfiles><rootfile full-path=%1 "
                          "media-type=\"application/vnd.recordare.musicxml+xml\"/></rootfiles></container>")
        .arg(rootAttribute)
        .toUtf8();
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST(QRVMusicXmlFiles, PlainAndCompressedFilesAreRead)
{
    QTemporaryDir dir;
    const QByteArray xml = blues();
    QByteArray utf16 = QByteArray("\xFF\xFE", 2);
    const QString text = QString::fromUtf8(xml).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16"));
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray systemDoctype = xml;
    systemDoctype.replace("PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" ", "SYSTEM ");
    const QString files[] = {
        write(dir, "tune.musicxml", xml),
        write(dir, "public-doctype.xml", xml),
        write(dir, "system-doctype.xml", systemDoctype),
        write(dir, "utf16.musicxml", utf16),
        writeZip(dir, "tune.mxl",
                 {{"META-INF/container.xml", container("\"score/Tenor Blues.xml\"")}, {"score/Tenor Blues.xml", xml}}),
        // A container that single-quotes a name holding an apostrophe is no
        // XML: the one score file is read.
        writeZip(dir, "malformed.mxl",
                 {{"META-INF/container.xml", container("'Don't Blame Me.xml'")}, {"Don't Blame Me.xml", xml}}),
        writeZip(dir, "no-container.mxl", {{"lead.musicxml", xml}}),
    };
    for (const QString& path : files) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const auto result = QRVMusicXmlParser::shared().parse(path);
        ASSERT_TRUE(result.has_value()) << QRVMusicXmlParser::shared().failureReason().toStdString();
        EXPECT_EQ(result->texto.toStdString(), "| F7 - - - | Bb7 - - - |");
        EXPECT_EQ(result->songname, "Tenor Blues");
    }
    // Nothing was unpacked to disk.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), qsizetype(std::size(files)));
}

TEST(QRVMusicXmlFiles, RegressionRealMusicXmlFilesAreToldFromSongBooks)
{
    // Notation programs write a DOCTYPE naming the public DTD, or compress
    // the score; both were taken for song books.
    QTemporaryDir dir;
    QByteArray internalSubset = blues();
    internalSubset.replace("\"http://www.musicxml.org/dtds/partwise.dtd\">",
                           "\"http://www.musicxml.org/dtds/partwise.dtd\" [<!ENTITY e \"x\">]>");
    struct Case {
        QString path;
        bool musicXML;
    };
    const Case cases[] = {
        {write(dir, "doctype.musicxml", blues()), true},
        {writeZip(dir, "tune.mxl", {{"score.xml", blues()}}), true},
        {write(dir, "subset.musicxml", internalSubset), false},
        {writeZip(dir, "archive.zip", {{"score.xml", blues()}}), false},
    };
    auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    for (const Case& c : cases)
        EXPECT_EQ(detector.examine(c.path), c.musicXML) << QFileInfo(c.path).fileName().toStdString();
}

TEST(QRVMusicXmlFiles, BadFilesAreRefusedWithAReasonAndLeftAsTheyWere)
{
    QTemporaryDir dir;
    QByteArray truncated = blues();
    truncated.truncate(truncated.indexOf("<measure number=\"2\"") + 40);
    QByteArray deep = "<score-partwise><part id=\"P1\"><measure>";
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    QString manyBars = attributes();
    QString bars;
    for (int i = 1; i <= 2001; ++i)
        bars += bar(i, (i == 1 ? manyBars : QString()) + harmony("C", "major") + note(4));
    const QByteArray bomb = score("").replace(
        "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
        "\"http://www.musicxml.org/dtds/partwise.dtd\">",
        "<!DOCTYPE score-partwise [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>");
    const QByteArray entity =
        "<?xml version=\"1.0\"?><!DOCTYPE score-partwise SYSTEM \"file:///etc/passwd\"><score-partwise><work>"
        "<work-title>&ext;</work-title></work></score-partwise>";

    struct Bad {
        QString path;
        const char* reason;
    };
    const Bad cases[] = {
        {write(dir, "truncated.musicxml", truncated), "Line "},
        {write(dir, "internal-subset.musicxml", bomb), "Document type"},
        {write(dir, "outside-entity.musicxml", entity), "ntity"},
        {write(dir, "timewise.musicxml",
               "<?xml version=\"1.0\"?><score-timewise><measure number=\"1\"><part id=\"P1\"/></measure>"
               "</score-timewise>"),
         "timewise"},
        {write(dir, "book.xml", "<?xml version=\"1.0\"?><songs><song><name>X</name></song></songs>"),
         "not a MusicXML score"},
        {write(dir, "melody.musicxml", score(bar(1, attributes() + note(4)))), "no chord symbols"},
        {write(dir, "deep.musicxml", deep), "too deeply"},
        {write(dir, "long.musicxml", score(bars)), "2,000 bars"},
        {write(dir, "picture.png", QByteArray("\x89PNG\r\n\x1a\n", 8)), "Line "},
        {writeZip(dir, "empty-score.mxl", {{"META-INF/container.xml", container("\"missing.xml\"")}}),
         "holds no score"},
        {writeZip(dir, "two-scores.mxl", {{"a.xml", blues()}, {"b.xml", blues()}}), "several"},
        {write(dir, "broken.mxl", QByteArray("PK\x03\x04garbage", 11)), "zip archive"},
        {dir.filePath("missing.musicxml"), "could not be opened"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(QFileInfo(c.path).fileName().toStdString());
        const QByteArray before = digest(c.path);
        const auto result = QRVMusicXmlParser::shared().parse(c.path);
        EXPECT_FALSE(result.has_value());
        EXPECT_TRUE(QRVMusicXmlParser::shared().failureReason().contains(QString::fromUtf8(c.reason)))
            << QRVMusicXmlParser::shared().failureReason().toStdString();
        EXPECT_EQ(digest(c.path), before);
    }
}

TEST(QRVMusicXmlFiles, SizeLimitsRefuseHugeFilesAndArchives)
{
    QTemporaryDir dir;
    // Over 32 MiB on disk (a sparse file: the size is what counts).
    const QString big = dir.filePath("big.musicxml");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(blues());
        ASSERT_TRUE(file.resize(QRVMusicXmlParser::kMaxFileBytes + 1));
    }
    EXPECT_FALSE(QRVMusicXmlParser::shared().parse(big).has_value());
    EXPECT_TRUE(QRVMusicXmlParser::shared().failureReason().contains("32 MiB"));

    // A small archive whose score unpacks to more than 64 MiB.
    QByteArray huge = blues();
    huge.append(QByteArray(QRVMxlArchive::kMaxUnpackedBytes, ' '));
    const QString bomb = writeZip(dir, "bomb.mxl", {{"score.xml", huge}});
    huge.clear();
    EXPECT_LT(QFileInfo(bomb).size(), 1024 * 1024);
    EXPECT_FALSE(QRVMusicXmlParser::shared().parse(bomb).has_value());
    EXPECT_TRUE(QRVMusicXmlParser::shared().failureReason().contains("64 MiB"));
}

// Every file was read into a buffer the size of the whole 32 MiB limit,
// whatever it held. A file is read into what it holds; the limit still
// refuses a larger one, with the same reason.
TEST(QRVMusicXmlFiles, RegressionASmallFileDoesNotReserveTheLimit)
{
    const QString small =
        QStringLiteral(BREVANT_SOURCE_DIR "/fuzz/regressions/musicxml/small_file_reserves_limit.musicxml");
    QString failure;
    const std::optional<QByteArray> bytes = QRVMusicXmlParser::fileBytes(small, &failure);
    ASSERT_TRUE(bytes.has_value()) << failure.toStdString();
    EXPECT_EQ(bytes->size(), QFileInfo(small).size());
    EXPECT_LE(bytes->capacity(), 2 * bytes->size()) << "capacity " << bytes->capacity();
    const auto chart = QRVMusicXmlParser::shared().parse(small);
    ASSERT_TRUE(chart.has_value()) << QRVMusicXmlParser::shared().failureReason().toStdString();
    EXPECT_EQ(chart->songname, "Small");
    EXPECT_TRUE(chart->texto.contains("F7")) << chart->texto.toStdString();
    EXPECT_TRUE(chart->texto.contains("Bb7")) << chart->texto.toStdString();

    // At the limit the file is read whole; a byte more and it is refused.
    QTemporaryDir dir;
    struct Case {
        qint64 size;
        bool read;
    };
    for (const Case c :
         {Case{QRVMusicXmlParser::kMaxFileBytes, true}, Case{QRVMusicXmlParser::kMaxFileBytes + 1, false}}) {
        SCOPED_TRACE(c.size);
        const QString path = dir.filePath(QStringLiteral("sparse%1.musicxml").arg(c.size));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(c.size));
        }
        failure.clear();
        const std::optional<QByteArray> read = QRVMusicXmlParser::fileBytes(path, &failure);
        EXPECT_EQ(read.has_value(), c.read);
        if (read)
            EXPECT_EQ(read->size(), c.size);
        else
            EXPECT_EQ(failure, "The file is larger than 32 MiB.");
    }
    failure.clear();
    EXPECT_FALSE(QRVMusicXmlParser::fileBytes(dir.filePath("missing.musicxml"), &failure).has_value());
    EXPECT_EQ(failure, "The file could not be opened.");
}

} // namespace
