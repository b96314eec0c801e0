// The 34 player files delivered with the program, read as the master reads
// them, checked against the pair catalogue: every pair has its four lists,
// every note is a chord tone or an available tension, the guide tones sound,
// guitar shapes can be played; and the jazz players lead the voices of a
// ii-V-I smoothly in every key.
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/RandomSource.h"

#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Gets the shared catalogue master and discards it, then returns the stored chord pairs; SetUp
// asserts that this list is not empty before any test reads it.
const std::vector<QRVStoredStructureChordPair>& catalogue()
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    return QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
}

QStringList distinctPlayerFiles(const QRVPairVoicingsMaster& master)
{
    // Player names are collected across every map in first-seen order with duplicates dropped:
    // maps listing {a, b} and {b, c} give a, b, c.
    QStringList files;
    for (const QStringList& players : master.playersNamesArrayByMap) {
        for (const QString& f : players) {
            if (!files.contains(f))
                files << f;
        }
    }
    return files;
}

std::set<int> pitchClasses(const QRVPianoVoicingInPair& v)
{
    // Places the voicing on root 0 with 48 as its lowest allowed note, so the pitch classes are
    // intervals above the pair's root, the same frame as degreeNoteByMidiMod12(pc, 0) and
    // midiMod12(0) below.
    std::set<int> pcs;
    for (qint64 note : v.midis(0, 48))
        pcs.insert(static_cast<int>(note % 12));
    return pcs;
}

// Styles whose shapes always hold the pair's guide tones (or have one in the bass).
bool keepsGuideTones(const QString& file)
{
    // Matching is by filename prefix only: a file starting "jazz" counts, one that merely contains
    // "jazz" does not.
    for (const char* style : {"jazz", "blues", "baroque", "classical", "romantic", "gospel"}) {
        if (file.startsWith(QLatin1String(style)))
            return true;
    }
    return false;
}

class PlayerFiles : public ::testing::Test {
protected:
    // Every test in this fixture needs the catalogue, so an empty catalogue stops the test here.
    void SetUp() override { ASSERT_FALSE(catalogue().empty()); }
    bool load(const QString& file)
    {
        // load replaces the master's current player and its pair voicings, so each test reads
        // master.curPlayer and pairsPianoVoicings only after the load of the file in hand.
        const auto path = QRVData::sharedQRVData().bundleURL(file, "xml", false);
        // A file missing from the bundle returns false without calling loadPlayerFile.
        return path && master.loadPlayerFile(*path, file);
    }
    QRVPairVoicingsMaster master;
};

TEST_F(PlayerFiles, ThereAreThirtyFourAndEachHasAProfile)
{
    const QStringList files = distinctPlayerFiles(master);
    EXPECT_EQ(files.size(), 34);
    QSet<QString> names;
    for (const QString& file : files) {
        ASSERT_TRUE(load(file)) << file.toStdString();
        const auto& p = *master.curPlayer;
        EXPECT_EQ(p.filename, file);
        EXPECT_FALSE(p.name.isEmpty()) << file.toStdString();
        EXPECT_FALSE(p.descripcion.isEmpty()) << file.toStdString();
        EXPECT_FALSE(p.descripcion.contains("&")) << "entities decoded: " << file.toStdString();
        // The range must span at least eleven semitones, for example minMidi 48 with maxMidi 59.
        EXPECT_GE(p.maxMidi, 40) << file.toStdString();
        EXPECT_LE(p.maxMidi, 90) << file.toStdString();
        EXPECT_GE(p.maxMidi - p.minMidi, 11) << file.toStdString();
        names.insert(p.name);
    }
    // Equal sizes mean no two files share a display name.
    EXPECT_EQ(names.size(), files.size()) << "every player has its own name";
}

TEST_F(PlayerFiles, EveryPairHasFourListsOfNotesItsChordAllows)
{
    const auto& pairs = catalogue();
    for (const QString& file : distinctPlayerFiles(master)) {
        ASSERT_TRUE(load(file)) << file.toStdString();
        const bool guideTones = keepsGuideTones(file);
        // Baroque and classical files must not double a bass that has a tendency to resolve; the
        // rule is checked below.
        const bool noDoubledTendencyBass = file.startsWith("baroque") || file.startsWith("classical");
        // Voicing entries are indexed in parallel with the catalogue, so entry i must describe
        // pair i.
        ASSERT_EQ(master.pairsPianoVoicings.size(), pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto& pair = pairs[i];
            const auto& entry = master.pairsPianoVoicings[i];
            const std::string where = file.toStdString() + " pair " + std::to_string(i);
            ASSERT_EQ(entry.pairCatID, static_cast<qint64>(i)) << where;
            std::set<int> guide;
            for (const auto& g : pair.guideTones)
                guide.insert(g.midiMod12(0));
            for (int inversion = 0; inversion < 4; ++inversion) {
                const auto& list = entry.voicings(inversion);
                ASSERT_FALSE(list.empty()) << where << " inversion " << inversion;
                // The pitch class that sounds in the bass for this inversion, relative to root 0.
                const int bass = pair.bassStoredDegreeNoteByInversion(inversion, 0, 0).midiMod12(0);
                for (const auto& v : list) {
                    ASSERT_FALSE(v.relativeMidis.empty()) << where;
                    // Relative notes are semitone offsets above the voicing's lowest note, so the
                    // list starts at 0 and ascends.
                    EXPECT_EQ(v.relativeMidis.front(), 0) << where;
                    EXPECT_TRUE(std::is_sorted(v.relativeMidis.begin(), v.relativeMidis.end())) << where;
                    EXPECT_GE(v.priorityValue, 0) << where;
                    EXPECT_EQ(v.pairCatID, static_cast<qint64>(i)) << where;
                    std::set<int> pcs = pitchClasses(v);
                    for (int pc : pcs) {
                        const auto degree = pair.degreeNoteByMidiMod12(pc, 0);
                        EXPECT_TRUE(degree.isValid && degree.isInStructure) << where << " note " << pc;
                        EXPECT_TRUE(degree.isChordTone || !degree.isAvoid) << where << " avoid note " << pc;
                    }
                    if (guideTones) {
                        // The bass is added before the guide-tone check, because a guide tone held
                        // by the bass alone is enough.
                        pcs.insert(bass);
                        for (int g : guide)
                            EXPECT_TRUE(pcs.count(g)) << where << " inversion " << inversion << " guide " << g;
                    }
                    // First inversion puts the third in the bass, and third inversion of a
                    // four-note chord puts the seventh or sixth there; these are the basses that
                    // must not be doubled.
                    const bool tendencyBass = inversion == 1 || (inversion == 3 && pair.ctSeventhOrSixth.isValid);
                    if (noDoubledTendencyBass && tendencyBass) {
                        EXPECT_FALSE(pitchClasses(v).count(bass)) << where << " doubles its bass " << bass;
                    }
                }
            }
            // A pair with no seventh or sixth has three chord tones and no real third inversion,
            // so its third-inversion list must copy the root-position list entry by entry.
            if (!pair.ctSeventhOrSixth.isValid) {
                // Three chord tones: the third-inversion list is the root-position list.
                ASSERT_EQ(entry.pianoVoicingsThird.size(), entry.pianoVoicingsRoot.size()) << where;
                for (std::size_t k = 0; k < entry.pianoVoicingsRoot.size(); ++k)
                    EXPECT_EQ(entry.pianoVoicingsThird[k].relativeMidis, entry.pianoVoicingsRoot[k].relativeMidis);
            }
        }
    }
}

TEST_F(PlayerFiles, GuitarShapesHaveAtMostFiveNotesAndTopOutAt84)
{
    int guitarPlayers = 0;
    for (const QString& file : distinctPlayerFiles(master)) {
        ASSERT_TRUE(load(file));
        if (!master.curPlayer->isGuitar)
            continue;
        ++guitarPlayers;
        const qint64 lowest = master.curPlayer->minMidi;
        for (const auto& entry : master.pairsPianoVoicings) {
            for (int inversion = 0; inversion < 4; ++inversion) {
                for (const auto& v : entry.voicings(inversion)) {
                    EXPECT_LE(v.relativeMidis.size(), 5u) << file.toStdString();
                    // An offset of 24 is two octaves above the voicing's lowest note.
                    EXPECT_LE(v.relativeMidis.back(), 24) << file.toStdString() << " spans more than two octaves";
                    for (qint64 root = 0; root < 12; ++root)
                        EXPECT_LE(v.topMidi(root, lowest), 84) << file.toStdString();
                }
            }
        }
    }
    EXPECT_GE(guitarPlayers, 3) << "some jazz, blues and pop-rock players play guitar";
}

// The pair of the catalogue with that scale name and plain chord symbol.
qint64 pairIndex(const QString& scale, const QString& chord)
{
    const auto& pairs = catalogue();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Requiring four chord tones skips a triad pair with the same scale name and symbol.
        if (pairs[i].name == scale && pairs[i].chordSymbolNormalText == chord && pairs[i].chordTones.size() == 4)
            return static_cast<qint64>(i);
    }
    // On a miss the failure is recorded and pair 0 is returned, so the test goes on running with
    // the wrong pair.
    ADD_FAILURE() << "no pair " << scale.toStdString() << " " << chord.toStdString();
    return 0;
}

TEST_F(PlayerFiles, JazzPlayersLeadTheTopVoiceOfAIiVIByAtMostAFourthOnAverage)
{
    const qint64 two = pairIndex("Dorian", "m7");
    const qint64 five = pairIndex("Mixolydian", "7");
    const qint64 one = pairIndex("Ionian", "maj7");
    // Eight runs through the twelve keys, each seeded, for an average that
    // does not hang on a few draws.
    for (qint64 player = 0; player < master.jazzStandardsPlayers.size(); ++player) {
        // Each jazz player is chosen on map 0, which also sets the hi and lo range read next.
        master.setPlayer(0, player);
        const qint64 hi = master.curPlayer->maxMidi;
        const qint64 lo = master.curPlayer->minMidi;
        double moves = 0;
        int count = 0;
        for (std::uint64_t run = 0; run < 8; ++run) {
            // The seed depends on both the run and the player, so each of the eight runs draws
            // differently and the same player always draws the same.
            plat::RandomSource::seed(run * 100 + static_cast<std::uint64_t>(player));
            for (qint64 key = 0; key < 12; ++key) {
                // Each key starts with empty voicing memory, so one key's last voicing cannot
                // steer the next key's first.
                master.lastMidiStringNoBassPlayed.clear();
                master.resetAccumulatedHighNotes();
                // The ii chord's root is key + 2; with key 0 the progression is D, then G (key +
                // 7), then C. Roots are passed without reducing mod 12, so key 11 gives 13 and 18.
                auto previous = master.pickVoicing(key + 2, key + 2, two, 0, "", "", hi, lo, false);
                for (const auto& [root, pair] : {std::pair{key + 7, five}, std::pair{key, one}}) {
                    const auto next = master.pickVoicingNear(root, root, pair, 0, master.lastMidiStringNoBassPlayed, "",
                                                             "", hi, lo, false);
                    // A move is the absolute semitone change of the top note between consecutive
                    // chords: two moves per key, 192 in all for each player.
                    moves += std::abs(int(next.highestMidi()) - int(previous.highestMidi()));
                    ++count;
                    previous = next;
                }
            }
        }
        // The average move per player must be at most five semitones, a perfect fourth.
        EXPECT_LE(moves / count, 5.0) << master.curPlayer->filename.toStdString() << " moves its top voice by "
                                      << moves / count << " semitones on average";
    }
}

} // namespace
