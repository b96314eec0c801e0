// The generator's style rules: each family makes the shapes its style is
// known for, the players' rules keep them playable over every bass, and the
// players table is read strictly.
#include "StyleRules.h"
#include "PairTones.h"
#include "PlayerTable.h"
#include "VoicingShape.h"

#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using voicings::PairTones;
using Notes = std::vector<int>;

// Calls the shared notes catalogue first. Then it takes the first stored pair whose scale name and
// chord symbol match and which has at most four chord tones. If no pair matches, the test fails
// and default tones are returned.
PairTones tonesOf(const QString& scale, const QString& chord)
{
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    for (const auto& pair : QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs) {
        if (pair.name == scale && pair.chordSymbolNormalText == chord && pair.chordTones.size() <= 4)
            return PairTones::of(pair);
    }
    ADD_FAILURE() << "no pair " << scale.toStdString() << " " << chord.toStdString();
    return {};
}

// Matches a whole shape, note for note and in order.
bool contains(const std::vector<Notes>& shapes, const Notes& notes)
{
    return std::find(shapes.begin(), shapes.end(), notes) != shapes.end();
}

TEST(VoicingShape, StackingDroppingAndRotating)
{
    // Each later note is raised by octaves above the one before: 2 becomes 14 and 7 becomes 19. In
    // {14, 2} the first note comes down to 2 and the 2 goes up to 14.
    EXPECT_EQ(voicings::stackUp({4, 11, 2, 7}), (Notes{4, 11, 14, 19}));
    EXPECT_EQ(voicings::stackUp({14, 2}), (Notes{2, 14}));
    // Drop 2 lowers the second-highest voice, 7, by an octave to -5. The shape {-5, 0, 4, 11} is
    // then shifted up an octave to {7, 12, 16, 23}.
    EXPECT_EQ(voicings::dropVoice({0, 4, 7, 11}, 2), (Notes{7, 12, 16, 23}));
    // Drop 3 lowers 4 to -8, and the octave shift gives {4, 12, 19, 23}.
    EXPECT_EQ(voicings::dropVoice({0, 4, 7, 11}, 3), (Notes{4, 12, 19, 23}));
    // Each rotation moves the lowest note up an octave.
    EXPECT_EQ(voicings::rotations({0, 4, 7}), (std::vector<Notes>{{0, 4, 7}, {4, 7, 12}, {7, 12, 16}}));
    // The whole shape moves by octaves until its lowest note lies from 0 to 11: -5 needs one
    // octave up, 26 needs two down.
    EXPECT_EQ(voicings::normalised({-5, 0, 4}), (Notes{7, 12, 16}));
    EXPECT_EQ(voicings::normalised({26, 30}), (Notes{2, 6}));
}

TEST(StyleRules, FamiliesMakeTheirStylesShapes)
{
    const PairTones dMinor = tonesOf("Dorian", "m7");
    const PairTones dominant = tonesOf("Mixolydian", "7");
    const PairTones major = tonesOf("Ionian", "maj7");
    // The tones are semitones above the chord root, so the minor third is 3 and the dominant's
    // seventh is 10.
    ASSERT_EQ(dMinor.third, 3);
    ASSERT_EQ(dominant.seventh, 10);

    // Rootless: A form 3-5-7-9 first, then the B form 7-9-3-5.
    const auto rootless = voicings::familyShapes("rootlessA", dMinor);
    ASSERT_GE(rootless.size(), 2u);
    EXPECT_EQ(rootless[0], (Notes{3, 7, 10, 14}));
    // The B form is the seventh and ninth, then the third and fifth an octave up: 10, 14, 15, 19.
    EXPECT_EQ(rootless[1], (Notes{10, 14, 15, 19}));
    // On a dominant the A form takes the 13th: 3-13-7-9.
    EXPECT_EQ(voicings::familyShapes("rootlessA", dominant).front(), (Notes{4, 9, 10, 14}));
    // Shells: 3 and 7 with a tension on top.
    EXPECT_TRUE(contains(voicings::familyShapes("shell", dominant), Notes{4, 10, 14}));
    // Blues shells carry 9 and 13.
    for (const auto& s : voicings::familyShapes("bluesShell", dominant)) {
        std::set<int> pcs;
        for (int n : s)
            pcs.insert(n % 12);
        // The code asks for the ninth (pitch class 2) or the thirteenth (9) in each shape, not for
        // both.
        EXPECT_TRUE(pcs.count(2) || pcs.count(9));
    }
    // Drop-2 of the close chord with the ninth for the root.
    EXPECT_TRUE(contains(voicings::familyShapes("drop2", major), voicings::dropVoice({2, 4, 7, 11}, 2)));
    // Chorale voices hold chord tones only.
    for (const char* family : {"figured", "close7", "open7", "closeTriad"}) {
        for (const auto& s : voicings::familyShapes(family, major))
            for (int n : s)
                EXPECT_TRUE(std::count(major.chordTones.begin(), major.chordTones.end(), n % 12)) << family;
    }
    // Upper structures: the guide tones below, a triad of the pair above.
    for (const auto& s : voicings::familyShapes("ust", dominant)) {
        // The two lowest notes must be the third and seventh, 4 and 10, in either order. The whole
        // shape may span at most 19 semitones.
        EXPECT_EQ(std::set<int>({s[0] % 12, s[1] % 12}), std::set<int>({4, 10}));
        EXPECT_LE(s.back() - s.front(), 19);
    }
    // Quartal stacks: fourths (an augmented one inside the scale).
    const auto quartal = voicings::familyShapes("quartal", dMinor);
    ASSERT_FALSE(quartal.empty());
    // Every neighbouring pair in every quartal shape lies 5 or 6 semitones apart.
    for (const auto& s : quartal)
        for (std::size_t k = 1; k < s.size(); ++k)
            EXPECT_TRUE(s[k] - s[k - 1] == 5 || s[k] - s[k - 1] == 6);
    for (const auto& s : voicings::familyShapes("sowhat", dMinor))
        EXPECT_EQ(s[s.size() - 1] - s[s.size() - 2], 4) << "a major third on top";
    // Open fifths only where the fifth is perfect.
    EXPECT_TRUE(voicings::familyShapes("fifths", tonesOf("Locrian", "m7b5")).empty());
}

TEST(StyleRules, PlayerListsSuitEveryBass)
{
    const PairTones major = tonesOf("Ionian", "maj7");
    const PairTones triad = tonesOf("Ionian", "");
    voicings::PlayerRules chorale;
    chorale.style = "classical";
    chorale.familyPriorities = {{"close7", 3}};
    chorale.minMidi = 50;
    chorale.maxMidi = 81;
    const auto lists = chorale.lists(major);
    // Four lists, one per bass. Index 1 is checked against the third (4) and index 3 against the
    // seventh (11) in the lines below.
    ASSERT_EQ(lists.size(), 4u);
    for (const auto& s : lists[1])
        for (int n : s.notes)
            EXPECT_NE(n % 12, 4) << "no doubled third over a bass third";
    for (const auto& s : lists[3])
        for (int n : s.notes)
            EXPECT_NE(n % 12, 11) << "no doubled seventh over a bass seventh";
    const auto triadLists = chorale.lists(triad);
    // A triad has no seventh, so list 3 must repeat list 0 shape for shape.
    ASSERT_EQ(triadLists[3].size(), triadLists[0].size());
    for (std::size_t k = 0; k < triadLists[0].size(); ++k)
        EXPECT_EQ(triadLists[3][k].notes, triadLists[0][k].notes) << "three chord tones: root-position shapes";

    voicings::PlayerRules guitar;
    guitar.style = "jazz";
    guitar.isGuitar = true;
    guitar.familyPriorities = {{"drop2", 3}, {"drop3", 2}, {"spread", 1}};
    guitar.minMidi = 45;
    guitar.maxMidi = 90;
    // With minMidi 45 this is 84 - 45 - 11 = 28 semitones. Each guitar shape below is checked
    // against that span, with no more than five notes and at most kMaxShapesPerList shapes per
    // list.
    EXPECT_EQ(guitar.widestSpan(), 84 - 45 - 11);
    for (const auto& list : guitar.lists(major)) {
        ASSERT_FALSE(list.empty());
        EXPECT_LE(list.size(), std::size_t(voicings::PlayerRules::kMaxShapesPerList));
        for (const auto& s : list) {
            EXPECT_LE(s.notes.size(), 5u);
            EXPECT_LE(45 + 11 + s.notes.back() - s.notes.front(), 84);
        }
    }
}

TEST(PlayerTable, ReadsPlayersAndReportsEveryBadLine)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("players.tsv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The lines after the comment are one good player and four faulty ones: an unknown style, an
    // unknown family, a range from 70 to 79, and a line of only two cells. Each faulty line gives
    // one problem without stopping the good line being read.
    file.write("# comment\n"
               "good\tjazz\t1\t0\t45\t79\tdrop2=3 drop3=1\tGood Player\tDrop chords, four notes.\n"
               "style\tpolka\t0\t0\t45\t79\tshell=1\tA\tB\n"
               "family\tjazz\t0\t0\t45\t79\tstride=2\tA\tB\n"
               "range\tjazz\t0\t0\t70\t79\tshell=1\tA\tB\n"
               "short\tjazz\n");
    file.close();
    QStringList problems;
    const auto players = voicings::readPlayers(path, problems);
    ASSERT_FALSE(players.empty());
    EXPECT_EQ(players[0].filename, "good");
    EXPECT_TRUE(players[0].rules.isGuitar);
    // The priority cell "drop2=3 drop3=1" is read into a family-to-priority map.
    EXPECT_EQ(players[0].rules.familyPriorities.value("drop2"), 3);
    EXPECT_EQ(players[0].description, "Drop chords, four notes.");
    EXPECT_EQ(problems.size(), 4) << problems.join("\n").toStdString();
    EXPECT_TRUE(problems.join(" ").contains("polka"));
    EXPECT_TRUE(problems.join(" ").contains("stride"));

    // A missing file gives no players and exactly one problem.
    QStringList missing;
    EXPECT_TRUE(voicings::readPlayers(QDir(dir.path()).filePath("none.tsv"), missing).empty());
    EXPECT_EQ(missing.size(), 1);
}

TEST(PlayerTable, TheCommittedTableHasThirtyFourPlayersWithoutProblems)
{
    QStringList problems;
    // VOICINGS_TABLES_DIR names the folder of the committed tables.
    const auto players = voicings::readPlayers(QDir(VOICINGS_TABLES_DIR).filePath("players.tsv"), problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    EXPECT_EQ(players.size(), 34u);
}

} // namespace

// Rootless and close shapes of low-range players put a second under C3 or a
// third under A2 in some keys: the generator opens them for the register.
TEST(StyleRules, LowVoicingsMuddyBelowC3AreOpened)
{
    // Each shape is in semitones above `lowest`, the MIDI note its 0 is placed on.
    struct Case {
        const char* name;
        std::vector<int> shape;
        int lowest;
        std::vector<int> expected;
    };
    // On G2 (43), the 3 would sound a minor third above 43, so it is raised an octave to 15. In
    // the last case the 1 is too close, but its octave 13 is already in the shape, so the 1 is
    // removed.
    const std::vector<Case> cases{
        {"rootless 3-5-7-9 on G2: the fifth moves up", {0, 3, 7, 10}, 43, {0, 7, 10, 15}},
        {"a second on B2 opens, a third on B2 stays", {0, 2, 5}, 47, {0, 5, 14}},
        {"from C3 on nothing moves", {0, 1, 3, 4}, 48, {0, 1, 3, 4}},
        {"an octave already held: the note goes", {0, 1, 13}, 44, {0, 13}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(voicings::openedForRegister(c.shape, c.lowest), c.expected) << c.name;
    // A third from 44 to 48 is too close, but the same third from 45 is not. A second from 47 to
    // 49 is too close, but from 48 it is not.
    EXPECT_TRUE(voicings::tooCloseForRegister(44, 48));
    EXPECT_FALSE(voicings::tooCloseForRegister(45, 49));
    EXPECT_TRUE(voicings::tooCloseForRegister(47, 49));
    EXPECT_FALSE(voicings::tooCloseForRegister(48, 49));

    voicings::PlayerRules low;
    low.style = "jazz";
    low.familyPriorities = {{"rootlessA", 3}, {"rootlessB", 3}, {"shell", 2}};
    low.minMidi = 43;
    low.maxMidi = 77;
    // Each shape is placed with its 0 on the player's lowest note, 43. No pair of its notes may
    // then be too close for the register.
    for (const auto& list : low.lists(tonesOf("Dorian", "m7"))) {
        ASSERT_FALSE(list.empty());
        for (const auto& s : list)
            for (std::size_t i = 0; i < s.notes.size(); ++i)
                for (std::size_t j = i + 1; j < s.notes.size(); ++j)
                    EXPECT_FALSE(voicings::tooCloseForRegister(43 + s.notes[i], 43 + s.notes[j]));
    }
}
