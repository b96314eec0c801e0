// The song header record and the catalogue with empty text fields, and the
// values a save-as copy takes over.
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QRVProgressionHeader filledHeader()
{
    QRVProgressionHeader h;
    h.progID = QStringLiteral("IqGDr3MhZJ5DFpMWTi0u");
    h.minMapLevel = 3;
    h.mapXMLName = QStringLiteral("mapa4");
    h.composerName = QStringLiteral("Anon");
    h.songName = QStringLiteral("Blue");
    h.styleID = 5;
    h.catID = 2;
    h.tempo = 96;
    h.timeSignature = 2;
    h.originalMapKSM = QRVMapKeySharpsMinor(7, 1, true);
    h.comesWithApp = true;
    h.notas = QStringLiteral("some notes");
    h.tags = QStringLiteral("tag");
    h.hasAudioSync = true;
    h.progAddOnID = QStringLiteral("addon42");
    return h;
}

void expectSameStoredFields(const QRVProgressionHeader& read, const QRVProgressionHeader& written)
{
    EXPECT_EQ(read.progID, written.progID);
    EXPECT_EQ(read.minMapLevel, written.minMapLevel);
    EXPECT_EQ(read.mapXMLName, written.mapXMLName);
    EXPECT_EQ(read.composerName, written.composerName);
    EXPECT_EQ(read.songName, written.songName);
    EXPECT_EQ(read.styleID, written.styleID);
    EXPECT_EQ(read.catID, written.catID);
    EXPECT_EQ(read.tempo, written.tempo);
    EXPECT_EQ(read.timeSignature, written.timeSignature);
    EXPECT_TRUE(read.originalMapKSM.isEqual(written.originalMapKSM));
    EXPECT_EQ(read.comesWithApp, written.comesWithApp);
    EXPECT_EQ(read.notas, written.notas);
    EXPECT_EQ(read.tags, written.tags);
    EXPECT_EQ(read.hasAudioSync, written.hasAudioSync);
    EXPECT_EQ(read.progAddOnID, written.progAddOnID);
}

// Each text field of the record emptied in turn, then all at once. (An empty
// map name is no map name and reads as "mapa1", so it is not among them.)
const struct {
    const char* field;
    std::function<void(QRVProgressionHeader&)> empty;
} emptiedFields[] = {
    {"id (field 0)", [](QRVProgressionHeader& h) { h.progID.clear(); }},
    {"composer (field 3)", [](QRVProgressionHeader& h) { h.composerName.clear(); }},
    {"title (field 4)", [](QRVProgressionHeader& h) { h.songName.clear(); }},
    {"notes (field 13)", [](QRVProgressionHeader& h) { h.notas.clear(); }},
    {"tags (field 14)", [](QRVProgressionHeader& h) { h.tags.clear(); }},
    {"add-on id (field 21)", [](QRVProgressionHeader& h) { h.progAddOnID.clear(); }},
    {"every text field",
     [](QRVProgressionHeader& h) {
         h.progID = h.composerName = h.songName = h.notas = h.tags = h.progAddOnID = QString();
     }},
};

// Regression: a header without id lost the comma after its empty first field
// and read back shifted (id "1", composer "Title", title "0").
TEST(SongHeaderEmptyFields, EveryEmptyTextFieldReadsBackInPlace)
{
    for (const auto& c : emptiedFields) {
        SCOPED_TRACE(c.field);
        QRVProgressionHeader written = filledHeader();
        c.empty(written);
        const QString record = written.encodedString();
        EXPECT_EQ(record.split(QLatin1Char(',')).size(), 22) << record.toStdString();
        // Read over a header whose values all differ, so that each field must
        // come from its own place in the record.
        QRVProgressionHeader read;
        read.composerName = read.songName = read.notas = read.tags = QStringLiteral("stale");
        read.progAddOnID = QStringLiteral("staleaddon");
        read.read(record);
        if (written.progID.isEmpty()) // an empty id is read as an empty id
            EXPECT_TRUE(read.progID.isEmpty());
        expectSameStoredFields(read, written);
    }
}

// Regression: a catalogue entry with an empty id came back titled "3" (its
// minimum map level).
TEST(SongHeaderEmptyFields, CatalogueEntryWithoutIdKeepsItsTitle)
{
    testenv::freshStorageRoot();
    QRVProgressionsCatalogue catalogue;
    auto header = std::make_shared<QRVProgressionHeader>(filledHeader());
    header->progID.clear();
    header->composerName.clear();
    catalogue.songsList.push_back(header);
    ASSERT_TRUE(catalogue.saveCatalogue());

    QRVProgressionsCatalogue reread;
    reread.readCatalogue();
    ASSERT_EQ(reread.songsList.size(), 1u);
    expectSameStoredFields(*reread.songsList.front(), *header);
    EXPECT_EQ(reread.songsList.front()->songName, QStringLiteral("Blue"));
}

// A save-as copy keeps the song's meter, composer, style, category, level,
// tempo and key, each set away from a new header's default so that a copy
// that dropped one would show.
TEST(SongHeaderCopy, CopyKeepsMeterComposerStyleCategoryLevelTempoAndKey)
{
    const QRVProgressionHeader fresh;
    const QRVProgressionHeader h = filledHeader();
    ASSERT_NE(h.timeSignature, fresh.timeSignature);
    ASSERT_NE(h.composerName, fresh.composerName);
    ASSERT_NE(h.styleID, fresh.styleID);
    ASSERT_NE(h.catID, fresh.catID);
    ASSERT_NE(h.minMapLevel, fresh.minMapLevel);
    ASSERT_NE(h.tempo, fresh.tempo);
    ASSERT_FALSE(h.originalMapKSM.isEqual(fresh.originalMapKSM));

    const auto copy = h.copyHeader();
    EXPECT_EQ(copy->timeSignature, 2);
    EXPECT_EQ(copy->composerName, QStringLiteral("Anon"));
    EXPECT_EQ(copy->styleID, 5);
    EXPECT_EQ(copy->catID, 2);
    EXPECT_EQ(copy->minMapLevel, 3);
    EXPECT_EQ(copy->tempo, 96);
    EXPECT_TRUE(copy->originalMapKSM.isEqual(QRVMapKeySharpsMinor(7, 1, true)));
    EXPECT_EQ(copy->songName, QStringLiteral("Blue (COPY)"));
    // What the copy does not take: id, map name, notes, tags, add-on id, flags.
    EXPECT_TRUE(copy->progID.isEmpty());
    EXPECT_EQ(copy->mapXMLName, fresh.mapXMLName);
    EXPECT_TRUE(copy->notas.isEmpty());
    EXPECT_TRUE(copy->tags.isEmpty());
    EXPECT_TRUE(copy->progAddOnID.isEmpty());
    EXPECT_FALSE(copy->comesWithApp);
    EXPECT_FALSE(copy->hasAudioSync);
}

} // namespace
