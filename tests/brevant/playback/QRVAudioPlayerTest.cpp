/*
 * Tests the chord player against the samplers the base fixture records, plus the chord-text reader
 * and the voicing info it plays from. In the fixture, work the player would run later is queued
 * instead of run, and it runs only when a test calls runQueued. The sound engine is stopped, so
 * timed playback moves only when a test calls clockTick, one tick per call. Most tests compare the
 * recorded note-ons and note-offs, or the bytes the in-process MIDI back end received, with the
 * values worked out for a given chord text.
 */
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVAudioPlayer.h"
#include "Brevant/playback/QRVPureChordMidi.h"
#include "Brevant/songs/QRVEnhanceVoicingInfo.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/foundation/Console.h"

#include <QTimer>
#include <set>

using namespace playbacktest;

namespace {

// Each test gets a player on the fixture's conductor, the engine stopped, a recording scheduler
// and rolled chords off, so a struck chord sounds at once unless a test turns rolling back on.
class ChordPlayer : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        player = std::make_unique<QRVAudioPlayer>();
        conductor->soundEngine().stop(); // offline from here: the tests drive time
        // The delay is kept only so tests can check it; nothing waits for it. A rolled chord's
        // late notes therefore stay silent until runQueued.
        player->scheduler = [this](double seconds, std::function<void()> work) {
            queued.push_back({seconds, std::move(work)});
        };
        // Without this, playMidiString would roll chords at random and queue their upper notes,
        // and the struck-chord expectations would change from draw to draw.
        QRVCondutorGlobalSettings::shared().rollChordsEnabled = false;
    }
    // Runs every queued piece of work in the order it was queued, whatever its delay, then empties
    // the queue so a second call runs nothing twice.
    void runQueued()
    {
        for (auto& q : queued)
            q.second();
        queued.clear();
    }
    // Note-ons as (sampler, note, velocity, channel), without the frame, so a whole chord compares
    // in one EXPECT_EQ whatever the sample clock read.
    std::vector<std::tuple<QString, int, int, int>> played() const
    {
        std::vector<std::tuple<QString, int, int, int>> result;
        for (const auto& c : ons())
            result.emplace_back(c.sampler, c.note, c.velocity, c.channel);
        return result;
    }
    std::unique_ptr<QRVAudioPlayer> player;
    std::vector<std::pair<double, std::function<void()>>> queued;
};

// No fixture here: this test builds its own conductor with a back end that offers no destinations.
// It has no TearDown, so it stops the engine and clears the shared conductor itself at the end.
TEST(ChordPlayerStart, CreatingThePlayerStartsTheSoundEngineSilentWithoutADevice)
{
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    QRVCondutorGlobalSettings::resetShared();
    auto conductor = std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>());
    QRVConductor::setShared(conductor);
    plat::ConsoleCapture console;
    QRVAudioPlayer player;
    EXPECT_TRUE(conductor->soundEngine().isRunning());
    EXPECT_TRUE(conductor->soundEngine().isSilent());
    EXPECT_TRUE(console.contains("No audio device: playing silently"));
    // Playing a chord into the silent output must go through like any other: the test passes only
    // if this call returns.
    player.playMidiString("48-60-64-67"); // plays into the silent output
    conductor->soundEngine().stop();
    QRVConductor::setShared(nullptr);
}

TEST_F(ChordPlayer, StruckChordSoundsBassDoublingAndPianoThenStopsAfterTheOffTimer)
{
    player->playMidiString("48-60-64-67");
    using T = std::tuple<QString, int, int, int>;
    // For "48-60-64-67" the first part is the bass: the bass sampler plays 48 on channel 2 at 80,
    // and the piano doubles it an octave up, 60, more softly at 60. The remaining parts, 60, 64
    // and 67, go to the piano on channel 1 at 70.
    EXPECT_EQ(played(),
              (std::vector<T>{T{"bass", 48, 80, 2}, T{"piano", 60, 60, 1}, T{"piano", 60, 70, 1}, T{"piano", 64, 70, 1},
                              T{"piano", 67, 70, 1}}));
    ASSERT_TRUE(player->offTimerIsArmed());
    EXPECT_EQ(player->OffTimer->interval(), 3500);
    clearCalls();
    player->allNotesOffByTimer();
    EXPECT_FALSE(player->offTimerIsArmed());
    // The timer releases every note from 20 to 100 inclusive on each sampler, 81 notes, not only
    // the four that were played.
    EXPECT_EQ(offs("piano").size(), 81u);
    EXPECT_EQ(offs("bass").size(), 81u);
    EXPECT_EQ(offs("piano").front().note, 20);
    EXPECT_EQ(offs("piano").back().note, 100);
}

// The engine's random draws are seeded in SetUp, so these 40 tries give the same result on every
// run. A bass of 40 comes out sometimes as 40 and sometimes as 52, while 43 always stays 43.
TEST_F(ChordPlayer, ALowBassMayRiseAnOctaveAndAHigherOneNever)
{
    std::set<int> bassOf40, bassOf43;
    for (int i = 0; i < 40; ++i) {
        clearCalls();
        player->playMidiString("40-55");
        bassOf40.insert(ons("bass").front().note);
        clearCalls();
        player->playMidiString("43-55");
        bassOf43.insert(ons("bass").front().note);
    }
    EXPECT_EQ(bassOf40, (std::set<int>{40, 52}));
    EXPECT_EQ(bassOf43, (std::set<int>{43}));
}

// The table pins the edges of the rule: 126 up 2 gives 0, 127 up 2 stays 127, 60 up 2 gives 62, 2
// down 2 gives 0 and 3 down 2 gives 1.
TEST_F(ChordPlayer, TranspositionRuleKeepsNotesInsideMidi)
{
    auto& t = QRVCondutorGlobalSettings::shared().transposition;
    const struct {
        qint64 transposition;
        quint8 in, out;
    } cases[] = {{2, 126, 0}, {2, 127, 127}, {2, 60, 62}, {0, 5, 5}, {-2, 2, 0}, {-2, 3, 1}};
    for (const auto& c : cases) {
        t = c.transposition;
        // The note is cast to int because a quint8 would be streamed as a character.
        EXPECT_EQ(QRVAudioPlayer::transposedNote(c.in), c.out) << c.transposition << " " << int(c.in);
    }
}

// With MIDI out on, the chord first sends note-offs for notes 20 to 100 on two channels, 81 × 2 =
// 162 messages, and then four note-ons. They are the bass on status 0x92, then on 0x91 the
// doubling, 60 and 64, all three at velocity 70.
TEST_F(ChordPlayer, MidiOutSendsTheChordAndOneHundredSixtyTwoNoteOffs)
{
    QRVCondutorGlobalSettings::shared().midiOutIsOn = true;
    // Opens destination 1 of the two that the fixture's back end offers.
    conductor->midi->openOutput(1);
    player->playMidiString("48-60-64");
    auto sent = midiOut->sentMessages();
    ASSERT_EQ(sent.size(), 162u + 4u);
    EXPECT_EQ(sent[162].bytes, (std::vector<quint8>{0x92, 48, 80}));
    EXPECT_EQ(sent[163].bytes, (std::vector<quint8>{0x91, 60, 70}));
    EXPECT_EQ(sent[164].bytes, (std::vector<quint8>{0x91, 60, 70}));
    EXPECT_EQ(sent[165].bytes, (std::vector<quint8>{0x91, 64, 70}));
    // The note-offs go note by note from 20 upward, with channel status 0x81 before 0x82 for each
    // note.
    EXPECT_EQ(sent[0].bytes, (std::vector<quint8>{0x81, 20, 0}));
    EXPECT_EQ(sent[1].bytes, (std::vector<quint8>{0x82, 20, 0}));
    EXPECT_TRUE(ons().empty()); // the samplers stay silent
    // playNote still uses the samplers.
    player->playNote(62, 90, 1, false);
    EXPECT_EQ(ons("piano").size(), 1u);
}

// A rolled chord sounds the bass and its piano doubling at once and queues the three upper parts
// at 0, one gap and two gaps. Rolled chords arm no off timer.
TEST_F(ChordPlayer, RolledChordQueuesItsNotesAtTheGapAndArmsNoTimer)
{
    player->playNotesRolled("48-60-64-67", 0.04);
    EXPECT_EQ(ons("bass").size(), 1u);
    EXPECT_EQ(ons("piano").size(), 1u); // the doubling comes at once
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_DOUBLE_EQ(queued[0].first, 0.0);
    EXPECT_DOUBLE_EQ(queued[1].first, 0.04);
    EXPECT_DOUBLE_EQ(queued[2].first, 0.08);
    runQueued();
    EXPECT_EQ(ons("piano").size(), 4u);
    EXPECT_FALSE(player->offTimerIsArmed());
}

TEST_F(ChordPlayer, RegressionTheLateNotesOfARolledChordStopWithTheNextChordAndWithThePlayer)
{
    // A chord touched while the last one was still rolling: its late notes
    // sounded over the new chord, and once the player had gone they still
    // played on whatever player came next.
    player->playNotesRolled("48-60-64-67", 0.04);
    // The first roll's work is moved aside so it can be run after the next chord has struck. The
    // queue is cleared again because a moved-from vector's contents are not specified.
    auto firstRoll = std::move(queued);
    queued.clear();
    player->playMidiString("50-62-65");
    clearCalls();
    for (auto& q : firstRoll)
        q.second();
    EXPECT_TRUE(ons().empty()) << "a note of the earlier roll sounded over the next chord";

    player->playNotesRolled("48-60-64-67", 0.04);
    ASSERT_EQ(queued.size(), 3u);
    // The player is destroyed while its rolled notes are still queued; running that work
    // afterwards must sound nothing.
    player.reset();
    clearCalls();
    runQueued();
    EXPECT_TRUE(ons().empty()) << "a rolled note sounded after its player had gone";
}

// With rolling on, "48-60-64" either strikes at once and queues nothing, or rolls and queues its
// two upper parts, the second at one gap. 300 seeded tries are enough to meet each of the five
// gaps.
TEST_F(ChordPlayer, RollingChoosesOneOfTheFiveGaps)
{
    QRVCondutorGlobalSettings::shared().rollChordsEnabled = true;
    std::set<double> gaps;
    for (int i = 0; i < 300; ++i) {
        queued.clear();
        player->playMidiString("48-60-64");
        if (queued.size() == 2)
            gaps.insert(queued[1].first);
    }
    EXPECT_EQ(gaps, (std::set<double>{0.01, 0.02, 0.04, 0.07, 0.09}));
}

// The empty text plays nothing. In "50-x-62-300" only 50 and 62 are read: the bass plays 50, and
// the piano plays the doubling 62 and then the part 62, so entry 1 is the chord's own note.
TEST_F(ChordPlayer, MalformedChordTextsPlayOnlyTheirNumbers)
{
    player->playMidiString("");
    EXPECT_TRUE(ons().empty());
    player->playMidiString("50-x-62-300");
    ASSERT_EQ(ons("piano").size(), 2u);
    EXPECT_EQ(ons("piano")[1].note, 62);
}

// The upper parts " 64" and "67 " each read as 0, so the piano plays the doubling 60, the part 60,
// then 0 and 0. The chord reader tested below reads such parts as 60 instead.
TEST_F(ChordPlayer, ARolledPartWithBlanksAroundItsDigitsCountsAsNoteZero)
{
    player->playNotesRolled("48-60- 64-67 ", 0.04);
    ASSERT_EQ(queued.size(), 3u);
    runQueued();
    std::vector<int> piano;
    for (const auto& c : ons("piano"))
        piano.push_back(c.note);
    EXPECT_EQ(piano, (std::vector<int>{60, 60, 0, 0}));
}

// Even with the piano volume at 5, every velocity stays at 1 or more. The bass plays 120; its
// doubling, 132, lies outside MIDI and is dropped, so the piano plays only 124.
TEST_F(ChordPlayer, ExtremeValuesNeverReachTheSamplersOutsideMidi)
{
    auto& s = QRVCondutorGlobalSettings::shared();
    s.pianoNoteVolume = 5;
    player->playMidiString("120-124");
    for (const auto& c : ons()) {
        EXPECT_LE(c.note, 127);
        EXPECT_GE(c.velocity, 1);
    }
    EXPECT_EQ(ons("bass").front().note, 120);
    EXPECT_EQ(ons("piano").size(), 1u); // 120 + 12 is beyond MIDI: no doubling
}

// The note on channel 1 is kept once under the key 1 × 128 + 60 = 188, however often it was
// started, so stopNotes releases it once.
TEST_F(ChordPlayer, SameNoteMarkedTwiceIsReleasedOnce)
{
    player->playNote(60, 90, 1, false);
    player->playNote(60, 90, 1, false);
    EXPECT_EQ(player->notesOnArray, (std::vector<qint64>{1 * 128 + 60}));
    player->stopNotes(1);
    EXPECT_TRUE(player->notesOnArray.empty());
    EXPECT_FALSE(player->channelNotesOnArray[1].notesOnArray[60]);
    EXPECT_EQ(offs("piano").size(), 1u);
}

// At 5/120 s per tick, 8 ticks make 1/3 s. The seven degrees from 48 go up to 60 and back down, 15
// notes at ticks 0, 8, … 112. The clock stops at tick 120.
TEST_F(ChordPlayer, ScaleUpAndDownPlaysFifteenNotesEveryEightTicksThenStops)
{
    player->playScale({0, 2, 4, 5, 7, 9, 11}, true);
    EXPECT_FLOAT_EQ(player->mClock->tick80, 5.0f / 120.0f); // 8 ticks = 1/3 s
    ASSERT_TRUE(player->mClock->isTicking());
    std::vector<std::pair<int, int>> startedAt; // (tick, note)
    // The bound of 130 ends the loop even if the clock never stops.
    for (int tick = 0; tick <= 130 && player->mClock->isTicking(); ++tick) {
        clearCalls();
        player->clockTick();
        for (const auto& c : ons("piano"))
            startedAt.push_back({tick, c.note});
        if (!player->mClock->isTicking()) {
            EXPECT_EQ(tick, 15 * 8); // 1/3 s after the last note starts
            break;
        }
    }
    EXPECT_FALSE(player->mClock->isTicking());
    const int expected[] = {48, 50, 52, 53, 55, 57, 59, 60, 59, 57, 55, 53, 52, 50, 48};
    ASSERT_EQ(startedAt.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(startedAt[std::size_t(i)].first, 8 * i);
        EXPECT_EQ(startedAt[std::size_t(i)].second, expected[i]);
    }
}

TEST_F(ChordPlayer, CountOffClicksOnItsBeatsBeforeTheFirstNote)
{
    // At 60 per minute a tick lasts 5/60 s, so 12 ticks make one second. Four count-off clicks
    // (note 37, channel 9) come at ticks 0, 12, 24 and 36, then the notes at 48 and 72. The 0 at
    // tick 60 is a rest.
    player->playSequence("60 0 62", "12", 4, 0, false, 60.0f);
    EXPECT_FLOAT_EQ(player->mClock->tick80, 5.0f / 60.0f);
    std::vector<int> clickTicks, noteTicks;
    for (int tick = 0; tick < 100 && player->mClock->isTicking(); ++tick) {
        clearCalls();
        player->clockTick();
        for (const auto& c : ons()) {
            if (c.note == 37 && c.channel == 9)
                clickTicks.push_back(tick);
            else if (c.sampler == "piano")
                noteTicks.push_back(tick);
        }
    }
    EXPECT_EQ(clickTicks, (std::vector<int>{0, 12, 24, 36})); // 0, 1, 2 and 3 s
    EXPECT_EQ(noteTicks, (std::vector<int>{48, 72}));         // the rest plays nothing
}

TEST_F(ChordPlayer, MetronomeClicksEveryBeatUntilTheLastSetStarts)
{
    // At 120 per minute a tick lasts 5/120 s, so a beat of 0.5 s takes 12 ticks. The three sets
    // start at ticks 0, 24 and 48, and the clicks run until the last set starts: ticks 0, 12, 24,
    // 36 and 48.
    player->playSequence("60 62 64", "24", 0, 0, true, 120.0f);
    std::vector<int> clickTicks;
    for (int tick = 0; tick < 200 && player->mClock->isTicking(); ++tick) {
        clearCalls();
        player->clockTick();
        for (const auto& c : ons("drums"))
            if (c.note == 37)
                clickTicks.push_back(tick);
    }
    EXPECT_EQ(clickTicks, (std::vector<int>{0, 12, 24, 36, 48}));
}

// Each part that cannot be read becomes 60, and an empty text gives a single 60. startInTicks is 0
// whatever the second argument, and noteIndex takes the third.
TEST(QRVPureChordMidi, ReadsEveryPartAndUnreadablePartsAsSixty)
{
    const std::pair<QString, std::vector<qint64>> cases[] = {{"40-52-55-59-64", {40, 52, 55, 59, 64}},
                                                             {"40-x-55", {40, 60, 55}},
                                                             {"", {60}}};
    for (const auto& [text, midis] : cases)
        EXPECT_EQ(QRVPureChordMidi(text, 960, 3).midis, midis) << text.toStdString();
    QRVPureChordMidi chord("48-60", 1920, 7);
    EXPECT_EQ(chord.startInTicks, 0);
    EXPECT_EQ(chord.noteIndex, 7);
}

// A part with a blank before or after its digits reads as 60, while a leading plus sign reads as
// the number.
TEST(QRVPureChordMidi, APartWithBlanksAroundItsDigitsReadsAsSixty)
{
    const std::pair<QString, std::vector<qint64>> cases[] = {{"40- 52-55", {40, 60, 55}},
                                                             {"40-52 -55", {40, 60, 55}},
                                                             {"40-+52-55", {40, 52, 55}},
                                                             {" -55", {60, 55}}};
    for (const auto& [text, midis] : cases)
        EXPECT_EQ(QRVPureChordMidi(text, 960, 3).midis, midis) << text.toStdString();
    QRVPureChordMidi chord("48-60", 1920, 7);
    EXPECT_EQ(chord.startInTicks, 0);
    EXPECT_EQ(chord.noteIndex, 7);
}

// An empty info gives an empty text and a highest note of 0. With notes set, the text joins them
// with dashes.
TEST(QRVEnhanceVoicingInfo, ChordTextAndHighestNote)
{
    QRVEnhanceVoicingInfo info;
    EXPECT_EQ(info.midiString(), "");
    EXPECT_EQ(info.highestMidi(), 0);
    info.midis = {43, 59, 64, 65};
    EXPECT_EQ(info.midiString(), "43-59-64-65");
    EXPECT_EQ(info.highestMidi(), 65);
}

TEST(QRVEnhanceVoicingInfo, ExactNotesAreTheVeryNotesSpelledAsThePairsDegrees)
{
    // Called so that the shared catalogue exists before the stored pairs are read.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    ASSERT_FALSE(pairs.empty());
    QRVEnhanceVoicingInfo info;
    info.pairCatID = pairs.front().catMID;
    info.rootMidiMod12 = 2; // D
    info.midis = {38, 50, 62};
    const auto notes = info.exactNotes();
    ASSERT_EQ(notes.size(), 3u);
    // Every note is a D, so each exact note keeps its own midi number and is spelled as the root
    // degree, "D".
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(notes[j].midi, info.midis[j]);
        EXPECT_EQ(notes[j].snn.letterSAcc, "D"); // the root degree
    }
    EXPECT_EQ(info.degreeNotes().size(), 3u);
}

} // namespace
