/*
 * Checks the playback settings and helpers against fixed expected values. Saving the conductor
 * settings writes every key to the shared UserDefaults store. Loading reads them back, except two
 * values that come back as defaults, and refuses compressor targets outside a byte. Other tests
 * cover the per-meter click volumes, the velocity compressor's arithmetic, the volume-to-gain
 * curve, the export time stamp, and how a MIDI note record describes itself, finds its bar, and
 * copies.
 */
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/playback/QRVMIDINoteData.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

const char* const allKeys[] = {"mapPianoVolume",
                               "mapBassVolume",
                               "mapMixerVolume",
                               "mapReverbAmount",
                               "rollChordsEnabled",
                               "pianoPreset",
                               "bassPreset",
                               "drumsPreset",
                               "patternsPreset",
                               "midiOutIsOn",
                               "playAlongMixerVolume",
                               "pianoVolume",
                               "bassVolume",
                               "drumsVolume",
                               "patternsVolume",
                               "metronomeVolume",
                               "boostAmount",
                               "masterAmount",
                               "inputIndex",
                               "pianoCompressorTarget",
                               "bassCompressorTarget",
                               "drumsCompressorTarget",
                               "patternCompressorTarget",
                               "pianoCompressorC",
                               "bassCompressorC",
                               "drumsCompressorC",
                               "patternCompressorC",
                               "reverbValue",
                               "transposition"};

// boostAmount and inputIndex are the two values not read back: 3.0 and 5 are saved, but 12.0 and 0
// come back.
TEST(QRVCondutorGlobalSettings, FirstRunSavesAllTwentyNineKeysAndReloadSkipsTheTwoUnreadOnes)
{
    auto& store = plat::UserDefaults::standard();
    QRVCondutorGlobalSettings settings;
    EXPECT_DOUBLE_EQ(settings.pianoVolume, 0.94);
    EXPECT_EQ(settings.bassNoteVolume, 80);
    settings.boostAmount = 3.0;
    settings.inputIndex = 5;
    settings.bassCompressor = {90, 0.25};
    settings.patternCompressor = {40, 0.75};
    settings.transposition = -3;
    settings.save();
    EXPECT_EQ(std::size(allKeys), 29u);
    for (const char* key : allKeys)
        EXPECT_TRUE(store.contains(QString::fromLatin1(key))) << key;

    QRVCondutorGlobalSettings reloaded;
    reloaded.load();
    EXPECT_DOUBLE_EQ(reloaded.boostAmount, 12.0);
    EXPECT_EQ(reloaded.inputIndex, 0);
    EXPECT_EQ(reloaded.bassCompressor.targetMidi, 90);
    EXPECT_DOUBLE_EQ(reloaded.bassCompressor.c, 0.25);
    EXPECT_EQ(reloaded.patternCompressor.targetMidi, 40);
    EXPECT_DOUBLE_EQ(reloaded.patternCompressor.c, 0.75);
    // The piano compressor was never set, so it keeps the default target of 100.
    EXPECT_EQ(reloaded.pianoCompressor.targetMidi, 100);
    EXPECT_EQ(reloaded.transposition, -3);
}

TEST(QRVCondutorGlobalSettings, TranspositionIsSharedWithTheMusicSettings)
{
    QRVCondutorGlobalSettings settings;
    settings.transposition = 5;
    settings.save();
    auto music = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    // The music settings read the transposition that the conductor settings saved to the same
    // store.
    music->loadDatos();
    EXPECT_EQ(music->transposition, 5);
}

TEST(QRVCondutorGlobalSettings, StoredCompressorTargetOutsideAByteIsRefused)
{
    auto& store = plat::UserDefaults::standard();
    // 300 and -4 fall outside 0 to 255 and fall back to 100, while 255 is accepted.
    store.setInteger("pianoCompressorTarget", 300);
    store.setInteger("drumsCompressorTarget", -4);
    store.setInteger("bassCompressorTarget", 255);
    QRVCondutorGlobalSettings settings;
    settings.load();
    EXPECT_EQ(settings.pianoCompressor.targetMidi, 100);
    EXPECT_EQ(settings.drumsCompressor.targetMidi, 100);
    EXPECT_EQ(settings.bassCompressor.targetMidi, 255);
}

TEST(QRVCondutorGlobalSettings, MeterTablesGiveOneVolumePerClickAndTheSevenEightListOutside)
{
    QRVCondutorGlobalSettings s;
    // Each meter maps to its number of clicks. The out-of-range meters -1 and 10 get a seven-entry
    // list.
    const std::pair<qint64, std::size_t> sizes[] = {{0, 4}, {1, 2}, {2, 3}, {3, 6}, {4, 12}, {5, 9},
                                                    {6, 5}, {7, 7}, {8, 5}, {9, 7}, {10, 7}, {-1, 7}};
    for (auto [meter, count] : sizes) {
        SCOPED_TRACE(meter);
        EXPECT_EQ(s.volumes(meter).size(), count);
        // The first click always has volume 0.99, and every table has the single split point 0.
        EXPECT_DOUBLE_EQ(s.volumes(meter)[0], 0.99);
        EXPECT_EQ(s.splitPoints(meter), std::vector<qint64>{0});
    }
    EXPECT_EQ(s.volumes(0), (std::vector<double>{0.99, 0.8, 0.8, 0.8}));
}

TEST(QRVMidiCompressor, PullsTowardTheTargetTruncatingAndStaysInMidi)
{
    const struct {
        quint8 target;
        double c;
        quint8 in, out;
    } cases[] = {{100, 0.0, 64, 64}, {100, 1.0, 64, 100}, {100, 0.5, 65, 82}, {0, 0.3, 127, 88}, {255, 1.0, 10, 127}};
    for (const auto& c : cases)
        EXPECT_EQ((QRVMidiCompressor{c.target, c.c}.compressed(c.in)), c.out) << int(c.in) << " " << c.c;
}

TEST(QRVConductor, GainCurveHasItsStepAtTheThreshold)
{
    // Above 0.05 the expected values fit 1 + 0.25·log10(volume); for example, 0.2 gives 1 − 0.1747
    // = 0.8253. At 0.05 the volume passes through unchanged.
    const std::pair<double, double> cases[] = {{0.06, 0.6945}, {0.1, 0.75}, {0.2, 0.8253},
                                               {0.5, 0.9247},  {1.0, 1.0},  {0.05, 0.05}};
    for (auto [volume, gain] : cases)
        EXPECT_NEAR(QRVConductor::gain(volume), gain, 0.0001) << volume;
}

TEST(QRVConductor, DateTimeStampHasNoLeadingZeros)
{
    // No field is zero-padded: 09:05:02 becomes 9-5-2.
    EXPECT_EQ(QRVConductor::dateTimeStampString(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2))), "2024-3-7-9-5-2");
}

TEST(QRVMIDINoteData, DescribesItselfAndFindsItsBar)
{
    // A bar's length in beats follows the metronome's click, which other tests
    // of this program leave in half time: start from the shared defaults.
    QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
    QRVMIDINoteData record;
    EXPECT_EQ(record.description(), "note: 0\nvelocity: 0\nchan: 0\nduration: 1.0\nposition 0.0");
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    record.position.beats = 7.5;
    // With four beats per bar, beat 7.5 falls in zero-based bar 1 and beat 8.0 starts bar 2.
    EXPECT_EQ(record.barIndex(), 1);
    record.position.beats = 8.0;
    EXPECT_EQ(record.barIndex(), 2);
}

TEST(QRVMIDINoteData, CopyIsAPlainRecordWithTheSameValues)
{
    // The derived type adds a field so the check can show that copy() returns a plain
    // QRVMIDINoteData, not the derived type.
    struct Derived : QRVMIDINoteData {
        int context = 9;
    };
    Derived d;
    d.noteNumber = 61;
    d.velocity = 90;
    d.channel = 2;
    d.duration.beats = 0.5;
    d.position.beats = 3.25;
    const auto copy = d.copy();
    EXPECT_EQ(typeid(*copy), typeid(QRVMIDINoteData));
    EXPECT_EQ(copy->description(), d.description());
}

} // namespace
