// A chart goes round: its text is read, analysed and saved as a song, the
// song is written back as chart text, and that text is read and analysed
// again. The chords read the second time are the chords read the first time
// (root, chord, tensions, bass, place), and the second song is the first:
// a second Analyse changes nothing. Walked over every song of the book and
// every spelling of the spellings table.
#include "BookCharts.h"
#include "Brevant/analysis/QRVAnalysisRunner.h"
#include "Brevant/analysis/QRVAnalysisStyleMap.h"
#include "Brevant/input/QRVChartReadingSource.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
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
#include "Brevant/songs/QRVStatusMaster.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Brevant/songs/QRVStoredFunctionSaver.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "SpellingTable.h"
#include "common/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

namespace {

// One chord as the reader takes it: pitch classes of root and bass (-1
// none), the dictionary's chord type, its tensions in order of name, and
// its slot in the chart.
struct ReadChord {
    int root = -1;
    QString type;
    QStringList tensions;
    int bass = -1;
    qint64 slot = 0;

    bool operator==(const ReadChord& o) const
    {
        return root == o.root && type == o.type && tensions == o.tensions && bass == o.bass && slot == o.slot;
    }
};

std::ostream& operator<<(std::ostream& out, const ReadChord& c)
{
    return out << c.root << c.type.toStdString() << "(" << c.tensions.join(',').toStdString() << ")/" << c.bass << "@"
               << c.slot;
}

std::vector<ReadChord> chordsOf(const QRVTextStaff& staff)
{
    std::vector<ReadChord> chords;
    for (const auto& note : staff.chordNotes()) {
        ReadChord c;
        c.root = QRVMusicMaster::sharedMusicMaster()->letterWithSAccToNoteMod12(note->rootString(), false);
        c.type = note->chordTypeWithoutTensions();
        c.tensions = note->tensionsString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        c.tensions.sort();
        // A bass on the root sounds as the root position, and is written so.
        c.bass = note->bassIsRoot() ? -1 : note->bassMidiMod12();
        c.slot = note->myIndexInSong;
        chords.push_back(c);
    }
    return chords;
}

// The chart analysed on a map and saved as a new song named after it, its
// chord texts refreshed in its key; none when the analysis finds nothing.
std::shared_ptr<QRVProgression>
analysedSong(QRVTextStaff& staff, qint64 map, qint64 beats,
             const QRVMapaDataMaster& onScreen = *QRVMapaDataMaster::sharedMapaDataMaster())
{
    QRVAnalysisRunner runner;
    QRVAnalysisRunner::Request request;
    request.mapNumber = map;
    request.logs = false;
    // Each map is read once: the walks below analyse thousands of charts.
    static std::map<qint64, std::shared_ptr<const QRVAnalysisStyleMap>> styleMaps;
    auto& styleMap = styleMaps[map];
    if (!styleMap)
        styleMap = QRVAnalysisStyleMap::loadStyleMap(map);
    request.styleMap = styleMap;
    request.readings = std::make_shared<QRVChartReadingSource>(staff.chordNotes(), request.styleMap, map, false,
                                                               QRVTextHarmonyMaster::sharedTextHarmonyMaster());
    if (!staff.applyAnalysis(runner.analyse(request), *request.styleMap))
        return nullptr;
    auto song = std::make_shared<QRVProgression>();
    song->progHeader->songName = QStringLiteral("Round Trip (A)");
    song->progHeader->timeSignature = beats == 3 ? 2 : 0;
    const QRVMapKeySharpsMinor key = staff.textNotes.front()->mapKeySM();
    bool ok = false;
    staff.saveAsAnalysedSong(*song, onScreen, QStringLiteral("mapa%1").arg(map), key.rootMod12, key.accID,
                             key.mapIsInMinor, &ok);
    if (!ok)
        return nullptr;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(song->progHeader->timeSignature);
    song->refreshChordTexts(key.rootMod12, key.accID);
    return song;
}

// The song's chords and form as their stored records, and its key.
QStringList songRecords(const QRVProgression& song)
{
    QStringList records;
    const QRVMapKeySharpsMinor& key = song.progHeader->originalMapKSM;
    records << QStringLiteral("key %1 %2 %3").arg(key.rootMod12).arg(key.accID).arg(key.mapIsInMinor);
    for (const auto& chord : song.functionsList->list)
        records << QRVStoredFunctionSaver::shared().encodedString(*chord) + QLatin1Char(' ') +
                chord->displayChordSymbol();
    for (const auto& bar : song.form->list)
        records << bar->encodedString();
    return records;
}

// What went wrong with one chart on its way round; empty when nothing did.
QString roundTripFault(const QString& chart, qint64 beats, qint64 map)
{
    QRVTextStaff first(chart, beats);
    if (first.hasErrors())
        return QStringLiteral("the chart is faulty: ") + first.faultDescriptions().join(QStringLiteral("; "));
    const std::vector<ReadChord> read = chordsOf(first);
    const auto song = analysedSong(first, map, beats);
    if (!song)
        return QStringLiteral("no analysis on map %1").arg(map);
    const QString written = song->textProgressionData().texto;
    QRVTextStaff second(written, beats);
    if (second.hasErrors())
        return QStringLiteral("the song's chart \"%1\" is faulty: %2")
            .arg(written, second.faultDescriptions().join(QStringLiteral("; ")));
    const std::vector<ReadChord> readAgain = chordsOf(second);
    if (readAgain != read) {
        std::ostringstream out;
        out << "the chart \"" << chart.toStdString() << "\" became the song's chart \"" << written.toStdString()
            << "\", which reads other chords:";
        for (size_t i = 0; i < std::max(read.size(), readAgain.size()); ++i) {
            if (i < read.size() && i < readAgain.size() && read[i] == readAgain[i])
                continue;
            out << " ";
            if (i < read.size())
                out << read[i];
            out << " -> ";
            if (i < readAgain.size())
                out << readAgain[i];
        }
        return QString::fromStdString(out.str());
    }
    const auto again = analysedSong(second, map, beats);
    if (!again)
        return QStringLiteral("the song's chart \"%1\" has no analysis on map %2").arg(written).arg(map);
    const QStringList before = songRecords(*song), after = songRecords(*again);
    if (before != after) {
        QStringList changed;
        for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
            if (before.value(i) != after.value(i))
                changed << before.value(i) + QStringLiteral(" -> ") + after.value(i);
        return QStringLiteral("a second Analyse of \"%1\" changes the song: %2").arg(written, changed.join("; "));
    }
    // The song file itself, byte for byte.
    if (song->xmlString(false).xmlString != again->xmlString(false).xmlString)
        return QStringLiteral("a second Analyse of \"%1\" writes another song file").arg(written);
    return QString();
}

// The round trip on the jazz map and, where that map has no reading of the
// chart, on the others in turn; "no analysis ..." when none has one.
QString roundTripFaultOnSomeMap(const QString& chart, qint64 beats)
{
    QString fault;
    for (qint64 map : {1, 3, 2, 4, 5, 6, 7, 8, 9, 10}) {
        fault = roundTripFault(chart, beats, map);
        if (!fault.startsWith(QStringLiteral("no analysis")))
            break;
    }
    return fault;
}

class ChartRoundTrip : public ::testing::Test {
protected:
    // Songs write their own chords, not those of a song left on screen; the
    // meter and the song on screen are put back afterwards.
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        onScreen = std::exchange(QRVStatusMaster::sharedStatusMaster().curFunctionList, nullptr);
    }
    void TearDown() override
    {
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(timeSignature);
        QRVStatusMaster::sharedStatusMaster().curFunctionList = onScreen;
    }
    qint64 timeSignature = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt();
    std::shared_ptr<QRVFunctionsList> onScreen;
};

TEST_F(ChartRoundTrip, EveryBookSongGoesRoundUnchanged)
{
    const auto book = BookCharts::songs();
    ASSERT_FALSE(book.empty());
    const QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    for (const auto& song : book) {
        const QString name = song->progHeader->songName;
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(song->progHeader->timeSignature);
        const QRVMapKeySharpsMinor& key = song->progHeader->originalMapKSM;
        song->refreshChordTexts(key.rootMod12, key.accID);
        const QRVTextProgressionData data = song->textProgressionData();
        const qint64 map = status.mapasMapInt1Dict.value(song->progHeader->mapXMLName, 1);
        const QString fault = roundTripFault(data.texto, data.beatsPerMeasure, map);
        EXPECT_TRUE(fault.isEmpty()) << name.toStdString() << " (map " << map << "): " << fault.toStdString();
    }
}

// Each spelling of the table that reads as a chord, in a small chart that
// leads to it and away from it, with and without a bass, on the jazz map
// and, where that map has no reading of it, on the others in turn.
TEST_F(ChartRoundTrip, EverySpellingOfTheTableGoesRoundUnchanged)
{
    QStringList problems;
    const std::vector<spellingtable::Row> rows = spellingtable::rows(&problems);
    ASSERT_FALSE(rows.empty()) << problems.join(QLatin1Char('\n')).toStdString();
    QStringList unanalysed;
    for (const spellingtable::Row& row : rows) {
        if (!row.read)
            continue;
        for (const char* bass : {"", "/G"}) {
            const QString chart =
                QStringLiteral("| Dm7 | F") + row.typed + QString::fromUtf8(bass) + QStringLiteral(" | Cmaj7 |");
            SCOPED_TRACE(chart.toStdString());
            const QString fault = roundTripFaultOnSomeMap(chart, 4);
            if (fault.startsWith(QStringLiteral("no analysis")))
                unanalysed << chart;
            else
                EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
        }
    }
    // Every chord the reader accepts has a reading on every map.
    EXPECT_TRUE(unanalysed.isEmpty()) << "charts no map analyses: "
                                      << unanalysed.join(QStringLiteral(", ")).toStdString();
}

// "Dmajor/Gb" was written back "D/F#", whose bass the second Analyse stored
// as another interval: about one chart in ten changed on a second Analyse.
// A bass that is a chord tone is stored as the chord spells it, however it
// was typed.
TEST_F(ChartRoundTrip, RegressionARespelledSlashBassStoresTheSameSong)
{
    const char* charts[] = {
        "| D/Gb - G - | A7 - - - | D - - - |",
        "| D/F# - G - | A7 - - - | D - - - |",
        "| C/Fb - F - | G7 - - - | C - - - |",
        "| Ab/C - Db - | Eb7/Db - - - | Ab - - - |",
        "| Ab/B# - Db - | Eb7/C# - - - | Ab - - - |",
        "| Gm7/Bbb - C7 - | F - - - |",
        "| E/G# - A - | B7/A - - - | E - - - |",
        "| E/Ab - A - | B7/Bbb - - - | E - - - |",
        "| F#m7/A - B7/D# - | Em7 - - - |",
        "| F#m7/Bbb - B7/Eb - | Em7 - - - |",
        "| B\u266D/D - E\u266D - | F7/E\u266D - - - | B\u266D - - - |",
    };
    for (const char* chart : charts) {
        const QString fault = roundTripFaultOnSomeMap(QString::fromUtf8(chart), 4);
        EXPECT_TRUE(fault.isEmpty()) << chart << ": " << fault.toStdString();
    }
}

// The song of a chart analysed on a map does not depend on the map on
// screen: neither on which style map it shows nor on the pairs earlier songs
// added to its functions when they were saved. A chord typed with tensions
// that the analysis read on a scale naming others once took the first of the
// fitting scales that the map on screen offered: G7(9) was saved on the
// Lydian dominant after songs had left that pair on the map, on Mixolydian
// before, and the round trip of generated charts failed in some test orders.
TEST_F(ChartRoundTrip, RegressionATypedChordsScaleDependedOnPairsEarlierSongsLeftOnTheMap)
{
    const auto freshMap = [](const QString& style) {
        auto map = QRVMapaDataMaster::makeFromFile(*QRVData::sharedQRVData().bundleURL("brvmastermap", "xml", false));
        if (map && !style.isEmpty()) {
            QRVCustomMapPairMaster reader;
            reader.mapData = map;
            reader.loadMap(style);
        }
        return map;
    };
    // A map that songs were saved on: every function offers every scale of
    // a dominant seventh chord that holds a ninth, a thirteenth or an
    // eleventh, as songs typed with such chords leave it.
    const auto used = freshMap(QString());
    ASSERT_TRUE(used);
    for (const auto& function : used->simpleFunctionsArray)
        for (const qint64 scale : {8, 109, 132})
            function->storedFunction->addPair(scale, 77, true, false);
    const std::vector<std::pair<QString, std::shared_ptr<QRVMapaDataMaster>>> screens = {
        {QStringLiteral("the jazz map"), freshMap(QStringLiteral("mapa1"))},
        {QStringLiteral("the baroque map"), freshMap(QStringLiteral("mapa3"))},
        {QStringLiteral("the map's functions alone"), freshMap(QString())},
        {QStringLiteral("a map songs were saved on"), used},
    };
    const char* charts[] = {
        "| G7(9) - F#-7(9) - | A#-(b13)/F# - B-7(9,b13) - | F#maj7(13) - G7(13) - | A-6/9 - G7#5(#9)/D - |",
        "| A7(b9) - - - | Dm7(11) - - - | G7(9) - - - | C6/9 - - - |",
        "| Fmaj7 - - - | Bb7(#11) - - - | E7(#9) - - - | Am7 - - - |",
    };
    for (const char* chart : charts) {
        SCOPED_TRACE(chart);
        QStringList first;
        for (const auto& [name, map] : screens) {
            ASSERT_TRUE(map);
            QRVTextStaff staff(QString::fromUtf8(chart), 4);
            ASSERT_FALSE(staff.hasErrors());
            const auto song = analysedSong(staff, 1, 4, *map);
            ASSERT_TRUE(song) << name.toStdString();
            const QStringList records = songRecords(*song);
            if (first.isEmpty())
                first = records;
            else
                EXPECT_EQ(records, first) << "on " << name.toStdString();
        }
    }
}

// Generated charts: chords of every spelling of the table the reader reads,
// on roots with every accidental, some over a bass, in bars of one to four
// chords and dashes, over lines; in four and in three beats. Each goes round
// unchanged. Fixed seed; each test takes a share of the charts.
class GeneratedChartRoundTrip : public ChartRoundTrip, public ::testing::WithParamInterface<int> { };

QString generatedChart(std::mt19937& random, const std::vector<spellingtable::Row>& rows, int beats)
{
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    static const char* const roots[] = {"C",  "Db",  "D",  "Eb",      "E",       "F",       "F#", "G",  "Ab", "A",
                                        "Bb", "B",   "C#", "D#",      "Gb",      "G#",      "A#", "Cb", "E#", "Fb",
                                        "B#", "Ebb", "Fx", "B\u266D", "F\u266F", "E\u266D", "c",  "g"};
    static const char* const basses[] = {"E", "G", "Bb", "F#", "Ab", "D", "C#", "Eb", "B", "A", "Gb", "E\u266D"};
    QString chart;
    const int bars = 2 + pick(7);
    for (int b = 0; b < bars; ++b) {
        chart += (b > 0 && pick(4) == 0) ? QStringLiteral("|\n| ") : QStringLiteral("| ");
        const int chords = 1 + pick(beats == 3 ? 2 : 3);
        QStringList cells;
        for (int c = 0; c < chords; ++c) {
            const spellingtable::Row& row = rows[size_t(pick(int(rows.size())))];
            QString chord = QString::fromUtf8(roots[pick(int(std::size(roots)))]) + row.typed;
            if (pick(5) == 0)
                chord += QLatin1Char('/') + QString::fromUtf8(basses[pick(int(std::size(basses)))]);
            cells << chord;
            if (pick(3) == 0)
                cells << QStringLiteral("-");
        }
        while (cells.size() > beats)
            cells.removeLast();
        chart += cells.join(QLatin1Char(' ')) + QLatin1Char(' ');
    }
    chart += QLatin1Char('|');
    if (pick(3) == 0)
        chart += QLatin1Char('\n');
    return chart;
}

TEST_P(GeneratedChartRoundTrip, GeneratedChartsGoRoundUnchanged)
{
    std::vector<spellingtable::Row> rows;
    for (const spellingtable::Row& row : spellingtable::rows())
        if (row.read && !row.typed.contains(QLatin1Char(' ')))
            rows.push_back(row);
    ASSERT_FALSE(rows.empty());
    std::mt19937 random(7919u * unsigned(GetParam() + 1));
    constexpr int kCharts = 125; // eight shares: 1,000 charts
    int analysed = 0;
    for (int n = 0; n < kCharts; ++n) {
        const int beats = n % 4 == 3 ? 3 : 4;
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(beats == 3 ? 2 : 0);
        const QString chart = generatedChart(random, rows, beats);
        const QString fault = roundTripFaultOnSomeMap(chart, beats);
        if (fault.startsWith(QStringLiteral("no analysis")))
            continue;
        ++analysed;
        EXPECT_TRUE(fault.isEmpty()) << chart.toStdString() << ": " << fault.toStdString();
    }
    EXPECT_GT(analysed, kCharts * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Shares, GeneratedChartRoundTrip, ::testing::Range(0, 8));

} // namespace
