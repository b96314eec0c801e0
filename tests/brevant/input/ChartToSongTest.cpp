// An analysed chart becomes the loaded song: durations, keys, pivots, the
// form with its marks, the song file; and every preloaded song's chart reads
// back as the song's form and chords.
#include "BookCharts.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSimpleFunction.h"
#include "Brevant/map/QRVStoredSimpleFunction.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Analysed {
    qint64 id;
    qint64 chord;
    qint64 scale;
    qint64 key;
    bool minor = false;
    qint64 pivotID = -1;
    qint64 pivotKey = 0;
    bool pivotMinor = false;
};

// Writes readings into the chart's chord tokens in order, as the analysis does.
void analyse(QRVTextStaff& staff, const std::vector<Analysed>& readings)
{
    const auto chords = staff.chordNotes();
    ASSERT_EQ(chords.size(), readings.size());
    for (size_t i = 0; i < chords.size(); ++i) {
        QRVTextNote& n = *chords[i];
        n.originalID = readings[i].id;
        n.chordID = readings[i].chord;
        n.scaleID = readings[i].scale;
        n.mapKey = readings[i].key;
        n.isInMinor = readings[i].minor;
        n.pivotID = readings[i].pivotID;
        if (n.pivotID >= 0) {
            n.pivotChordID = readings[i].chord;
            n.pivotScaleID = readings[i].scale;
            n.pivotMapKey = readings[i].pivotKey;
            n.pivotIsInMinor = readings[i].pivotMinor;
        }
    }
}

QRVProgression& newSong(const QString& name)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    QRVProgressions& songs = QRVProgressions::sharedProgressions();
    songs.newProgression();
    songs.loadedProgression->progHeader->songName = name;
    return *songs.loadedProgression;
}

TEST(ChartToSong, ChordsLastUpToTheNextChordAndTheFormKeepsItsMarks)
{
    QRVTextStaff staff(QStringLiteral("|:RA C - - - | F - G7 - :|\n| {segno} C - - - {fine} |"), 4);
    analyse(staff, {{0, 53, 0, 0}, {2, 53, 6, 0}, {3, 77, 1, 0}, {0, 53, 0, 0}});
    QRVProgression& song = newSong(QStringLiteral("Little Tune"));
    const QString before = song.progHeader->progID;
    bool ok = false;
    const QString id = staff.saveAsAnalysedSong(song, *QRVMapaDataMaster::sharedMapaDataMaster(),
                                                QStringLiteral("mapa2"), 0, 0, false, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(id, song.progHeader->progID);
    EXPECT_NE(id, before);
    EXPECT_EQ(id.size(), 20);
    EXPECT_EQ(song.progHeader->songName, QStringLiteral("Little Tune (A)"));
    EXPECT_EQ(song.progHeader->mapXMLName, QStringLiteral("mapa2"));
    EXPECT_FALSE(song.progHeader->comesWithApp);

    std::vector<qint64> ticks, starts, ids;
    for (const auto& f : song.functionsList->list) {
        ticks.push_back(f->durationInTicks);
        starts.push_back(f->noteIndexFromProgressionXML);
        ids.push_back(f->realf->storedFunction->sMFunction.originalID);
    }
    EXPECT_EQ(ticks, (std::vector<qint64>{3840, 1920, 1920, 3840}));
    EXPECT_EQ(starts, (std::vector<qint64>{0, 4, 6, 8}));
    EXPECT_EQ(ids, (std::vector<qint64>{0, 2, 3, 0}));
    EXPECT_EQ(song.functionsList->list[2]->realChordID, 77);
    EXPECT_EQ(song.functionsList->list[2]->realScaleID, 1);

    const auto& bars = song.form->list;
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_TRUE(bars[0]->hasStartRepeatLeft);
    EXPECT_EQ(bars[0]->sectionLetterID, 0);
    EXPECT_EQ(bars[1]->endRepeatCount, 1);
    EXPECT_TRUE(bars[1]->rightBreaksSystem);
    EXPECT_TRUE(bars[2]->hasSegnoLeft);
    EXPECT_TRUE(bars[2]->hasFineRight);
    EXPECT_FALSE(bars[1]->hasFinalBarlineRight);
    EXPECT_TRUE(bars[2]->hasFinalBarlineRight);

    // The file holds the song: read back, it has the same form and chords.
    const auto path =
        QRVData::sharedQRVData().urlForDataStorage(id + QStringLiteral(".xml"), QRVProgression::songsFolder());
    ASSERT_TRUE(path);
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QRVProgression reread;
    ASSERT_TRUE(reread.loadFromData(file.readAll()));
    EXPECT_EQ(reread.form->list.size(), 3u);
    EXPECT_EQ(reread.functionsList->list.size(), 4u);
    EXPECT_TRUE(reread.form->list[2]->hasSegnoLeft);
    EXPECT_EQ(reread.progHeader->songName, QStringLiteral("Little Tune (A)"));

    // Converting the converted song again overwrites it under its id.
    QRVTextStaff again(QStringLiteral("| C - - - |"), 4);
    analyse(again, {{0, 53, 0, 0}});
    EXPECT_EQ(again.saveAsAnalysedSong(song, *QRVMapaDataMaster::sharedMapaDataMaster(), QStringLiteral("mapa1"), 0, 0,
                                       false),
              id);
    EXPECT_EQ(song.progHeader->songName, QStringLiteral("Little Tune (A)"));
    EXPECT_EQ(song.form->list.size(), 1u);
    EXPECT_TRUE(song.form->list[0]->hasFinalBarlineRight);
}

TEST(ChartToSong, APivotIsAModulationAndItsNewKeyHoldsAfterIt)
{
    // C major: I, ii, V/IV heard as V of F (pivot), then F major: I, and a
    // change to D minor without pivot.
    QRVTextStaff staff(QStringLiteral("| C Dm7 C7 F | Dm - - - |"), 4);
    analyse(staff, {{0, 53, 0, 0}, {1, 69, 2, 0}, {23, 77, 1, 0, false, 3, 5}, {0, 53, 0, 5}, {5, 56, 3, 2, true}});
    staff.markModulations();
    std::vector<bool> modulations;
    for (const auto& n : staff.chordNotes())
        modulations.push_back(n->isModulation);
    EXPECT_EQ(modulations, (std::vector<bool>{false, false, true, false, true}));
    staff.computeIntervals();
    const auto chords = staff.chordNotes();
    EXPECT_EQ(chords[1]->intervalIDToStartingMapRoot, 2); // still in C: the unison
    EXPECT_NE(chords[3]->intervalIDToStartingMapRoot, 2);
    EXPECT_EQ(chords[3]->intervalIDToStartingMapRoot, chords[2]->intervalIDToStartingMapRoot); // F after the pivot
}

// A chord read as a map function that does not offer the chord's pair: the
// function gets that pair (once), and the song's chord plays it. The map is
// a fresh one, so the shared map keeps its pairs.
TEST(ChartToSong, AFunctionLackingTheChordsPairGetsThatPairAdded)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto map = QRVMapaDataMaster::makeFromFile(*QRVData::sharedQRVData().bundleURL("brvmastermap", "xml", false));
    ASSERT_TRUE(map);
    QRVCustomMapPairMaster reader;
    reader.mapData = map;
    reader.loadMap(QStringLiteral("mapa1"));
    const auto tonic = map->simpleFunction(0);
    ASSERT_TRUE(tonic && tonic->storedFunction);
    const auto& pairs = tonic->storedFunction->pairs;
    // The dominant seventh on Mixolydian, which the major map's I lacks.
    const qint64 chord = 77, scale = 1;
    const auto offered = [&] {
        return std::count_if(pairs.begin(), pairs.end(), [&](const auto& p) {
            return p.pair().chGlobalIndex == chord && p.pair().stGlobalIndex == scale;
        });
    };
    ASSERT_EQ(offered(), 0);
    ASSERT_FALSE(pairs.empty());
    const qint64 ownChord = pairs.front().pair().chGlobalIndex, ownScale = pairs.front().pair().stGlobalIndex;
    const size_t before = pairs.size();

    for (const char* name : {"Added Pair", "Added Pair Again"}) {
        SCOPED_TRACE(name);
        QRVTextStaff staff(QStringLiteral("| C7 - - - | C - - - |"), 4);
        analyse(staff, {{0, chord, scale, 0}, {0, ownChord, ownScale, 0}});
        QRVProgression& song = newSong(QString::fromLatin1(name));
        bool ok = false;
        staff.saveAsAnalysedSong(song, *map, QStringLiteral("mapa1"), 0, 0, false, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(offered(), 1);
        EXPECT_EQ(pairs.size(), before + 1);
        ASSERT_EQ(song.functionsList->list.size(), 2u);
        const QRVStoredFunction& added = *song.functionsList->list[0];
        EXPECT_EQ(added.realChordID, chord);
        EXPECT_EQ(added.realScaleID, scale);
        EXPECT_EQ(added.realPair.chGlobalIndex, chord);
        EXPECT_EQ(added.realPair.stGlobalIndex, scale);
        // The pair the function already offered is still the one chosen.
        EXPECT_EQ(song.functionsList->list[1]->realChordID, ownChord);
        EXPECT_EQ(song.functionsList->list[1]->realScaleID, ownScale);
    }
}

// The first chord is a chord like the others: its slash bass that is no
// chord tone of its own (Dm7 over G) and the root of its pivot reading (B7#5
// heard as the dominant of E minor while the chart starts in G) come out as
// typed. Its key interval and bass interval were once left at the unison:
// the bass became the key's root and the pivot took the first key's root.
TEST(ChartToSong, RegressionTheFirstChordKeepsItsBassAndItsRoot)
{
    struct Case {
        const char* chart;
        std::vector<Analysed> readings;
        QStringList shown;
    };
    const Case cases[] = {
        {"| Dm7/G | Cmaj7 |", {{1, 69, 2, 0}, {0, 65, 0, 0}}, {"D-7/G", "Cmaj7"}},
        {"| Bb7/Ab | Ebmaj7 |", {{3, 77, 1, 3}, {0, 65, 0, 3}}, {"Bb7/Ab", "Ebmaj7"}},
        {"| B7#5 | Em |", {{27, 81, 11, 7, false, 8, 4, true}, {5, 56, 3, 4, true}}, {"B7#5", "E-"}},
        {"| F7 | Bbmaj7 |", {{3, 77, 1, 10}, {0, 65, 0, 10}}, {"F7", "Bbmaj7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        QRVTextStaff staff(QString::fromUtf8(c.chart), 4);
        analyse(staff, c.readings);
        QRVProgression& song = newSong(QString::fromUtf8(c.chart));
        const QRVMapKeySharpsMinor key = staff.textNotes.front()->mapKeySM();
        bool ok = false;
        staff.saveAsAnalysedSong(song, *QRVMapaDataMaster::sharedMapaDataMaster(), QStringLiteral("mapa1"),
                                 key.rootMod12, key.accID, key.mapIsInMinor, &ok);
        ASSERT_TRUE(ok);
        song.refreshChordTexts(key.rootMod12, key.accID);
        QStringList shown;
        for (const auto& f : song.functionsList->list)
            shown << QRVStoredFunction::plainChordSymbol(f->displayChordSymbol());
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ChartToSong, AChartStartingWithADashGivesItTheTimeUpToTheFirstChord)
{
    QRVTextStaff staff(QStringLiteral("| - - C - |"), 4);
    staff.computeDurations();
    EXPECT_EQ(staff.textNotes[0]->durationInTicks, 2 * 960);
    EXPECT_EQ(staff.textNotes[2]->durationInTicks, 2 * 960);
}

// The chord symbols of a chart or a song, compared without spaces and
// commas, a chord repeated at once counted once, also when it is spelled
// anew (Eb-7 then D#-7: the chart reads it as one chord held).
QStringList collapsed(const QStringList& symbols)
{
    QStringList out;
    for (QString s : symbols) {
        s.remove(QLatin1Char(' '));
        s.remove(QLatin1Char(','));
        QRVTextStaff both(QStringLiteral("| %1 %2 |").arg(out.isEmpty() ? QString() : out.last(), s), 4);
        if (out.isEmpty() || both.chordNotes().size() != 1)
            out << s;
    }
    return out;
}

TEST(ChartToSong, EveryPreloadedSongsChartReadsBackAsTheSong)
{
    const auto book = BookCharts::songs();
    QFile file(QRVData::sharedQRVData().bundleURL("preloaded", "xml", false).value_or(QString()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(qsizetype(book.size()), file.readAll().count("<p>\n")) << "a song of the book did not load";
    int songs = 0;
    for (const auto& loaded : book) {
        QRVProgression& song = *loaded;
        ++songs;
        const QString name = song.progHeader->songName;
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(song.progHeader->timeSignature);
        const QRVMapKeySharpsMinor& key = song.progHeader->originalMapKSM;
        song.refreshChordTexts(key.rootMod12, key.accID);
        const QRVTextProgressionData data = song.textProgressionData();
        QRVTextStaff staff(data.texto, data.beatsPerMeasure);
        SCOPED_TRACE(name.toStdString() + "\n" + data.texto.toStdString());
        EXPECT_FALSE(staff.hasErrors());
        ASSERT_EQ(staff.textBars.size(), song.form->list.size());
        for (size_t b = 0; b < staff.textBars.size(); ++b) {
            const QRVTextBar& bar = *staff.textBars[b];
            const QRVFormElement& e = *song.form->list[b];
            SCOPED_TRACE("bar " + std::to_string(b));
            EXPECT_EQ(bar.hasStartRepeatLeft, e.hasStartRepeatLeft);
            EXPECT_EQ(bar.hasFirstEndingLeft, e.hasFirstEndingLeft);
            EXPECT_EQ(bar.sectionLetterID, e.sectionLetterID);
            EXPECT_EQ(bar.endRepeatCount, e.endRepeatCount);
            EXPECT_EQ(bar.hasSegnoLeft, e.hasSegnoLeft);
            EXPECT_EQ(bar.hasCodaLeft, e.hasCodaLeft);
            EXPECT_EQ(bar.hasToCodaRight, e.hasToCodaRight);
            EXPECT_EQ(bar.hasDSalCodaRight, e.hasDSalCodaRight);
            EXPECT_EQ(bar.hasDSalFineRight, e.hasDSalFineRight);
            EXPECT_EQ(bar.hasFineRight, e.hasFineRight);
            EXPECT_EQ(bar.hasDoubleBarlineRight, e.endSectionRight);
            if (b + 1 < staff.textBars.size())
                EXPECT_EQ(bar.rightBreaksSystem, e.rightBreaksSystem);
        }
        QStringList written, shown;
        for (const auto& n : staff.textNotes)
            if (!n->isContinuation())
                written << n->chordString + (n->bassString.isEmpty() ? QString() : QLatin1Char('/') + n->bassString);
        for (const auto& f : song.functionsList->list)
            shown << f->displayChordSymbol();
        EXPECT_EQ(collapsed(written), collapsed(shown));
        const QString decoded = staff.decodedText();
        EXPECT_EQ(QRVTextStaff(decoded, data.beatsPerMeasure).decodedText(), decoded);
    }
    EXPECT_GT(songs, 20);
}

} // namespace
