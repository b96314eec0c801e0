// The song-book reader: which songs of a book are read, and whole.
#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "SongFiles.h"
#include "common/TestEnvironment.h"

#include "Platform/foundation/Console.h"
#include "Platform/foundation/FileManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A song of the book: header with id and title (and the header's level),
// one bar, the given chords (function ids), in the usual element order.
QByteArray songElement(const QString& id, const QString& title, const std::vector<qint64>& functions = {15},
                       qint64 level = 1)
{
    QStringList chords;
    for (qint64 f : functions)
        chords << songfiles::chord(f, 3840, 0);
    QByteArray song = songfiles::song(id, title, {songfiles::plainBar()}, chords);
    song.replace(QByteArray(",1,mapa1,"), QStringLiteral(",%1,mapa1,").arg(level).toUtf8());
    return song;
}

QByteArray headerElement(const QString& id, const QString& title, qint64 level = 1)
{
    const QByteArray song = songElement(id, title, {}, level);
    const int start = song.indexOf("<h>");
    return song.mid(start, song.indexOf("</h>") - start + 5);
}

struct ReadBook {
    QStringList titles;
    std::vector<qint64> chordCounts;
    std::vector<qint64> levels;
    qint64 skipped = 0;
};

// The book read by a fresh reader, as the importer reads it.
ReadBook readBook(const QByteArray& xml)
{
    QRVBookImporterExporter reader;
    plat::XMLParser parser(xml);
    parser.setDelegate(&reader);
    parser.parse();
    reader.finishReading();
    ReadBook result;
    for (const auto& song : reader.list) {
        result.titles << song->progHeader->songName;
        result.chordCounts.push_back(qint64(song->functionsList->list.size()));
        result.levels.push_back(song->progHeader->minMapLevel);
    }
    result.skipped = reader.skippedSongs;
    return result;
}

TEST(SongBookReader, OnlySongsReadWholeAreKeptAndTheRestAreCounted)
{
    const QByteArray one = songElement("aaaaaaaaaa", "One");
    const QByteArray two = songElement("bbbbbbbbbb", "Two", {15, 15});
    const struct {
        const char* name;
        QByteArray xml;
        QStringList titles;
        std::vector<qint64> chords;
        qint64 skipped;
    } cases[] = {
        {"well formed", "<ps><ver>1</ver>" + one + two + "</ps>", {"One", "Two"}, {1, 2}, 0},
        // Regression: records after a song's closing element merged into that
        // song: its header and chords were overwritten by the next ones.
        {"records between two songs",
         "<ps>" + one + headerElement("cccccccccc", "Stray") + "<w>" + songfiles::chord(15, 3840, 0).toUtf8() +
             "</w><b>" + songfiles::plainBar().toUtf8() + "</b>" + two + "</ps>",
         {"One", "Two"},
         {1, 2},
         0},
        {"records after the last song", "<ps>" + one + headerElement("cccccccccc", "Stray") + "</ps>", {"One"}, {1}, 0},
        // Regression: a book that broke inside its first song imported a blank
        // song.
        {"broken inside the first song", "<ps><p><h>dddddddddd,1,mapa1,x,Broken", {}, {}, 1},
        {"broken inside the second song",
         "<ps>" + one + "<p>" + headerElement("eeeeeeeeee", "Cut") + "<f>",
         {"One"},
         {1},
         1},
        {"a song opened inside another",
         "<ps><p>" + headerElement("ffffffffff", "Outer") + two + "</p></ps>",
         {"Two"},
         {2},
         1},
    };
    for (const auto& c : cases) {
        const ReadBook book = readBook(c.xml);
        EXPECT_EQ(book.titles, c.titles) << c.name;
        EXPECT_EQ(book.chordCounts, c.chords) << c.name;
        EXPECT_EQ(book.skipped, c.skipped) << c.name;
    }
}

// Regression: an "h" after the chords reset the level the chords had raised.
TEST(SongBookReader, MinimumMapLevelIsTakenOverTheWholeSong)
{
    // Function 15 needs map level 3.
    const QByteArray chords = "<c><w>" + songfiles::chord(15, 3840, 0).toUtf8() + "</w></c>";
    const struct {
        const char* name;
        QByteArray song;
        qint64 level;
    } cases[] = {
        {"header before the chords", "<p>" + headerElement("aaaaaaaaaa", "A") + chords + "</p>", 3},
        {"header after the chords", "<p>" + chords + headerElement("aaaaaaaaaa", "A") + "</p>", 3},
        {"a higher header level stays", "<p>" + chords + headerElement("aaaaaaaaaa", "A", 5) + "</p>", 5},
        {"no chords", "<p>" + headerElement("aaaaaaaaaa", "A", 2) + "</p>", 2},
    };
    for (const auto& c : cases) {
        const ReadBook book = readBook("<ps>" + c.song + "</ps>");
        ASSERT_EQ(book.levels.size(), 1u) << c.name;
        EXPECT_EQ(book.levels[0], c.level) << c.name;
    }
}

class SongBookImport : public ::testing::Test {
protected:
    void SetUp() override { testenv::freshStorageRoot(); }
    QString writeBook(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("book.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QStringList storedSongs()
    {
        return QDir(testenv::storageRoot() + "/Application Support/progressions").entryList(QDir::Files);
    }
    QTemporaryDir dir;
};

// Regression: a book that broke inside its first song imported a blank song
// marked as delivered.
TEST_F(SongBookImport, BookBrokenInsideItsFirstSongWritesNothingAndSaysSo)
{
    plat::ConsoleCapture console;
    auto& importer = QRVBookImporterExporter::shared();
    EXPECT_EQ(importer.importBook(writeBook("<ps><ver>1</ver><p><h>dddddddddd,1,mapa1,x,Broken"), true), 0);
    EXPECT_TRUE(storedSongs().isEmpty());
    EXPECT_EQ(importer.skippedSongs, 1);
    EXPECT_TRUE(console.contains("Song book: 1 song(s) not read whole were skipped"));
}

TEST_F(SongBookImport, SongsReadWholeBeforeTheBreakAreImported)
{
    auto& importer = QRVBookImporterExporter::shared();
    const QString path =
        writeBook("<ps>" + songElement("aaaaaaaaaa", "One") + "<p>" + headerElement("bbbbbbbbbb", "Cut") + "<c><w>");
    EXPECT_EQ(importer.importBook(path, true), 1);
    EXPECT_EQ(storedSongs(), QStringList{"aaaaaaaaaa.xml"});
    EXPECT_EQ(importer.skippedSongs, 1);
    // A later book read whole starts the count again.
    EXPECT_EQ(importer.importBook(writeBook("<ps>" + songElement("cccccccccc", "Three") + "</ps>"), true), 1);
    EXPECT_EQ(importer.skippedSongs, 0);
}

// The error the reader of the whole book meets first, where it meets it.
QString firstErrorOfWholeBook(const QString& path)
{
    QByteArray bytes;
    EXPECT_TRUE(plat::FileManager::readBytes(path, &bytes));
    plat::XMLParser parser(bytes);
    EXPECT_FALSE(parser.parse());
    return parser.errorString();
}

// Regression: a book broken inside its first song imported nothing, and a
// stray root record inside a song dropped every song read before it; songs
// skipped were only counted on the console. Now every song that reads is
// imported and each skipped one is named with its reason, the error placed
// at its line and column in the book even when the song is read on its own.
TEST_F(SongBookImport, EverySongThatReadsIsImportedAndEachSkippedOneSaysWhy)
{
    struct Skip {
        qint64 number;
        QString title;
        QString reason;
    };
    const QString firstBroken = testenv::fixturePath(QStringLiteral("songs/books/first-song-broken.xml"));
    const struct {
        const char* file;
        QStringList stored;
        std::vector<Skip> skips;
    } cases[] = {
        {"first-song-broken.xml",
         {"SecondSong01.xml", "ThirdSong001.xml"},
         {{1, "Broken First", firstErrorOfWholeBook(firstBroken)}}},
        // The reader finds such bytes while it reads the declaration: the
        // song is named, with no place in it.
        {"song-not-in-declared-encoding.xml",
         {"GoodSong0001.xml", "GoodSong0002.xml"},
         {{2, "", "Encountered incorrectly encoded content."}}},
        // The second song's error is met only when it is read on its own:
        // line 21 of the book, where its chords close with the form's tag.
        {"every-song-broken.xml",
         {},
         {{1, "One", "Line 8, column 4: Opening and ending tag mismatch."},
          {2, "Two", "Line 21, column 4: Opening and ending tag mismatch."}}},
        {"stray-records.xml", {"StrayFirst01.xml", "StrayLast001.xml", "StrayMiddle1.xml"}, {}},
        {"headerless-song.xml", {"AfterEmpty01.xml"}, {{1, "", "It has no header."}}},
    };
    for (const auto& c : cases) {
        testenv::freshStorageRoot();
        QRVBookImporterExporter importer;
        const qint64 written =
            importer.importBook(testenv::fixturePath(QStringLiteral("songs/books/") + c.file), false);
        EXPECT_EQ(written, c.stored.size()) << c.file;
        EXPECT_EQ(storedSongs(), c.stored) << c.file;
        EXPECT_TRUE(importer.failureReason.isEmpty()) << c.file << ": " << importer.failureReason.toStdString();
        EXPECT_EQ(importer.skippedSongs, qint64(c.skips.size())) << c.file;
        EXPECT_EQ(importer.skipped.size(), c.skips.size()) << c.file;
        for (size_t i = 0; i < std::min(c.skips.size(), importer.skipped.size()); ++i) {
            EXPECT_EQ(importer.skipped[i].number, c.skips[i].number) << c.file;
            EXPECT_EQ(importer.skipped[i].title, c.skips[i].title) << c.file;
            EXPECT_EQ(importer.skipped[i].reason, c.skips[i].reason) << c.file;
        }
    }
}

// A book that yields nothing says why, and writes nothing.
TEST_F(SongBookImport, ABookThatCannotBeReadAtAllSaysWhy)
{
    QByteArray huge = "<ps>" + songElement("aaaaaaaaaa", "Huge") + "</ps>";
    huge.append(QByteArray(33 * 1024 * 1024, ' '));
    const QString hugePath = writeBook(huge);
    const struct {
        const char* name;
        QString path;
        QString reason;
    } cases[] = {
        {"internal document type", testenv::fixturePath(QStringLiteral("songs/books/internal-dtd.xml")),
         "The song book has an error: Line 2, column 37: Document type declarations are not allowed."},
        {"larger than 32 MiB", hugePath, "The file is larger than 32 MiB."},
        {"a MusicXML score", testenv::fixturePath(QStringLiteral("songs/partwise.musicxml")),
         "The file is not a song book."},
        {"not XML", testenv::fixturePath(QStringLiteral("songs/notxml.bin")), ""},
        {"missing", dir.filePath(QStringLiteral("missing.xml")), "The file could not be opened."},
    };
    for (const auto& c : cases) {
        QRVBookImporterExporter importer;
        EXPECT_EQ(importer.importBook(c.path, false), 0) << c.name;
        if (c.reason.isEmpty())
            EXPECT_TRUE(importer.failureReason.startsWith(QStringLiteral("The song book has an error: Line 1")))
                << c.name << ": " << importer.failureReason.toStdString();
        else
            EXPECT_EQ(importer.failureReason, c.reason) << c.name;
        EXPECT_TRUE(importer.skipped.empty()) << c.name;
    }
    EXPECT_TRUE(storedSongs().isEmpty());
}

} // namespace
