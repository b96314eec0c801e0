/*
 * Tests the progressions catalogue: the sort key of a title, the stable sort of headers, updating
 * and removing headers with the catalogue file they save, and reading catalogue files of other
 * shapes. They also cover rebuilding the list from the song files with progress reported to a
 * delegate, and the launch-time rebuild that is skipped when nothing has changed. The small
 * helpers build headers, song files and storage paths. Each test that touches storage first calls
 * freshStorageRoot, so files from an earlier test cannot change its result.
 */
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"
#include "Platform/foundation/Dispatch.h"
#include "SongFiles.h"
#include "common/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Only the id and the name are set and every other field keeps its default, so sorting and list
// order depend on these two alone.
std::shared_ptr<QRVProgressionHeader> header(const QString& id, const QString& name)
{
    auto h = std::make_shared<QRVProgressionHeader>();
    h->progID = id;
    h->songName = name;
    return h;
}

// Song names in list order, so an order can be compared with one QStringList.
QStringList names(const QRVProgressionsCatalogue::HeaderList& list)
{
    QStringList result;
    for (const auto& h : list)
        result << h->songName;
    return result;
}

// mkpath creates any missing parents and also succeeds when the folder already exists, so a test
// can call this just to make sure an empty songs folder is there.
QString songsFolder()
{
    const QString folder = testenv::storageRoot() + QStringLiteral("/Application Support/progressions");
    QDir().mkpath(folder);
    return folder;
}

QString cataloguePath()
{
    return *QRVData::sharedQRVData().urlForDataStorage(QStringLiteral("pcatalogue.xml"), QString());
}

// ASSERT_TRUE in a void helper returns from this helper only; the calling test goes on and fails
// later on the missing content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The id is the first header field and the name the fifth; the form and chord sections are empty.
QByteArray songFile(const QString& id, const QString& name)
{
    return QStringLiteral("<p>\n<h>%1,1,mapa1,composer,%2,0,0,120,0,0,0,0,0,,,0,0,d,d,0,0,</h>\n<f>\n</f>\n<c>\n</c>\n"
                          "<pf></pf>\n</p>\n")
        .arg(id, name)
        .toUtf8();
}

// The cases expect "The " and "A " to be dropped even inside a title ("Bossa Nova" becomes
// "BOSSNOVA"), the leading "(" and the apostrophe to be dropped while ")" stays, and ß to
// uppercase to "SS".
TEST(QRVProgressionsCatalogue, TitleKeys)
{
    struct Case {
        const char* title;
        const char* key;
    };
    for (const Case& c :
         {Case{"The Long Road", "LONG ROAD"}, Case{"A Quiet Night", "QUIET NIGHT"}, Case{"Over The Hill", "OVER HILL"},
          Case{"Bossa Nova", "BOSSNOVA"}, Case{"(I Won't) Go", "I WONT) GO"}, Case{"straße", "STRASSE"}})
        EXPECT_EQ(QRVProgressionsCatalogue::titleKey(QString::fromUtf8(c.title)), QString::fromUtf8(c.key)) << c.title;
}

TEST(QRVProgressionsCatalogue, StableSortByKeyAndScalarOrder)
{
    // The expected ids follow from the keys: "the alpha" and "Alpha" both give ALPHA, "A Beta"
    // gives BETA, then come the two Café spellings and ZETA, and last the two titles whose first
    // scalars lie above ASCII.
    QRVProgressionsCatalogue::HeaderList list{header("id00000001", "Zeta"),
                                              header("id00000002", "the alpha"),
                                              header("id00000003", "Alpha"),
                                              header("id00000004", QString::fromUtf8("\xF0\x9F\x8E\xB5 Note")),
                                              header("id00000005", QString::fromUtf8("\xEF\xBC\xA1 fullwidth")),
                                              header("id00000006", "A Beta"),
                                              header("id00000007", QString::fromUtf8("Cafe\xCC\x81")),
                                              header("id00000008", QString::fromUtf8("Caf\xC3\xA9"))};
    // Sorts the list in place.
    QRVProgressionsCatalogue::sortHeaders(list);
    std::vector<QString> ids;
    for (const auto& h : list)
        ids.push_back(h->progID);
    // "ALPHA" twice keeps the order; U+FF21 sorts before U+1F3B5 by scalar
    // value although its UTF-16 unit is higher; the two spellings of Café are
    // equal after composition and keep their order.
    EXPECT_EQ(ids,
              (std::vector<QString>{"id00000002", "id00000003", "id00000006", "id00000007", "id00000008", "id00000001",
                                    "id00000005", "id00000004"}));
}

// Each updateHeader call also writes the catalogue file; the fresh catalogue below sees all three
// headers only through that file.
TEST(QRVProgressionsCatalogue, UpdateRemoveAndTheFile)
{
    testenv::freshStorageRoot();
    QRVProgressionsCatalogue catalogue;
    catalogue.updateHeader(header("bbbbbbbbbb", "Beta"));
    catalogue.updateHeader(header("aaaaaaaaaa", "Alpha"));
    // Appending directly skips updateHeader, so two headers now share one id.
    catalogue.songsList.push_back(header("bbbbbbbbbb", "Beta twin"));
    catalogue.updateHeader(header("bbbbbbbbbb", "Gamma")); // replaces the first with that id only
    // The list is sorted again after the replacement; without sorting it would read Alpha, Gamma,
    // Beta twin.
    EXPECT_EQ(names(catalogue.songsList), (QStringList{"Alpha", "Beta twin", "Gamma"}));

    QRVProgressionsCatalogue reread;
    reread.readCatalogue();
    EXPECT_EQ(names(reread.songsList), (QStringList{"Alpha", "Beta twin", "Gamma"}));
    // Same bytes after reading and writing (the dates are the same day).
    const QString text = catalogue.catalogueXML().xmlString;
    EXPECT_EQ(reread.catalogueXML().xmlString, text);
    // The written header is filled out with the same field layout that songFile writes.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<catalogue>\n<h>aaaaaaaaaa,1,mapa1,composer,Alpha,")));

    const QString path = cataloguePath();
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    // Removing an id that is not in the list must leave the file's bytes unchanged.
    catalogue.removeHeader(QStringLiteral("nothere0000"));
    QFile same(path);
    ASSERT_TRUE(same.open(QIODevice::ReadOnly));
    EXPECT_EQ(same.readAll(), bytes);
}

TEST(QRVProgressionsCatalogue, RegressionRemovingTheLastSongWritesAnEmptyCatalogue)
{
    testenv::freshStorageRoot();
    QRVProgressionsCatalogue catalogue;
    catalogue.updateHeader(header("aaaaaaaaaa", "Only"));
    catalogue.removeHeader(QStringLiteral("aaaaaaaaaa"));
    EXPECT_TRUE(catalogue.songsList.empty());
    QRVProgressionsCatalogue reread;
    // The stale entry shows that reading a catalogue with no songs empties the list instead of
    // leaving the old headers in it.
    reread.songsList.push_back(header("zzzzzzzzzz", "stale"));
    reread.readCatalogue();
    EXPECT_TRUE(reread.songsList.empty());
}

TEST(QRVProgressionsCatalogue, CatalogueFilesOfOtherShapes)
{
    testenv::freshStorageRoot();
    const QString path = cataloguePath();
    writeFile(path, "<catalogue>\n</catalogue>\n");
    QRVProgressionsCatalogue empty;
    empty.songsList.push_back(header("zzzzzzzzzz", "stale"));
    // An empty catalogue element also empties a list that already held a header.
    empty.readCatalogue();
    EXPECT_TRUE(empty.songsList.empty());

    // With a root other than catalogue, the headers are added to the list already held and sorted
    // with it, so "kept" stays and follows A and B. These header records are shorter than the ones
    // songFile writes, and they are still accepted.
    writeFile(path,
              "<songs><h>bbbbbbbbbb,1,mapa1,c,B,0,0,1,0,0,0,0</h><h>aaaaaaaaaa,1,mapa1,c,A,0,0,1,0,0,0,0</h></songs>");
    QRVProgressionsCatalogue rootless;
    rootless.songsList.push_back(header("zzzzzzzzzz", "kept"));
    rootless.readCatalogue();
    EXPECT_EQ(names(rootless.songsList), (QStringList{"A", "B", "kept"}));

    // The file breaks inside the second header; the first one, read whole, is kept.
    writeFile(path, "<catalogue>\n<h>aaaaaaaaaa,1,mapa1,c,A,0,0,1,0,0,0,0</h>\n<h>bbbbbb");
    QRVProgressionsCatalogue truncated;
    truncated.readCatalogue();
    EXPECT_EQ(names(truncated.songsList), (QStringList{"A"}));
}

TEST(QRVProgressionsCatalogue, RebuildOverValidAndCorruptedFiles)
{
    testenv::freshStorageRoot();
    const QString folder = songsFolder();
    // Three song files: one that is not XML, one valid, and one with no header. Only the valid one
    // reaches the list, and the other two each produce a "was not imported." message.
    writeFile(folder + QStringLiteral("/aaaaaaaaaa.xml"), "this is not XML");
    writeFile(folder + QStringLiteral("/bbbbbbbbbb.xml"), songFile("bbbbbbbbbb", "Valid"));
    writeFile(folder + QStringLiteral("/cccccccccc.xml"), "<p>\n<f>\n</f>\n</p>\n");
    auto recorder = std::make_shared<songfiles::Recorder>();
    QRVProgressionsCatalogue catalogue;
    catalogue.delegate = recorder;
    catalogue.rebuildCatalogue(true);
    EXPECT_EQ(names(catalogue.songsList), (QStringList{"Valid"}));
    // Guards the indexed reads below, so a short list fails here and does not read out of range.
    ASSERT_GE(recorder->texts.size(), 8);
    EXPECT_EQ(recorder->texts[0], QStringLiteral("Rebuilding Catalog..."));
    EXPECT_EQ(recorder->texts[1], QStringLiteral("Rebuilding Catalog: Gathering Stored Progressions..."));
    EXPECT_EQ(recorder->texts[2], QStringLiteral("Rebuilding Catalog: 3 songs found."));
    EXPECT_EQ(recorder->texts.filter(QStringLiteral("was not imported.")).size(), 2);
    EXPECT_TRUE(recorder->texts.contains(QStringLiteral("Rebuilding Catalog: All 3 songs were parsed.")));
    EXPECT_EQ(recorder->texts.last(), QStringLiteral("Rebuilding Catalog: Saving catalog..."));
    // Stage 1 is reported exactly once for the whole rebuild.
    EXPECT_EQ(recorder->stages, (std::vector<qint64>{1}));
    QRVProgressionsCatalogue reread;
    reread.readCatalogue();
    EXPECT_EQ(names(reread.songsList), (QStringList{"Valid"}));

    // Without progress nothing is reported.
    auto silent = std::make_shared<songfiles::Recorder>();
    catalogue.delegate = silent;
    // With progress off, the rebuild sends the delegate no text and no stage.
    catalogue.rebuildCatalogue(false);
    EXPECT_TRUE(silent->texts.isEmpty());
    EXPECT_TRUE(silent->stages.empty());
}

TEST(QRVProgressionsCatalogue, RebuildOfAnEmptyFolderWritesNothing)
{
    testenv::freshStorageRoot();
    songsFolder();
    auto recorder = std::make_shared<songfiles::Recorder>();
    QRVProgressionsCatalogue catalogue;
    catalogue.songsList.push_back(header("zzzzzzzzzz", "stale"));
    catalogue.delegate = recorder;
    // An empty folder clears the list, sends no stage, ends on noSongsMessage, and writes no
    // catalogue file.
    catalogue.rebuildCatalogue(true);
    EXPECT_TRUE(catalogue.songsList.empty());
    EXPECT_TRUE(recorder->stages.empty());
    EXPECT_EQ(recorder->texts.last(), QRVProgressionsCatalogue::noSongsMessage());
    EXPECT_TRUE(recorder->texts.last().startsWith(QStringLiteral("Your device storage does not contain any songs.")));
    EXPECT_FALSE(recorder->texts.last().contains(QStringLiteral("AppStore")));
    EXPECT_FALSE(QFile::exists(cataloguePath()));
}

TEST(QRVProgressionsCatalogue, MissingFileRebuildsSilently)
{
    testenv::freshStorageRoot();
    writeFile(songsFolder() + QStringLiteral("/bbbbbbbbbb.xml"), songFile("bbbbbbbbbb", "Found"));
    // The shared instance is reset before use so that it is created now and finds no catalogue
    // file, and reset after so later tests do not get this list.
    QRVProgressionsCatalogue::resetShared();
    auto& shared = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    EXPECT_EQ(names(shared.songsList), (QStringList{"Found"}));
    EXPECT_TRUE(QFile::exists(cataloguePath()));
    QRVProgressionsCatalogue::resetShared();
}

TEST(QRVProgressionsCatalogue, RegressionRebuildOnTheSerialQueueSwapsTheListInOnTheMainThread)
{
    testenv::freshStorageRoot();
    const QString folder = songsFolder();
    // The number is zero-padded to three digits, so the twenty ids are distinct and of equal
    // length.
    for (int i = 0; i < 20; ++i)
        writeFile(
            folder + QStringLiteral("/song%1aaaaaaa.xml").arg(i, 3, 10, QLatin1Char('0')),
            songFile(QStringLiteral("song%1aaaaaaa").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("S%1").arg(i)));
    QRVProgressionsCatalogue catalogue;
    catalogue.songsList.push_back(header("zzzzzzzzzz", "before"));
    QThread* rebuildThread = nullptr;
    // The rebuild runs on the app queue's thread, and the finished list is handed back to the main
    // queue.
    plat::Dispatch::appQueueAsync([&] {
        rebuildThread = QThread::currentThread();
        catalogue.rebuildCatalogue(false);
    });
    // Returns once the queued block has run, so rebuildThread has been set.
    plat::Dispatch::waitForBackgroundWork();
    EXPECT_NE(rebuildThread, QThread::currentThread());
    // The list the main thread reads is untouched until the main queue runs.
    EXPECT_EQ(names(catalogue.songsList), (QStringList{"before"}));
    // Runs the main-queue work that the rebuild posted, which puts the twenty headers in place of
    // "before".
    QCoreApplication::processEvents();
    EXPECT_EQ(catalogue.songsList.size(), 20u);
}

} // namespace

namespace {

// Whether the next launch-time rebuild read the song files again.
bool rebuiltAgain(QRVProgressionsCatalogue& catalogue)
{
    auto recorder = std::make_shared<songfiles::Recorder>();
    catalogue.delegate = recorder;
    // Returns whether the song files were read again; progress is on so that the "parsing song"
    // texts can confirm it.
    const bool rebuilt = catalogue.rebuildCatalogueIfChanged(true);
    EXPECT_EQ(recorder->stages, (std::vector<qint64>{1})) << "the launch goes on either way";
    EXPECT_EQ(rebuilt, !recorder->texts.filter(QStringLiteral("parsing song")).isEmpty());
    return rebuilt;
}

} // namespace

TEST(QRVProgressionsCatalogue, RegressionStartUpRebuiltAnUnchangedCatalogue)
{
    testenv::freshStorageRoot();
    const QString folder = songsFolder();
    writeFile(folder + QStringLiteral("/aaaaaaaaaa.xml"), songFile("aaaaaaaaaa", "First"));
    writeFile(folder + QStringLiteral("/bbbbbbbbbb.xml"), songFile("bbbbbbbbbb", "Second"));
    QRVProgressionsCatalogue previousRun;
    EXPECT_TRUE(rebuiltAgain(previousRun)) << "no rebuild has stamped the catalogue yet";

    // Each start reads the catalogue at creation; nothing changed since the
    // rebuild, so the song files are not read again.
    QRVProgressionsCatalogue unchanged;
    // A new catalogue starts from the file, as at launch, before the check runs.
    unchanged.readCatalogue();
    EXPECT_FALSE(rebuiltAgain(unchanged));
    EXPECT_EQ(names(unchanged.songsList), (QStringList{"First", "Second"}));

    // Any change of the inputs rebuilds: a song edited (its size), a song
    // added, a song removed, the catalogue rewritten by a save, the stamp gone.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"edited", [&] { writeFile(folder + QStringLiteral("/aaaaaaaaaa.xml"), songFile("aaaaaaaaaa", "First edited")); }},
        {"added", [&] { writeFile(folder + QStringLiteral("/cccccccccc.xml"), songFile("cccccccccc", "Third")); }},
        {"removed", [&] { QFile::remove(folder + QStringLiteral("/bbbbbbbbbb.xml")); }},
        {"catalogue saved",
         [&] {
             // Removing a header rewrites the catalogue file, which counts as a changed input even
             // though the song files are untouched.
             QRVProgressionsCatalogue saver;
             saver.readCatalogue();
             saver.removeHeader(QStringLiteral("aaaaaaaaaa"));
         }},
        {"stamp gone",
         [&] {
             // Deleting the stamp leaves nothing to compare against, so the next check rebuilds.
             QFile::remove(*QRVData::sharedQRVData().urlForDataStorage(QStringLiteral("pcatalogue-stamp.txt"), QString()));
         }},
    };
    // The changes build on one another: the first catalogue after each change must rebuild, and
    // the one after that must not, because that rebuild stamped its inputs.
    for (const auto& [what, change] : changes) {
        change();
        QRVProgressionsCatalogue next;
        next.readCatalogue();
        EXPECT_TRUE(rebuiltAgain(next)) << what;
        QRVProgressionsCatalogue after;
        after.readCatalogue();
        EXPECT_FALSE(rebuiltAgain(after)) << what << ": the rebuild stamped what it read";
    }
    // "Second" is gone with its file. The header removed by the save comes back because
    // aaaaaaaaaa.xml is still in the folder, now holding "First edited".
    QRVProgressionsCatalogue last;
    last.readCatalogue();
    EXPECT_EQ(names(last.songsList), (QStringList{"First edited", "Third"}));
}
