/*
 * Tests how bass template notes become the notes of a chord. A template's number gives a note
 * class (number mod 12) and an octave above 36, and low templates are lifted into 36–47. bassNote
 * then picks the chord's tone for that role and places it with bassMidiNote, on channel 2, while
 * keeping the template's velocity, position and duration. Other cases cover the flag for a chord's
 * first note, pedal notes, and pairs too small for the role asked for.
 */
#include "SongChordsSupport.h"

#include "Brevant/playback/QRVBassFunctionalNote.h"

using namespace playbacktest;

namespace {

// Odd values for velocity, channel, position and duration, so the tests can see which of them
// bassNote copies from the template and which it replaces.
QRVMIDINoteData templateNote(int number)
{
    QRVMIDINoteData n;
    n.noteNumber = quint8(number);
    n.velocity = 77;
    n.channel = 5;
    n.position.beats = 9.5;
    n.duration.beats = 0.75;
    return n;
}

// From the table: in octave 0, pitch classes 0–6 land at 48 + class and 7–11 at 36 + class (7
// gives 43). In octave 1, 7 gives 55 but 8 gives 44. In octave 2, 0 gives 60 and 7 gives 55.
TEST(BassMidiNote, PlacesPitchClassesInTheBassRegister)
{
    const struct {
        quint8 pitchClass, octave, expected;
    } cases[] = {{0, 0, 48}, {6, 0, 54}, {7, 0, 43}, {11, 0, 47}, {0, 1, 48}, {6, 1, 54},
                 {7, 1, 55}, {8, 1, 44}, {0, 2, 60}, {7, 2, 55},  {11, 2, 59}};
    for (const auto& c : cases)
        EXPECT_EQ(QRVBassFunctionalNote::bassMidiNote(c.pitchClass, c.octave), c.expected)
            << int(c.pitchClass) << " " << int(c.octave);
}

// Templates from 36 to 47 are octave 0 and from 48 to 59 octave 1. A lower template keeps its
// class but is lifted into 36–47: 31 becomes 43 and 2 becomes 38.
TEST(BassFunctionalNoteTemplate, ReadsRoleAndOctaveAndLiftsLowTemplates)
{
    const struct {
        int number, noteClass, octave, kept;
    } cases[] = {{36, 0, 0, 36}, {47, 11, 0, 47}, {48, 0, 1, 48}, {55, 7, 1, 55}, {31, 7, 0, 43}, {2, 2, 0, 38}};
    for (const auto& c : cases) {
        const QRVBassFunctionalNote bass(templateNote(c.number));
        EXPECT_EQ(bass.noteClassID, c.noteClass) << c.number;
        EXPECT_EQ(bass.octaveAbove36, c.octave) << c.number;
        EXPECT_EQ(bass.noteNumber, c.kept) << c.number;
        EXPECT_FALSE(bass.isFirstNoteForFwi);
    }
}

using BassNotes = SongChords;

// The template's class relative to C chooses a role, and the chord supplies the pitch for it. On
// the C chord, 40 (E) plays the third at 52. On D, the third F sharp is class 6 in octave 0, so
// 54. On D flat, template 55 asks for the fifth, class 8 in octave 1, which is 44.
TEST_F(BassNotes, RolesFollowTheChordScalePair)
{
    const auto cMajor = chord("1");
    const auto dMajor = chord("2");
    const auto dbMajor = chord("b2");
    ASSERT_EQ(cMajor->myRoot, 0);
    ASSERT_EQ(dMajor->myRoot, 2);
    const struct {
        std::shared_ptr<QRVStoredFunction> f;
        int templateNote, expected;
    } cases[] = {
        {cMajor, 48, 48},  // root
        {cMajor, 40, 52},  // third E
        {cMajor, 43, 43},  // fifth G
        {cMajor, 47, 47},  // seventh B
        {cMajor, 38, 50},  // second D
        {cMajor, 41, 53},  // fourth F (the scale note after the third)
        {cMajor, 45, 45},  // sixth A (the scale note after the fifth)
        {cMajor, 49, 48},  // C sharp stands for the root
        {dMajor, 40, 54},  // third F sharp
        {cMajor, 55, 55},  // fifth pitch class 7, octave 1
        {dbMajor, 55, 44}, // fifth pitch class 8, octave 1
    };
    for (const auto& c : cases) {
        QRVBassFunctionalNote bass(templateNote(c.templateNote));
        const auto note = bass.bassNote(*c.f, false);
        EXPECT_EQ(note->noteNumber, c.expected) << c.templateNote << " on root " << c.f->myRoot;
        EXPECT_EQ(note->channel, 2);
        EXPECT_EQ(note->velocity, 77);
        EXPECT_DOUBLE_EQ(note->position.beats, 9.5);
        EXPECT_DOUBLE_EQ(note->duration.beats, 0.75);
        // bassNote returns a new note and leaves the template's own number as it was.
        EXPECT_EQ(bass.noteNumber, c.templateNote); // the template keeps its number
    }
}

TEST_F(BassNotes, FirstNotesAndPedalsSoundTheChordsRealBass)
{
    const auto firstInversion = chord("1", 1);
    for (int t : {36, 43, 47, 50}) {
        QRVBassFunctionalNote bass(templateNote(t));
        // With the first-note flag set, every template plays the chord's real bass, E 52 for the
        // first inversion, and the template is marked as a first note. Without the flag, the
        // inversion is ignored and the result equals the root-position chord's.
        EXPECT_EQ(bass.bassNote(*firstInversion, true)->noteNumber, 52) << t; // the third E
        EXPECT_TRUE(bass.isFirstNoteForFwi);
        EXPECT_EQ(bass.bassNote(*firstInversion, false)->noteNumber,
                  QRVBassFunctionalNote(templateNote(t)).bassNote(*chord("1"), false)->noteNumber);
    }
    auto pedal = chord("1", 4);
    pedal->pedalMidi = 7;
    // A pedal class of 7 sends every template to G 43.
    for (int t : {36, 40, 47})
        EXPECT_EQ(QRVBassFunctionalNote(templateNote(t)).bassNote(*pedal, false)->noteNumber, 43) << t;
}

// When the chord has fewer tones than a role needs, the role falls back to the root, D 50. With
// two tones that holds for the fifth and seventh, with one tone for the third and fourth, and with
// none even for the root template.
TEST_F(BassNotes, PairsWithTooFewTonesOrScaleNotesUseTheRoot)
{
    auto f = chord("2");
    f->realPair.chordTones.resize(2);
    // The fifth and the seventh of a two-tone chord are its root.
    EXPECT_EQ(QRVBassFunctionalNote(templateNote(43)).bassNote(*f, false)->noteNumber, 50);
    EXPECT_EQ(QRVBassFunctionalNote(templateNote(47)).bassNote(*f, false)->noteNumber, 50);
    f->realPair.chordTones.resize(1);
    EXPECT_EQ(QRVBassFunctionalNote(templateNote(40)).bassNote(*f, false)->noteNumber, 50);
    EXPECT_EQ(QRVBassFunctionalNote(templateNote(41)).bassNote(*f, false)->noteNumber, 50);
    f->realPair.chordTones.clear();
    EXPECT_EQ(QRVBassFunctionalNote(templateNote(48)).bassNote(*f, false)->noteNumber, 50);
}

TEST_F(BassNotes, AFourthAfterTheLastScaleNoteWrapsToTheFirst)
{
    auto f = chord("1");
    const auto scale = f->realPair.notasInScale();
    ASSERT_GE(scale.size(), 2u);
    // Make the chord's third the last note of the scale: its fourth is the
    // scale's first note, the root.
    f->realPair.chordTones[1] = scale.back();
    // The fourth is the scale note after the third. When the third is the last scale note, the
    // search wraps to the scale's first note, the root C 48.
    EXPECT_EQ(QRVBassFunctionalNote(templateNote(41)).bassNote(*f, false)->noteNumber, 48);
}

} // namespace
