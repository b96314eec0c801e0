// The lead-sheet screen on its own (no main screen): loading a song and its
// settings, the play and loop operations with a counting sequence builder,
// the end of a pass, saving when the screen goes, header updates and the
// MIDI export read back.
#include "Brevant/leadsheet/ui/QRVMultiSlashStaffViewController.h"
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/shell/QRVMultiStaffAnnouncementDelegate.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/StandardMidiFile.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Alert.h"
#include "Platform/ui/AlertPresenter.h"
#include "MidiExportCheck.h"
#include "brevant/playback/PlaybackTestSupport.h"
#include "common/TestBooks.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

namespace {

// These are song ids in the lead-sheet test book. open() and storeSong() write each one as a song
// file before the screen loads it by id.
const QString blues = QStringLiteral("LeadSheetJazzBlues01");
const QString aaba = QStringLiteral("LeadSheetAABAinBb001");
const QString waltz = QStringLiteral("LeadSheetWaltz000001");

// The screen with a sequence builder and a start that only count, so that
// the play operations run without sound.
class CountingScreen : public QRVMultiSlashStaffViewController {
public:
    // A Build records one call to buildSequence: its voicing-only and loop flags, plus the repeat
    // count in the shared settings at the moment of the build. The repeat count shows any clamping
    // applied before building.
    struct Build {
        bool voicingOnly, loop;
        qint64 repeatCount;
    };
    std::vector<Build> builds;
    int toggles = 0;
    int widthRedraws = 0;
    // When countOnly is set, buildSequence returns buildResult without building anything. The
    // export tests clear countOnly so that the real builder runs and a MIDI file can be written.
    bool buildResult = true;
    bool countOnly = true;

protected:
    bool buildSequence(QRVProgression& song, bool voicingOnly, bool targetNotes, bool loop) override
    {
        // The call is recorded before the branch, so builds counts every build attempt in both
        // modes.
        builds.push_back({voicingOnly, loop, sss.repeatCount});
        return countOnly ? buildResult
                         : QRVMultiSlashStaffViewController::buildSequence(song, voicingOnly, targetNotes, loop);
    }
    // Start and stop only count here, so no play-along ever starts and the tests run without
    // sound.
    void togglePlayAlong(bool) override { ++toggles; }
    void redrawForNewWidth() override
    {
        ++widthRedraws;
        // After counting, the base method still runs, so the sheet is laid out again as it would
        // be without the override.
        QRVMultiSlashStaffViewController::redrawForNewWidth();
    }
};

// The announcement delegate counts the stop requests that the end of a pass sends when no loop is
// on.
class CountingAnnouncement : public QRVMultiStaffAnnouncementDelegate {
public:
    void stopPlaybackOnMainQueue() override { ++calls; }
    int calls = 0;
};

class LeadSheetScreenTest : public playbacktest::PlaybackFixture {
protected:
    // Setup order: shared sheet settings are reset, the catalogue and map singletons are created,
    // and the first map is loaded. Then the meter is reset and any loaded song is cleared. Each
    // alert title is recorded and the alert is answered with 0. Last, the screen is shown and
    // pending events are processed so that its first layout has run.
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVSlashStaffViewSettigs::resetShared();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        plat::AlertPresenter::setTestResponder([this](const plat::Alert& alert) {
            alerts.push_back(alert.title);
            return 0;
        });
        screen = std::make_unique<CountingScreen>();
        screen->resize(1000, 800);
        screen->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The screen is destroyed first, while the shared song, the alert responder and the
        // settings it may still use are in place.
        screen.reset();
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        plat::AlertPresenter::setTestResponder({});
        QRVSlashStaffViewSettigs::resetShared();
        PlaybackFixture::TearDown();
    }
    static QRVSlashStaffViewSettigs& sss() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }
    static QRVGlobalRhythmSettings& rhythm() { return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings(); }

    // The song of the lead-sheet test book, as it reads.
    static std::shared_ptr<QRVProgression> bookSong(const QString& id)
    {
        // An empty text means the id is not in the book. Both that case and a failed parse give
        // nullptr.
        const QByteArray text =
            testenv::songFromBook(QStringLiteral(BREVANT_TEST_FIXTURES "/leadsheet/leadsheet.xml"), id);
        auto song = std::make_shared<QRVProgression>();
        return !text.isEmpty() && song->loadFromData(text) ? song : nullptr;
    }
    // Stores a song of the test book as a song file (optionally under another
    // map), so that the screen loads it by its id.
    static bool storeSong(const QString& id, const QString& mapName = QString())
    {
        const auto song = bookSong(id);
        if (!song)
            return false;
        // Overriding the map name lets one stored song stand for each map in turn.
        if (!mapName.isEmpty())
            song->progHeader->mapXMLName = mapName;
        return song->save(false, true);
    }
    static std::shared_ptr<QRVProgression> readBack(const QString& id)
    {
        auto song = std::make_shared<QRVProgression>();
        // The song file is loaded into a new object, so the checks see what is in storage.
        return song->load(id) ? song : nullptr;
    }
    // Thanks to short-circuiting, the screen is never asked to load when storing the song fails.
    // The true argument applies the song's tempo.
    bool open(const QString& id) { return storeSong(id) && screen->loadCurrentProgression(id, true); }
    QRVSlashMultiStaffView& view() { return *screen->multiStaffView; }

    std::unique_ptr<CountingScreen> screen;
    std::vector<QString> alerts;
};

} // namespace

TEST_F(LeadSheetScreenTest, LoadingSwitchesMeterTempoLevelAndJazzSymbolsToTheSong)
{
    ASSERT_TRUE(storeSong(waltz));
    // The tempo of 90 and the meter of 0 are set before the load, so the assertions show that the
    // load replaced both with the song's own values.
    rhythm().setTempo(90);
    rhythm().setTimeSignatureInt(0);
    const auto original = bookSong(waltz);
    ASSERT_TRUE(screen->loadCurrentProgression(waltz, true));
    EXPECT_EQ(rhythm().timeSignatureInt(), 2);
    EXPECT_DOUBLE_EQ(rhythm().tempo(), double(original->progHeader->tempo));
    EXPECT_EQ(screen->gms->curMapLevel, original->progHeader->minMapLevel);
    EXPECT_EQ(sss().curProgressionCatID, waltz);
    EXPECT_TRUE(sss().needsToRecalcFormBeforePlaying);
    EXPECT_TRUE(sss().needsToRecreateMidiGrooves);
    EXPECT_FALSE(view().notesArray.empty());
    // Without applying the tempo the tempo stays.
    rhythm().setTempo(77);
    // Loading with false leaves the current tempo alone: 77 stays 77.
    ASSERT_TRUE(screen->loadCurrentProgression(waltz, false));
    EXPECT_DOUBLE_EQ(rhythm().tempo(), 77.0);
}

TEST_F(LeadSheetScreenTest, JazzSymbolsFollowTheSongsMap)
{
    const struct {
        const char* map;
        bool jazz;
    } cases[] = {{"mapa1", true},  {"mapa2", true},  {"mapa7", true}, {"mapa9", true},
                 {"mapa10", true}, {"mapa3", false}, {"mapa8", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(storeSong(blues, QString::fromLatin1(c.map)));
        // Jazz is first set to the opposite of the expected value, so each case proves that the
        // load set it.
        screen->gms->isJazzOn = !c.jazz;
        ASSERT_TRUE(screen->loadCurrentProgression(blues, true)) << c.map;
        EXPECT_EQ(screen->gms->isJazzOn, c.jazz) << c.map;
    }
}

TEST_F(LeadSheetScreenTest, NoSongFileGivesTheDefaults)
{
    // Every preset value differs from its default (90 against 120, meter 2 against 0, level 3
    // against 6, jazz off against on), so each assertion proves a reset.
    rhythm().setTempo(90);
    rhythm().setTimeSignatureInt(2);
    screen->gms->curMapLevel = 3;
    screen->gms->isJazzOn = false;
    EXPECT_FALSE(screen->loadCurrentProgression(QStringLiteral("NoSuchSong00000001"), true));
    EXPECT_DOUBLE_EQ(rhythm().tempo(), 120.0);
    EXPECT_EQ(rhythm().timeSignatureInt(), 0);
    EXPECT_EQ(screen->gms->curMapLevel, 6);
    EXPECT_TRUE(screen->gms->isJazzOn);
}

TEST_F(LeadSheetScreenTest, AFailedLoadKeepsThePreviousSongAndSaysWhy)
{
    ASSERT_TRUE(open(blues));
    const auto shown = QRVProgressions::sharedProgressions().loadedProgression;
    const size_t notes = view().notesArray.size();
    // The ids are a song that does not exist, a path climbing out of the folder, a deeply nested
    // path and an empty id. Each must be refused with exactly one alert, leaving the shown song,
    // the catalogue id and the drawn notes unchanged.
    const QString ids[] = {QStringLiteral("NoSuchSong00000001"), QStringLiteral("../../progressions/x"),
                           QStringLiteral("a/b/c/d/e/f/g/h"), QString()};
    for (const QString& id : ids) {
        alerts.clear();
        EXPECT_FALSE(screen->loadCurrentProgression(id, true)) << id.toStdString();
        EXPECT_EQ(QRVProgressions::sharedProgressions().loadedProgression, shown) << id.toStdString();
        EXPECT_EQ(sss().curProgressionCatID, blues) << id.toStdString();
        EXPECT_EQ(view().notesArray.size(), notes);
        EXPECT_EQ(alerts.size(), 1u) << id.toStdString();
    }
}

TEST_F(LeadSheetScreenTest, LoopRangesOfTwoToSeventeenBarsPlay)
{
    ASSERT_TRUE(open(aaba));
    // The song needs at least 18 bars so that the range from 0 to 17 exists. Its refusal then
    // comes from the length alone.
    ASSERT_GE(screen->barCount(), 18);
    const struct {
        int from, to;
        bool plays;
    } cases[] = {{4, 4, false}, {4, 5, true}, {0, 16, true}, {0, 17, false}, {5, 4, false}};
    for (const auto& c : cases) {
        screen->builds.clear();
        alerts.clear();
        EXPECT_EQ(screen->startLoopPlayAlong(c.from, c.to), c.plays) << c.from << "-" << c.to;
        EXPECT_EQ(screen->builds.size(), c.plays ? 1u : 0u) << c.from << "-" << c.to;
        if (c.plays) {
            EXPECT_TRUE(screen->builds.back().loop);
        }
        EXPECT_TRUE(alerts.empty()) << "a refused loop length is no form error";
        // The recover count is 3 after every case, whether the loop played or was refused.
        EXPECT_EQ(sss().recoverRepeatCount, 3);
    }
}

TEST_F(LeadSheetScreenTest, ARepeatCountAboveTwentyPlaysFive)
{
    ASSERT_TRUE(open(blues));
    sss().isRepeatOn = true;
    // With repeat on, a repeat count of 25 is clamped to 5 before the sequence is built; the
    // recorded build saw 5. The recover count goes from 9 back to 3.
    sss().repeatCount = 25;
    sss().recoverRepeatCount = 9;
    EXPECT_TRUE(screen->startPlayAlong(false));
    ASSERT_EQ(screen->builds.size(), 1u);
    EXPECT_EQ(screen->builds[0].repeatCount, 5);
    EXPECT_EQ(sss().repeatCount, 5);
    EXPECT_EQ(sss().recoverRepeatCount, 3);
    EXPECT_FALSE(screen->builds[0].voicingOnly);
}

TEST_F(LeadSheetScreenTest, WithBothFlagsClearPlayReplaysTheBuiltSequence)
{
    ASSERT_TRUE(open(blues));
    // The first start builds the sequence and clears the form flag. The second start finds both
    // flags clear, so it only toggles play again without building.
    EXPECT_TRUE(screen->startPlayAlong(true));
    EXPECT_TRUE(screen->startPlayAlong(true));
    EXPECT_EQ(screen->builds.size(), 1u) << "no second build";
    EXPECT_EQ(screen->toggles, 2);
    EXPECT_FALSE(sss().needsToRecalcFormBeforePlaying);
    // Stop asks for new grooves: the next start builds again.
    screen->stopPlayAlong();
    EXPECT_TRUE(sss().needsToRecreateMidiGrooves);
    EXPECT_TRUE(screen->startPlayAlong(true));
    EXPECT_EQ(screen->builds.size(), 2u);
}

TEST_F(LeadSheetScreenTest, PlayWithoutASongIsRefused)
{
    EXPECT_FALSE(screen->startPlayAlong(false));
    EXPECT_FALSE(screen->startLoopPlayAlong(0, 3));
    EXPECT_TRUE(screen->builds.empty());
    EXPECT_EQ(screen->toggles, 0);
}

TEST_F(LeadSheetScreenTest, AFormThatCannotBeUnrolledShowsTheFormErrorAndDoesNotStart)
{
    // A loop over bars without chords, and a D.S. al Coda without its segno.
    const struct {
        bool loop;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(open(blues));
        alerts.clear();
        screen->builds.clear();
        if (c.loop) {
            // In the loop case, every note after the first loses its chord, so the bars from 4 to
            // 7 have no chords. In the other case, the sixth form element gets a D.S. al Coda with
            // no segno. Each round calls open() again, which restores the stored song.
            for (const auto& note : view().notesArray)
                if (note->globalIndex > 0)
                    note->functionWI = nullptr;
        } else {
            view().fl->list[5]->hasDSalCodaRight = true;
        }
        EXPECT_FALSE(c.loop ? screen->startLoopPlayAlong(4, 7) : screen->startPlayAlong(false)) << c.loop;
        // Exactly one alert is expected, and it must carry the form error title. Nothing may be
        // built or toggled.
        EXPECT_EQ(alerts, std::vector<QString>{QRVMultiSlashStaffViewController::formErrorTitle});
        EXPECT_TRUE(screen->builds.empty());
        EXPECT_EQ(screen->toggles, 0);
    }
}

TEST_F(LeadSheetScreenTest, AWidthChangeRedrawsOnceAHeightChangeNot)
{
    ASSERT_TRUE(open(blues));
    // The waits let the resize events and any queued redraw run. The counter is zeroed after the
    // layout that open() caused.
    QTest::qWait(50);
    screen->widthRedraws = 0;
    screen->resize(1000, 600);
    QTest::qWait(50);
    EXPECT_EQ(screen->widthRedraws, 0) << "height alone";
    screen->resize(800, 600);
    QTest::qWait(50);
    EXPECT_EQ(screen->widthRedraws, 1);
}

TEST_F(LeadSheetScreenTest, TheEndOfAPassRewindsALoopOnTheMainQueueOrAnnouncesTheEnd)
{
    ASSERT_TRUE(open(blues));
    CountingAnnouncement announcement;
    screen->setAnnouncementDelegate(&announcement);
    conductor->createSequencer();
    conductor->realSequencer->setTime(6.0);
    sss().realIsLoopOn = true;
    // With the loop on, the end is reported from another thread. The rewind is posted to the main
    // queue, so the position stays at 6.0 until processEvents runs it, and then it reads 0.0.
    std::thread midiThread([this] { screen->playAlongDidReachEnd(); });
    midiThread.join();
    EXPECT_DOUBLE_EQ(conductor->realSequencer->currentPosition(), 6.0) << "nothing moved on the MIDI thread";
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(conductor->realSequencer->currentPosition(), 0.0);
    EXPECT_EQ(announcement.calls, 0);
    sss().realIsLoopOn = false;
    // With the loop off, the end is reported on the main thread. The announcement's stop request
    // has been counted as soon as the call returns, with no events processed.
    screen->playAlongDidReachEnd();
    EXPECT_EQ(announcement.calls, 1);
}

TEST_F(LeadSheetScreenTest, LeavingSavesTheSongWithItsPerformance)
{
    ASSERT_TRUE(open(blues));
    rhythm().setTempo(133);
    // Hiding the screen saves the song, and the tempo set after opening lands in its performance
    // header.
    screen->hide();
    const auto stored = readBack(blues);
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->functionsList->list.empty());
    ASSERT_NE(stored->performanceHeader, nullptr);
    EXPECT_EQ(stored->performanceHeader->tempo, 133);
}

TEST_F(LeadSheetScreenTest, ASheetWhoseChordsWereAllErasedIsSavedWhenTheScreenGoes)
{
    ASSERT_TRUE(open(blues));
    // Edit mode is turned on so that eraseChord acts. Every chord is erased and the title is
    // changed, and the emptied sheet must still be written when the screen hides.
    sss().editModeIsOn = true;
    for (const auto& note : view().notesArray)
        if (note->functionWI)
            view().eraseChord(note->globalIndex);
    view().realTitleString = QStringLiteral("Nothing Left");
    screen->hide();
    const auto stored = readBack(blues);
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(stored->functionsList->list.empty());
    EXPECT_EQ(stored->progHeader->songName, QStringLiteral("Nothing Left"));
}

TEST_F(LeadSheetScreenTest, AChordlessSongNeverTouchedIsNotWritten)
{
    const auto song = bookSong(blues);
    song->functionsList->list.clear();
    ASSERT_TRUE(song->save(false, true));
    const auto url =
        QRVData::sharedQRVData().urlForDataStorage(blues + QStringLiteral(".xml"), QRVProgression::songsFolder());
    ASSERT_TRUE(url);
    // The file is removed and then saved again, so the bytes captured next come from a write of
    // this chordless song alone.
    QFile::remove(*url);
    ASSERT_TRUE(song->save(false, true));
    QFile before(*url);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray text = before.readAll();
    ASSERT_TRUE(screen->loadCurrentProgression(blues, true));
    // The tempo change alone must not cause a write: the file after hiding matches the captured
    // bytes exactly.
    rhythm().setTempo(99);
    screen->hide();
    QFile after(*url);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), text);
}

TEST_F(LeadSheetScreenTest, AHeaderUpdateReachesSheetCatalogueAndFile)
{
    ASSERT_TRUE(open(blues));
    // The saved flag is cleared first, so true afterwards shows that the header update saved the
    // song.
    sss().progressionIsSaved = false;
    QRVProgressionDataDelegate& delegate = *screen;
    delegate.updateProgressionData(QStringLiteral("Blue Monday"), QStringLiteral("Somebody"), nullptr, 0, 144, 0, 3,
                                   false, QStringLiteral("a note"), QStringLiteral("blues"));
    EXPECT_EQ(view().realTitleString, QStringLiteral("Blue Monday"));
    EXPECT_DOUBLE_EQ(rhythm().tempo(), 144.0);
    EXPECT_TRUE(sss().progressionIsSaved);
    bool inCatalogue = false;
    // Each catalogue header with the song's id overwrites the result, so the last matching header
    // decides whether the check passes.
    for (const auto& header : QRVProgressionsCatalogue::sharedProgressionsCatalogue().songsList)
        if (header->progID == blues)
            inCatalogue = header->songName == QStringLiteral("Blue Monday") && header->tempo == 144;
    EXPECT_TRUE(inCatalogue);
    const auto stored = readBack(blues);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->progHeader->songName, QStringLiteral("Blue Monday"));
    EXPECT_EQ(stored->progHeader->composerName, QStringLiteral("Somebody"));
    EXPECT_EQ(stored->progHeader->notas, QStringLiteral("a note"));
    EXPECT_FALSE(stored->functionsList->list.empty());
}

TEST_F(LeadSheetScreenTest, ExportNamesStayInsideTheFolder)
{
    // Named as the song's own export names its file.
    const struct {
        QString title, name;
    } cases[] = {
        {QStringLiteral("Autumn Leaves-2026"), QStringLiteral("Autumn Leaves-2026")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("-.-etc-passwd")},
        {QStringLiteral("..\\..\\evil"), QStringLiteral("-.-evil")},
        {QStringLiteral("tab\there\x01"), QStringLiteral("tab-here-")},
        {QStringLiteral("..."), QStringLiteral("song")},
        {QString(), QStringLiteral("song")},
        {QString(300, QLatin1Char('x')), QString(QRVProgression::kMaxFileNameBytes, QLatin1Char('x'))},
        // Bytes, not characters: 80 three-byte characters of 100 fit.
        {QStringLiteral("漢").repeated(100), QStringLiteral("漢").repeated(80)},
    };
    // The empty folder means no case meets an existing file. Separators, control characters and
    // dot runs are rewritten, and a name that would be left with nothing becomes "song".
    QTemporaryDir empty;
    for (const auto& c : cases)
        EXPECT_EQ(QRVMultiSlashStaffViewController::unusedExportName(c.title, empty.path()), c.name)
            << c.title.toStdString();
    QTemporaryDir folder;
    EXPECT_EQ(QRVMultiSlashStaffViewController::unusedExportName(QStringLiteral("Blues"), folder.path()),
              QStringLiteral("Blues"));
    // Opening the file for writing creates an empty Blues.mid, so the next call skips to "Blues 2"
    // and then, once that file exists too, to "Blues 3".
    QFile(folder.filePath(QStringLiteral("Blues.mid"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QRVMultiSlashStaffViewController::unusedExportName(QStringLiteral("Blues"), folder.path()),
              QStringLiteral("Blues 2"));
    QFile(folder.filePath(QStringLiteral("Blues 2.mid"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QRVMultiSlashStaffViewController::unusedExportName(QStringLiteral("Blues"), folder.path()),
              QStringLiteral("Blues 3"));
}

TEST_F(LeadSheetScreenTest, BothMidiExportsReadBackWithTempoMeterAndDrumsOnlyWithAccompaniment)
{
    // Real sequences are built here so that the export can write a file.
    screen->countOnly = false;
    const struct {
        QString id;
        int beats;
    } songs[] = {{blues, 4}, {waltz, 3}};
    for (const auto& s : songs) {
        ASSERT_TRUE(open(s.id));
        for (const bool accompaniment : {true, false}) {
            const QString name = QStringLiteral("leadsheet-%1-%2")
                                     .arg(s.beats == 4 ? "four" : "three", accompaniment ? "band" : "chords");
            // Each song is exported with and without accompaniment. The file must be the given
            // name plus .mid inside a folder named Midi, and must read back with the current
            // tempo, the song's beats, and drums only with accompaniment.
            const auto path = screen->exportMidiFile(accompaniment, name);
            ASSERT_TRUE(path) << screen->lastExportError.toStdString();
            EXPECT_EQ(QFileInfo(*path).fileName(), name + QStringLiteral(".mid"));
            EXPECT_EQ(QFileInfo(*path).dir().dirName(), QStringLiteral("Midi"));
            leadsheettest::checkMidiExport(*path, rhythm().tempoInQuarters(), s.beats, accompaniment);
            playbacktest::keepArtifact(*path);
        }
    }
}

TEST_F(LeadSheetScreenTest, AnExportNeverReplacesAnotherFile)
{
    screen->countOnly = false;
    ASSERT_TRUE(open(blues));
    const auto first = screen->exportMidiFile(false, QStringLiteral("Same Name"));
    // Two exports under the same name give two different paths and both files remain. A name that
    // climbs out of the folder still lands in Midi.
    const auto second = screen->exportMidiFile(false, QStringLiteral("Same Name"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(QFileInfo::exists(*first));
    EXPECT_TRUE(QFileInfo::exists(*second));
    const auto escaped = screen->exportMidiFile(false, QStringLiteral("../../outside"));
    ASSERT_TRUE(escaped);
    EXPECT_EQ(QFileInfo(*escaped).dir().dirName(), QStringLiteral("Midi"));
}

TEST_F(LeadSheetScreenTest, AnExportOfAFormThatCannotBeUnrolledFailsWithTheFormAlert)
{
    screen->countOnly = false;
    ASSERT_TRUE(open(blues));
    // The broken D.S. al Coda makes the export fail with the form alert and an error text. The
    // build list stays empty, so the refusal comes before any sequence is built.
    view().fl->list[5]->hasDSalCodaRight = true;
    EXPECT_FALSE(screen->exportMidiFile(true, QStringLiteral("nothing")));
    EXPECT_EQ(alerts, std::vector<QString>{QRVMultiSlashStaffViewController::formErrorTitle});
    EXPECT_FALSE(screen->lastExportError.isEmpty());
    EXPECT_TRUE(screen->builds.empty());
}

TEST_F(LeadSheetScreenTest, ASheetNotBuiltYetLeavesTheSongsTitle)
{
    // The song is loaded elsewhere; this screen never showed it.
    const auto song = bookSong(blues);
    // The song is made the loaded song directly, without this screen loading it. Starting play,
    // exporting and hiding must then leave its title and chords as they were, and their results
    // are ignored.
    QRVProgressions::sharedProgressions().loadedProgression = song;
    const QString title = song->progHeader->songName;
    screen->startPlayAlong(false);
    screen->exportMidiFile(false, QStringLiteral("untouched"));
    screen->hide();
    EXPECT_EQ(song->progHeader->songName, title);
    EXPECT_FALSE(song->functionsList->list.empty());
}
