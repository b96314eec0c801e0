// What a song sounds like, rendered offline and exported: the bass in the
// bass register, a balanced trio, the kit and bass of each song's groove and
// style, inversions in the bass line, exports that carry their instruments.
#include "FluidsynthCommand.h"
#include "LivePerformanceScope.h"
#include "PlaybackTestSupport.h"
#include "SongChordsSupport.h"
#include "SongRender.h"

#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/playback/QRVBassFunctionalNote.h"
#include "Brevant/playback/QRVChordNote.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/playback/QRVSoundSets.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Platform/audio/StandardMidiFile.h"
#include "common/TestEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <set>
#include <tuple>

using namespace playbacktest;

namespace {

double hzOf(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

class SongSound : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
        loadJazzMap();
        conductor->soundEngine().stop();
        auto& status = QRVStatusMaster::sharedStatusMaster();
        statusMap = status.curMapaInt;
        voicingsMax = status.nonTransposedVoicingsMaxMidi;
        voicingsMin = status.nonTransposedVoicingsMinMidi;
        players = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayersIndexes;
    }
    // The chorale cases voice every book song with its own map's player: the
    // style map, the players and their range go back for the renders of the
    // tests after, which voice with the status's map.
    void TearDown() override
    {
        auto& status = QRVStatusMaster::sharedStatusMaster();
        auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
        status.curMapaInt = statusMap;
        voicings->curPlayersIndexes = players;
        const std::size_t map = statusMap >= 0 && std::size_t(statusMap) < players.size() ? std::size_t(statusMap) : 0;
        if (map < players.size())
            voicings->setPlayer(qint64(map), players[map]);
        status.nonTransposedVoicingsMaxMidi = voicingsMax;
        status.nonTransposedVoicingsMinMidi = voicingsMin;
        PlaybackFixture::TearDown();
    }
    qint64 statusMap = 0, voicingsMax = 0, voicingsMin = 0;
    std::vector<qint64> players;
    void open(QRVProgression& song, const QString& id)
    {
        const QByteArray text = songrender::bookSong(id);
        ASSERT_FALSE(text.isEmpty()) << id.toStdString();
        ASSERT_TRUE(songrender::openSong(song, text)) << id.toStdString();
    }
    static QString fluidsynth() { return fluidsynthcommand::path(); }
    // The fluidsynth command's offline render of a MIDI file with the bank.
    static std::vector<float> fluidsynthRender(const QString& midiFile, const QString& wav)
    {
        return fluidsynthcommand::render(midiFile, wav);
    }
    QTemporaryDir folder;
};

TEST_F(SongSound, BassSoundedAsWrittenAnOctaveTooHigh)
{
    // Written G2 (43), E2 (40) and G3 (55): they sound G1, E1 and G2.
    conductor->selectStyleBass(0);
    for (int written : {43, 40, 55}) {
        conductor->bassSampler->play(written, 100, 2);
        const auto audio = render(1.0);
        conductor->bassSampler->stop(written, 2);
        render(1.0);
        const double f = audiomeasure::fundamentalHz(audio, rate(), std::size_t(0.15 * rate()),
                                                     std::size_t(0.55 * rate()), 25.0, 200.0);
        EXPECT_NEAR(f, hzOf(written - 12), hzOf(written - 12) * 0.03) << "written " << written;
    }
    // The samplers' observers still see the written note.
    ASSERT_FALSE(ons("bass").empty());
    EXPECT_EQ(ons("bass").front().note, 43);
}

TEST_F(SongSound, ExportedBassTrackHeldWrittenPitchesInsteadOfSoundingOnes)
{
    QRVProgression song;
    open(song, "BluesInFBrevant00001");
    ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false));
    const auto written = conductor->bassTrack->getMIDINoteData();
    ASSERT_FALSE(written.empty());
    ASSERT_TRUE(conductor->exportMidiFile(false, "bass range"));
    const auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(contents);
    const auto& exported = contents->tracks.at(2).notes;
    ASSERT_EQ(exported.size(), written.size());
    int lowest = 127, highest = 0;
    for (std::size_t i = 0; i < exported.size(); ++i) {
        EXPECT_EQ(exported[i].noteNumber, written[i].noteNumber - 12);
        lowest = std::min(lowest, int(exported[i].noteNumber));
        highest = std::max(highest, int(exported[i].noteNumber));
    }
    // E1 to G2 with a chromatic approach at either end: 41 to 98 Hz.
    EXPECT_GE(lowest, 27);
    EXPECT_LE(highest, 44);
    EXPECT_LT(hzOf(lowest), 60.0);
}

// The test renders gave every chord its root in map key C, so that a book
// song in F was heard in C: the bass now starts each blues on the song's own
// tonic and stays in the bass register (written E2-G3 with a chromatic
// approach at either end).
TEST_F(SongSound, TestRendersPlayedEveryBookSongInC)
{
    const struct {
        const char* id;
        int tonic; // pitch class of the song's key
    } cases[] = {{"BluesInFBrevant00001", 5}, {"BluesInBbBrevant0001", 10}, {"MinorBluesGBrevant01", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QRVProgression song;
        open(song, c.id);
        ASSERT_EQ(song.progHeader->transposedMapKey().rootMod12, c.tonic);
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false));
        const auto bass = conductor->bassTrack->getMIDINoteData();
        ASSERT_FALSE(bass.empty());
        EXPECT_EQ(bass.front().noteNumber % 12, c.tonic) << int(bass.front().noteNumber);
        for (const auto& n : bass) {
            EXPECT_GE(n.noteNumber, 39);
            EXPECT_LE(n.noteNumber, 56);
        }
    }
}

// Piano, bass and drums each within 4 dB RMS of one another, each rendered
// alone at the default mixer settings; the trio peaks between -4 and -1 dBFS.
TEST_F(SongSound, TrioWasUnbalancedWithQuietPianoAndBrushes)
{
    const char* ids[] = {"BluesInFBrevant00001", "BossaBrevantOriginal", "ChoraleOldHundredth1"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        QRVProgression song;
        open(song, id);
        songrender::SongAudio audio;
        ASSERT_TRUE(songrender::renderSong(*conductor, song, audio));
        const double piano = audiomeasure::wholeRmsDb(audio.piano);
        const double bass = audiomeasure::wholeRmsDb(audio.bass);
        const double drums = audiomeasure::wholeRmsDb(audio.drums);
        const double peak = audiomeasure::peakDb(audio.mix);
        std::printf("%s: piano %.1f bass %.1f drums %.1f dB RMS (peaks %.1f %.1f %.1f), mix %.1f dB RMS, peak %.2f "
                    "dBFS\n",
                    id, piano, bass, drums, audiomeasure::peakDb(audio.piano), audiomeasure::peakDb(audio.bass),
                    audiomeasure::peakDb(audio.drums), audiomeasure::wholeRmsDb(audio.mix), peak);
        const bool chorale = QString::fromLatin1(id).startsWith(QStringLiteral("Chorale"));
        if (chorale) {
            // No kit plays in a chorale: a duo, a little less loud.
            EXPECT_LT(drums, -90.0);
            EXPECT_LE(std::abs(piano - bass), 4.0);
        } else {
            EXPECT_LE(std::max({piano, bass, drums}) - std::min({piano, bass, drums}), 4.0);
        }
        EXPECT_GE(peak, chorale ? -6.0 : -4.0);
        EXPECT_LE(peak, -1.0);

        // The export and its render, kept for listening.
        const QString name = QStringLiteral("sound-") + id;
        ASSERT_TRUE(conductor->exportMidiFile(song.progHeader->timeSignature == 2, name));
        keepArtifact(conductor->lastExportPath);
        const QString wav = folder.filePath(name + ".wav");
        ASSERT_TRUE(writeWav(wav, audio.mix, int(rate())));
        keepArtifact(wav);
    }
}

// The performance record tests emptied the shared voicing master's place
// when they ended, while the chord player kept voicing with the master they
// had used (another player chosen, its voicing memory): the book's blues
// built after them had another piano part (1,336 note events instead of
// 1,316) and another bass line. The tracks built after what those tests do
// equal the tracks built before.
TEST_F(SongSound, RegressionPerformanceRecordTestsChangedTheNextSongsVoicing)
{
    using Tracks = std::array<std::vector<std::tuple<int, int, int, double, double>>, 3>;
    auto build = [this]() {
        startFromDefaults();
        Tracks tracks;
        QRVProgression song;
        open(song, "BluesInFBrevant00001");
        if (!QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false))
            return tracks;
        const plat::SequenceTrack* played[] = {conductor->pianoTrack.get(), conductor->bassTrack.get(),
                                               conductor->drumsTrack.get()};
        for (std::size_t t = 0; t < tracks.size(); ++t)
            for (const plat::MidiNoteData& n : played[t]->getMIDINoteData())
                tracks[t].emplace_back(n.noteNumber, n.velocity, n.channel, n.position.beats, n.duration.beats);
        return tracks;
    };
    const Tracks before = build();
    ASSERT_FALSE(before[0].empty());
    ASSERT_FALSE(before[1].empty());
    {
        // What the record tests do: a record with another player, no added
        // chords, the same voicing preferred, its own range, tempo, repeats
        // and groove applied, and a song built with it.
        LivePerformanceScope live;
        const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
        const qint64 map = QRVStatusMaster::sharedStatusMaster().curMapaInt;
        const QStringList& players = voicings->playersNamesArrayByMap.at(std::size_t(map));
        ASSERT_GE(players.size(), 2);
        QRVProgressionPerformanceHeader record;
        record.playersFilename = players.at(1);
        record.addMissingNotes = false;
        record.prioritizeSameVoicing = true;
        record.bassUsesChromaticeApproaches = false;
        record.playerUsesChromaticeApproaches = false;
        record.nonTransposedVoicingsMinMidi = 38;
        record.nonTransposedVoicingsMaxMidi = 82;
        record.tempo = 132;
        record.repeats = 4;
        record.grooveID = QRVGroovesMaster::sharedGroovesMaster().drumsGrooves->meterList().back()->grooveID;
        QRVLivePerformance::applyToPlayback(record);
        QRVProgression song;
        open(song, "BluesInFBrevant00001");
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false));
    }
    const Tracks after = build();
    const char* names[] = {"piano", "bass", "drums"};
    for (std::size_t t = 0; t < before.size(); ++t) {
        EXPECT_EQ(after[t].size(), before[t].size()) << names[t];
        EXPECT_TRUE(after[t] == before[t]) << names[t];
    }
}

// A chord of a chorale is a triad or a seventh chord in thirds, possibly
// without its third or fifth: no added ninth, eleventh or thirteenth (what a
// jazz voicing adds).
static bool isTertian(const std::set<int>& pitchClasses)
{
    for (int root : pitchClasses) {
        std::set<int> intervals;
        for (int p : pitchClasses)
            intervals.insert((p - root + 12) % 12);
        if (intervals == std::set<int>{0, 3, 6, 9})
            return true; // a diminished seventh
        bool stacked = true;
        for (int i : intervals)
            stacked = stacked && (i == 0 || i == 3 || i == 4 || i == 6 || i == 7 || i == 10 || i == 11);
        if (stacked)
            return true;
    }
    return false;
}

// The chorale style was heard as a jazz combo: a drum track (a floor tom of
// the kit standing in for a timpani) under the chords. Each chorale of the
// book, opened as the main screen opens it (its map, that map's voicing
// player), plays no drum at all; its piano, with the bass under it, plays
// triads and sevenths in thirds, the piano on its channel and the bass on its.
TEST_F(SongSound, ChoralePlayedADrumTrackUnderItsChords)
{
    auto& status = QRVStatusMaster::sharedStatusMaster();
    auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    // The players' chromatic approaches (a chord or bass note a half step
    // from the next, switches of the voicing-player menu, on by default) are
    // the user's to choose for every song: off here, the chords as written.
    const bool pianoApproaches = status.playerUsesChromaticeApproaches;
    const bool bassApproaches = status.bassUsesChromaticeApproaches;
    status.playerUsesChromaticeApproaches = false;
    status.bassUsesChromaticeApproaches = false;
    int chorales = 0;
    for (const QByteArray& text : songrender::bookSongs()) {
        QRVProgression song;
        ASSERT_TRUE(songrender::openSong(song, text));
        if (song.progHeader->styleID != 21)
            continue;
        ++chorales;
        const std::string id = song.progHeader->progID.toStdString();
        const qint64 map = status.indexOfMapa(song.progHeader->mapXMLName);
        ASSERT_GE(map, 0) << id;
        status.curMapaInt = map;
        QRVCustomMapPairMaster::shared().loadMap(song.progHeader->mapXMLName);
        voicings->setPlayer(map, voicings->curPlayersIndexes[std::size_t(map)]);
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false)) << id;
        EXPECT_TRUE(conductor->drumsTrack->getMIDINoteData().empty()) << id;
        const auto bass = conductor->bassTrack->getMIDINoteData();
        const auto piano = conductor->pianoTrack->getMIDINoteData();
        ASSERT_FALSE(bass.empty()) << id;
        ASSERT_GT(piano.size(), 30u) << id;
        for (const auto& b : bass)
            EXPECT_EQ(b.channel, 2) << id;
        // A chord's notes start together or rolled within a quarter of a beat.
        std::map<double, std::set<int>> chords; // first onset (beats) -> pitch classes
        double chordStart = -1.0;
        for (const auto& p : piano) {
            EXPECT_EQ(p.channel, 1) << id;
            if (chordStart < 0.0 || p.position.beats > chordStart + 0.25)
                chordStart = p.position.beats;
            chords[chordStart].insert(p.noteNumber % 12);
        }
        int tertian = 0;
        for (auto& [onset, pitchClasses] : chords) {
            // With the bass under it, the last one struck by the chord's time
            // (a sixth chord's third is in the bass; a roll starts just
            // before the beat on which the bass changes).
            const plat::MidiNoteData* under = nullptr;
            for (const auto& b : bass)
                if (b.position.beats >= onset - 1.1 && b.position.beats <= onset + 0.25)
                    under = &b;
            if (under)
                pitchClasses.insert(under->noteNumber % 12);
            const bool ok = isTertian(pitchClasses);

            tertian += ok ? 1 : 0;
            EXPECT_TRUE(ok) << id << " at beat " << onset << ": " << ::testing::PrintToString(pitchClasses);
        }
        EXPECT_GT(tertian, 10) << id;
    }
    status.playerUsesChromaticeApproaches = pianoApproaches;
    status.bassUsesChromaticeApproaches = bassApproaches;
    EXPECT_GE(chorales, 5);
}

TEST_F(SongSound, StylesPlayTheirOwnBass)
{
    const struct {
        qint64 style;
        int program; // of the General MIDI bank
    } cases[] = {{0, 32}, {2, 32}, {4, 32}, {10, 32}, {12, 32}, {18, 32},
                 {7, 33}, {8, 33}, {9, 33}, {11, 33}, {19, 33}};
    for (const auto& c : cases) {
        conductor->selectStyleBass(c.style);
        EXPECT_EQ(conductor->bassSampler->loadedProgram(), c.program) << "style " << c.style;
    }
    // A book song sets its style's bass when its play-along is built.
    QRVProgression song;
    open(song, "PopRockRiffBrevant01");
    conductor->selectStyleBass(0);
    ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false));
    EXPECT_EQ(conductor->bassSampler->loadedProgram(),
              QRVSoundSets::bassProgram(song.progHeader->styleID) == QRVSoundSets::electricBass ? 33 : 32);
}

TEST_F(SongSound, BrushKitStuckToEveryLaterSong)
{
    auto& settings = QRVCondutorGlobalSettings::shared();
    settings.drumsPreset = 2;
    conductor->loadSoundSet(*conductor->drumsSampler, "drumssampler", 2);
    QRVProgression ballad;
    open(ballad, "BluesInFBrevant00001");
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    grooves.curGrooveIndex = grooves.grooveIndex(2); // Jazz Ballad: brushes below 80
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTempo(66);
    ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(ballad, false, false));
    EXPECT_EQ(settings.drumsPreset, 4);
    EXPECT_EQ(conductor->drumsSampler->loadedProgram(), 40);

    QRVProgression rock;
    open(rock, "PopRockRiffBrevant01");
    ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(rock, false, false));
    EXPECT_EQ(settings.drumsPreset, 2);
    EXPECT_EQ(conductor->drumsSampler->loadedProgram(), 0);

    // A kit the user chose as brushes stays when no groove asked for them.
    settings.drumsPreset = 4;
    conductor->loadSoundSet(*conductor->drumsSampler, "drumssampler", 4);
    ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(rock, false, false));
    EXPECT_EQ(settings.drumsPreset, 4);
}

class Inversions : public SongChords { };

TEST_F(Inversions, FixedInversionsAndSlashChordsWerePlayedInRootPosition)
{
    // Map functions whose inversion the map fixes: N (16) and I (40) as sixth
    // chords, I six-four (62); and a song's own first inversion of I (0).
    const struct {
        qint64 function, inversion;
        int bassAboveRoot; // semitones from the chord's root to its bass
    } cases[] = {{16, 0, 4}, {40, 0, 4}, {62, 0, 7}, {0, 1, 4}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        auto f = makeChord(*map, "1", c.inversion, 3840, c.function);
        const qint64 expected = (f->myRoot + c.bassAboveRoot) % 12;
        EXPECT_EQ(f->bassMidiMod12(), expected);

        // The bass line's first note of the chord.
        QRVMIDINoteData hit;
        hit.noteNumber = 43;
        QRVBassFunctionalNote bass(hit);
        EXPECT_EQ(bass.bassNote(*f, true)->noteNumber % 12, expected);

        // No piano note below the lowest piano note of the bass's pitch class.
        for (int k = 0; k < 12; ++k) {
            QRVChordNote chord(f, hit);
            const auto notes = chord.voicingNotes(1, false);
            ASSERT_FALSE(notes.empty());
            int lowestBass = 128, lowest = 128;
            for (const auto& n : notes) {
                lowest = std::min(lowest, int(n->noteNumber));
                if (n->noteNumber % 12 == expected)
                    lowestBass = std::min(lowestBass, int(n->noteNumber));
            }
            if (c.bassAboveRoot != 0 && lowestBass < 128) {
                EXPECT_EQ(lowest, lowestBass);
            }
        }
    }
}

TEST_F(SongSound, ExportedTracksHadNoProgramSoOtherPlayersSoundedPianos)
{
    QRVProgression song;
    open(song, "BluesInFBrevant00001");
    ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false));
    conductor->selectGrooveKit(true);
    ASSERT_TRUE(conductor->exportMidiFile(false, "programs"));
    auto contents = plat::StandardMidiFile::readFile(conductor->lastExportPath);
    ASSERT_TRUE(contents);
    const struct {
        const char* name;
        int channel, program;
    } tracks[] = {{"Piano", 1, 0}, {"Patterns", 0, 4}, {"Bass", 2, 32}, {"Drums", 9, 40}};
    ASSERT_EQ(contents->tracks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& t = contents->tracks[i];
        SCOPED_TRACE(tracks[i].name);
        EXPECT_EQ(t.name, tracks[i].name);
        ASSERT_EQ(t.messages.size(), 5u);
        EXPECT_EQ(t.messages[0].status, 0xB0 | tracks[i].channel);
        EXPECT_EQ(t.messages[0].data1, 0);  // bank select, coarse
        EXPECT_EQ(t.messages[1].data1, 32); // and fine
        EXPECT_EQ(t.messages[2].status, 0xC0 | tracks[i].channel);
        EXPECT_EQ(t.messages[2].data1, tracks[i].program);
        EXPECT_EQ(t.messages[2].position, 0.0);
        EXPECT_EQ(t.messages[3].status, 0xB0 | tracks[i].channel);
        EXPECT_EQ(t.messages[3].data1, 7); // channel volume
        EXPECT_EQ(t.messages[4].status, 0xB0 | tracks[i].channel);
        EXPECT_EQ(t.messages[4].data1, 11); // expression: the export's level
    }

    // The fluidsynth command sounds the exported bass track as a bass: its
    // lowest note's fundamental, not a piano's.
    if (fluidsynth().isEmpty())
        BREVANT_SKIP_UNLESS_IN_CI("the fluidsynth command is not installed (scripts/setup.sh installs it)");
    for (std::size_t i : {0u, 1u, 3u})
        contents->tracks[i].notes.clear();
    auto& bassNotes = contents->tracks[2].notes;
    ASSERT_FALSE(bassNotes.empty());
    // The pitch is measured over 0.08-0.3 s of the note: the lowest of the
    // notes that last that long (a short pick-up would let the next note in).
    const double secondsPerBeat = 60.0 / contents->tempo;
    std::vector<std::decay_t<decltype(bassNotes.front())>> heldNotes;
    for (const auto& n : bassNotes)
        if (n.duration.beats * secondsPerBeat >= 0.3)
            heldNotes.push_back(n);
    ASSERT_FALSE(heldNotes.empty());
    const auto lowest = *std::min_element(heldNotes.begin(), heldNotes.end(),
                                          [](const auto& a, const auto& b) { return a.noteNumber < b.noteNumber; });
    const QString bassOnly = folder.filePath("bass-only.mid");
    QFile file(bassOnly);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plat::StandardMidiFile::write(*contents));
    file.close();
    const auto audio = fluidsynthRender(bassOnly, folder.filePath("bass-only.wav"));
    ASSERT_FALSE(audio.empty());
    const double start = lowest.position.beats * 60.0 / contents->tempo;
    const auto from = std::size_t((start + 0.08) * 44100.0), to = std::size_t((start + 0.3) * 44100.0);
    const double f = audiomeasure::fundamentalHz(audio, 44100.0, from, to, 25.0, 200.0);
    EXPECT_NEAR(f, hzOf(lowest.noteNumber), hzOf(lowest.noteNumber) * 0.03);
    const double share = audiomeasure::lowBandShare(audio, 44100.0, from, to, 200.0);
    std::printf("bass track by fluidsynth: lowest note %d at %.1f Hz, %.0f%% of its energy below 200 Hz\n",
                int(lowest.noteNumber), f, 100.0 * share);
    EXPECT_GT(share, 0.5);
}

} // namespace

// While the bass and the piano sound together, no piano note lies below the
// bass note sounding at that moment (the bass sounds an octave below its
// written notes), in every song of the preloaded book opened as the main
// screen opens it: the song's map, and that map's voicing player with its
// range.
TEST_F(SongSound, PianoSoundedBelowTheBassInTheChorale)
{
    auto& status = QRVStatusMaster::sharedStatusMaster();
    auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    int pianoNotes = 0, below = 0;
    QStringList offenders;
    for (const QByteArray& text : songrender::bookSongs()) {
        QRVProgression song;
        ASSERT_TRUE(songrender::openSong(song, text));
        const QString id = song.progHeader->progID;
        const qint64 map = status.indexOfMapa(song.progHeader->mapXMLName);
        ASSERT_GE(map, 0) << id.toStdString();
        status.curMapaInt = map;
        QRVCustomMapPairMaster::shared().loadMap(song.progHeader->mapXMLName);
        voicings->setPlayer(map, voicings->curPlayersIndexes[std::size_t(map)]);
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false))
            << id.toStdString();
        const auto bass = conductor->bassTrack->getMIDINoteData();
        ASSERT_FALSE(bass.empty()) << id.toStdString();
        for (const auto& p : conductor->pianoTrack->getMIDINoteData()) {
            ++pianoNotes;
            const double start = p.position.beats, end = start + p.duration.beats;
            for (const auto& b : bass) {
                const double bassStart = b.position.beats, bassEnd = bassStart + b.duration.beats;
                if (bassStart < end - 1e-6 && start < bassEnd - 1e-6 && p.noteNumber < b.noteNumber - 12) {
                    ++below;
                    offenders << QStringLiteral("%1: piano %2 under bass %3 at beat %4")
                                     .arg(id)
                                     .arg(p.noteNumber)
                                     .arg(b.noteNumber - 12)
                                     .arg(start);
                    break;
                }
            }
        }
    }
    ASSERT_GT(pianoNotes, 1000);
    EXPECT_EQ(below, 0) << offenders.join(", ").toStdString();
}
