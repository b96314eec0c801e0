/*
 * Tests the song-book importer and the version reader against small books written to a temporary
 * directory. The tests cover version parsing, one file per song, replacement of unusable ids,
 * performance settings kept across a re-import, malformed or oversized books, and the routing of
 * opened files. Each test starts from a fresh storage root in SetUp. book builds the XML,
 * writeBook saves it under a new numbered name, and storedSongs lists what reached the
 * progressions folder. The importer and the detector are shared singletons, so tests that set a
 * delegate or touch the catalogue undo it before they end.
 */
#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVBookVersionParesr.h"
#include "Brevant/songs/QRVMusicXMLDetector.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "SongFiles.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Lists stored song ids sorted by name. chopped(4) drops a four-character extension, so
// "aaaaaaaaaa.xml" gives "aaaaaaaaaa".
QStringList storedSongs()
{
    QStringList ids;
    for (const QString& name :
         QDir(testenv::storageRoot() + "/Application Support/progressions").entryList(QDir::Files, QDir::Name))
        ids << name.chopped(4);
    return ids;
}

// A book of the songs (id, title), each one bar and one chord; pf optional.
QByteArray book(const std::vector<std::pair<QString, QString>>& songs, const QString& version = "2",
                const QString& pf = QString())
{
    QByteArray text = "<ps>\n<ver>" + version.toUtf8() + "</ver>\n";
    for (const auto& [id, title] : songs) {
        // Every song gets the same single plain bar and single chord, so the tests differ only in
        // ids, titles, version and pf.
        QByteArray song = songfiles::song(id, title, {songfiles::plainBar()}, {songfiles::chord(15, 3840, 0)}, pf);
        // Without a pf, the empty pf element is cut so the book has none at all; the test at 319
        // relies on this.
        if (pf.isEmpty())
            song.replace("<pf></pf>\n", "");
        text += song;
    }
    return text + "</ps>\n";
}

class QRVBookImportTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::freshStorageRoot(); }
    // Numbered names (book1.xml, book2.xml, …) keep each book a test writes in its own file; a
    // failed open is reported without stopping the test.
    QString writeBook(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("book%1.xml").arg(++count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The directory and its books are deleted with the fixture.
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(QRVBookImportTest, VersionTexts)
{
    struct Case {
        const char* xml;
        qint64 version;
    };
    // The cases accept only digits with an optional leading "+". Leading or trailing whitespace, a
    // non-number, a missing <ver>, overflow or non-XML all give -1. With two <ver> elements, the
    // last one (3) wins.
    for (const Case& c :
         {Case{"<ps><ver>7</ver></ps>", 7}, Case{"<ps><ver>+7</ver></ps>", 7}, Case{"<ps><ver> 7</ver></ps>", -1},
          Case{"<ps><ver>7\n</ver></ps>", -1}, Case{"<ps><ver>x</ver></ps>", -1}, Case{"<ps></ps>", -1},
          Case{"<ps><ver>1</ver><ver>3</ver></ps>", 3}, Case{"<ps><ver>99999999999999999999</ver></ps>", -1},
          Case{"not xml", -1}}) {
        QRVBookVersionParesr reader;
        EXPECT_EQ(reader.readVersion(writeBook(c.xml)), c.version) << c.xml;
    }
    EXPECT_EQ(QRVBookVersionParesr().readVersion(dir.filePath("missing.xml")), -1);
}

TEST_F(QRVBookImportTest, EverySongBecomesADeliveredSongFile)
{
    auto recorder = std::make_shared<songfiles::Recorder>();
    auto& importer = QRVBookImporterExporter::shared();
    importer.delegate = recorder;
    importer.importingPrefix = QStringLiteral("Updating X");
    const QString path = writeBook(book({{"aaaaaaaaaa", "One"}, {"bbbbbbbbbb", "Two"}, {"cccccccccc", "Three"}}));
    // importBook returns the number of songs written.
    EXPECT_EQ(importer.importBook(path, true), 3);
    importer.delegate.reset();
    // Progress is truncated to whole percent: 1/3 gives 33% and 2/3 gives 66%.
    EXPECT_EQ(recorder->texts, (QStringList{"Updating X 33%", "Updating X 66%", "Updating X 100%"}));
    EXPECT_EQ(storedSongs(), (QStringList{"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc"}));
    QRVProgression song;
    ASSERT_TRUE(song.load(QStringLiteral("bbbbbbbbbb")));
    EXPECT_TRUE(song.progHeader->comesWithApp);
    EXPECT_EQ(song.progHeader->songName, QStringLiteral("Two"));
    EXPECT_EQ(song.progHeader->minMapLevel, 3); // raised by its chord
    // No "pf": the performance settings are not stored.
    EXPECT_FALSE(song.performanceHeader->addMissingNotes);
    // The importer's working list is empty once the import ends.
    EXPECT_TRUE(importer.list.empty());
}

TEST_F(QRVBookImportTest, ShortAndUnsafeIdsGetNewOnesLongIdsReplaceTheirFile)
{
    auto& importer = QRVBookImporterExporter::shared();
    // "short", the path-like id and the id with markup must get new ids, while "keepsitsid0" keeps
    // its own. Importing twice shows the difference.
    const QString path = writeBook(
        book({{"short", "Short"}, {"../../evil", "Evil"}, {"keepsitsid0", "Kept"}, {"markup&amp;id000", "Markup"}}));
    importer.importBook(path, true);
    importer.importBook(path, true);
    const QStringList ids = storedSongs();
    EXPECT_EQ(ids.size(), 7); // two copies each of the re-ided songs, one of the other
    EXPECT_TRUE(ids.contains(QStringLiteral("keepsitsid0")));
    for (const QString& id : ids)
        EXPECT_TRUE(QRVProgressionHeader::isSafeID(id)) << id.toStdString();
    // The path-like id must not place a file outside the progressions folder.
    EXPECT_FALSE(QFile::exists(testenv::storageRoot() + "/evil.xml"));
    EXPECT_FALSE(QFile::exists(testenv::storageRoot() + "/Application Support/evil.xml"));
}

TEST_F(QRVBookImportTest, AStoredSongKeepsItsPerformanceSettings)
{
    // Both versions of the book carry the same pf text, so only the stored song's edit can explain
    // a differing tempo.
    const QString pf = QStringLiteral("0,1,1,1,84,40,player1,0,100,2,1.00,0.80,0.80,0.80,0.50,0,0,0,0,");
    auto& importer = QRVBookImporterExporter::shared();
    importer.importBook(writeBook(book({{"aaaaaaaaaa", "Old"}}, "1", pf)), true);
    QRVProgression mine;
    ASSERT_TRUE(mine.load(QStringLiteral("aaaaaaaaaa")));
    // The stored copy is edited and saved before the second import; the new title must arrive
    // while the edited tempo of 177 stays.
    mine.performanceHeader->tempo = 177;
    ASSERT_TRUE(mine.save(false, true));
    importer.importBook(writeBook(book({{"aaaaaaaaaa", "New"}}, "2", pf)), true);
    QRVProgression back;
    ASSERT_TRUE(back.load(QStringLiteral("aaaaaaaaaa")));
    EXPECT_EQ(back.progHeader->songName, QStringLiteral("New"));
    EXPECT_EQ(back.performanceHeader->tempo, 177);
}

TEST_F(QRVBookImportTest, MalformedBooks)
{
    auto& importer = QRVBookImporterExporter::shared();
    // Records before the first song are skipped.
    QByteArray early = book({{"aaaaaaaaaa", "A"}});
    early.replace(
        "<ver>2</ver>\n",
        "<ver>2</ver>\n<h>zzzzzzzzzz,1,mapa1,c,Z,0,0,1,0,0,0,0</h><b>1,1,1,1,1,1,1,1,1,1,1,1,1</b><w>1</w>\n");
    // Only the real song counts, so the result is 1.
    EXPECT_EQ(importer.importBook(writeBook(early), true), 1);
    EXPECT_EQ(storedSongs(), (QStringList{"aaaaaaaaaa"}));

    // A book cut short: the songs read whole until the error are written, the
    // one it broke in is skipped.
    const QByteArray whole = book({{"bbbbbbbbbb", "B"}, {"cccccccccc", "C"}});
    // The cut keeps 12 bytes from the start of the "</h>" that closes the second song's header, so
    // that song is incomplete. The first song is written, and the second is counted in
    // skippedSongs.
    EXPECT_EQ(importer.importBook(writeBook(whole.left(whole.indexOf("</h>", whole.indexOf("cccccccccc")) + 12)), true),
              1);
    EXPECT_TRUE(storedSongs().contains(QStringLiteral("bbbbbbbbbb")));
    EXPECT_FALSE(storedSongs().contains(QStringLiteral("cccccccccc")));
    EXPECT_EQ(importer.skippedSongs, 1);

    // Non-XML text and a missing path both import zero songs.
    EXPECT_EQ(importer.importBook(writeBook("not xml at all"), true), 0);
    EXPECT_EQ(importer.importBook(dir.filePath("missing.xml"), true), 0);
    QByteArray huge = book({{"dddddddddd", "D"}});
    // Inserting 40 MiB of spaces before </ps> makes the importer reject the whole book, so even
    // its one valid song is not written.
    huge.insert(huge.indexOf("</ps>"), QByteArray(40 * 1024 * 1024, ' '));
    EXPECT_EQ(importer.importBook(writeBook(huge), true), 0);
    EXPECT_FALSE(storedSongs().contains(QStringLiteral("dddddddddd")));
}

TEST_F(QRVBookImportTest, OpenedFilesGoToTheirImport)
{
    auto& detector = QRVMusicXMLDetector::sharedMusicXMLDetector();
    // The shared detector is cleared so that the check below reads only this open.
    detector.urlToImport.reset();
    // A MusicXML file is queued in urlToImport and writes no song.
    detector.openFile(testenv::fixturePath(QStringLiteral("songs/partwise.musicxml")));
    EXPECT_TRUE(detector.urlToImport.has_value());
    EXPECT_TRUE(storedSongs().isEmpty());

    // A song book after a MusicXML file is still a song book; the catalogue
    // is rebuilt on the main queue.
    QRVProgressionsCatalogue::resetShared();
    detector.openFile(testenv::fixturePath(QStringLiteral("songs/book.xml")));
    EXPECT_EQ(storedSongs(), (QStringList{"BookSong0001"}));
    // Runs the queued catalogue rebuild.
    QCoreApplication::processEvents();
    const auto& list = QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->songName, QStringLiteral("Book Song"));
    EXPECT_TRUE(list[0]->comesWithApp);

    // Something that is not XML at all goes to the song-book import too (and
    // imports nothing).
    detector.openFile(testenv::fixturePath(QStringLiteral("songs/notxml.bin")));
    // Still only the earlier song.
    EXPECT_EQ(storedSongs().size(), 1);
    QRVProgressionsCatalogue::resetShared();
}

} // namespace
