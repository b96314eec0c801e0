/*
 * Drives the play-along master through the note events a sequencer or test sends it, and through
 * its note-list helpers. Note-ons on channel 14 are read as index markers and turned into delegate
 * calls, while accompaniment channels go to their samplers unless MIDI out is on. play makes the
 * master the MIDI source's only listener, and two timing tests render sound to check when the
 * first notes fall. The helpers count bars, cut out one bar of notes, shift notes between bars,
 * trim overlaps of one note number and load a track from a MIDI file.
 */
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/StandardMidiFile.h"

#include <QTemporaryDir>

using namespace playbacktest;

namespace {

// Each callback is appended as a string, so tests compare the whole sequence in order.
class RecordingDelegate : public QRVPlayAlongDelegate {
public:
    void playAlongDidReachEnd() override { events.push_back("end"); }
    void playAlongDidAdvance() override { events.push_back("advance"); }
    void playAlongDidReachIndex(qint64 index) override { events.push_back("index " + std::to_string(index)); }
    std::vector<std::string> events;
};

class PlayAlong : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Each test gets a fresh master holding the fixture's delegate. The gone-delegate test
        // relies on the master not keeping that delegate alive once the fixture's pointer is
        // reset.
        master = std::make_shared<QRVPlayAlongMaster>();
        master->delegate = delegate;
    }
    std::shared_ptr<QRVPlayAlongMaster> master;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// On channel 14, note 72 with velocity 102 reports the end, and notes 0 and 1 with velocity 1 give
// indexes 0 and 1. Note 5 with velocity 3 is expected as index 261, and only index 0 also reports
// an advance. Velocity 0 reports nothing, and none of these events, nor a note-off on 14, reaches
// a sampler.
TEST_F(PlayAlong, IndexEventsAreDecodedForTheDelegateAndNeverSound)
{
    const struct {
        int note, velocity;
        std::vector<std::string> events;
    } cases[] = {{72, 102, {"end"}},
                 {0, 1, {"index 0", "advance"}},
                 {1, 1, {"index 1"}},
                 {5, 3, {"index 261"}},
                 {9, 0, {}}};
    for (const auto& c : cases) {
        delegate->events.clear();
        master->handleNoteOn(quint8(c.note), quint8(c.velocity), 14);
        EXPECT_EQ(delegate->events, c.events) << c.note << "/" << c.velocity;
    }
    master->handleNoteOff(5, 14);
    EXPECT_TRUE(ons().empty());
    EXPECT_TRUE(offs("piano").empty());
}

TEST_F(PlayAlong, AccompanimentChannelsPlayOnTheirSamplersUnlessMidiOutIsOn)
{
    // Channels 0, 1, 2, 9 and 13 each map to one sampler and keep their channel number. Channel 3
    // has no sampler and sounds nothing.
    const std::pair<int, QString> table[] = {{0, "patterns"}, {1, "piano"}, {2, "bass"}, {9, "drums"}, {13, "drums"}};
    for (const auto& [channel, sampler] : table) {
        clearCalls();
        master->handleNoteOn(50, 90, quint8(channel));
        ASSERT_EQ(ons().size(), 1u) << channel;
        EXPECT_EQ(ons()[0].sampler, sampler);
        EXPECT_EQ(ons()[0].channel, channel);
    }
    clearCalls();
    master->handleNoteOn(50, 90, 3);
    EXPECT_TRUE(ons().empty());
    master->handleNoteOn(40, 0, 2); // velocity 0 stops, as a note-off does
    ASSERT_EQ(offs("bass").size(), 1u);
    EXPECT_EQ(offs("bass")[0].note, 40);

    // With MIDI out on, notes on accompaniment channels reach no sampler, yet index markers on
    // channel 14 still reach the delegate.
    QRVCondutorGlobalSettings::shared().midiOutIsOn = true;
    clearCalls();
    master->handleNoteOn(50, 90, 1);
    master->handleNoteOff(50, 1);
    EXPECT_TRUE(ons().empty());
    EXPECT_TRUE(offs("piano").empty());
    master->handleNoteOn(0, 1, 14);
    EXPECT_EQ(delegate->events.back(), "advance");
}

TEST_F(PlayAlong, PlayMakesTheMasterTheOnlyListenerAndAGoneDelegateIsSkipped)
{
    // A listener registered before play must be gone afterwards, and playing twice must not add
    // the master twice.
    auto earlier = std::make_shared<QRVPlayAlongMaster>();
    conductor->midi->addListener(earlier);
    master->play(false);
    master->play(false);
    EXPECT_EQ(conductor->midi->listenerCount(), 1u);
    EXPECT_TRUE(conductor->sequenceIsPlaying);
    // Resetting the fixture's pointer leaves the master no delegate, so the end marker that
    // follows must be dropped without a call.
    delegate.reset();
    master->handleNoteOn(72, 102, 14); // no delegate: dropped
    conductor->midi->removeAllListeners();
    conductor->stop();
}

TEST_F(PlayAlong, ASequencePlaysThroughTheMasterWithIndexEventsInTime)
{
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.setTimeSignatureInt(0);
    r.setTempo(120);
    r.metronomeCountOffIsOn = false;
    r.metronomeIsOn = false;
    conductor->resetSequence();
    conductor->pianoTrack->add(60, 70, plat::MusicDuration(0), plat::MusicDuration(1), 1);
    // The delegate must then see index 0, its advance and index 1, in that order.
    conductor->writeIndexTrack({0, 1}, 0, -1);
    conductor->delayTracksByOneBar();
    master->play(false);
    render(3.0);
    ASSERT_GE(delegate->events.size(), 3u);
    EXPECT_EQ(delegate->events[0], "index 0");
    EXPECT_EQ(delegate->events[1], "advance");
    EXPECT_EQ(delegate->events[2], "index 1");
    const auto piano = ons("piano");
    ASSERT_EQ(piano.size(), 1u);
    EXPECT_NEAR(double(piano[0].frame) / rate(), 2.0, 0.003); // after the one-bar lead-in at 120 bpm
    conductor->stop();
}

// The play-along sequence opened with a bar of silence before the groove's
// lead-in, with the count-off and the metronome off: pressing play was
// followed by two seconds of nothing at 120 bpm. It starts on its first bar
// now; a note placed before that bar still sounds, a bar later.
TEST_F(PlayAlong, RegressionPlayAlongOpenedWithAnEmptyBar)
{
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.setTimeSignatureInt(0);
    r.setTempo(120);
    r.metronomeCountOffIsOn = false;
    r.metronomeIsOn = false;
    // In the first case the drums sound as play starts. In the second, the pickup sounds at 1.75
    // s, half a beat (0.25 s at 120 bpm) before the lead-in, which lands 2 s, one bar, after play.
    const struct {
        const char* what;
        double drumsAt;
        double expectedSeconds;
    } cases[] = {
        {"the lead-in on the first beat", 0.0, 0.0},
        {"a pickup half a beat before the lead-in", -0.5, 2.0 - 0.25},
    };
    for (const auto& c : cases) {
        conductor->resetSequence();
        clearCalls();
        plat::SequenceTrack drums, bass, piano;
        drums.add(42, 90, plat::MusicDuration(c.drumsAt), plat::MusicDuration(0.5), 9);
        bass.add(36, 90, plat::MusicDuration(8.0), plat::MusicDuration(1), 2);
        piano.add(60, 90, plat::MusicDuration(8.0), plat::MusicDuration(1), 1);
        conductor->realStartTime = plat::MusicDuration(8.0, 120.0); // two lead-in bars
        conductor->loadPlayAlongTracks(drums, bass, piano, nullptr, 0, {0});
        // The frame count is taken before play, so each case measures from its own start.
        const double start = double(conductor->soundEngine().renderedFrames()) / rate();
        master->play(false);
        render(c.expectedSeconds + 4.5);
        conductor->stop();
        const auto drumHits = ons("drums");
        ASSERT_FALSE(drumHits.empty()) << c.what;
        EXPECT_NEAR(double(drumHits[0].frame) / rate() - start, c.expectedSeconds, 0.003) << c.what;
        const auto chords = ons("piano");
        ASSERT_FALSE(chords.empty()) << c.what;
        // The piano at beat 8 follows the drums at drumsAt by (8 - drumsAt) half-second beats: 4 s
        // in the first case and 4.25 s in the second.
        EXPECT_NEAR(double(chords[0].frame) / rate() - double(drumHits[0].frame) / rate(), 4.0 - c.drumsAt / 2.0,
                    0.003)
            << c.what << ": the song two bars after the lead-in";
    }
}

struct NoteLists : PlayAlong {
    // Builds a fresh shared note at velocity 90, so tests can check which object was kept or
    // edited.
    static std::shared_ptr<QRVMIDINoteData> note(int number, double position, double duration)
    {
        auto n = std::make_shared<QRVMIDINoteData>();
        n->noteNumber = quint8(number);
        n->velocity = 90;
        n->position.beats = position;
        n->duration.beats = duration;
        return n;
    }
};

// barCount takes its own meter argument. With the global meter at 2, meter 0 counts four-beat
// bars: a start at 7.95 gives 3 bars and one at 7.8 gives 2. The global meter is unchanged
// afterwards.
TEST_F(NoteLists, BarCountUsesTheLastStartAndRestoresTheMeter)
{
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    r.setTimeSignatureInt(2);
    plat::SequenceTrack track;
    EXPECT_EQ(master->barCount(track, 0), 0);
    EXPECT_EQ(r.timeSignatureInt(), 2);
    track.add(60, 90, plat::MusicDuration(7.95), plat::MusicDuration(4), 1);
    EXPECT_EQ(master->barCount(track, 0), 3);
    plat::SequenceTrack earlier;
    earlier.add(60, 90, plat::MusicDuration(7.8), plat::MusicDuration(4), 1);
    EXPECT_EQ(master->barCount(earlier, 0), 2);
    EXPECT_EQ(r.timeSignatureInt(), 2);
}

TEST_F(NoteLists, SortedNotesCutOneBarAndShiftMovesByTheFirstNotesBar)
{
    plat::SequenceTrack track;
    for (double p : {6.0, 2.5, 3.0, 5.9, 0.0})
        track.add(60, 90, plat::MusicDuration(p), plat::MusicDuration(0.5), 1);
    const auto bar1 = master->sortedNotes(track, 1, 2); // 3/4: beats 3 up to 6
    ASSERT_EQ(bar1.size(), 2u);
    // Bar 1 of three-beat bars keeps 3.0 and 5.9, in order, and leaves out 6.0, which opens bar 2.
    EXPECT_DOUBLE_EQ(bar1[0]->position.beats, 3.0);
    EXPECT_DOUBLE_EQ(bar1[1]->position.beats, 5.9);

    const auto input = std::vector{note(60, 8.5, 1), note(62, 9, 1)};
    // Beat 8.5 lies in bar 2 of four-beat bars, beats 8 to 12. Shifting to bar 0 subtracts 8, and
    // shifting to bar 3 adds 4.
    auto moved = master->shiftNotes(input, 0, 0);
    EXPECT_DOUBLE_EQ(moved[0]->position.beats, 0.5);
    EXPECT_DOUBLE_EQ(moved[1]->position.beats, 1.0);
    moved = master->shiftNotes(input, 3, 0);
    EXPECT_DOUBLE_EQ(moved[0]->position.beats, 12.5);
    EXPECT_DOUBLE_EQ(moved[1]->position.beats, 13.0);
    EXPECT_DOUBLE_EQ(input[0]->position.beats, 8.5); // the input is untouched
    // The first record's bar decides, even when it is not the earliest.
    moved = master->shiftNotes({note(60, 9, 1), note(62, 3, 1)}, 0, 0);
    // The first record at 9 sets the move to minus 8, which takes the second note from 3 to -5.
    EXPECT_DOUBLE_EQ(moved[1]->position.beats, -5.0);
}

TEST_F(NoteLists, PairNoteEventsCutsOverlapsOfOneNumberAndDropsWhatIsTooShort)
{
    // A same-numbered note starting inside another's span cuts the earlier note to end 0.001
    // before it. Results come back by position, and durations change on the shared notes
    // themselves.
    auto a = note(60, 0, 2), b = note(60, 1, 1);
    auto kept = master->pairNoteEvents({b, a});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], a);
    EXPECT_NEAR(a->duration.beats, 0.999, 1e-9);

    // Cut to end 0.001 before 0.02, c is left too short and dropped, and a lone 0.03-beat note is
    // dropped as well. Notes with different numbers keep their durations.
    auto c = note(60, 0, 1), d = note(60, 0.02, 1);
    kept = master->pairNoteEvents({c, d});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], d);

    EXPECT_TRUE(master->pairNoteEvents({note(64, 0, 0.03)}).empty());

    auto e = note(60, 0, 2), f = note(64, 1, 1);
    kept = master->pairNoteEvents({e, f});
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_DOUBLE_EQ(e->duration.beats, 2.0);
}

// Files are looked up under the Brevant folder of the root named by BREVANT_RESOURCES. Track 1,
// the second written, has two notes and comes back named Unnamed; track 5, past the end, gives the
// first track. A missing name gives nothing, and so does a name with a parent step, even though it
// would lead to the same file.
TEST_F(NoteLists, MidiFileLoadsTheAskedTrackOrTheFirstAndAMissingFileGivesNone)
{
    QTemporaryDir resources;
    QDir(resources.path()).mkpath("Brevant");
    plat::MidiSequencer writer;
    writer.newTrack("Drums")->add(36, 100, plat::MusicDuration(0), plat::MusicDuration(0.5), 9);
    auto second = writer.newTrack("Bass");
    second->add(40, 90, plat::MusicDuration(0), plat::MusicDuration(1), 2);
    second->add(43, 90, plat::MusicDuration(1), plat::MusicDuration(1), 2);
    QFile file(resources.path() + "/Brevant/groove.mid");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writer.genData());
    file.close();
    qputenv("BREVANT_RESOURCES", resources.path().toUtf8());
    auto track = master->loadMidiFile("groove", 1);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->name(), "Unnamed");
    EXPECT_EQ(track->getMIDINoteData().size(), 2u);
    track = master->loadMidiFile("groove", 5);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->getMIDINoteData().front().noteNumber, 36);
    EXPECT_FALSE(master->loadMidiFile("nosuchgroove", 0));
    EXPECT_FALSE(master->loadMidiFile("../Brevant/groove", 0));
    qunsetenv("BREVANT_RESOURCES");
}

} // namespace
