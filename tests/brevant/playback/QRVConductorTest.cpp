/*
 * Tests the playback conductor: its six sequencer tracks and their MIDI routing, the levels it
 * gives the samplers in map and play-along modes, the tracks it writes from notes, chord lists and
 * index values, the metronome and count-off clicks, and how play, stop and audio route changes
 * drive the sequencer. The `ConductorTracks` fixture puts the shared rhythm settings back to a
 * known state before each test, because every track builder reads those settings. Most tests then
 * build tracks and read back their `QRVMIDINoteData`, or render audio and check the recorded
 * note-ons with `ons()`.
 */
#include "PlaybackTestSupport.h"

#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVPureChordMidi.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/audio/AudioSession.h"
#include "Platform/audio/MidiIO.h"
#include "Platform/audio/RtMidiBackEnd.h"

#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/MixerNode.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/audio/WetDryBlend.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/UserDefaults.h"
#include <QCoreApplication>
#include <thread>

using namespace playbacktest;

namespace {

QRVGlobalRhythmSettings& rhythm()
{
    return QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
}

class ConductorTracks : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The rhythm settings are process-wide and outlive each test, so every test starts from
        // 4/4 at 120 with all three metronome switches off. Click counts, beat positions and
        // tempos asserted below depend on this state.
        auto& r = rhythm();
        r.setTimeSignatureInt(0);
        r.setTempo(120);
        r.metronomeIsInHalfTime = false;
        r.metronomeCountOffIsOn = false;
        r.metronomeIsOn = false;
    }
    static std::shared_ptr<QRVMIDINoteData> note(int number, double position, double duration, int velocity = 90)
    {
        // Only number, velocity, position and duration are set; the channel is left at its default
        // because `makeTrack` assigns the channel of the target track.
        auto n = std::make_shared<QRVMIDINoteData>();
        n->noteNumber = quint8(number);
        n->velocity = quint8(velocity);
        n->position.beats = position;
        n->duration.beats = duration;
        return n;
    }
};

TEST_F(ConductorTracks, CreationMakesSixNamedTracksRoutedToTheEnginesInput)
{
    // The track order is fixed, so index `i` here matches the order of the names below. Until a
    // MIDI destination is chosen, every track plays into the engine's own virtual input.
    ASSERT_EQ(conductor->realSequencer->trackCount(), 6);
    const char* names[] = {"Piano", "Patterns", "Bass", "Drums", "Metronome", "Index"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(conductor->realSequencer->track(i)->name(), names[i]);
        EXPECT_EQ(conductor->realSequencer->track(i)->midiOutput().kind(), plat::MidiEndpoint::Kind::virtualInput);
    }
    EXPECT_EQ(conductor->midi->virtualInputUniqueID(), 2000000u);
    EXPECT_EQ(conductor->midi->virtualInputName(), "Brevant virtual input");
    // There are five sampler endpoints for six tracks. Endpoint 3 is named Metronome, yet its
    // note-on is recorded under "drums" on channel 13, so the clicks sound on the drums sampler.
    ASSERT_EQ(conductor->samplerEndpoints.size(), 5u);
    EXPECT_EQ(conductor->samplerEndpoints[3].name(), "Metronome");
    clearCalls();
    conductor->samplerEndpoints[3].deliver(plat::MidiEvent::noteOn(58, 90, 13));
    ASSERT_EQ(ons("drums").size(), 1u);
    EXPECT_EQ(ons("drums")[0].channel, 13);
    // A new conductor starts with output port 1 and the map sound set selected.
    EXPECT_EQ(conductor->curOutputPortIndex, 1);
    EXPECT_TRUE(conductor->curSoundsIsMap);
}

TEST_F(ConductorTracks, SetMapVolumesChangesOnlyWhatIsGiven)
{
    auto& s = QRVCondutorGlobalSettings::shared();
    const double bassBefore = s.mapBassVolume;
    // The bass node is set directly to 0.123, and later asserts prove that a -1 argument leaves
    // both the stored setting and the node alone.
    conductor->bassSampler->setVolume(0.123);
    conductor->setMapVolumes(-1, 0.5, -1, -1);
    // The 0.5 passed for the piano is stored as 0.9247, so the map level is not the raw argument.
    // It reaches the piano sampler because the map sounds are the current set.
    EXPECT_NEAR(s.mapPianoVolume, 0.9247, 0.0001);
    EXPECT_DOUBLE_EQ(s.mapBassVolume, bassBefore);
    EXPECT_NEAR(conductor->pianoSampler->getVolume(), 0.9247, 0.0001);
    EXPECT_NEAR(conductor->bassSampler->getVolume(), 0.123, 1e-6);
    conductor->setPlayAlongVolumes(-1, 0.05, -1, -1, 0.7, -1);
    EXPECT_DOUBLE_EQ(s.pianoVolume, 0.05);
    EXPECT_NEAR(conductor->pianoSampler->getVolume(), 0.05, 1e-6);
    // The fifth play-along argument sets the balance of the piano/drums wet-dry blend.
    EXPECT_NEAR(conductor->pianoDrumsDryWetMixer->balance(), 0.7, 1e-6);
}

TEST_F(ConductorTracks, LevelSetsReachTheNodesOnlyWhenTheModeChanges)
{
    auto& s = QRVCondutorGlobalSettings::shared();
    conductor->drumsSampler->setVolume(0.3);
    s.mapPianoVolume = 0.5;
    // The piano stays at 0.9 even though the stored map level is now 0.5. Levels are pushed to the
    // nodes only on a real change of mode, not on every call.
    conductor->selectMapSounds(true); // already the map set: nothing happens
    EXPECT_NEAR(conductor->pianoSampler->getVolume(), 0.9, 1e-6);
    conductor->selectMapSounds(false);
    EXPECT_NEAR(conductor->pianoSampler->getVolume(), s.pianoVolume, 1e-6);
    EXPECT_NEAR(conductor->drumsSampler->getVolume(), s.drumsVolume, 1e-6);
    EXPECT_NEAR(conductor->pianoDrumsDryWetMixer->balance(), s.reverbValue, 1e-6);
    // The drums are set to 0.3 again after the play-along switch overwrote them, to show that the
    // switch back to map sounds leaves them alone.
    conductor->drumsSampler->setVolume(0.3);
    conductor->selectMapSounds(true);
    EXPECT_NEAR(conductor->pianoSampler->getVolume(), 0.5, 1e-6);
    EXPECT_NEAR(conductor->drumsSampler->getVolume(), 0.3, 1e-6); // the map set leaves the drums
}

TEST_F(ConductorTracks, AllNotesOffSendsSixHundredFortyNoteOffsWithMidiOut)
{
    conductor->midi->openOutput(0);
    conductor->allNotesOff();
    // With MIDI out off, `allNotesOff` sends nothing even though a port is open.
    EXPECT_TRUE(midiOut->sentMessages().empty());
    QRVCondutorGlobalSettings::shared().midiOutIsOn = true;
    conductor->allNotesOff();
    const auto sent = midiOut->sentMessages();
    // 640 = 5 channels × 128 note numbers. For each note number a note-off goes to channels 1, 2,
    // 9, 0 and 13 in that order, so `sent[4]` closes note 0 on channel 13 and `sent[639]` closes
    // note 127 on channel 13.
    ASSERT_EQ(sent.size(), 640u);
    EXPECT_EQ(sent[0].bytes, (std::vector<quint8>{0x81, 0, 0}));
    EXPECT_EQ(sent[1].bytes, (std::vector<quint8>{0x82, 0, 0}));
    EXPECT_EQ(sent[2].bytes, (std::vector<quint8>{0x89, 0, 0}));
    EXPECT_EQ(sent[3].bytes, (std::vector<quint8>{0x80, 0, 0}));
    EXPECT_EQ(sent[4].bytes, (std::vector<quint8>{0x8D, 0, 0}));
    EXPECT_EQ(sent[639].bytes, (std::vector<quint8>{0x8D, 127, 0}));
}

TEST_F(ConductorTracks, IndexValuesAreEncodedAsNoteAndVelocityAndValuesBeyondMidiAreRefused)
{
    // Each value is encoded as note = value mod 128 and velocity = value / 128 + 1, so velocity is
    // never 0. For example, 13000 = 128·101 + 72 gives note 72 and velocity 102, and the largest
    // value, 16255 = 128·126 + 127, gives velocity 127.
    const struct {
        qint64 value;
        int note, velocity;
    } cases[] = {{0, 0, 1}, {127, 127, 1}, {128, 0, 2}, {13000, 72, 102}, {16255, 127, 127}};
    for (const auto& c : cases) {
        conductor->indexTrack->clear();
        ASSERT_TRUE(conductor->addIndexEvent(QRVConductor::index, c.value, 0, 4));
        const auto notes = conductor->indexTrack->getMIDINoteData();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].noteNumber, c.note) << c.value;
        EXPECT_EQ(notes[0].velocity, c.velocity) << c.value;
        EXPECT_EQ(notes[0].channel, 14);
        // Decoding gives the value back.
        EXPECT_EQ(notes[0].noteNumber + 128 * (notes[0].velocity - 1), c.value);
    }
    conductor->indexTrack->clear();
    // 16256 would need velocity 128 and -1 has no encoding, so both are refused and the track gets
    // no event.
    EXPECT_FALSE(conductor->addIndexEvent(QRVConductor::index, 16256, 0, 4));
    EXPECT_FALSE(conductor->addIndexEvent(QRVConductor::index, -1, 0, 4));
    EXPECT_TRUE(conductor->indexTrack->isEmpty());
}

TEST_F(ConductorTracks, TranspositionMovesAllButDrumsAndPianoNotesLastAtLeastAFifthOfABeat)
{
    QRVCondutorGlobalSettings::shared().transposition = 2;
    const auto chord =
        conductor->makeTrack({note(60, 0, 1), note(64, 0, 0.03), note(67, 0, 1), note(126, 0, 1)}, QRVConductor::piano)
            ->getMIDINoteData();
    // With a transposition of +2, note 126 would become 128 and is dropped, while 60, 64 and 67
    // become 62, 66 and 69.
    ASSERT_EQ(chord.size(), 3u); // 126 + 2 is beyond MIDI: not written
    EXPECT_EQ(chord[0].noteNumber, 62);
    EXPECT_EQ(chord[1].noteNumber, 66);
    EXPECT_EQ(chord[2].noteNumber, 69);
    // The 0.03-beat piano note is lengthened to 0.05 beats.
    EXPECT_DOUBLE_EQ(chord[1].duration.beats, 0.05);
    EXPECT_EQ(chord[0].channel, 1);
    const auto drums = conductor->makeTrack({note(36, 0, 0.03)}, QRVConductor::drums)->getMIDINoteData();
    ASSERT_EQ(drums.size(), 1u);
    // Drum notes are neither transposed nor lengthened, and they go to channel 9.
    EXPECT_EQ(drums[0].noteNumber, 36);
    EXPECT_DOUBLE_EQ(drums[0].duration.beats, 0.03);
    EXPECT_EQ(drums[0].channel, 9);
}

TEST_F(ConductorTracks, ChordListPutsTheBassApartAndStartsOnItsFirstChord)
{
    QRVGlobalMusicSettings::sharedGlobalMusicSettings()->useBassInVoicings = true;
    QRVCondutorGlobalSettings::shared().transposition = 2;
    QRVPureChordMidiList list;
    // 3840 ticks make one 4/4 bar, four beats of 960 ticks each.
    auto chord = std::make_shared<QRVPureChordMidi>("48-60-64", 3840, 0); // a whole 4/4 bar
    list.list.push_back(chord);
    conductor->loadChordTracks(QRVConductor::piano, list, {0}, 0, -1);
    const auto bass = conductor->bassTrack->getMIDINoteData();
    const auto piano = conductor->pianoTrack->getMIDINoteData();
    ASSERT_EQ(bass.size(), 1u);
    // With `useBassInVoicings` on, the lowest note goes to the bass track: 48 + 2 = 50, at
    // velocity 80 on channel 2. The two upper notes stay on the piano, transposed to 62 and 66.
    EXPECT_EQ(bass[0].noteNumber, 50);
    EXPECT_EQ(bass[0].channel, 2);
    EXPECT_EQ(bass[0].velocity, 80);
    EXPECT_DOUBLE_EQ(bass[0].duration.beats, 4.0);
    EXPECT_DOUBLE_EQ(bass[0].position.beats, 0.0); // no empty bar before it
    ASSERT_EQ(piano.size(), 2u);
    EXPECT_EQ(piano[0].noteNumber, 62);
    EXPECT_EQ(piano[1].noteNumber, 66);
    EXPECT_EQ(piano[0].velocity, 70);
    // Piano chord notes are cut 0.0025 beat short of the chord's length, while the bass keeps the
    // full 4 beats.
    EXPECT_DOUBLE_EQ(piano[0].duration.beats, 4.0 - 0.0025);
    // Index: one event for the chord, then the end marker 32 sixteenths on.
    const auto index = conductor->indexTrack->getMIDINoteData();
    ASSERT_EQ(index.size(), 2u);
    EXPECT_DOUBLE_EQ(index[0].position.beats, 0.0);
    // The end marker is note 72 at velocity 102, the encoding of 13000 in the table above.
    EXPECT_EQ(index[1].noteNumber, 72);
    EXPECT_DOUBLE_EQ(index[1].position.beats, 1.0 + 8.0);
}

TEST_F(ConductorTracks, EmptyChordListStillGetsItsEndMarker)
{
    conductor->loadChordTracks(QRVConductor::piano, QRVPureChordMidiList(), {}, 0, -1);
    EXPECT_TRUE(conductor->pianoTrack->isEmpty());
    EXPECT_TRUE(conductor->bassTrack->isEmpty());
    const auto index = conductor->indexTrack->getMIDINoteData();
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].noteNumber, 72);
    EXPECT_EQ(index[0].velocity, 102);
    // With no chords the end marker still comes, at beat 8 here against beat 9 after a one-bar
    // chord.
    EXPECT_DOUBLE_EQ(index[0].position.beats, 8.0);
}

// A chord list (the history staff's playback, a lead sheet played as
// voicings) opened with a bar of silence: at 120 bpm two seconds passed
// between pressing play and the first chord or click. It starts on the
// count-off when it is on, else on the first chord.
TEST_F(ConductorTracks, RegressionChordListOpenedWithAnEmptyBar)
{
    auto& r = rhythm();
    r.metronomeBarsCountOff = 1;
    r.metronomeMidiVol = 100;
    const struct {
        bool countOff;
        double firstSoundSeconds, firstChordSeconds;
    } cases[] = {{false, 0.0, 0.0}, {true, 0.0, 2.0}};
    for (const auto& c : cases) {
        r.metronomeCountOffIsOn = c.countOff;
        QRVPureChordMidiList list;
        for (int i = 0; i < 2; ++i) {
            auto chord = std::make_shared<QRVPureChordMidi>("48-60-64", 1920, i); // two beats each
            chord->startInTicks = 1920 * i;
            list.list.push_back(chord);
        }
        conductor->loadChordTracks(QRVConductor::piano, list, {0, 1}, 0, -1);
        clearCalls();
        // Times are measured from the frames the engine had already rendered, so each case is
        // timed from its own press of play.
        const double start = double(conductor->soundEngine().renderedFrames()) / rate();
        QRVPlayAlongMaster::shared()->play(false); // as the history staff plays
        render(4.5);
        conductor->midi->removeAllListeners();
        conductor->stop();
        const auto sounds = ons();
        const auto chords = ons("piano");
        ASSERT_FALSE(sounds.empty()) << c.countOff;
        ASSERT_FALSE(chords.empty()) << c.countOff;
        EXPECT_NEAR(double(sounds[0].frame) / rate() - start, c.firstSoundSeconds, 0.003) << c.countOff;
        EXPECT_NEAR(double(chords[0].frame) / rate() - start, c.firstChordSeconds, 0.003) << c.countOff;
    }
}

TEST_F(ConductorTracks, CountOffClicksAccentTheBarAndHalfTimeSilencesTheOthers)
{
    auto& r = rhythm();
    r.metronomeCountOffIsOn = true;
    r.metronomeBarsCountOff = 2;
    r.metronomeMidiVol = 120;
    conductor->rebuildMetronomeTrack();
    auto clicks = conductor->metronomeTrack->getMIDINoteData();
    // Two count-off bars of 4/4 give 8 clicks, one per beat on channel 13. The first beat of each
    // bar is the accent: note 61 at velocity 118. The other beats are note 58 at 96, both derived
    // from a metronome volume of 120.
    ASSERT_EQ(clicks.size(), 8u);
    const int expected[] = {61, 58, 58, 58, 61, 58, 58, 58};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(clicks[std::size_t(i)].noteNumber, expected[i]);
        EXPECT_EQ(clicks[std::size_t(i)].velocity, i % 4 == 0 ? 118 : 96);
        EXPECT_DOUBLE_EQ(clicks[std::size_t(i)].position.beats, double(i));
        EXPECT_EQ(clicks[std::size_t(i)].channel, 13);
    }
    r.metronomeIsInHalfTime = true;
    conductor->rebuildMetronomeTrack();
    clicks = conductor->metronomeTrack->getMIDINoteData();
    ASSERT_FALSE(clicks.empty());
    for (const auto& c : clicks)
        EXPECT_EQ(c.velocity == 0, c.noteNumber == 58);
}

TEST_F(ConductorTracks, MetronomeClicksFollowTheSequenceToItsEnd)
{
    auto& r = rhythm();
    r.metronomeIsOn = true;
    conductor->resetSequence();
    // `resetSequence` first empties the tracks, so the 6-beat piano note alone sets the sequence
    // length.
    conductor->pianoTrack->add(60, 70, plat::MusicDuration(0), plat::MusicDuration(6), 1);
    conductor->rebuildMetronomeTrack();
    const auto clicks = conductor->metronomeTrack->getMIDINoteData();
    // A 6-beat sequence gets 6 clicks, and click 4 is the accent that opens bar 2.
    ASSERT_EQ(clicks.size(), 6u);
    EXPECT_EQ(clicks[4].noteNumber, 61);
}

TEST_F(ConductorTracks, MidiDestinationIsOnlyRecordedWhileMidiOutIsOff)
{
    // While MIDI out is off, the port index is recorded, but the tracks stay on the virtual input
    // and no destination is opened.
    EXPECT_TRUE(conductor->connectOutputToMidiDestination(0));
    EXPECT_EQ(conductor->curOutputPortIndex, 0);
    EXPECT_EQ(conductor->pianoTrack->midiOutput().kind(), plat::MidiEndpoint::Kind::virtualInput);
    EXPECT_TRUE(midiOut->openDestinations().empty());

    QRVCondutorGlobalSettings::shared().midiOutIsOn = true;
    EXPECT_TRUE(conductor->connectOutputToMidiDestination(1));
    EXPECT_EQ(conductor->pianoTrack->midiOutput().kind(), plat::MidiEndpoint::Kind::destination);
    EXPECT_EQ(conductor->pianoTrack->midiOutput().destinationIndex(), 1);
    // The index track stays on the virtual input even when the other tracks go to a destination.
    EXPECT_EQ(conductor->indexTrack->midiOutput().kind(), plat::MidiEndpoint::Kind::virtualInput);

    // A number beyond the list keeps the previous destination.
    EXPECT_TRUE(conductor->connectOutputToMidiDestination(7));
    EXPECT_EQ(conductor->curOutputPortIndex, 1);
    EXPECT_EQ(conductor->drumsTrack->midiOutput().destinationIndex(), 1);
}

TEST(ConductorMidiOut, MissingDestinationKeepsTheSoundOnTheSamplersAndSaysSo)
{
    // With the audio driver set to "none" and the shared settings reset, MIDI out is switched on
    // both in the settings object and in the stored user defaults before the conductor is built.
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    QRVCondutorGlobalSettings::resetShared();
    QRVCondutorGlobalSettings::shared().midiOutIsOn = true;
    plat::UserDefaults::standard().setBool("midiOutIsOn", true);
    plat::ConsoleCapture console;
    // No destination at all: port 1 (the start value) does not exist.
    QRVConductor conductor(std::make_unique<plat::InProcessMidiBackEnd>());
    // The in-process back end offers no destination, so the start port 1 cannot be opened. The
    // tracks stay on the samplers and a console line reports it.
    EXPECT_EQ(conductor.pianoTrack->midiOutput().kind(), plat::MidiEndpoint::Kind::virtualInput);
    EXPECT_TRUE(console.contains("MIDI destination 1 is not available: playing on the samplers"));
}

TEST_F(ConductorTracks, PlayAndStopKeepTheirFlagsAndStopMarksTheLeadSheetForRebuilding)
{
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    sss.needsToRecalcFormBeforePlaying = false;
    sss.needsToRecreateMidiGrooves = false;
    conductor->stop();
    // A stop while nothing is playing does not set the rebuild flag.
    EXPECT_FALSE(sss.needsToRecalcFormBeforePlaying);
    conductor->play(true);
    EXPECT_TRUE(conductor->sequenceIsPlaying);
    EXPECT_TRUE(conductor->realSequencer->isLooping());
    EXPECT_DOUBLE_EQ(conductor->realSequencer->tempo(), 120.0);
    // `play` switches to the play-along sound set and applies the looping flag and the current
    // tempo to the sequencer.
    EXPECT_FALSE(conductor->curSoundsIsMap);
    conductor->play(false); // a second play rewinds, changes nothing else
    EXPECT_TRUE(conductor->realSequencer->isLooping());
    conductor->stop();
    EXPECT_FALSE(conductor->sequenceIsPlaying);
    // Stopping a playing sequence sets both lead-sheet flags, so the form and grooves are rebuilt
    // before the next play.
    EXPECT_TRUE(sss.needsToRecalcFormBeforePlaying);
    EXPECT_TRUE(sss.needsToRecreateMidiGrooves);
}

TEST_F(ConductorTracks, ACompoundMeterPlaysAtTheQuarterNoteTempoItsTracksWereWrittenAt)
{
    auto& r = rhythm();
    r.setTimeSignatureInt(3); // 6/8: the tempo counts eighths
    r.setTempo(180);
    // In 6/8 the tempo counts eighths, so 180 becomes 90 quarters. The tracks are written in
    // quarter-note beats, so the sequencer must run at 90.
    ASSERT_DOUBLE_EQ(r.tempoInQuarters(), 90.0);
    conductor->play(false);
    EXPECT_DOUBLE_EQ(conductor->realSequencer->tempo(), 90.0);
    conductor->stop();
}

TEST_F(ConductorTracks, RouteChangeWithNothingPlayingReloadsWithoutStartingTheSequence)
{
    // The engine is started and the piano preset reloaded, but with nothing playing the sequence
    // is not started.
    conductor->reloadSamplersAfterRouteChange();
    EXPECT_FALSE(conductor->sequenceIsPlaying);
    EXPECT_TRUE(conductor->soundEngine().isRunning());
    EXPECT_EQ(conductor->pianoSampler->loadedProgram(), 0);
    conductor->soundEngine().stop();
}

TEST_F(ConductorTracks, ARouteChangePostedOnAnyThreadIsHandledOnTheMainThread)
{
    conductor->pianoTrack->add(60, 70, plat::MusicDuration(0), plat::MusicDuration(1), 1);
    conductor->play(true);
    // The fixture's engine is not running even while a sequence is playing, so the route change is
    // the only thing that can start it.
    EXPECT_FALSE(conductor->soundEngine().isRunning());
    std::thread([] { plat::AudioSession::shared().postRouteChange(); }).join();
    // A route change posted from another thread is queued and takes effect only when the main
    // thread processes its events.
    EXPECT_FALSE(conductor->soundEngine().isRunning()); // nothing happens off the main thread
    QCoreApplication::processEvents();
    EXPECT_TRUE(conductor->soundEngine().isRunning());
    EXPECT_TRUE(conductor->sequenceIsPlaying);
    // After the route change the sequence restarts from the start without looping, even though it
    // was started with looping on.
    EXPECT_FALSE(conductor->realSequencer->isLooping()); // played again from the start, not looping
    conductor->stop();
    conductor->soundEngine().stop();
}

TEST(ConductorSoundSets, EachSamplerLoadsItsPresetOfTheInstalledBank)
{
    qputenv("BREVANT_AUDIO_DRIVER", "none");
    QRVCondutorGlobalSettings::resetShared();
    QRVConductor conductor(std::make_unique<plat::InProcessMidiBackEnd>());
    // Each sampler loads its own preset: piano program 0, bass 33, drums bank 128 and patterns 4.
    EXPECT_EQ(conductor.pianoSampler->loadedProgram(), 0);
    EXPECT_EQ(conductor.bassSampler->loadedProgram(), 33);
    EXPECT_EQ(conductor.drumsSampler->loadedBank(), 128);
    EXPECT_EQ(conductor.patternsSampler->loadedProgram(), 4);
    // A load that fails returns false and leaves the sampler on its previous program.
    EXPECT_FALSE(conductor.loadSoundSet(*conductor.bassSampler, "basses2", 7));
    EXPECT_EQ(conductor.bassSampler->loadedProgram(), 33); // a failed load keeps the sound
    EXPECT_TRUE(conductor.loadSoundSet(*conductor.drumsSampler, "drumssampler", 4));
}

} // namespace

// Without a back end of its own the conductor opens the system's MIDI under
// the program's client name (the platform's default names no product).
TEST(QRVConductorMidiNames, TheSystemBackEndCarriesTheProgramsClientName)
{
    // This environment variable keeps JACK from starting a server when the system MIDI back end
    // opens.
    qputenv("JACK_NO_START_SERVER", "1");
    auto conductor = std::make_shared<QRVConductor>();
    // The default constructor builds its own system back end, which the cast checks for.
    auto* system = dynamic_cast<plat::RtMidiBackEnd*>(&conductor->midi->backEnd());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->clientName(), "Brevant");
    EXPECT_EQ(conductor->midi->virtualInputName(), "Brevant virtual input");
}
