/*
 * Exercises a whole progression: loading by ID from storage, and writing the same XML again apart
 * from the dates. It covers a performance element that is empty compared with one that is absent,
 * and which parts save writes given comesWithApp, edit mode, force and live capture. It checks
 * that save and load refuse missing, truncated, oversized or badly named files. Other tests cover
 * exports to Downloads with sanitized, non-colliding names that fit in bytes, the minimum map
 * level from header and chords, and the text chart. The fixture starts each test with a fresh
 * storage root and with edit mode and time signature reset, because save and chart read these
 * shared settings.
 */
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVLivePerformanceDelegate.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/core/XMLString.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "SongFiles.h"
#include "Platform/foundation/FileManager.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Twenty letters and digits, a form of ID that load and save accept.
const QString songID = QStringLiteral("abcdefghij0123456789");

class QRVProgressionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Edit mode and time signature are shared across tests; save reads edit mode and the chart
        // reads the time signature.
        testenv::freshStorageRoot();
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn = false;
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    }
    void TearDown() override { QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn = false; }

    // Builds a song of two plain bars and two whole-bar chords. In the songfiles::chord calls, the
    // arguments are function, length in ticks (3840 is four beats) and start beat. The stored
    // tempo is 100.
    QByteArray stored(bool comesWithApp = false)
    {
        return songfiles::song(songID, QStringLiteral("Stored"), {songfiles::plainBar(), songfiles::plainBar()},
                               {songfiles::chord(0, 3840, 0), songfiles::chord(0, 3840, 4)},
                               QStringLiteral("0,1,1,1,84,40,player1,0,100,2,1.00,0.80,0.80,0.80,0.50,0,0,0,0,"),
                               comesWithApp);
    }
};

TEST_F(QRVProgressionTest, ReadWriteSameBytes)
{
    const QByteArray file = stored();
    songfiles::write(songID, file);
    QRVProgression song;
    ASSERT_TRUE(song.load(songID));
    EXPECT_EQ(song.progHeader->songName, QStringLiteral("Stored"));
    EXPECT_EQ(song.form->list.size(), 2u);
    EXPECT_EQ(song.functionsList->list.size(), 2u);
    EXPECT_EQ(song.performanceHeader->tempo, 100);
    // Dates are stripped on both sides because load and write set them to the current moment.
    EXPECT_EQ(songfiles::withoutDates(song.xmlString(false).xmlString.toUtf8()).toStdString(),
              songfiles::withoutDates(file).toStdString());
}

TEST_F(QRVProgressionTest, EmptyAgainstMissingPerformanceElement)
{
    QRVProgression empty;
    // An empty performance record reads as unset: addMissingNotes false, tempo -1, no players
    // file.
    ASSERT_TRUE(empty.loadFromData(songfiles::song(songID, "E", {}, {}, QString())));
    EXPECT_FALSE(empty.performanceHeader->addMissingNotes);
    EXPECT_EQ(empty.performanceHeader->tempo, -1);
    EXPECT_TRUE(empty.performanceHeader->playersFilename.isEmpty());

    QByteArray noPf = songfiles::song(songID, "M", {}, {});
    // Cuts from "<pf>" through "</pf>\n", whose six characters are counted in the + 6.
    noPf.replace(noPf.indexOf("<pf>"), noPf.indexOf("</pf>\n") + 6 - noPf.indexOf("<pf>"), "");
    QRVProgression missing;
    ASSERT_TRUE(missing.loadFromData(noPf));
    EXPECT_TRUE(missing.performanceHeader->addMissingNotes);
    EXPECT_EQ(missing.performanceHeader->repeats, 3);
}

TEST_F(QRVProgressionTest, SaveRules)
{
    struct Case {
        const char* name;
        bool comesWithApp, editMode, force;
        bool chordsInMemoryWritten;
    };
    // Chords in memory reach the file only when edit mode is on or the save is forced, and a song
    // delivered with the app needs force. Otherwise save still returns true, but the file keeps
    // its two chords and tempo 100.
    for (const Case& c :
         {Case{"delivered song", true, true, false, false}, Case{"edit mode off", false, false, false, false},
          Case{"edit mode on", false, true, false, true}, Case{"forced", true, false, true, true}}) {
        songfiles::write(songID, stored(c.comesWithApp));
        QRVProgression song;
        ASSERT_TRUE(song.load(songID));
        // Dropping a chord makes memory differ from the file, so the chord count after reloading
        // shows whether the whole song was written.
        song.functionsList->list.pop_back(); // an unsaved change of the chords
        song.performanceHeader->tempo = 150;
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().editModeIsOn = c.editMode;
        EXPECT_TRUE(song.save(false, c.force)) << c.name;
        QRVProgression back;
        ASSERT_TRUE(back.load(songID)) << c.name;
        EXPECT_EQ(back.functionsList->list.size(), c.chordsInMemoryWritten ? 1u : 2u) << c.name;
        // The stored settings reach the file only with the whole song.
        EXPECT_EQ(back.performanceHeader->tempo, c.chordsInMemoryWritten ? 150 : 100) << c.name;
    }
}

// Stands in for the playback engine: what it plays now.
class EngineStub : public QRVLivePerformanceDelegate {
public:
    void capturePlaybackState(QRVProgressionPerformanceHeader& into) override
    {
        into.playersFilename = QStringLiteral("engineplayer");
        into.grooveID = 9;
    }
};

// Saving with the live performance writes the settings in force, the
// engine's part from the live-performance delegate, whether the whole song
// or only its performance settings are written.
TEST_F(QRVProgressionTest, ACapturingSaveWritesTheLivePerformance)
{
    QRVLivePerformanceDelegate* const previous = QRVProgressionPerformanceHeader::livePerformanceDelegate();
    EngineStub engine;
    QRVProgressionPerformanceHeader::setLivePerformanceDelegate(&engine);
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    const double tempoBefore = rhythm.tempo();
    rhythm.setTempo(123);
    struct Case {
        const char* name;
        bool force;
        size_t chordsWritten;
    };
    for (const Case& c : {Case{"performance only", false, 2u}, Case{"whole song", true, 1u}}) {
        songfiles::write(songID, stored());
        QRVProgression song;
        ASSERT_TRUE(song.load(songID));
        song.functionsList->list.pop_back();
        // With capture on, tempo 123 and the engine's players file and groove are written even
        // when only the performance part is saved.
        EXPECT_TRUE(song.save(true, c.force)) << c.name;
        QRVProgression back;
        ASSERT_TRUE(back.load(songID)) << c.name;
        EXPECT_EQ(back.functionsList->list.size(), c.chordsWritten) << c.name;
        EXPECT_EQ(back.performanceHeader->tempo, 123) << c.name;
        EXPECT_EQ(back.performanceHeader->playersFilename, QStringLiteral("engineplayer")) << c.name;
        EXPECT_EQ(back.performanceHeader->grooveID, 9) << c.name;
    }
    QRVProgressionPerformanceHeader::setLivePerformanceDelegate(previous);
    rhythm.setTempo(tempoBefore);
}

TEST_F(QRVProgressionTest, RegressionPerformanceSaveLeavesAMissingOrTruncatedFileAlone)
{
    QRVProgression song;
    song.progHeader->progID = songID;
    // Without force and with edit mode off, only the performance part is saved, and that needs an
    // existing file. With none, save fails and creates nothing.
    EXPECT_FALSE(song.save(false, false)); // no file: nothing written
    EXPECT_FALSE(QFileInfo::exists(songfiles::pathOf(songID)));

    const QByteArray file = stored();
    // Half a file, non-XML bytes, and a skeleton without a performance element each make save
    // fail, and each file is left byte for byte as it was.
    for (const QByteArray& broken :
         {file.left(file.size() / 2), QByteArray("not xml at all"), QByteArray("<p>\n<f>\n</f>\n</p>\n")}) {
        songfiles::write(songID, broken);
        EXPECT_FALSE(song.save(false, false));
        EXPECT_EQ(songfiles::read(songID), broken);
    }
}

TEST_F(QRVProgressionTest, RegressionIdsThatCannotNameAFileAreRefused)
{
    // IDs that are too short, contain a path or markup, or are empty make both load and save fail,
    // so no file appears in Application Support.
    for (const char* id : {"../../pcatalogue", "short", "abc/defghijkl", "abcdefghij<x>", ""}) {
        QRVProgression song;
        song.progHeader->progID = QString::fromLatin1(id);
        EXPECT_FALSE(song.load(QString::fromLatin1(id))) << id;
        EXPECT_FALSE(song.save(false, true)) << id;
    }
    EXPECT_TRUE(QDir(testenv::storageRoot() + "/Application Support").entryList(QDir::Files).isEmpty());
}

TEST_F(QRVProgressionTest, BadFilesLeaveAClearResult)
{
    // Truncated: what was read stays, but the read is not whole.
    const QByteArray file = stored();
    // The file is cut just before the chords. The header and the two bars are read, the chord list
    // stays empty, and load reports failure.
    songfiles::write(songID, file.left(file.indexOf("<c>")));
    QRVProgression cut;
    EXPECT_FALSE(cut.load(songID));
    EXPECT_EQ(cut.progHeader->songName, QStringLiteral("Stored"));
    EXPECT_EQ(cut.form->list.size(), 2u);
    EXPECT_TRUE(cut.functionsList->list.empty());

    // Nine bytes of binary: nothing is read and the default title "Title" stays.
    songfiles::write(songID, QByteArray("\x00\x01garbage", 9));
    QRVProgression garbage;
    EXPECT_FALSE(garbage.load(songID));
    EXPECT_EQ(garbage.progHeader->songName, QStringLiteral("Title"));

    // A 40 MB file is not read at all.
    QByteArray huge = songfiles::song(songID, "Huge", {}, {});
    // Forty megabytes of padding: load refuses before reading the header, and save without force
    // refuses too, leaving the file's size unchanged.
    huge.insert(huge.indexOf("</p>"), QByteArray(40 * 1024 * 1024, ' '));
    songfiles::write(songID, huge);
    QRVProgression big;
    EXPECT_FALSE(big.load(songID));
    EXPECT_EQ(big.progHeader->songName, QStringLiteral("Title"));
    big.progHeader->progID = songID;
    EXPECT_FALSE(big.save(false, false));
    EXPECT_EQ(QFileInfo(songfiles::pathOf(songID)).size(), huge.size());

    QRVProgression none;
    EXPECT_FALSE(none.load(QStringLiteral("nosuchsong0")));
}

TEST_F(QRVProgressionTest, RegressionExportNamesAreSafeAndNeverOverwrite)
{
    QRVProgression song;
    // A title with "../", a newline and a colon still exports directly into Documents/Downloads
    // under a name that does not begin with '.'. A second export gets another name, so both files
    // exist.
    song.progHeader->songName = QStringLiteral("../..\n/Blue: Bossa");
    const auto first = song.exportToDownloads();
    ASSERT_TRUE(first.has_value());
    const QString folder = testenv::storageRoot() + QStringLiteral("/Documents/Downloads");
    EXPECT_EQ(QFileInfo(*first).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(*first).fileName().startsWith(QLatin1Char('.')));
    const auto second = song.exportToDownloads();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*first, *second);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);

    QRVProgression plain;
    plain.progHeader->songName = QStringLiteral("Blue");
    const auto named = plain.exportToDownloads();
    ASSERT_TRUE(named.has_value());
    // The exported name is the upper-cased title plus ".xml".
    EXPECT_EQ(QFileInfo(*named).fileName(), QStringLiteral("BLUE.xml"));
}

TEST(QRVProgression, SanitizedFileNames)
{
    // Reserved and control characters (including DEL and 0x85) become '-', and runs of dots become
    // one dot. Spaces and dots are trimmed from both ends, and an empty result becomes "song". For
    // example, "../../etc/passwd" → ".-.-etc-passwd" → "-.-etc-passwd", and ".." → "." → "" →
    // "song".
    const std::pair<const char*, const char*> cases[] = {
        {"Blue Train", "Blue Train"},
        {"A/B\\C:D*E?F\"G<H>I|J", "A-B-C-D-E-F-G-H-I-J"},
        {"line\nbreak\ttab", "line-break-tab"},
        {"del\x7f_c1\x85_end", "del-_c1-_end"},
        {"../../etc/passwd", "-.-etc-passwd"},
        {"a....b", "a.b"},
        {" . .hidden ", "hidden"},
        {"..", "song"},
        {"", "song"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(QRVProgression::sanitizedFileName(QString::fromLatin1(title)), QString::fromLatin1(name)) << title;
    // Three hundred ASCII letters are cut to exactly kMaxFileNameBytes, one byte each.
    EXPECT_EQ(QRVProgression::sanitizedFileName(QString(300, QLatin1Char('x'))),
              QString(QRVProgression::kMaxFileNameBytes, QLatin1Char('x')));
}

// Regression: names were cut at 120 characters, not bytes, so a 150-character
// CJK title gave a 364-byte file name ("File name too long") and the song
// could not be exported; a cut could also split an emoji. Each title here is
// one character (a grapheme cluster) repeated past the limit: the file name
// keeps whole characters only, as many as fit, and the song reads back.
TEST_F(QRVProgressionTest, RegressionLongTitlesInAnyScriptExportAndReadBack)
{
    const struct {
        const char* script;
        QString character;
        int count;
    } titles[] = {
        {"CJK", QStringLiteral("漢"), 150},
        {"Hangul", QStringLiteral("한"), 130},
        {"Arabic", QStringLiteral("ع"), 200},
        {"Devanagari with a vowel sign", QStringLiteral("नि"), 90},
        {"Latin with a combining accent", QStringLiteral("e\u0301"), 160},
        {"Greek", QStringLiteral("Ω"), 200},
        {"Thai", QStringLiteral("ก"), 120},
        {"musical symbol outside the basic plane", QStringLiteral("𝄞"), 100},
        {"thumbs up with a skin tone", QStringLiteral("👍🏽"), 50},
        {"family joined by zero-width joiners", QStringLiteral("👨‍👩‍👧"), 30},
        {"flag", QStringLiteral("🇯🇵"), 60},
        {"Latin", QStringLiteral("b"), 400},
    };
    const qsizetype limit = QRVProgression::kMaxFileNameBytes;
    for (const auto& t : titles) {
        SCOPED_TRACE(t.script);
        QString title;
        for (int i = 0; i < t.count; ++i)
            title += t.character;
        // Each title is over the limit in UTF-8, so every case forces a cut.
        ASSERT_GT(title.toUtf8().size(), limit);
        QRVProgression song;
        song.progHeader->songName = title;
        const auto first = song.exportToDownloads();
        const auto second = song.exportToDownloads();
        ASSERT_TRUE(first.has_value());
        ASSERT_TRUE(second.has_value());
        EXPECT_NE(*first, *second);
        // Export upper-cases the title, so the expected base is built from the upper-cased
        // character.
        const QString upper = t.character.toUpper();
        for (const QString& path : {*first, *second}) {
            const QString fileName = QFileInfo(path).fileName();
            // The full name, with extension and any suffix, must fit the platform's byte limit.
            EXPECT_LE(fileName.toUtf8().size(), plat::FileManager::kMaxFileNameBytes) << path.toStdString();
            // Whole characters, as many as fit in the name's bytes.
            QString base = QFileInfo(path).completeBaseName();
            if (path == *second)
                base.chop(2); // " 2"
            // A length that is a multiple of the character's UTF-16 length means no character or
            // grapheme cluster was split.
            ASSERT_EQ(base.size() % upper.size(), 0) << base.toStdString();
            EXPECT_EQ(base, QString(upper).repeated(base.size() / upper.size()));
            EXPECT_LE(base.toUtf8().size(), limit);
            // One more character would exceed the limit, so the base holds as many characters as
            // fit.
            EXPECT_GT(base.toUtf8().size() + upper.toUtf8().size(), limit);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            QRVProgression back;
            ASSERT_TRUE(back.loadFromData(file.readAll()));
            // Only the file name is shortened; the title inside the file reads back whole.
            EXPECT_EQ(back.progHeader->songName, title);
        }
    }
}

TEST_F(QRVProgressionTest, MinMapLevelWithoutChords)
{
    QRVProgression song;
    song.progHeader->minMapLevel = 4;
    // With no chords, the level falls to 1 even though the header said 4.
    song.updateMinMapLevel();
    EXPECT_EQ(song.progHeader->minMapLevel, 1);
}

TEST_F(QRVProgressionTest, MinMapLevelOfTheChords)
{
    // Map levels: function 0 is on level 1, 15 on 3, 19 on 4, 62 on 7.
    auto pivotChord = [](qint64 function, qint64 pivot) {
        // The pivot goes into the fourth field; the cases below show the higher level of function
        // and pivot is the one that counts.
        return QStringLiteral("%1,0,0,%2,0,0,0,0,0,3840,0,0,0").arg(function).arg(pivot);
    };
    struct Case {
        const char* name;
        qint64 headerLevel;
        QStringList chords;
        qint64 level, chordsLevel;
    };
    const Case cases[] = {
        {"chords reach level 3", 1, {songfiles::chord(0, 3840, 0), songfiles::chord(15, 3840, 4)}, 3, 3},
        {"header says more", 4, {songfiles::chord(15, 3840, 0)}, 4, 3},
        {"pivot on a higher level", 1, {pivotChord(0, 62)}, 7, 7},
        {"function of a pivot on a higher level", 1, {pivotChord(62, 0)}, 7, 7},
        {"unknown function reads as the first", 1, {songfiles::chord(999, 3840, 0)}, 1, 1},
    };
    for (const Case& c : cases) {
        QByteArray file = songfiles::song(songID, "L", {songfiles::plainBar()}, c.chords);
        // Puts the case's level into the header field after the song ID, replacing the 1 that the
        // helper writes.
        file.replace(QByteArray(songID.toLatin1() + ",1,"),
                     songID.toLatin1() + "," + QByteArray::number(c.headerLevel) + ",");
        QRVProgression song;
        ASSERT_TRUE(song.loadFromData(file)) << c.name;
        // On load the level is the higher of header and chords: header 4 with chords on 3 gives 4.
        EXPECT_EQ(song.progHeader->minMapLevel, c.level) << c.name;
        song.progHeader->minMapLevel = 0;
        // After zeroing the header, updateMinMapLevel gives the chords' own level, 3 in the case
        // where the header said 4.
        song.updateMinMapLevel();
        EXPECT_EQ(song.progHeader->minMapLevel, c.chordsLevel) << c.name;
    }
}

// The text chart of a song read from a file.
QString chart(const QStringList& bars, const QStringList& chords)
{
    QRVProgression song;
    song.loadFromData(songfiles::song(songID, "T", bars, chords));
    // The lead sheet spells the chords; the chart writes what it shows.
    for (const auto& chord : song.functionsList->list)
        chord->chordSymbol = QStringLiteral("C7");
    // textProgressionData reads chords from the shared status master, so the song's list is put
    // there and removed again after use.
    QRVStatusMaster::sharedStatusMaster().curFunctionList = song.functionsList;
    const QString text = song.textProgressionData().texto;
    QRVStatusMaster::sharedStatusMaster().curFunctionList.reset();
    return text;
}

TEST_F(QRVProgressionTest, TextCharts)
{
    const QString plain = songfiles::plainBar();
    // With no chords, the chart is a single bar line, even when bars exist.
    EXPECT_EQ(chart({}, {}), QStringLiteral("|"));
    EXPECT_EQ(chart({plain, plain}, {}), QStringLiteral("|"));

    const QString c = QStringLiteral("C7");

    // Four beats, then two and two.
    EXPECT_EQ(chart({plain, plain},
                    {songfiles::chord(0, 3840, 0), songfiles::chord(0, 1920, 4), songfiles::chord(0, 1920, 6)}),
              QStringLiteral("| %1 - - - | %1 - %1 - |").arg(c));
    // A second bar that starts a new line with a start repeat; an end repeat
    // before a bar line.
    const QString breakAfter = QStringLiteral("0,0,0,0,0,0,0,0,0,0,1,-1,0");
    const QString startRepeat = QStringLiteral("0,1,1,0,0,0,0,0,0,0,0,-1,0");
    const QString endRepeat = QStringLiteral("0,0,1,0,0,0,0,0,0,0,0,-1,0");
    EXPECT_EQ(chart({breakAfter, startRepeat, plain},
                    {songfiles::chord(0, 3840, 0), songfiles::chord(0, 3840, 4), songfiles::chord(0, 3840, 8)}),
              QStringLiteral("| %1 - - - |\n|: %1 - - - :| %1 - - - |").arg(c));
    // An end repeat on the last bar closes the chart.
    EXPECT_EQ(chart({plain, endRepeat}, {songfiles::chord(0, 3840, 0), songfiles::chord(0, 3840, 4)}),
              QStringLiteral("| %1 - - - | %1 - - - :|").arg(c));
    // Segno, coda, To Coda, D.S., Fine, double barlines and repeat counts
    // are written as marks in braces.
    const QString segno = QStringLiteral("1,0,0,0,0,0,0,0,0,0,0,-1,0");
    const QString toCodaDouble = QStringLiteral("0,0,0,0,0,0,1,0,0,0,0,-1,1");
    const QString codaThrice = QStringLiteral("0,0,2,0,0,0,0,1,0,0,0,-1,0");
    const QString dsFine = QStringLiteral("0,0,0,0,0,1,0,0,1,0,0,-1,0");
    EXPECT_EQ(chart({segno, toCodaDouble, codaThrice, dsFine},
                    {songfiles::chord(0, 3840, 0), songfiles::chord(0, 3840, 4), songfiles::chord(0, 3840, 8),
                     songfiles::chord(0, 3840, 12)}),
              QStringLiteral("| {segno} %1 - - - | %1 - - - {tocoda} {double} | {coda} %1 - - - {x3} :| %1 - - - "
                             "{ds-fine} {fine} |")
                  .arg(c));
    // Section letters and a first ending.
    const QString letterA = QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0");
    const QString ending = QStringLiteral("0,0,0,1,0,0,0,0,0,0,0,1,0");
    // A bar's marks follow its bar line with no space: "RA", then "1RB" for the bar with the first
    // ending.
    EXPECT_EQ(chart({letterA, ending}, {songfiles::chord(0, 3840, 0), songfiles::chord(0, 3840, 4)}),
              QStringLiteral("|RA %1 - - - |1RB %1 - - - |").arg(c));

    QRVProgression data;
    data.progHeader->timeSignature = 2;
    data.progHeader->songName = QStringLiteral("Waltz");
    data.progHeader->styleID = 4;
    const QRVTextProgressionData result = data.textProgressionData();
    // Without chords, the header still sets the result: time signature 2 gives three beats per
    // measure, and the suggested map is 1.
    EXPECT_EQ(result.beatsPerMeasure, 3);
    EXPECT_EQ(result.songname, QStringLiteral("Waltz"));
    EXPECT_EQ(result.styleID, 4);
    EXPECT_EQ(result.suggestedMapInt1, 1);
}

} // namespace
