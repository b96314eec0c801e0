// The piano over every book song, with every voicing player of the song's
// map and under every groove of its meter, judged from the note events of the
// built sequence (no audio): no two notes a half step apart sound together
// unless the chord symbol with its tensions names both (a b7 with its 13 is
// a voicing, a held note against the next chord's is a clash), and no note
// sounds that the chord's pair avoids (neither a chord tone nor one of its
// available tensions).
#include "BookSongFixture.h"
#include "PlaybackTestSupport.h"
#include "SongRender.h"

#include "Brevant/playback/QRVGrooves.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVStoredFunction.h"

#include <algorithm>
#include <set>

using namespace playbacktest;

namespace {

class BookPianoNotes : public BookSongFixture { };

const QRVStoredStructureChordPair& pairOf(const QRVStoredFunction& f)
{
    return f.realPivotF && f.realPivotPair ? *f.realPivotPair : f.realPair;
}

// Pitch classes a chord's symbol with its tensions names: its chord tones
// and the available tensions of its scale (the pair's avoid notes and the
// notes outside its scale are not among them).
struct ChordNotes {
    std::set<int> named;
    std::string symbol;
};

ChordNotes notesOf(const QRVStoredFunction& f)
{
    const QRVStoredStructureChordPair& pair = pairOf(f);
    const int root = int(f.myRoot);
    ChordNotes c;
    c.symbol = f.displayChordSymbol().toStdString();
    for (const auto* tones : {&pair.chordTones, &pair.nonAvoidTensions})
        for (const QRVStoredDegreeNote& n : *tones)
            if (n.isValid)
                c.named.insert(n.midiMod12(root));
    return c;
}

struct Faults {
    int notes = 0;
    int clashes = 0;
    int avoided = 0;
    std::vector<std::string> examples;
    void note(const std::string& what)
    {
        if (examples.size() < 4)
            examples.push_back(what);
    }
};

// The piano track of the conductor's built sequence judged against the
// song's played chords, which start where the song's form places them.
void judgePiano(const QRVConductor& conductor, const QRVProgression& song, Faults& faults)
{
    const std::vector<qint64> starts =
        song.form->playedChordStartBeats(song.progHeader->timeSignature, *song.functionsList);
    const auto& played = song.form->functionListIndexArray;
    std::vector<ChordNotes> chords;
    for (const qint64 index : played)
        chords.push_back(notesOf(*song.functionsList->list[size_t(index)]));
    const auto chordAt = [&](double beat, bool anticipation) -> const ChordNotes* {
        const qint64 k = QRVForm::playedChordForNote(starts, beat, anticipation);
        return k >= 0 && k < qint64(chords.size()) ? &chords[size_t(k)] : nullptr;
    };
    auto notes = conductor.pianoTrack->getMIDINoteData();
    std::sort(notes.begin(), notes.end(),
              [](const auto& a, const auto& b) { return a.position.beats < b.position.beats; });
    for (size_t i = 0; i < notes.size(); ++i) {
        const auto& a = notes[i];
        ++faults.notes;
        const double aStart = a.position.beats, aEnd = aStart + a.duration.beats;
        // A groove's anticipation comes up to a beat ahead of its chord: a
        // note is avoided when neither the chord it starts over nor the one a
        // beat later names it.
        const ChordNotes* c = chordAt(aStart, true);
        const ChordNotes* ahead = chordAt(aStart + 1.0, false);
        if (c && !c->named.count(a.noteNumber % 12) && !(ahead && ahead->named.count(a.noteNumber % 12))) {
            ++faults.avoided;
            faults.note("note " + std::to_string(a.noteNumber) + " at beat " + std::to_string(aStart) +
                        " is avoided by its chord " + c->symbol);
        }
        for (size_t j = i + 1; j < notes.size() && notes[j].position.beats < aEnd - 0.01; ++j) {
            const auto& b = notes[j];
            const double together = std::min(aEnd, b.position.beats + b.duration.beats) - b.position.beats;
            if (together <= 0.01 || std::abs(int(a.noteNumber) - int(b.noteNumber)) != 1)
                continue;
            const ChordNotes* c = chordAt(b.position.beats, true);
            if (c && c->named.count(a.noteNumber % 12) && c->named.count(b.noteNumber % 12))
                continue;
            ++faults.clashes;
            faults.note("notes " + std::to_string(a.noteNumber) + " and " + std::to_string(b.noteNumber) +
                        " together at beat " + std::to_string(b.position.beats));
        }
    }
}

void expectClean(const Faults& faults, const std::string& what)
{
    EXPECT_GT(faults.notes, 0) << what << ": the piano played nothing";
    EXPECT_EQ(faults.clashes, 0) << what << ": " << faults.clashes << " half steps sounding together, e.g. "
                                 << ::testing::PrintToString(faults.examples);
    EXPECT_EQ(faults.avoided, 0) << what << ": " << faults.avoided << " avoided notes, e.g. "
                                 << ::testing::PrintToString(faults.examples);
}

// Each book song with each voicing player of its map, then under each groove
// of its meter with its own player. The chromatic approaches as the song sets
// them are judged by the half-step rule and switched off for the avoid-note
// rule (an approach chord is chromatic by design) and for the grooves.
TEST_F(BookPianoNotes, NoHalfStepClashesAndNoAvoidedNotesOverEverySongPlayerAndGroove)
{
    const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    auto& status = QRVStatusMaster::sharedStatusMaster();
    auto& grooves = QRVGroovesMaster::sharedGroovesMaster();
    auto& player = QRVProgressionChordMidiPlayer::shared();
    int builds = 0;
    for (const QByteArray& text : songrender::bookSongs()) {
        QRVProgression song;
        ASSERT_TRUE(songrender::openAsTheProgramPlaysIt(song, text));
        const std::string title = song.progHeader->songName.toStdString();
        const bool approaches = status.playerUsesChromaticeApproaches;
        const qint64 map = status.curMapaInt;
        const qint64 ownPlayer = voicings->curPlayersIndexes[size_t(map)];
        const qint64 ownGroove = grooves.curGrooveIndex;
        const qint64 players = qint64(voicings->playersNamesArrayByMap[size_t(map)].size());
        for (qint64 p = 0; p < players; ++p) {
            voicings->setPlayer(map, p);
            const std::string what =
                title + " with " + voicings->playersNamesArrayByMap[size_t(map)][int(p)].toStdString();
            Faults faults;
            status.playerUsesChromaticeApproaches = approaches;
            ASSERT_TRUE(player.preparePlayAlongSequence(song, false, false)) << what;
            judgePiano(*conductor, song, faults);
            faults.avoided = 0;
            if (approaches) {
                status.playerUsesChromaticeApproaches = false;
                ASSERT_TRUE(player.preparePlayAlongSequence(song, false, false)) << what;
                Faults plain;
                judgePiano(*conductor, song, plain);
                faults.avoided = plain.avoided;
                faults.examples.insert(faults.examples.end(), plain.examples.begin(), plain.examples.end());
                ++builds;
            }
            expectClean(faults, what);
            ++builds;
        }
        voicings->setPlayer(map, ownPlayer);
        // The grooves without the approaches, judged by both rules.
        status.playerUsesChromaticeApproaches = false;
        const auto list = grooves.drumsGrooves->meterList();
        for (size_t g = 0; g < list.size(); ++g) {
            if (qint64(g) == ownGroove)
                continue;
            grooves.curGrooveIndex = qint64(g);
            Faults faults;
            ASSERT_TRUE(player.preparePlayAlongSequence(song, false, false)) << title;
            judgePiano(*conductor, song, faults);
            expectClean(faults, title + " under " + list[g]->name.toStdString());
            ++builds;
        }
        grooves.curGrooveIndex = ownGroove;
        status.playerUsesChromaticeApproaches = approaches;
    }
    EXPECT_GT(builds, 100);
}

} // namespace
