// A whole song over the shipped grooves: the drums of the groove form, the
// bass line fitted to every chord and the piano hits voiced by the current
// player, handed to the engine, rendered and exported.
#include "PlaybackTestSupport.h"
#include "SongChordsSupport.h"

#include "Brevant/playback/QRVChordNote.h"
#include "Brevant/playback/QRVGrooveBeatsFwisFormMap.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/playback/QRVProgressionChordMidiPlayer.h"
#include "Brevant/songs/QRVForm.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/audio/MidiSequencer.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/audio/StandardMidiFile.h"

#include "common/TestEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

using namespace playbacktest;

namespace {

using Notes = std::vector<std::shared_ptr<QRVMIDINoteData>>;

// The helpers must run in order: makeSong fixes the meter, chords and plan; buildTracks lays the
// plan on the three current grooves and fills the maps and tracks; checks and renders read what it
// built.
class GroovesOverASong : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        // The reset comes before setTempo, so the tempo of 140 is kept and nothing set by an
        // earlier test carries over.
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        r.setTempo(140);
        map = loadJazzMap();
        // Each song here plays the first groove of its meter, whatever song
        // an earlier test opened.
        QRVGroovesMaster::sharedGroovesMaster().curGrooveIndex = 0;
    }

    // The song's chords in played order, one per bar (or half bar), and the
    // groove plan: two lead-in bars, A and B sections with fills, the ending.
    void makeSong(qint64 meter, const std::vector<std::pair<QString, qint64>>& degreesAndInversions,
                  std::vector<std::pair<qint64, qint64>> groovePlan)
    {
        auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
        // Setting the meter first makes barBeats and every chord length follow it: with 3 beats a
        // bar, each chord lasts 3 × 960 = 2880 ticks.
        r.setTimeSignatureInt(meter);
        barBeats = r.barInBeats();
        const qint64 ticks = qint64(barBeats) * 960;
        chords.clear();
        for (const auto& [degree, inversion] : degreesAndInversions)
            chords.push_back(makeChord(*map, degree, inversion, ticks));
        plan = std::move(groovePlan);
        // One index value per beat of the song: eight chords of four beats give 0 to 31.
        indexValues.clear();
        for (qint64 i = 0; i < qint64(chords.size()) * qint64(barBeats); ++i)
            indexValues.push_back(i);
    }

    QRVGrooveBeatsFwisFormMap freshBeatMap() const
    {
        QRVGrooveBeatsFwisFormMap beatMap;
        // The chords start after two lead-in bars, one bar apart: in 4/4, chord 0 sits at beat 8
        // and chord 3 at beat 20.
        qint64 beat = qint64(2 * barBeats);
        for (const auto& c : chords) {
            beatMap.beatFwiInArray.push_back(std::make_shared<QRVGrooveBeatFWIMap>(c, beat));
            beat += qint64(barBeats);
        }
        return beatMap;
    }

    void layForm(QRVGroove& groove) const
    {
        // The groove passed in is changed in place, so the plan stays on the master's groove until
        // it is laid again. Each plan pair is (bars, section type), and 0 is passed as the third
        // argument.
        groove.grooveForm->formSections.clear();
        for (const auto& [bars, type] : plan)
            groove.grooveForm->formSections.push_back(groove.formSection(type, bars, 0));
    }

    // Each note goes to the chord sounding at its beat (the piano's
    // anticipations to the next one), as the song form places them.
    static void drop(const Notes& notes, QRVGrooveBeatsFwisFormMap& beatMap, bool anticipation)
    {
        // Chord start beats in map order, so an index returned for a note is also an index into
        // beatFwiInArray.
        std::vector<qint64> beats;
        for (const auto& e : beatMap.beatFwiInArray)
            beats.push_back(e->beat);
        for (const auto& n : notes) {
            const qint64 at = QRVForm::playedChordForNote(beats, n->position.beats, anticipation);
            // Notes for which playedChordForNote gives a negative index are dropped, not put on
            // any chord.
            if (at < 0)
                continue;
            auto& list = beatMap.beatFwiInArray[size_t(at)]->midiNoteDataArray;
            list.push_back(n);
            // The list is sorted again after each insert; stable_sort keeps notes on the same beat
            // in the order they arrived.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a->position.beats < b->position.beats; });
        }
    }

    static std::shared_ptr<plat::SequenceTrack> trackOf(const Notes& notes)
    {
        auto track = plat::MidiSequencer::createDetachedTrack();
        // The note list goes through pairNoteEvents of the shared play-along master, and each note
        // it returns is added to a track that is not attached to the sequencer.
        for (const auto& n : QRVPlayAlongMaster::shared()->pairNoteEvents(notes))
            track->add(n->noteNumber, n->velocity, n->position, n->duration, n->channel);
        return track;
    }

    void buildTracks()
    {
        auto& master = QRVGroovesMaster::sharedGroovesMaster();
        // Set to 0 again because each test expects the first groove of whatever meter makeSong
        // set.
        master.curGrooveIndex = 0;
        const auto drums = master.curDrumsGroove();
        const auto bass = master.curBassGroove();
        const auto piano = master.curPianoGroove();
        ASSERT_TRUE(drums && bass && piano);
        layForm(*drums);
        // Drums take every note of their form and need no chords; bass and piano notes are first
        // dropped onto the chords.
        drumsTrack = trackOf(drums->grooveForm->allFormNotes());

        layForm(*bass);
        bassMap = freshBeatMap();
        drop(bass->grooveForm->formNotes(), bassMap, false);
        // modalizeNotes runs before bassLineNotes is read and fills the modalized lists that
        // checkEveryChord reads.
        bassMap.modalizeNotes();
        bassTrack = trackOf(bassMap.bassLineNotes(true));

        layForm(*piano);
        pianoMap = freshBeatMap();
        // Piano drops use anticipation, so a hit just before a chord goes to that next chord.
        drop(piano->grooveForm->formNotes(), pianoMap, true);
        pianoMap.modalizeNotes();
        Notes voiced;
        for (const auto& e : pianoMap.beatFwiInArray)
            for (const auto& hit : e->midiNoteDataArray) {
                // Each hit is voiced on the chord it landed on, giving one or more notes; these
                // replace the hit in the piano track.
                const auto notes = QRVChordNote(e->fwi, *hit).voicingNotes(1, false);
                voiced.insert(voiced.end(), notes.begin(), notes.end());
            }
        pianoTrack = trackOf(voiced);
    }

    void checkEveryChord(const QString& what)
    {
        // Every chord but the last gets a piano hit (the last one when the
        // groove gave it one); every chord's first bass note is its real bass.
        for (size_t i = 0; i + 1 < pianoMap.beatFwiInArray.size(); ++i)
            EXPECT_FALSE(pianoMap.beatFwiInArray[i]->midiNoteDataArray.empty()) << what.toStdString() << " chord " << i;
        for (size_t i = 0; i < bassMap.beatFwiInArray.size(); ++i) {
            const auto& e = *bassMap.beatFwiInArray[i];
            ASSERT_FALSE(e.modalizedNotesArray.empty()) << what.toStdString() << " chord " << i;
            // The first modalized bass note must carry the chord's bass pitch class: note 43 gives
            // 43 % 12 = 7, which must equal bassMidiMod12().
            EXPECT_EQ(e.modalizedNotesArray.front()->noteNumber % 12, e.fwi->bassMidiMod12())
                << what.toStdString() << " chord " << i;
            EXPECT_GE(e.modalizedNotesArray.front()->noteNumber, 36);
        }
    }

    double renderedDb(const plat::SequenceTrack& drums, const plat::SequenceTrack& bass,
                      const plat::SequenceTrack& piano, const QString& wav)
    {
        // The shared player is loaded with the three tracks and the current meter; an empty
        // SequenceTrack in a slot leaves that instrument silent.
        QRVProgressionChordMidiPlayer::shared().loadPlayAlongTracks(
            drums, bass, piano, nullptr, QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt(),
            indexValues);
        auto master = std::make_shared<QRVPlayAlongMaster>();
        master->play(false);
        const auto audio = render(12.0);
        // The conductor is stopped after the render, so the next call to renderedDb starts from a
        // stopped engine.
        conductor->stop();
        const QString path = QDir(testenv::storageRoot()).filePath(wav);
        // The WAV is kept as an artifact only when it was written; the level is measured in either
        // case.
        if (writeWav(path, audio, int(rate())))
            keepArtifact(path);
        // rmsDb is given 2.0 and 12.0 as its bounds on the 12.0 that was rendered.
        return rmsDb(audio, rate(), 2.0, 12.0);
    }

    std::shared_ptr<QRVMapaDataMaster> map;
    double barBeats = 4.0;
    std::vector<std::shared_ptr<QRVStoredFunction>> chords;
    std::vector<std::pair<qint64, qint64>> plan;
    std::vector<qint64> indexValues;
    // Rebuilt by freshBeatMap on each buildTracks; checkEveryChord reads the last ones built.
    QRVGrooveBeatsFwisFormMap bassMap, pianoMap;
    std::shared_ptr<plat::SequenceTrack> drumsTrack, bassTrack, pianoTrack;
};

TEST_F(GroovesOverASong, AFourFourSongWithTwoSectionsGetsDrumsBassAndPianoOnEveryChord)
{
    // A: I vi ii V twice; B: IV, IV/3rd, iii, V/3rd twice (each chord a new
    // function: another inversion or another pair than the one before).
    std::vector<std::pair<QString, qint64>> song;
    for (int half = 0; half < 2; ++half)
        for (const char* d : {"1", "6", "2", "5"})
            song.push_back({d, 0});
    for (int half = 0; half < 2; ++half)
        for (const auto& [d, inv] : std::vector<std::pair<const char*, qint64>>{{"4", 0}, {"4", 1}, {"3", 0}, {"5", 1}})
            song.push_back({d, inv});
    // The plan's bars add up to 2 + 7 + 1 + 7 + 1 + 1 = 19, that is the two lead-in bars, sixteen
    // chord bars and one more.
    makeSong(0, song, {{2, 0}, {7, 1}, {1, 2}, {7, 4}, {1, 5}, {1, 7}});
    buildTracks();
    checkEveryChord("4/4");
    EXPECT_GT(drumsTrack->getMIDINoteData().size(), 100u);

    // An empty track fills the other two slots, so each instrument is rendered alone and must be
    // louder than −45 dB.
    const plat::SequenceTrack none;
    EXPECT_GT(renderedDb(*drumsTrack, none, none, "groove-drums.wav"), -45.0);
    EXPECT_GT(renderedDb(none, *bassTrack, none, "groove-bass.wav"), -45.0);
    EXPECT_GT(renderedDb(none, none, *pianoTrack, "groove-piano.wav"), -45.0);
}

TEST_F(GroovesOverASong, AThreeFourSongTakesTheWaltzGroove)
{
    std::vector<std::pair<QString, qint64>> song;
    for (int k = 0; k < 4; ++k)
        for (const char* d : {"1", "2", "5", "1"})
            song.push_back({d, 0});
    makeSong(2, song, {{2, 0}, {7, 1}, {1, 2}, {7, 4}, {1, 5}, {1, 7}});
    // Checked before buildTracks: makeSong has set 3/4, and SetUp chose groove index 0, so the
    // first 3/4 groove must be the waltz.
    ASSERT_EQ(QRVGroovesMaster::sharedGroovesMaster().curDrumsGroove()->name, "Jazz Waltz");
    buildTracks();
    checkEveryChord("3/4");
    // Bars of three beats: the lead-in lasts 6 beats, the bass enters after it.
    const auto bassNotes = bassTrack->getMIDINoteData();
    ASSERT_FALSE(bassNotes.empty());
    EXPECT_NEAR(bassNotes.front().position.beats, 6.0, 0.05);
    // The drums already play during the lead-in, before the bass comes in at beat 6.
    EXPECT_LT(drumsTrack->getMIDINoteData().front().position.beats, 6.0);
    EXPECT_GT(renderedDb(*drumsTrack, *bassTrack, *pianoTrack, "groove-waltz.wav"), -45.0);
}

TEST_F(GroovesOverASong, IndexEventsArriveOnTheFirstBeatOfEveryChordWithAndWithoutCountOff)
{
    std::vector<std::pair<QString, qint64>> song;
    for (const char* d : {"1", "6", "2", "5", "1", "6", "2", "5"})
        song.push_back({d, 0});
    // 2 + 7 + 1 = 10 bars: the lead-in and the eight chords.
    makeSong(0, song, {{2, 0}, {7, 1}, {1, 7}});
    buildTracks();
    auto& r = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    for (bool countOff : {true, false}) {
        for (qint64 bars : {1, 2, 4}) {
            // Each of the six count-off settings must give the same positions below, so the
            // count-off must not shift the index or bass tracks.
            r.metronomeCountOffIsOn = countOff;
            r.metronomeBarsCountOff = bars;
            // Cleared before each reload so the tracks of the previous setting do not remain.
            conductor->resetSequence();
            QRVProgressionChordMidiPlayer::shared().loadPlayAlongTracks(*drumsTrack, *bassTrack, *pianoTrack, nullptr,
                                                                        0, indexValues);
            // The chord of note index 4n starts where the bass plays its first
            // note for it.
            std::map<qint64, double> indexAt;
            for (const auto& n : conductor->indexTrack->getMIDINoteData())
                indexAt[qint64(n.noteNumber) + 128 * (qint64(n.velocity) - 1)] = n.position.beats;
            const auto bassNotes = conductor->bassTrack->getMIDINoteData();
            for (size_t chord = 0; chord < song.size(); ++chord) {
                // There is one index per beat, so chord k is index 4k; its start is the 8 lead-in
                // beats plus 4 per chord, so chord 2 starts at beat 16.
                const double chordStart = 8.0 + 4.0 * double(chord); // after the lead-in
                ASSERT_TRUE(indexAt.count(qint64(4 * chord)));
                EXPECT_DOUBLE_EQ(indexAt[qint64(4 * chord)], chordStart) << countOff << bars << " chord " << chord;
                const auto first = std::find_if(bassNotes.begin(), bassNotes.end(),
                                                [&](const auto& n) { return n.position.beats >= chordStart - 0.05; });
                ASSERT_NE(first, bassNotes.end());
                EXPECT_NEAR(first->position.beats, chordStart, 0.05) << "chord " << chord;
            }
        }
    }
}

TEST_F(GroovesOverASong, TheExportedSongReadsBackAndRendersWithTheCommandLineSynth)
{
    std::vector<std::pair<QString, qint64>> song;
    for (const char* d : {"1", "6", "2", "5", "1", "6", "2", "5"})
        song.push_back({d, 0});
    makeSong(0, song, {{2, 0}, {3, 1}, {1, 2}, {3, 4}, {1, 5}, {1, 7}});
    buildTracks();
    QRVProgressionChordMidiPlayer::shared().loadPlayAlongTracks(*drumsTrack, *bassTrack, *pianoTrack, nullptr, 0,
                                                                indexValues);
    ASSERT_TRUE(conductor->exportMidiFile(false, "Groove song"));
    keepArtifact(conductor->lastExportPath);
    const auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(contents);
    // Four tracks are expected; tracks 0, 2 and 3 must hold notes, and track 1 is not checked.
    ASSERT_EQ(contents->tracks.size(), 4u);
    EXPECT_FALSE(contents->tracks[0].notes.empty()); // piano
    EXPECT_FALSE(contents->tracks[2].notes.empty()); // bass
    EXPECT_FALSE(contents->tracks[3].notes.empty()); // drums

    const QString python = QFileInfo::exists(BREVANT_SYSTEM_PYTHON) ? QString(BREVANT_SYSTEM_PYTHON) : QString();
    if (python.isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("python3 is not installed");
    {
        QProcess process;
        // mido prints the track count and each track's name, with '-' for a track that has no
        // name; the file must show five tracks, the first one unnamed.
        process.start(python,
                      {"-c",
                       "import sys, mido\nm = mido.MidiFile(sys.argv[1])\n"
                       "print(len(m.tracks), ' '.join(next((e.name for e in t if e.type == 'track_name'), '-')"
                       " for t in m.tracks))",
                       conductor->lastExportPath});
        ASSERT_TRUE(process.waitForFinished(30000));
        // The test is skipped only when mido is missing; any other failure is checked through the
        // output below.
        if (process.exitCode() != 0 && process.readAllStandardError().contains("No module named"))
            BREVANT_SKIP_UNLESS_IN_CI("mido is not installed");
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), "5 - Piano Patterns Bass Drums");
    }
    const QString fluidsynth = QFileInfo::exists(BREVANT_FLUIDSYNTH) ? QString(BREVANT_FLUIDSYNTH) : QString();
    if (fluidsynth.isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("the fluidsynth command is not installed");
    QTemporaryDir folder;
    const QString wav = folder.filePath("groove-song.wav");
    QProcess process;
    // The exported file is rendered with gain 0.8 at 44.1 kHz as 16-bit WAV.
    process.start(fluidsynth,
                  {"-ni", "-q", "-g", "0.8", "-r", "44100", "-O", "s16", "-T", "wav", "-F", wav,
                   "/usr/share/sounds/sf2/TimGM6mb.sf2", conductor->lastExportPath});
    ASSERT_TRUE(process.waitForFinished(60000));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A 44-byte header is taken as given; 44100 × 4 × 5 = 882000 bytes more is five seconds of
    // 16-bit stereo.
    ASSERT_GT(bytes.size(), 44 + 44100 * 4 * 5);
    double sum = 0;
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData() + 44);
    const qint64 count = (bytes.size() - 44) / 2;
    for (qint64 i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    // RMS over all samples of both channels, in 16-bit units, must be above 300.
    EXPECT_GT(std::sqrt(sum / double(count)), 300.0);
    keepArtifact(wav);
}

} // namespace
