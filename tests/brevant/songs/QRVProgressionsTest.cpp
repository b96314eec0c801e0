/*
 * Tests the progressions manager: creating a new song, saving the loaded song as a copy, and
 * deleting a song by id, each checked against the files on disk and the catalogue. The fixture
 * gives each test a fresh storage root and resets the shared catalogue before and after, so no
 * list or file carries over from another test.
 */
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "SongFiles.h"
#include "common/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class QRVProgressionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::freshStorageRoot();
        QRVProgressionsCatalogue::resetShared();
    }
    void TearDown() override { QRVProgressionsCatalogue::resetShared(); }
};

TEST_F(QRVProgressionsTest, NewSongIsInTheListAndOnDiskButNotYetInTheCatalogueFile)
{
    QRVProgressions manager;
    manager.newProgression();
    ASSERT_TRUE(manager.loadedProgression);
    // A new song gets a 20-character id that passes isSafeID and has an empty form. It goes into
    // the list and its file is written at once.
    const QString id = manager.loadedProgression->progHeader->progID;
    EXPECT_EQ(id.size(), 20);
    EXPECT_TRUE(QRVProgressionHeader::isSafeID(id));
    EXPECT_TRUE(manager.loadedProgression->form->list.empty());
    EXPECT_EQ(manager.catalogue->songsList.size(), 1u);
    EXPECT_TRUE(QFile::exists(songfiles::pathOf(id)));
    QFile catalogueFile(*QRVData::sharedQRVData().urlForDataStorage("pcatalogue.xml", QString()));
    // Also passes when the catalogue file does not exist. Only saveCatalogue puts the new id into
    // that file.
    EXPECT_FALSE(catalogueFile.open(QIODevice::ReadOnly) && catalogueFile.readAll().contains(id.toUtf8()));
    manager.catalogue->saveCatalogue();
    QRVProgressionsCatalogue fromFile;
    fromFile.readCatalogue();
    ASSERT_EQ(fromFile.songsList.size(), 1u);
    EXPECT_EQ(fromFile.songsList.front()->progID, id);
    QRVProgression back;
    EXPECT_TRUE(back.load(id));
    EXPECT_EQ(back.progHeader->songName, QStringLiteral("Title"));
    EXPECT_EQ(back.progHeader->tempo, 120);
}

TEST_F(QRVProgressionsTest, SaveAsCopy)
{
    QRVProgressions manager;
    // With no song loaded, the duplicate call returns "vacia" and makes no copy.
    EXPECT_EQ(manager.duplicateLoadedProgression(), QStringLiteral("vacia"));
    const QString original = QStringLiteral("originalsong0001");
    songfiles::write(original,
                     songfiles::song(original, "Blue", {songfiles::plainBar()}, {songfiles::chord(0, 3840, 0)}));
    manager.loadedProgression = std::make_shared<QRVProgression>();
    ASSERT_TRUE(manager.loadedProgression->load(original));
    // The copy is expected to carry these tags lowercased with each "real" turned into "reharm",
    // while the notes stay as they are.
    manager.loadedProgression->progHeader->tags = QStringLiteral("Real Book, REAL");
    manager.loadedProgression->progHeader->notas = QStringLiteral("my notes");
    const QByteArray before = songfiles::read(original);
    const QString copy = manager.duplicateLoadedProgression();
    EXPECT_NE(copy, original);
    EXPECT_TRUE(QRVProgressionHeader::isSafeID(copy));
    EXPECT_EQ(manager.loadedProgression->progHeader->progID, copy);
    EXPECT_EQ(manager.loadedProgression->progHeader->songName, QStringLiteral("Blue (COPY)"));
    EXPECT_EQ(manager.loadedProgression->progHeader->tags, QStringLiteral("reharm book, reharm"));
    EXPECT_EQ(manager.loadedProgression->progHeader->notas, QStringLiteral("my notes"));
    // Making the copy must not rewrite the original's file.
    EXPECT_EQ(songfiles::read(original), before);
    QRVProgression written;
    ASSERT_TRUE(written.load(copy));
    EXPECT_EQ(written.functionsList->list.size(), 1u);
    // The copy is written as a user song, with one chord read back from its file.
    EXPECT_FALSE(written.progHeader->comesWithApp);
}

TEST_F(QRVProgressionsTest, RegressionDeleteRefusesIdsThatLeaveTheSongsFolder)
{
    QRVProgressions manager;
    manager.newProgression();
    const QString id = manager.loadedProgression->progHeader->progID;
    manager.catalogue->saveCatalogue();
    const QString catalogueFile = *QRVData::sharedQRVData().urlForDataStorage("pcatalogue.xml", QString());
    // Ids with path parts, ids that are too short, and ids with slashes are all refused; the
    // catalogue file still existing shows that "../pcatalogue" did not delete it.
    for (const char* bad : {"../pcatalogue", "..", "short", "a/b/cdefghijk"})
        EXPECT_FALSE(manager.deleteProgression(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(QFile::exists(catalogueFile));
    EXPECT_TRUE(manager.deleteProgression(id));
    EXPECT_FALSE(QFile::exists(songfiles::pathOf(id)));
    EXPECT_TRUE(manager.catalogue->songsList.empty());
    QRVProgressionsCatalogue reread;
    reread.readCatalogue();
    EXPECT_TRUE(reread.songsList.empty());
}

} // namespace
