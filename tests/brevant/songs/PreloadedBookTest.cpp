/*
 * Checks the preloaded song book from end to end. It checks each song's chord records against the
 * pairs its style map offers. It checks each song's round trip through load and write, its played
 * order, and the maps, categories, meters and bar marks the whole book covers. It also checks the
 * played length of songs with a jump, the versioned import of the book, and the launch path that
 * either imports the book or reads the stored catalogue. offeredPairs keeps a static per-style
 * cache, so the master map is read once for each style across all tests in the run. The import and
 * launch tests first clear the storage root and the book's version key, so they do not depend on
 * what earlier tests stored.
 */
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/songs/QRVBookImporterExporter.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/UserDefaults.h"
#include "SongFiles.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

// The offered pairs (scale, chord) of every map function in one style map.
using Offered = std::map<qint64, QSet<QPair<qint64, qint64>>>;
// Builds a map from each simple function's original ID to the set of (scale global index, chord
// global index) pairs marked include. The result is cached by style name, and later calls return
// the cached reference. A style whose map has no functions gives an empty map, so every chord of
// its songs fails the ASSERT in the check below.
const Offered& offeredPairs(const QString& style)
{
    // Returned references stay valid across later inserts, because std::map never moves its
    // existing nodes.
    static std::map<QString, Offered> styles;
    if (auto found = styles.find(style); found != styles.end())
        return found->second;
    // The pair database is filled by the stored-notes catalogue, as at start.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    // A new map object is read for each new style, and loadMap marks the pairs of that style on
    // it. The loop below must read the same object the reader was given.
    auto map = QRVMapaDataMaster::makeFromFile(*QRVData::sharedQRVData().bundleURL("brvmastermap", "xml", false));
    QRVCustomMapPairMaster reader;
    reader.mapData = map;
    reader.loadMap(style);
    Offered offered;
    for (const auto& function : map->simpleFunctionsArray) {
        auto& pairs = offered[function->storedFunction->sMFunction.originalID];
        for (const auto& pair : function->storedFunction->pairs)
            if (pair.include)
                pairs.insert({pair.pair().stGlobalIndex, pair.pair().chGlobalIndex});
    }
    // Stores a copy in the cache and returns the cached copy, never the local.
    return styles[style] = offered;
}

TEST(PreloadedBook, EveryChordNamesAMapFunctionAndAPairItsStyleOffers)
{
    // Requiring at least 24 songs makes an empty or truncated book fail here instead of passing
    // with nothing checked.
    const QList<QByteArray> songs = songfiles::bookSongTexts();
    ASSERT_GE(songs.size(), 24);
    // A header holds 22 comma fields: field 2 names the style map and field 4 is printed to name
    // the song. A chord record holds 13 fields: fields 0–2 give the function ID, scale and chord,
    // and fields 3–5 give a second triple, with "-1" in field 3 meaning there is none.
    static const QRegularExpression header("<h>([^<]*)</h>");
    static const QRegularExpression chord("<w>([^<]*)</w>");
    int chords = 0;
    for (const QByteArray& song : songs) {
        const QString text = QString::fromUtf8(song);
        // Only the first <h> of each song is read.
        const QStringList h = header.match(text).captured(1).split(',');
        ASSERT_EQ(h.size(), 22);
        const Offered& offered = offeredPairs(h[2]);
        for (auto it = chord.globalMatch(text); it.hasNext();) {
            const QStringList w = it.next().captured(1).split(',');
            ASSERT_EQ(w.size(), 13) << h[4].toStdString();
            // An ASSERT inside this void lambda returns only from the lambda. A function missing
            // from the map therefore skips its pair check, but the remaining chords are still
            // checked.
            const auto check = [&](qint64 id, qint64 scale, qint64 chordIndex) {
                ASSERT_TRUE(offered.count(id)) << h[4].toStdString() << " function " << id;
                EXPECT_TRUE(offered.at(id).contains({scale, chordIndex}))
                    << h[4].toStdString() << " function " << id << " pair " << scale << "/" << chordIndex << " in "
                    << h[2].toStdString();
            };
            check(w[0].toLongLong(), w[1].toLongLong(), w[2].toLongLong());
            if (w[3] != "-1")
                check(w[3].toLongLong(), w[4].toLongLong(), w[5].toLongLong());
            ++chords;
        }
    }
    // Guards against a regex that matches nothing, which would leave every check above unrun.
    EXPECT_GT(chords, 300);
}

TEST(PreloadedBook, SongsReadWriteSameBytesAndPlay)
{
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    QSet<QString> ids, maps, categories, meters;
    QSet<QString> marks;
    bool pivot = false;
    for (const QByteArray& text : songfiles::bookSongTexts()) {
        QRVProgression song;
        ASSERT_TRUE(song.loadFromData(text));
        const QRVProgressionHeader& h = *song.progHeader;
        // Both sides pass through withoutDates, so any field the reader drops or reformats shows
        // up as a difference here.
        EXPECT_EQ(songfiles::withoutDates(song.xmlString(false).xmlString.toUtf8()).toStdString(),
                  songfiles::withoutDates(text).toStdString());
        EXPECT_TRUE(QRVProgressionHeader::isSafeID(h.progID));
        ids << h.progID;
        maps << h.mapXMLName;
        categories << QString::number(h.catID);
        meters << QString::number(h.timeSignature);
        // Every written bar is played and every chord sounds.
        rhythm.setTimeSignatureInt(h.timeSignature);
        // The last argument is the number of choruses; here one is played.
        EXPECT_TRUE(song.form->computePlayedOrder(true, h.timeSignature, *song.functionsList, 1))
            << h.songName.toStdString();
        // If the set of played function-list indexes has as many entries as the list has chords,
        // every chord was reached. For example, a song with 16 chords needs 16 distinct indexes in
        // the played order.
        QSet<qint64> played(song.form->functionListIndexArray.begin(), song.form->functionListIndexArray.end());
        EXPECT_EQ(played.size(), qsizetype(song.functionsList->list.size())) << h.songName.toStdString();
        for (const auto& bar : song.form->list) {
            // Fourteen names, one per mark; endRepeatCount counts as "end repeat" when it is 1 and
            // as "repeat count" when it is above 1.
            const std::pair<bool, const char*> flags[] = {{bar->hasSegnoLeft, "segno"},
                                                          {bar->hasCodaLeft, "coda"},
                                                          {bar->hasStartRepeatLeft, "start repeat"},
                                                          {bar->hasFirstEndingLeft, "first ending"},
                                                          {bar->endRepeatCount == 1, "end repeat"},
                                                          {bar->endRepeatCount > 1, "repeat count"},
                                                          {bar->hasDSalCodaRight, "D.S. al Coda"},
                                                          {bar->hasDSalFineRight, "D.S. al Fine"},
                                                          {bar->hasToCodaRight, "To Coda"},
                                                          {bar->hasFineRight, "Fine"},
                                                          {bar->endSectionRight, "double barline"},
                                                          {bar->hasFinalBarlineRight, "final barline"},
                                                          {bar->rightBreaksSystem, "line break"},
                                                          {bar->sectionLetterID >= 0, "letter"}};
            for (const auto& [set, name] : flags)
                if (set)
                    marks << QString::fromLatin1(name);
        }
        // Becomes true once any chord in any song is both a real pivot and a modulation.
        for (const auto& chord : song.functionsList->list)
            pivot = pivot || (chord->realPivotF && chord->isModulation);
    }
    EXPECT_TRUE(ids.contains("IqGDr3MhZJ5DFpMWTi0u"));
    // Every style map but two: the Contemporary map's only player and the Any
    // map's mixer drop sevenths a lesson needs.
    EXPECT_EQ(maps, (QSet<QString>{"mapa1", "mapa2", "mapa3", "mapa4", "mapa5", "mapa6", "mapa7", "mapa9"}));
    EXPECT_EQ(categories, (QSet<QString>{"0", "1", "2", "3"}));
    EXPECT_EQ(meters, (QSet<QString>{"0", "2"}));
    // Each of the 14 names must be seen somewhere in the book; on failure the message lists the
    // names that were found.
    EXPECT_EQ(marks.size(), 14) << QStringList(marks.values()).join(", ").toStdString();
    EXPECT_TRUE(pivot);
}

TEST(PreloadedBook, RegressionBookSongsWithAJumpPlayEveryChorusWhole)
{
    // Three choruses, as the lead sheet plays them by default: the D.S. songs
    // play their form whole on every chorus, the last one ends with the coda
    // or at the Fine.
    struct Case {
        const char* title;
        // Expected size of barIndexArray after three choruses, counting every repeated bar again.
        size_t playedBars;
    };
    const Case cases[] = {
        {"Waltz for Tea", 72},    // (12 + 12) + (12 + 12) + (12 + 8 + 4)
        {"Mixolydian Drive", 36}, // 3 x (8 + 4): A B A, the Fine closes each
    };
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    for (const Case& c : cases) {
        QRVProgression song;
        ASSERT_TRUE(songfiles::loadBookSong(c.title, song)) << c.title;
        rhythm.setTimeSignatureInt(song.progHeader->timeSignature);
        // Three choruses, the lead-sheet default that the case sums assume.
        EXPECT_TRUE(song.form->computePlayedOrder(true, song.progHeader->timeSignature, *song.functionsList, 3))
            << c.title;
        EXPECT_EQ(song.form->barIndexArray.size(), c.playedBars) << c.title;
    }
}

TEST(PreloadedBook, ImportedWhenNewerOnly)
{
    // Removing the version key makes the first import see no stored version.
    testenv::freshStorageRoot();
    plat::UserDefaults::standard().removeObject(QRVBookImporterExporter::preloadedBookKey());
    auto recorder = std::make_shared<songfiles::Recorder>();
    auto& importer = QRVBookImporterExporter::shared();
    importer.delegate = recorder;
    // The fourth argument comes back to the delegate as a stage; the recorder collects the stages
    // in call order.
    importer.importBookIfNewer(QRVBookImporterExporter::preloadedBookKey(), "Preloaded Songs", "preloaded", 0, false);
    const qsizetype songs = songfiles::bookSongTexts().size();
    // One opening message, then one progress text per song, the last one ending at 100%.
    EXPECT_EQ(recorder->texts.first(), QStringLiteral("Updating Preloaded Songs (it will take a few seconds)..."));
    EXPECT_EQ(recorder->texts.size(), songs + 1);
    EXPECT_TRUE(recorder->texts.last().endsWith(" 100%"));
    EXPECT_EQ(recorder->stages, (std::vector<qint64>{0}));
    // 3 is the version stored once the import has run.
    EXPECT_EQ(plat::UserDefaults::standard().integerForKey(QRVBookImporterExporter::preloadedBookKey()), 3);
    QRVProgression welcome;
    ASSERT_TRUE(welcome.load("IqGDr3MhZJ5DFpMWTi0u"));
    EXPECT_TRUE(welcome.progHeader->comesWithApp);

    // The same version again: nothing written, the stage still reported.
    QFile::remove(songfiles::pathOf("IqGDr3MhZJ5DFpMWTi0u"));
    recorder->texts.clear();
    importer.importBookIfNewer(QRVBookImporterExporter::preloadedBookKey(), "Preloaded Songs", "preloaded", 3, false);
    // When the stored version matches, only one text is reported and no song is written.
    EXPECT_EQ(recorder->texts.size(), 1);
    EXPECT_FALSE(QFile::exists(songfiles::pathOf("IqGDr3MhZJ5DFpMWTi0u")));
    EXPECT_EQ(recorder->stages, (std::vector<qint64>{0, 3}));
    // Forced, it imports again.
    importer.importBookIfNewer(QRVBookImporterExporter::preloadedBookKey(), "Preloaded Songs", "preloaded", 3, true);
    // force = true rewrites the deleted song even though the version has not changed.
    EXPECT_TRUE(QFile::exists(songfiles::pathOf("IqGDr3MhZJ5DFpMWTi0u")));
    // A missing book imports and stores nothing.
    importer.importBookIfNewer("otherBookVersion", "Other", "no-such-book", 2, true);
    // A book that cannot be found leaves its version key unset.
    EXPECT_FALSE(QRVData::sharedQRVData().isKeyPresentInUserDefaults("otherBookVersion"));
    // The importer is shared, so the recorder is detached before later tests use it.
    importer.delegate.reset();

    // The catalogue of the imported book, read and written: same bytes.
    QRVProgressionsCatalogue catalogue;
    // Rebuilding from storage must list one header per imported song.
    catalogue.rebuildCatalogue(false);
    EXPECT_EQ(catalogue.songsList.size(), size_t(songs));
    const QString text = catalogue.catalogueXML().xmlString;
    QRVProgressionsCatalogue reread;
    reread.readCatalogue();
    // The reread catalogue must produce the same XML text as the rebuilt one.
    EXPECT_EQ(reread.catalogueXML().xmlString, text);
}

} // namespace

#include "Brevant/songs/QRVSongLibraryLaunch.h"

namespace {

// On a first run, with no version key, loadSongLibrary imports the book, writes pcatalogue.xml and
// returns the song count. resetShared drops the shared catalogue, so the second call has to read
// the stored one. After every song is deleted, a third launch returns 0, because the stored book
// version blocks a new import.
TEST(SongLibraryLaunch, FirstRunImportsThePreloadedBookLaterRunsReadTheCatalogue)
{
    testenv::freshStorageRoot();
    plat::UserDefaults::standard().removeObject(QRVBookImporterExporter::preloadedBookKey());
    QRVProgressionsCatalogue::resetShared();
    const qint64 songs = songfiles::bookSongTexts().size();
    EXPECT_EQ(QRVSongLibraryLaunch::loadSongLibrary(), songs);
    EXPECT_TRUE(QFile::exists(*QRVData::sharedQRVData().urlForDataStorage("pcatalogue.xml", QString())));
    QRVProgressionsCatalogue::resetShared();
    EXPECT_EQ(QRVSongLibraryLaunch::loadSongLibrary(), songs);

    // Every song removed: the book's version is known, so none comes back.
    auto& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
    // removeHeader must drop the front entry on each pass, or this loop never ends.
    while (!catalogue.songsList.empty()) {
        const QString id = catalogue.songsList.front()->progID;
        QFile::remove(songfiles::pathOf(id));
        catalogue.removeHeader(id);
    }
    QRVProgressionsCatalogue::resetShared();
    EXPECT_EQ(QRVSongLibraryLaunch::loadSongLibrary(), 0);
    // Leaves no shared catalogue behind for later tests.
    QRVProgressionsCatalogue::resetShared();
}

} // namespace
