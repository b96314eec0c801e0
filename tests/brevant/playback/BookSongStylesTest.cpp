// The book songs as their styles play them: each opened as the program opens
// it (its map, that map's voicing player, its performance settings), its
// chords voiced with the sevenths their symbols name, its lesson in the
// functions its chart holds, the folk songs, hymns and chorales without the
// players' chromatic approaches.
#include "BookSongFixture.h"
#include "PlaybackTestSupport.h"
#include "SongRender.h"
#include "brevant/songs/SongFiles.h"

#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgressionPerformanceHeader.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"

#include <algorithm>
#include <map>
#include <set>

using namespace playbacktest;

namespace {

class BookSongStyles : public BookSongFixture { };

const QRVStoredStructureChordPair& pairOf(const QRVStoredFunction& f)
{
    return f.realPivotF && f.realPivotPair ? *f.realPivotPair : f.realPair;
}

// The pitch classes the piano sounds over each played chord of the built
// sequence (an anticipation belongs to the chord it anticipates), placed where
// the song's form places them.
std::vector<std::set<int>> pianoOverPlayedChords(QRVConductor& conductor, const QRVProgression& song)
{
    const std::vector<qint64> starts =
        song.form->playedChordStartBeats(song.progHeader->timeSignature, *song.functionsList);
    std::vector<std::set<int>> heard(starts.size());
    for (const auto& note : conductor.pianoTrack->getMIDINoteData()) {
        const qint64 k = QRVForm::playedChordForNote(starts, note.position.beats, true);
        if (k >= 0 && k < qint64(heard.size()))
            heard[size_t(k)].insert(note.noteNumber % 12);
    }
    return heard;
}

TEST_F(BookSongStyles, RegressionBookChordsSoundTheSeventhTheirSymbolNames)
{
    for (const QByteArray& text : songrender::bookSongs()) {
        QRVProgression song;
        ASSERT_TRUE(songrender::openAsTheProgramPlaysIt(song, text));
        const std::string title = song.progHeader->songName.toStdString();
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false)) << title;
        const std::vector<std::set<int>> heard = pianoOverPlayedChords(*conductor, song);
        const auto& played = song.form->functionListIndexArray;
        ASSERT_EQ(heard.size(), played.size()) << title;
        int withSeventh = 0, comped = 0, sounded = 0;
        for (size_t k = 0; k < played.size(); ++k) {
            const QRVStoredFunction& f = *song.functionsList->list[size_t(played[k])];
            const QRVStoredStructureChordPair& pair = pairOf(f);
            if (pair.isTriad || !pair.ctSeventhOrSixth.isValid)
                continue;
            ++withSeventh;
            // A short chord the comping rhythm leaves out (the piano
            // anticipates the next one) has nothing to judge.
            if (heard[k].empty())
                continue;
            ++comped;
            const int seventh = pair.ctSeventhOrSixth.midiMod12(int(f.myRoot));
            const bool sounds = heard[k].count(seventh) > 0;
            sounded += sounds ? 1 : 0;
            EXPECT_TRUE(sounds) << title << ": played chord " << k << " (" << f.displayChordSymbol().toStdString()
                                << ") without its seventh or sixth, heard " << ::testing::PrintToString(heard[k]);
        }
        // The piano comps most chords: a song it left silent proves nothing.
        EXPECT_GE(comped * 10, withSeventh * 8)
            << title << ": the piano played over " << comped << " of " << withSeventh << " chords that name a seventh";
        std::printf("%s: sevenths sound in %d of %d chords the piano played over (%d name one)\n", title.c_str(),
                    sounded, comped, withSeventh);
    }
}

// The function a chord is written with in the chart (map function id).
qint64 functionOf(const QRVStoredFunction& f)
{
    return f.realf ? f.realf->storedFunction->sMFunction.originalID : -1;
}

// Each lesson the book names is the function its chart holds, resolving as
// the lesson teaches: the backdoor dominant bVII7 (35, not the bVIImaj7 of
// 41) to I, the tritone substitutes to their targets, the Neapolitan to V...
TEST_F(BookSongStyles, RegressionEachBookLessonIsTheFunctionItsChartHolds)
{
    struct Move {
        qint64 from;
        qint64 to; // -1: any chord follows
    };
    struct Case {
        const char* title;
        std::vector<Move> moves;
        std::vector<qint64> absent;
    };
    const Case cases[] = {
        {"Backdoor Resolutions", {{36, 35}, {35, 0}}, {41}},
        {"Tritone Substitutes", {{1, 15}, {15, 0}, {20, 44}, {44, 1}}, {}},
        {"Secondary Dominants", {{27, 13}, {25, 3}, {23, 2}, {19, 1}}, {}},
        {"Neapolitan Sixth", {{16, 8}}, {}},
        {"Deceptive Cadences", {{3, 13}}, {}},
        {"Borrowed Colours", {{0, 36}, {37, 41}, {38, -1}}, {}},
        {"Passing Chords", {{57, 1}, {60, 12}, {56, 3}}, {}},
        {"Two-Five-One in All Keys", {{1, 3}, {3, 0}}, {}},
        {"Minor Two-Five-One", {{6, 8}, {8, 5}}, {}},
        {"Blues in F", {{33, 34}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QRVProgression song;
        ASSERT_TRUE(songfiles::loadBookSong(c.title, song));
        std::vector<qint64> ids;
        for (const auto& f : song.functionsList->list)
            ids.push_back(functionOf(*f));
        for (const Move& m : c.moves) {
            bool heard = false;
            for (size_t i = 0; i < ids.size(); ++i)
                heard = heard || (ids[i] == m.from && (m.to < 0 || (i + 1 < ids.size() && ids[i + 1] == m.to)));
            EXPECT_TRUE(heard) << "no function " << m.from << " followed by " << m.to << " in "
                               << ::testing::PrintToString(ids);
        }
        for (const qint64 id : c.absent)
            EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << "function " << id;
    }
}

// Folk songs, hymns and chorales play the chords as written: opened as the
// program opens them, the piano's approach chords and the bass's approach
// notes are off, and every note the piano sounds over a chord lies in that
// chord's scale (no C7 in Scarborough Fair, no Ebm approach in
// Shenandoah). The jazz songs keep their approaches.
TEST_F(BookSongStyles, RegressionFolkHymnAndChoraleSongsPlayWithoutChromaticApproaches)
{
    auto& status = QRVStatusMaster::sharedStatusMaster();
    int plainSongs = 0;
    for (const QByteArray& text : songrender::bookSongs()) {
        // Whatever the user last chose, the song's own settings decide.
        status.playerUsesChromaticeApproaches = true;
        status.bassUsesChromaticeApproaches = true;
        QRVProgression song;
        ASSERT_TRUE(songrender::openAsTheProgramPlaysIt(song, text));
        const QStringList tags = song.progHeader->tags.split(QLatin1Char(' '));
        const bool plain = tags.contains("folk") || tags.contains("hymn") || tags.contains("chorale");
        const bool jazz = tags.contains("jazz");
        const std::string title = song.progHeader->songName.toStdString();
        if (plain || jazz) {
            EXPECT_EQ(status.playerUsesChromaticeApproaches, !plain) << title;
            EXPECT_EQ(status.bassUsesChromaticeApproaches, !plain) << title;
        }
        if (!plain)
            continue;
        ++plainSongs;
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false)) << title;
        const std::vector<std::set<int>> heard = pianoOverPlayedChords(*conductor, song);
        const auto& played = song.form->functionListIndexArray;
        for (size_t k = 0; k < played.size() && k < heard.size(); ++k) {
            const QRVStoredFunction& f = *song.functionsList->list[size_t(played[k])];
            std::set<int> scale;
            for (const QRVStoredDegreeNote& n : pairOf(f).notas)
                if (n.isValid)
                    scale.insert(n.midiMod12(int(f.myRoot)));
            for (const int pc : heard[k])
                EXPECT_TRUE(scale.count(pc))
                    << title << ": played chord " << k << " (" << f.displayChordSymbol().toStdString() << ") sounds "
                    << pc << " outside its scale";
        }
    }
    EXPECT_GE(plainSongs, 10);
}

// Scarborough Fair played C7 and Greensleeves G7 on their bVII: the map's
// first chord of that function is a dominant seventh, whose flat seventh
// clashes with the tune's leading tone. The folk songs and hymns write the
// plain triad: the piano never sounds the seventh above a bVII's root there.
TEST_F(BookSongStyles, RegressionFolkSongsPlayTheirFlatSevenAsATriadNotADominant)
{
    int flatSevens = 0;
    for (const QByteArray& text : songrender::bookSongs()) {
        QRVProgression song;
        ASSERT_TRUE(songrender::openAsTheProgramPlaysIt(song, text));
        const QStringList tags = song.progHeader->tags.split(QLatin1Char(' '));
        if (!tags.contains("folk") && !tags.contains("hymn") && !tags.contains("chorale"))
            continue;
        const std::string title = song.progHeader->songName.toStdString();
        ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false)) << title;
        const std::vector<std::set<int>> heard = pianoOverPlayedChords(*conductor, song);
        const auto& played = song.form->functionListIndexArray;
        for (size_t k = 0; k < played.size() && k < heard.size(); ++k) {
            const QRVStoredFunction& f = *song.functionsList->list[size_t(played[k])];
            if (functionOf(f) != 10)
                continue;
            ++flatSevens;
            EXPECT_TRUE(pairOf(f).isTriad) << title << ": " << f.displayChordSymbol().toStdString();
            EXPECT_FALSE(heard[k].count(int(f.myRoot + 10) % 12))
                << title << ": played chord " << k << " (" << f.displayChordSymbol().toStdString()
                << ") sounds its flat seventh";
        }
    }
    // Three in Scarborough Fair, two in Greensleeves with its repeat.
    EXPECT_GE(flatSevens, 5);
}

} // namespace

namespace {

// Every played chord of every book song, including the last, has a bass
// note starting on it, whichever of its map's voicing players plays it.
TEST_F(BookSongStyles, TheBassPlaysUnderEveryChordToTheLastWithEveryPlayerOfTheMap)
{
    const auto voicings = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    auto& status = QRVStatusMaster::sharedStatusMaster();
    for (const QByteArray& text : songrender::bookSongs()) {
        QRVProgression song;
        ASSERT_TRUE(songrender::openAsTheProgramPlaysIt(song, text));
        const qint64 map = status.curMapaInt;
        const qint64 players = qint64(voicings->playersNamesArrayByMap[size_t(map)].size());
        for (qint64 player = 0; player < players; ++player) {
            voicings->setPlayer(map, player);
            const std::string title = song.progHeader->songName.toStdString() + " with player " +
                voicings->playersNamesArrayByMap[size_t(map)][int(player)].toStdString();
            ASSERT_TRUE(QRVProgressionChordMidiPlayer::shared().preparePlayAlongSequence(song, false, false)) << title;
            const std::vector<qint64> starts =
                song.form->playedChordStartBeats(song.progHeader->timeSignature, *song.functionsList);
            std::vector<int> bassNotes(starts.size(), 0);
            for (const auto& note : conductor->bassTrack->getMIDINoteData()) {
                const qint64 k = QRVForm::playedChordForNote(starts, note.position.beats, false);
                if (k >= 0 && k < qint64(bassNotes.size()))
                    ++bassNotes[size_t(k)];
            }
            for (size_t k = 0; k < bassNotes.size(); ++k)
                EXPECT_GT(bassNotes[k], 0)
                    << title << ": no bass note under played chord " << k << " of " << bassNotes.size();
        }
    }
}

} // namespace
