/*
 * Drives a MidiSequencer on a SoundEngine's sample clock and checks what reaches a virtual MIDI
 * input, which records each message with the engine frame it arrived on. The sequencer converts
 * beats to frames using the tempo, and the test compares those frames against expected times.
 * Looping, stopping and jumping in time are checked by which note-ons and note-offs arrive and
 * when. The last two tests write a sequence to Standard MIDI File bytes, read them back, and feed
 * the reader truncated or altered bytes.
 */
#include "AudioTestSupport.h"

#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SoundEngine.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Members are destroyed in reverse order, so the engine outlives the sequencer and the listener
// that hold its pointer.
struct SequencerFixture : ::testing::Test {
    SoundEngine engine;
    MidiIO io{std::make_unique<InProcessMidiBackEnd>()};
    MidiSequencer sequencer{&engine};
    std::shared_ptr<audiotest::RecordingListener> listener = std::make_shared<audiotest::RecordingListener>(&engine);

    void SetUp() override
    {
        // The virtual input port is created before the listener is attached, so the listener is in
        // place before any track sends to that input.
        io.createVirtualInputPort();
        io.addListener(listener);
    }
    // Converts an engine frame to milliseconds; at 44100 Hz, frame 22050 is 500 ms.
    double msOf(quint64 frame) const { return 1000.0 * double(frame) / engine.sampleRate(); }
    // Truncates seconds times the sample rate to whole frames and renders them offline, which
    // advances the sample clock the sequencer plays against.
    void renderSeconds(double s) { engine.renderOffline(int(s * engine.sampleRate())); }
};

TEST_F(SequencerFixture, NotesReachTheVirtualInputAtTheirTimeOnTheSampleClock)
{
    auto track = sequencer.newTrack("Piano");
    track->setMidiOutput(MidiEndpoint::virtualInput(&io));
    for (int beat = 0; beat < 8; ++beat)
        track->add(quint8(60 + beat), 100, MusicDuration(beat), MusicDuration(0.5), 1);
    // At 120 beats per minute a beat is 500 ms, so note i starts at 500·i ms. The last note ends
    // at 3750 ms, inside the 4.5 s rendered.
    sequencer.setTempo(120);
    sequencer.play();
    renderSeconds(4.5);
    const auto ons = listener->ons();
    ASSERT_EQ(ons.size(), 8u);
    for (std::size_t i = 0; i < ons.size(); ++i) {
        EXPECT_EQ(ons[i].note, int(60 + i));
        EXPECT_EQ(ons[i].channel, 1);
        EXPECT_NEAR(msOf(ons[i].frame), 500.0 * double(i), 3.0) << "note " << i;
    }
    // Every note also ends, half a beat (250 ms) after it starts.
    int offs = 0;
    for (const auto& m : listener->all())
        offs += m.on ? 0 : 1;
    EXPECT_EQ(offs, 8);
}

TEST_F(SequencerFixture, LoopingRepeatsTheWholeSequenceAndStopSilencesSoundingNotes)
{
    auto track = sequencer.newTrack("Bass");
    track->setMidiOutput(MidiEndpoint::virtualInput(&io));
    track->add(40, 90, MusicDuration(0), MusicDuration(1), 2);
    track->add(43, 90, MusicDuration(1), MusicDuration(1), 2);
    // Five and a half seconds of rendering covers loop starts at 0, 2 and 4 s, which gives six
    // note-ons at whole seconds.
    sequencer.setTempo(60); // one beat a second; the sequence lasts 2 s
    sequencer.enableLooping();
    sequencer.play();
    renderSeconds(5.5);
    const auto ons = listener->ons();
    ASSERT_EQ(ons.size(), 6u);
    for (std::size_t i = 0; i < ons.size(); ++i)
        EXPECT_NEAR(msOf(ons[i].frame), 1000.0 * double(i), 3.0);
    // 5.5 s into a 2-beat loop at one beat a second puts the position at beat 1.5.
    EXPECT_NEAR(sequencer.currentPosition(), 1.5, 0.01);
    // At 5.5 s note 43 is sounding (loop beats 1 to 2), so stopping must send its note-off as the
    // last message.
    sequencer.stop();
    const auto last = listener->all().back();
    EXPECT_FALSE(last.on);
    EXPECT_EQ(last.note, 43);
    renderSeconds(2.0);
    EXPECT_EQ(listener->ons().size(), 6u);
}

TEST_F(SequencerFixture, SetTimeWhilePlayingJumpsAndLengthFollowsTheLongestTrack)
{
    auto a = sequencer.newTrack("A");
    auto b = sequencer.newTrack("B");
    a->setMidiOutput(MidiEndpoint::virtualInput(&io));
    b->setMidiOutput(MidiEndpoint::virtualInput(&io));
    a->add(60, 100, MusicDuration(0), MusicDuration(1), 1);
    b->add(72, 100, MusicDuration(6), MusicDuration(2), 1);
    // The length is the latest note end over all tracks: track B's note at beat 6 lasting 2 beats
    // ends at 8.
    EXPECT_DOUBLE_EQ(sequencer.length(), 8.0);
    sequencer.setTempo(60);
    sequencer.play();
    renderSeconds(0.5);
    // At 0.5 s note 60 is still sounding. The jump cuts it and lands on beat 6, so note 72 sounds
    // at the current frame of 500 ms, not 6 s later.
    sequencer.setTime(6.0);
    renderSeconds(0.5);
    const auto ons = listener->ons();
    ASSERT_EQ(ons.size(), 2u);
    EXPECT_EQ(ons[1].note, 72);
    EXPECT_NEAR(msOf(ons[1].frame), 500.0, 3.0);
    // The first note was cut when the time jumped.
    EXPECT_FALSE(listener->all()[1].on);
    EXPECT_EQ(listener->all()[1].note, 60);
}

TEST(MidiSequencerFile, TracksAndTimeSignatureSurviveWritingAndLoading)
{
    MidiSequencer sequencer;
    sequencer.setTempo(90);
    auto piano = sequencer.newTrack("Piano");
    auto bass = sequencer.newTrack("Bass");
    piano->add(60, 70, MusicDuration(0), MusicDuration(1.5), 1);
    piano->add(64, 71, MusicDuration(0), MusicDuration(1.5), 1);
    bass->add(36, 80, MusicDuration(2.25), MusicDuration(0.75), 2);
    sequencer.addTimeSignatureEvent(0, 3, 4, 24, 8, true);
    // Serialises the tempo, tracks and time signature into file bytes that StandardMidiFile::read
    // must parse back to the same values.
    const QByteArray bytes = sequencer.genData();
    ASSERT_FALSE(bytes.isEmpty());
    auto contents = StandardMidiFile::read(bytes);
    ASSERT_TRUE(contents);
    EXPECT_NEAR(contents->tempo, 90.0, 0.01);
    ASSERT_EQ(contents->timeSignatures.size(), 1u);
    EXPECT_EQ(contents->timeSignatures[0].numerator, 3);
    EXPECT_EQ(contents->timeSignatures[0].denominator, 4);
    ASSERT_EQ(contents->tracks.size(), 2u);
    EXPECT_EQ(contents->tracks[0].name, "Piano");
    EXPECT_EQ(contents->tracks[1].name, "Bass");
    ASSERT_EQ(contents->tracks[1].notes.size(), 1u);
    const auto& n = contents->tracks[1].notes[0];
    EXPECT_EQ(n.noteNumber, 36);
    EXPECT_EQ(n.velocity, 80);
    EXPECT_EQ(n.channel, 2);
    EXPECT_DOUBLE_EQ(n.position.beats, 2.25);
    EXPECT_DOUBLE_EQ(n.duration.beats, 0.75);
}

TEST(MidiSequencerFile, MalformedBytesAreRefusedWithoutReadingPastTheEnd)
{
    MidiSequencer sequencer;
    sequencer.newTrack("Piano")->add(60, 70, MusicDuration(0), MusicDuration(1), 1);
    const QByteArray good = sequencer.genData();
    // Each cut ends the bytes inside a header, a chunk or just before the end, and each one must
    // be refused.
    for (int cut : {3, 13, 20, int(good.size()) - 3}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(StandardMidiFile::read(good.left(cut)));
    }
    QByteArray lying = good;
    lying[25] = char(0x7F); // a track chunk that claims far more bytes than there are
    EXPECT_FALSE(StandardMidiFile::read(lying));
    // Bytes that do not begin as a MIDI file are refused as well.
    EXPECT_FALSE(StandardMidiFile::read(QByteArray("RIFF0000WAVEfmt ")));
}

} // namespace
