/*
 * Checks that a progression header writes itself as one comma-separated record of 22 fields,
 * escapes markup characters, and reads that record back. It also checks how read treats records
 * that are empty or short: whether a field is taken depends on how many fields are present. IDs
 * and map names from a record are checked before they are used. The transposed key and copyHeader
 * are tested against the shared global settings, and transposition is set back to 0 afterwards
 * because other tests read it.
 */
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(QRVProgressionHeader, RecordWritesTwentyTwoFieldsAndReadsBack)
{
    QRVProgressionHeader h;
    h.progID = QStringLiteral("IqGDr3MhZJ5DFpMWTi0u");
    h.songName = QStringLiteral("Blue, Green & <Red>");
    h.composerName = QStringLiteral("Anon, Trad.");
    h.minMapLevel = 3;
    h.mapXMLName = QStringLiteral("mapa7");
    h.styleID = 5;
    h.catID = 2;
    h.tempo = 96;
    h.timeSignature = 2;
    h.originalMapKSM = QRVMapKeySharpsMinor(10, -1, true);
    h.comesWithApp = true;
    h.notas = QStringLiteral("line one\nline, two 100%");
    h.tags = QStringLiteral("Real book");
    h.hasAudioSync = true;
    h.isFavorite = true;
    h.revised = true;
    h.progAddOnID = QStringLiteral("addon42");
    // songName, composerName and notas contain commas, so encodedString must escape them;
    // otherwise the split below would give more than 22 fields.
    const QString record = h.encodedString();
    const QStringList fields = record.split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 22);
    EXPECT_EQ(fields[0], h.progID);
    // Fixed values at positions 16 and 19 pin the field order: a field moved in the writer would
    // shift them.
    EXPECT_EQ(fields[16], QStringLiteral("0"));
    EXPECT_EQ(fields[19], QStringLiteral("1"));
    // The record carries no raw '<' or '&' even though songName holds both, so the writer escapes
    // them.
    EXPECT_FALSE(record.contains(QLatin1Char('<')));
    EXPECT_FALSE(record.contains(QLatin1Char('&')));

    QRVProgressionHeader back;
    back.read(record);
    EXPECT_EQ(back.progID, h.progID);
    EXPECT_EQ(back.songName, h.songName);
    EXPECT_EQ(back.composerName, h.composerName);
    EXPECT_EQ(back.minMapLevel, 3);
    EXPECT_EQ(back.mapXMLName, QStringLiteral("mapa7"));
    EXPECT_EQ(back.styleID, 5);
    EXPECT_EQ(back.catID, 2);
    EXPECT_EQ(back.tempo, 96);
    EXPECT_EQ(back.timeSignature, 2);
    EXPECT_TRUE(back.originalMapKSM.isEqual(h.originalMapKSM));
    EXPECT_TRUE(back.comesWithApp);
    EXPECT_EQ(back.notas, h.notas);
    EXPECT_EQ(back.tags, h.tags);
    EXPECT_TRUE(back.hasAudioSync);
    // read restores neither isFavorite nor revised, so both stay false although h set them true.
    EXPECT_FALSE(back.isFavorite); // never read
    EXPECT_FALSE(back.revised);
    EXPECT_EQ(back.progAddOnID, h.progAddOnID);
    // Same bytes, the dates aside (both are the moment of reading).
    QStringList again = back.encodedString().split(QLatin1Char(','));
    // Fields 17 to 20 are blanked in both lists, so only the other 18 must match byte for byte
    // after a read and a second write.
    QStringList first = fields;
    for (QStringList* l : {&again, &first}) {
        (*l)[17].clear();
        (*l)[18].clear();
        (*l)[19].clear();
        (*l)[20].clear();
    }
    EXPECT_EQ(again, first);
}

TEST(QRVProgressionHeader, ShortAndEmptyRecords)
{
    QRVProgressionHeader h;
    h.notas = QStringLiteral("keep");
    h.comesWithApp = true;
    h.hasAudioSync = true;
    // An empty record still gives a creation date but leaves comesWithApp as it was.
    h.read(QString());
    EXPECT_EQ(h.songName, QStringLiteral("Title"));
    EXPECT_TRUE(h.creationDate.has_value());
    EXPECT_TRUE(h.comesWithApp);
    // Seven fields is fewer than the twelve read needs, so nothing changes.
    h.read(QStringLiteral("a,b,c,d,e,f,g"));
    EXPECT_EQ(h.songName, QStringLiteral("Title")); // fewer than 12 fields
    // Twelve fields: the empty tempo field falls back to 60 and "x" gives time signature 0.
    // Because the field after the eleventh is absent, comesWithApp becomes false, while notas and
    // hasAudioSync keep their values.
    h.read(QStringLiteral("abcdefghij,2,mapa2,C,S,1,1,,x,7,1,1"));
    EXPECT_EQ(h.tempo, 60);
    EXPECT_EQ(h.timeSignature, 0);
    EXPECT_EQ(h.originalMapKSM.rootMod12, 7);
    EXPECT_TRUE(h.originalMapKSM.mapIsInMinor);
    EXPECT_FALSE(h.comesWithApp); // exactly 12 fields
    EXPECT_EQ(h.notas, QStringLiteral("keep"));
    EXPECT_TRUE(h.hasAudioSync);
    // 14 fields: the notes are read, the tags field is not there.
    h.tags = QStringLiteral("old");
    // Field 13 is read as the notes. No fifteenth field exists, so tags keeps "old".
    h.read(QStringLiteral("abcdefghij,2,mapa2,C,S,1,1,80,0,7,1,1,1,n"));
    EXPECT_EQ(h.notas, QStringLiteral("n"));
    EXPECT_EQ(h.tags, QStringLiteral("old"));
}

TEST(QRVProgressionHeader, RegressionUnescapedFieldsAreValidatedOnRead)
{
    QRVProgressionHeader h;
    h.progID = QStringLiteral("abcdefghijk");
    // The ID field has markup and a path, the map is out of range, and the add-on ID contains '&'.
    // Read keeps the old progID, falls back to mapa1 and leaves the add-on ID empty.
    h.read(QStringLiteral("<evil>/../x,1,mapa99,C,S,0,0,90,0,0,0,0,0,,,0,0,d,d,0,0,a&b"));
    EXPECT_EQ(h.progID, QStringLiteral("abcdefghijk"));
    EXPECT_EQ(h.mapXMLName, QStringLiteral("mapa1"));
    EXPECT_TRUE(h.progAddOnID.isEmpty());
    // A map name is "mapa" followed by 1 to 10, with no leading zero, no space and no trailing
    // characters.
    for (const char* name : {"mapa0", "mapa11", "mapa01", "map1", "mapa1 ", "mapa10x"})
        EXPECT_FALSE(QRVProgressionHeader::isMapName(QString::fromLatin1(name))) << name;
    for (const char* name : {"mapa1", "mapa10"})
        EXPECT_TRUE(QRVProgressionHeader::isMapName(QString::fromLatin1(name)));
    // IDs that are too short, or that contain '-', '.' or '/', are refused, and so is the empty
    // string; the length limit is 64 characters.
    for (const char* id : {"short", "../../etc/passwd", "abcdefghij-k", "abcdefghij.xml", ""})
        EXPECT_FALSE(QRVProgressionHeader::isSafeID(QString::fromLatin1(id))) << id;
    EXPECT_FALSE(QRVProgressionHeader::isSafeID(QString(65, QLatin1Char('a'))));
    EXPECT_TRUE(QRVProgressionHeader::isSafeID(QString(64, QLatin1Char('a'))));
    EXPECT_TRUE(QRVProgressionHeader::isSafeID(QStringLiteral("IqGDr3MhZJ5DFpMWTi0u")));
}

TEST(QRVProgressionHeader, TransposedKeyAndCopy)
{
    QRVProgressionHeader h;
    auto& settings = QRVCondutorGlobalSettings::shared();
    settings.transposition = 2;
    // With the default key, transposition 2 gives root 10 and -2 gives 2: the root moves opposite
    // to the transposition, wrapped into 0..11 (0 − 2 = −2 → 10).
    EXPECT_EQ(h.transposedMapKey().rootMod12, 10);
    settings.transposition = -2;
    EXPECT_EQ(h.transposedMapKey().rootMod12, 2);
    settings.transposition = 0;

    h.songName = QStringLiteral("Blue");
    h.progID = QStringLiteral("abcdefghijk");
    h.notas = QStringLiteral("n");
    h.tags = QStringLiteral("t");
    h.tempo = 77;
    h.mapXMLName = QStringLiteral("mapa4");
    h.comesWithApp = true;
    h.originalMapKSM = QRVMapKeySharpsMinor(9, 0, true);
    // The copy gets " (COPY)" on its name, an empty ID, notes and tags, map mapa1 and comesWithApp
    // false. It keeps the tempo and the key, and it gets a new creation date.
    const auto copy = h.copyHeader();
    EXPECT_EQ(copy->songName, QStringLiteral("Blue (COPY)"));
    EXPECT_TRUE(copy->progID.isEmpty());
    EXPECT_TRUE(copy->notas.isEmpty());
    EXPECT_TRUE(copy->tags.isEmpty());
    EXPECT_EQ(copy->mapXMLName, QStringLiteral("mapa1"));
    EXPECT_EQ(copy->tempo, 77);
    EXPECT_FALSE(copy->comesWithApp);
    EXPECT_TRUE(copy->originalMapKSM.isEqual(h.originalMapKSM));
    EXPECT_TRUE(copy->creationDate.has_value());
}

} // namespace
