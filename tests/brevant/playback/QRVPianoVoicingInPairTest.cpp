// Placing stored voicing shapes on a root and choosing the candidates of an
// inversion that fit a note range.
#include "VoicingTestSupport.h"

#include "Brevant/playback/QRVPairPianoVoicings.h"
#include "Brevant/playback/QRVPianoVoicingInPair.h"

#include <gtest/gtest.h>

using voicingtest::storedShape;

namespace {

struct PlacementCase {
    const char* name;
    std::vector<qint64> offsets;
    qint64 distance, root, lowest;
    QString expected;
};

// The shape's base pitch class is the root plus the distance, modulo 12, and the base goes on the
// lowest note of that class at or above the lowest allowed. D with distance 4 gives class 6, first
// found at 54 from 48, so 54-57-61. Root 62 is class 2, placed at 50 from 46.
TEST(QRVPianoVoicingInPair, PlacesTheShapeOnTheLowestNoteOfItsPitchClassAboveTheLowestAllowed)
{
    const std::vector<PlacementCase> cases{
        {"minor triad over D from its third", {0, 3, 7}, 4, 2, 48, "54-57-61"},
        {"shape 0 4 10 on G", {0, 4, 10}, 0, 7, 48, "55-59-65"},
        {"root itself is the lowest allowed note", {0, 4, 7}, 0, 0, 48, "48-52-55"},
        {"distance beyond an octave counts modulo 12", {0, 4, 7}, 16, 0, 48, "52-56-59"},
        {"root given as a MIDI note", {0, 7}, 0, 62, 46, "50-57"},
        {"lowest allowed note one above the pitch class", {0, 3}, 0, 0, 49, "60-63"},
    };
    for (const auto& c : cases) {
        const auto v = storedShape(c.offsets, c.distance, 0, 3, 0, 0);
        EXPECT_EQ(v.midiString(c.root, c.lowest), c.expected) << c.name;
        const auto notes = v.midis(c.root, c.lowest);
        EXPECT_GE(notes.front(), c.lowest) << c.name;
        EXPECT_LT(notes.front(), c.lowest + 12) << c.name;
    }
}

TEST(QRVPianoVoicingInPair, VoicingInfoCarriesItsPlaceAndPutsTheBassFirstWhenAsked)
{
    const auto v = storedShape({0, 3, 7}, 4, 2, 3, 1, 5);
    const auto withBass = v.voicingInfo(2, 66, "Dorian", "Dm", 48, true);
    EXPECT_EQ(withBass.midiString(), "42-54-57-61"); // F# bass placed from 40 to 51
    EXPECT_EQ(withBass.pairCatID, 3);
    EXPECT_EQ(withBass.inversionID, 1);
    EXPECT_EQ(withBass.indexInPVI, 5);
    EXPECT_EQ(withBass.rootMidiMod12, 2);
    EXPECT_EQ(withBass.scaleName, "Dorian");
    EXPECT_EQ(withBass.chordSymbol, "Dm");
    // Without the bass, the same placement comes back minus its first note.
    EXPECT_EQ(v.voicingInfo(2, 66, "Dorian", "Dm", 48, false).midiString(), "54-57-61");
    // A bass below 40 is still placed from 40 to 51.
    EXPECT_EQ(v.voicingInfo(2, 2, "", "", 48, true).midis.front(), 50);
}

TEST(QRVPianoVoicingInPair, TrimmedKeepsOnlyTheNotesInsideTheRange)
{
    const auto v = storedShape({0, 4, 7, 11, 14}, 0, 0, 3, 0, 0);
    const auto trimmed = v.trimmed(0, 58, 48); // placed 48 52 55 59 62
    // The trim drops 59 and 62, which lie above 58, and keeps the shape's placement.
    EXPECT_EQ(trimmed.relativeMidis, (std::vector<qint64>{0, 4, 7}));
    EXPECT_EQ(trimmed.distanceAboveRoot, 0);
    EXPECT_EQ(v.relativeMidis.size(), 5u) << "the original is unchanged";
}

// A shape fits when its placed top is at or below the top given. If any shape fits, only the
// fitting ones come back; otherwise every shape comes back trimmed to the range. An inversion
// without a list gives no candidates.
TEST(QRVPairPianoVoicings, CandidatesKeepTheShapesWhoseTopFitsOrElseEveryShapeTrimmed)
{
    QRVPairPianoVoicings pair;
    pair.pairCatID = 3;
    pair.pianoVoicingsRoot = {storedShape({0, 4, 7}, 0, 0, 3, 0, 0), storedShape({0, 4, 7, 11, 14, 17}, 0, 0, 3, 0, 1)};
    pair.pianoVoicingsFirst = {storedShape({0, 3}, 4, 0, 3, 1, 0)};
    pair.pianoVoicingsThird = {storedShape({0, 5}, 10, 0, 3, 3, 0)};

    // C root at 48: 48-52-55 fits 60, 48-...-65 does not.
    auto fitting = pair.candidates(0, 0, 60, 48);
    ASSERT_EQ(fitting.size(), 1u);
    EXPECT_EQ(fitting[0].myIndexInPVI, 0);

    // Nothing fits 59: every shape, trimmed; the base note stays (a range of 11).
    QRVPairPianoVoicings wide;
    wide.pianoVoicingsRoot = {storedShape({0, 4, 7, 19}, 0, 0, 3, 0, 0),
                              storedShape({0, 4, 7, 11, 14, 17}, 0, 0, 3, 0, 1)};
    // Placed from 48, the first shape tops out at 67 and the second at 65, both above 59. Each is
    // trimmed, to 48-52-55 and to 48-52-55-59.
    const auto narrow = wide.candidates(0, 0, 59, 48);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(narrow[0].relativeMidis, (std::vector<qint64>{0, 4, 7}));
    EXPECT_EQ(narrow[1].relativeMidis, (std::vector<qint64>{0, 4, 7, 11}));
    EXPECT_EQ(narrow[1].myIndexInPVI, 1);

    // Inversion 4 (the pedal) and -1 read the first-inversion list.
    EXPECT_EQ(pair.candidates(0, 4, 84, 48).front().myInversionID, 1);
    EXPECT_EQ(pair.candidates(0, -1, 84, 48).front().myInversionID, 1);
    EXPECT_EQ(pair.candidates(0, 3, 84, 48).front().myInversionID, 3);
    EXPECT_TRUE(pair.candidates(0, 2, 84, 48).empty());
}

// With distance 11, the base is B at 59, already above the top of 50. Trimming leaves no notes, so
// the shape is dropped rather than returned empty.
TEST(QRVPairPianoVoicings, ARangeNarrowerThanTheShapeNeverGivesACandidateWithoutNotes)
{
    QRVPairPianoVoicings pair;
    pair.pianoVoicingsRoot = {storedShape({0, 4}, 11, 0, 3, 0, 0)}; // B then D#, placed 59 63 over lowest 48
    const auto candidates = pair.candidates(0, 0, 50, 48);
    EXPECT_TRUE(candidates.empty());
}

} // namespace
