/*
 * Checks the performance header record: twenty comma-separated fields, where the trailing comma
 * leaves the last one empty. It covers the fresh and unset states, a fallback per field when text
 * is not a number, and the refusal of players file names that hold markup or path characters. It
 * also tests captureLivePerformance, which takes tempo and repeats from the shared rhythm and
 * staff settings and takes the engine's part from an optional delegate. The delegate is held
 * statically, so each test that sets it puts back the one it found.
 */
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVLivePerformanceDelegate.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(QRVProgressionPerformanceHeader, NewAndUnsetDifferOnlyInAddMissingNotes)
{
    QRVProgressionPerformanceHeader fresh;
    QRVProgressionPerformanceHeader unset;
    unset.tempo = 100;
    unset.playersFilename = QStringLiteral("p");
    // markUnset also resets tempo and playersFilename; after it, only addMissingNotes differs from
    // a freshly built header.
    unset.markUnset();
    EXPECT_TRUE(fresh.addMissingNotes);
    EXPECT_FALSE(unset.addMissingNotes);
    unset.addMissingNotes = true;
    EXPECT_EQ(unset.encodedString(), fresh.encodedString());
    // Unset numbers are written as -1 and unset volumes as -1.00; repeats defaults to 3. Field 3
    // is the only one that markUnset changes.
    EXPECT_EQ(fresh.encodedString(),
              QStringLiteral("0,1,1,1,-1,-1,,0,-1,3,-1.00,-1.00,-1.00,-1.00,-1.00,-1,-1,-1,-1,"));
}

TEST(QRVProgressionPerformanceHeader, RecordRoundTripWithTwoDecimals)
{
    QRVProgressionPerformanceHeader p;
    p.prioritizeSameVoicing = true;
    p.addMissingNotes = false;
    p.nonTransposedVoicingsMaxMidi = 82;
    p.nonTransposedVoicingsMinMidi = 38;
    p.playersFilename = QStringLiteral("jazzplayer1");
    p.tempo = 132;
    p.repeats = 5;
    p.mainVolume = 0.9;
    p.pianoVolume = 0.123;
    p.bassVolume = 0.0001;
    p.drumsVolume = 1;
    p.reverb = 0.456;
    p.grooveID = 12;
    p.pianoSoundIndex = 3;
    p.bassSoundIndex = 1;
    p.drumsSoundsIndex = 0;
    const QString record = p.encodedString();
    // Doubles are written with two decimals: 0.123 → 0.12, 0.0001 → 0.00, 0.456 → 0.46. The
    // trailing comma makes the split count 20.
    EXPECT_EQ(record, QStringLiteral("1,1,1,0,82,38,jazzplayer1,0,132,5,0.90,0.12,0.00,1.00,0.46,12,3,1,0,"));
    EXPECT_EQ(record.split(QLatin1Char(',')).size(), 20);
    QRVProgressionPerformanceHeader back;
    back.read(record);
    EXPECT_EQ(back.encodedString(), record);
    // Reading keeps the rounded value, so a second write gives the same bytes.
    EXPECT_DOUBLE_EQ(back.pianoVolume, 0.12);
}

TEST(QRVProgressionPerformanceHeader, ShortAndBadRecords)
{
    QRVProgressionPerformanceHeader p;
    p.tempo = 99;
    // A one-field record sets only the first flag; tempo keeps 99 and addMissingNotes keeps true.
    p.read(QStringLiteral("1"));
    EXPECT_TRUE(p.prioritizeSameVoicing);
    EXPECT_EQ(p.tempo, 99);
    EXPECT_TRUE(p.addMissingNotes);

    // Text that is not a number falls back per field to fixed values (84, 40, 60, 3, volume 1.0,
    // 0.8 for the instruments, reverb 0.5, indices 0). These differ from the -1 of a fresh header.
    // A plain name such as "name" is taken as it stands.
    p.read(QStringLiteral("x,x,x,x,a,b,name,0,,z,?,?,?,?,?,?,?,?,?,"));
    EXPECT_FALSE(p.bassUsesChromaticeApproaches);
    EXPECT_EQ(p.nonTransposedVoicingsMaxMidi, 84);
    EXPECT_EQ(p.nonTransposedVoicingsMinMidi, 40);
    EXPECT_EQ(p.tempo, 60);
    EXPECT_EQ(p.repeats, 3);
    EXPECT_DOUBLE_EQ(p.mainVolume, 1.0);
    EXPECT_DOUBLE_EQ(p.pianoVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.bassVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.drumsVolume, 0.8);
    EXPECT_DOUBLE_EQ(p.reverb, 0.5);
    EXPECT_EQ(p.grooveID, 0);
    EXPECT_EQ(p.drumsSoundsIndex, 0);
    EXPECT_EQ(p.playersFilename, QStringLiteral("name"));
}

TEST(QRVProgressionPerformanceHeader, RegressionPlayersFileNameWithMarkupOrPathIsRefused)
{
    // Names containing '<', '&', ".." or '/' are refused, and the name already held is kept.
    for (const char* bad : {"<x>", "a&b", "../players", "dir/file"}) {
        QRVProgressionPerformanceHeader p;
        p.playersFilename = QStringLiteral("kept");
        p.read(QStringLiteral("0,0,0,0,1,1,%1,0,").arg(QString::fromLatin1(bad)));
        EXPECT_EQ(p.playersFilename, QStringLiteral("kept")) << bad;
    }
}

// Stands in for the playback engine: what it plays now.
class EngineStub : public QRVLivePerformanceDelegate {
public:
    // Counts calls to capturePlaybackState, so the test can tell that no delegate means no call.
    int calls = 0;
    // Sets only the three engine-owned fields; everything else stays as the header had it.
    void capturePlaybackState(QRVProgressionPerformanceHeader& into) override
    {
        ++calls;
        into.playersFilename = QStringLiteral("engineplayer");
        into.addMissingNotes = false;
        into.grooveID = 7;
    }
};

// The engine's part of a capture (players file, added chords, groove) is
// asked of the live-performance delegate; without one the record keeps its
// own. The settings' part is captured either way.
TEST(QRVProgressionPerformanceHeader, TheEnginesPartOfACaptureComesFromTheDelegate)
{
    // The delegate, the global tempo and the repeat count are process-wide, so all three are saved
    // here and restored after the loop.
    QRVLivePerformanceDelegate* const previous = QRVProgressionPerformanceHeader::livePerformanceDelegate();
    QRVGlobalRhythmSettings& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    const double tempoBefore = rhythm.tempo();
    QRVSlashStaffViewSettigs& staff = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    const qint64 repeatsBefore = staff.repeatCount;
    // The capture must replace the record's tempo 50 and repeats 2 with 111 and 6 from these
    // settings, whether or not a delegate exists.
    rhythm.setTempo(111);
    staff.repeatCount = 6;
    struct Case {
        const char* name;
        bool withEngine;
        const char* players;
        bool addMissingNotes;
        qint64 grooveID;
    };
    const Case cases[] = {
        {"the engine's values", true, "engineplayer", false, 7},
        {"no delegate: the record's values", false, "stored", true, 3},
    };
    for (const Case& c : cases) {
        EngineStub engine;
        // Passing nullptr leaves no delegate, so the record keeps its own players file,
        // addMissingNotes and groove.
        QRVProgressionPerformanceHeader::setLivePerformanceDelegate(c.withEngine ? &engine : nullptr);
        QRVProgressionPerformanceHeader p;
        p.playersFilename = QStringLiteral("stored");
        p.grooveID = 3;
        p.tempo = 50;
        p.repeats = 2;
        // The returned string equals encodedString after the capture, so the fields are updated
        // first and then written.
        const QString record = p.captureLivePerformance();
        EXPECT_EQ(engine.calls, c.withEngine ? 1 : 0) << c.name;
        EXPECT_EQ(p.playersFilename, QString::fromLatin1(c.players)) << c.name;
        EXPECT_EQ(p.addMissingNotes, c.addMissingNotes) << c.name;
        EXPECT_EQ(p.grooveID, c.grooveID) << c.name;
        EXPECT_EQ(p.tempo, 111) << c.name;
        EXPECT_EQ(p.repeats, 6) << c.name;
        EXPECT_EQ(record, p.encodedString()) << c.name;
    }
    QRVProgressionPerformanceHeader::setLivePerformanceDelegate(previous);
    rhythm.setTempo(tempoBefore);
    staff.repeatCount = repeatsBefore;
}

} // namespace
