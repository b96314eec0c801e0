// The trio's balance and level as the program plays the book: every song
// opened with its own map, player, groove and performance settings, rendered
// offline track by track; and the drum level each groove carries to the kit.
#include "BookSongFixture.h"
#include "SongRender.h"

#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVSoundSets.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/core/QRVData.h"
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/PeakLimiter.h"
#include "Platform/audio/SamplerInstrument.h"
#include "common/AudioMeasures.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace playbacktest;

namespace {

class BookSongBalance : public BookSongFixture {
protected:
    void SetUp() override
    {
        BookSongFixture::SetUp();
        repeats = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount;
    }
    void TearDown() override
    {
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = repeats;
        BookSongFixture::TearDown();
    }
    qint64 repeats = 3;

    // The longest stretch of a song rendered: the long drills (a cadence
    // through all twelve keys) are measured over their first minute, so that
    // the book fits in one short run.
    static constexpr double longestSeconds = 60.0;

    // Opens the song text as the program plays it and renders it once
    // through (one chorus, from its intro to its ending), the trio and each
    // track alone. Fails the test (and returns nothing) when it cannot.
    std::optional<songrender::TrioLevels> measure(const QByteArray& text, QString* title)
    {
        QRVProgression song;
        if (!songrender::openAsTheProgramPlaysIt(song, text)) {
            ADD_FAILURE() << "cannot open " << text.left(60).toStdString();
            return std::nullopt;
        }
        *title = song.progHeader->songName;
        QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs().repeatCount = 1;
        songrender::SongAudio audio;
        if (!songrender::renderSong(*conductor, song, audio, true, longestSeconds)) {
            ADD_FAILURE() << title->toStdString() << " builds no sequence";
            return std::nullopt;
        }
        return songrender::trioLevels(audio);
    }
};

// The book in three shares (every third song), run side by side under ctest.
class BookSongTrio : public BookSongBalance, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int shares = 3;
};

// Swing and ballad grooves played their drums 4-6.6 dB under the piano and
// bass (the kit's ride cymbal carries little energy), while a shuffle's drums
// sat 1.7 dB over the piano; the chorales peaked as low as -4.04 dBFS. Every
// book song, as the program plays it: the tracks that play within 4 dB of
// one another (RMS), the trio peaking between -4 and -1 dBFS.
TEST_P(BookSongTrio, RegressionSwingDrumsSankUnderTheTrioAndChoralesPeakedLow)
{
    const QList<QByteArray> book = songrender::bookSongs();
    ASSERT_GE(book.size(), 30);
    QStringList report;
    for (qsizetype i = GetParam(); i < book.size(); i += shares) {
        const QByteArray& text = book[i];
        QString title;
        const auto levels = measure(text, &title);
        if (!levels)
            continue;
        const QString figures = QStringLiteral("%1: piano %2, bass %3, drums %4 dB RMS, spread %5 dB, peak %6 dBFS")
                                    .arg(title)
                                    .arg(levels->piano, 0, 'f', 1)
                                    .arg(levels->bass, 0, 'f', 1)
                                    .arg(levels->drums, 0, 'f', 1)
                                    .arg(levels->spread(), 0, 'f', 1)
                                    .arg(levels->peak, 0, 'f', 2);
        report << figures;
        EXPECT_GT(levels->piano, songrender::TrioLevels::silentBelow) << figures.toStdString();
        EXPECT_GT(levels->bass, songrender::TrioLevels::silentBelow) << figures.toStdString();
        EXPECT_LE(levels->spread(), 4.0) << figures.toStdString();
        EXPECT_GE(levels->peak, -4.0) << figures.toStdString();
        EXPECT_LE(levels->peak, -1.0) << figures.toStdString();
    }
    std::printf("%s\n", qPrintable(report.join(QLatin1Char('\n'))));
}

INSTANTIATE_TEST_SUITE_P(EveryThirdSong, BookSongTrio, ::testing::Range(0, 3));

// The drum level a groove variant carries reaches the kit: the drums
// sampler's gain is the kit's times the level, it holds when the kit is
// loaded again (the brush kit for a brushes variant and back), and a song
// without a kit lifts the master level while chords from the map do not.
TEST_F(BookSongBalance, GrooveDrumLevelFollowsTheKitThroughReloads)
{
    QRVCondutorGlobalSettings::shared().drumsPreset = 2;
    // The gain the sound-set table gives the kit the sampler holds.
    const auto kitGain = [this] {
        for (const auto& preset :
             QRVSoundSets::presets(QStringLiteral("drumssampler"), QRVCondutorGlobalSettings::shared().drumsPreset))
            if (preset.bank == conductor->drumsSampler->loadedBank() &&
                preset.program == conductor->drumsSampler->loadedProgram())
                return preset.gain;
        return -1.0;
    };
    const struct {
        qint64 levelDb;
        bool brushes;
    } cases[] = {{4, false}, {4, true}, {-6, false}, {0, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levelDb << (c.brushes ? " dB, brushes" : " dB"));
        conductor->setGrooveDrumsLevel(c.levelDb);
        conductor->selectGrooveKit(c.brushes);
        conductor->loadSoundSets(); // a route change reloads every sampler
        ASSERT_GT(kitGain(), 0.0);
        EXPECT_NEAR(conductor->drumsSampler->soundGain(), kitGain() * std::pow(10.0, double(c.levelDb) / 20.0), 1e-3);
    }

    conductor->selectMapSounds(false);
    conductor->setSongLevel(QRVConductor::drumlessSongLevelDb);
    EXPECT_NEAR(conductor->outputLimiter->getInputGain(), std::pow(10.0, QRVConductor::drumlessSongLevelDb / 20.0),
                1e-6);
    conductor->selectMapSounds(true);
    EXPECT_DOUBLE_EQ(conductor->outputLimiter->getInputGain(), 1.0);
    conductor->selectMapSounds(false);
    EXPECT_GT(conductor->outputLimiter->getInputGain(), 1.0);
    conductor->setSongLevel(0.0);
    EXPECT_DOUBLE_EQ(conductor->outputLimiter->getInputGain(), 1.0);
}

// The brush kit a brushes groove switches to is stored with the engine
// settings; the engine of the next start loaded it again and, not knowing
// the kit before it, kept it for every later groove: after a ballad, every
// swing, rock and Latin song of the next session played brushes (3.6 dB
// louder than the kit its level is set for). A groove without brushes plays
// the standard kit then (no one chooses the brush kit; it stands for the
// standard one among the kit choices).
TEST_F(BookSongBalance, RegressionBrushesStuckToEveryGrooveAfterARestart)
{
    QRVCondutorGlobalSettings::shared().drumsPreset = 4; // the last session ended in a brushes groove
    QRVCondutorGlobalSettings::shared().save();
    QRVCondutorGlobalSettings::resetShared(); // the next start
    auto& settings = QRVCondutorGlobalSettings::shared();
    const auto next = std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>(QStringList{}));
    QRVConductor::setShared(next);
    next->selectGrooveKit(false);
    EXPECT_EQ(settings.drumsPreset, 2);
    EXPECT_EQ(next->drumsSampler->loadedBank(), 128);
    EXPECT_EQ(next->drumsSampler->loadedProgram(), 0);
    next->selectGrooveKit(true);
    EXPECT_EQ(next->drumsSampler->loadedProgram(), 40);
    next->selectGrooveKit(false);
    EXPECT_EQ(settings.drumsPreset, 2);
    settings.save(); // the stored kit back to the standard one for the tests after
    QRVConductor::setShared(conductor);
}

// Opening a song sets the drum level of the variant its tempo plays, from
// the catalogue: a song of each kind of groove, then one without drums.
TEST_F(BookSongBalance, OpeningASongTakesItsGroovesDrumLevel)
{
    const char* ids[] = {"BluesInFBrevant00001", "MinorBluesGBrevant01", "SecondaryDominants01", "BossaBrevantOriginal",
                         "ChoraleOldHundredth1"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        QRVProgression song;
        ASSERT_TRUE(songrender::openAsTheProgramPlaysIt(song, songrender::bookSong(QString::fromLatin1(id))));
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false));
        const auto groove = QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove();
        ASSERT_TRUE(groove);
        const qint64 tempo = qint64(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().tempoInQuarters());
        const auto variant = std::find_if(groove->parts.begin(), groove->parts.end(), [tempo](const auto& v) {
            return v.tempoRange.minTempo <= tempo && tempo <= v.tempoRange.maxTempo;
        });
        if (groove->parts.empty()) {
            EXPECT_EQ(conductor->grooveDrumsLevel(), 0);
            EXPECT_EQ(conductor->songLevel(), QRVConductor::drumlessSongLevelDb);
        } else {
            ASSERT_NE(variant, groove->parts.end());
            EXPECT_EQ(conductor->grooveDrumsLevel(), variant->drumsLevelDb);
            EXPECT_EQ(conductor->songLevel(), 0.0);
        }
    }
}

// Every drum groove of the catalogue names its level for each tempo variant
// (a record without one would play the kit unbalanced at 0 dB): the level is
// written, within what a kit is sounded at, and a swing or brushes variant,
// whose ride or brushes carry little energy, is lifted above the busy Latin
// and backbeat grooves.
TEST_F(BookSongBalance, EveryDrumGrooveOfTheCatalogueCarriesItsLevel)
{
    const auto path = QRVData::sharedQRVData().bundleURL(QStringLiteral("drumssplits"), QStringLiteral("xml"), false);
    ASSERT_TRUE(path);
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    qint64 records = 0;
    for (qsizetype at = 0; (at = text.indexOf(QStringLiteral("<midifile>"), at)) >= 0; ++at) {
        const qsizetype end = text.indexOf(QStringLiteral("</midifile>"), at);
        const QStringList fields = text.mid(at + 10, end - at - 10).split(QLatin1Char(','));
        ++records;
        ASSERT_EQ(fields.size(), 5) << fields.join(QLatin1Char(',')).toStdString();
    }
    EXPECT_GT(records, 0);

    qint64 lowestLifted = 100, highestBackbeat = -100;
    for (const auto& groove : QRVDrumsGrooves::shared().allgrooves) {
        SCOPED_TRACE(groove->name.toStdString());
        EXPECT_EQ(groove->drumsLevelsDb.size(), groove->filenames.size());
        for (const auto& variant : groove->parts) {
            EXPECT_LE(std::abs(variant.drumsLevelDb), QRVGroove::maxDrumsLevelDb);
            const bool swing = groove->name.contains(QStringLiteral("Swing")) || variant.usesBrushes;
            const bool backbeat = groove->styleid >= 5 && groove->styleid <= 9;
            if (swing)
                lowestLifted = std::min(lowestLifted, variant.drumsLevelDb);
            if (backbeat)
                highestBackbeat = std::max(highestBackbeat, variant.drumsLevelDb);
        }
    }
    EXPECT_GT(lowestLifted, 0);
    EXPECT_LT(highestBackbeat, lowestLifted);
}

} // namespace
