/*
 * Tests the bass-line processing of a groove map built from one chord entry per bar.
 * `smoothBassRegister` is checked on note lists alone, while the `BeatMap` fixture lays chord
 * entries one 4/4 bar apart from beat 8 and fills their note arrays. `modalizeNotes` then fills
 * empty chords, moves or drops notes and cuts overlaps, and `bassLineNotes` sets the first note of
 * each chord and may add half-step approaches. Tests that touch random choices repeat their runs
 * and assert on counts instead of single results.
 */
#include "SongChordsSupport.h"

#include "Brevant/playback/QRVGrooveBeatsFwisFormMap.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"

using namespace playbacktest;

namespace {

std::shared_ptr<QRVMIDINoteData> note(int number, double position, double duration, int velocity = 90)
{
    auto n = std::make_shared<QRVMIDINoteData>();
    n->noteNumber = quint8(number);
    n->position.beats = position;
    n->duration.beats = duration;
    n->velocity = quint8(velocity);
    return n;
}

std::vector<int> numbers(const std::vector<std::shared_ptr<QRVMIDINoteData>>& notes)
{
    std::vector<int> result;
    for (const auto& n : notes)
        result.push_back(n->noteNumber);
    return result;
}

TEST(SmoothBassRegister, FoldsRepeatsAndWideLeapsTowardTheMiddleBand)
{
    const struct {
        // Traced cases: a repeated 40 is lifted an octave to 52, while a repeated 53 is dropped to
        // 41. A rise of 11, 45 to 56, folds down to 44. A fall of 9 ending at 43 (below 44) goes
        // up to 55. A fall of 15, 55 to 40, goes up to 52. An exact octave fall, 52 to 40, is
        // kept.
        std::vector<int> in, out;
    } cases[] = {{{40, 40, 52, 40}, {40, 52, 52, 40}},
                 {{45, 57}, {45, 57}},
                 {{45, 56}, {45, 44}},
                 {{48, 48}, {48, 48}},
                 {{53, 53}, {53, 41}},
                 {{52, 43}, {52, 55}}, // a fall of 9 ending below 44 goes up
                 {{55, 40}, {55, 52}}, // a fall of 15 is not an octave
                 {{52, 40}, {52, 40}}, // an exact octave stays
                 {{47, 49, 38}, {47, 49, 50}},
                 {{}, {}}};
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<QRVMIDINoteData>> notes;
        for (size_t i = 0; i < c.in.size(); ++i)
            notes.push_back(note(c.in[i], double(i), 1.0));
        const auto smoothed = QRVGrooveBeatsFwisFormMap::smoothBassRegister(notes);
        const std::vector<int>& expected = c.out;
        EXPECT_EQ(numbers(smoothed), expected);
        if (!notes.empty()) {
            // Only the first note is returned as the same object. The input notes also end up with
            // the smoothed numbers, while every later result entry is a different object.
            EXPECT_EQ(smoothed.front(), notes.front()); // the first note itself
            EXPECT_EQ(numbers(notes), expected);        // changed in place
        }
        for (size_t i = 1; i < smoothed.size(); ++i)
            EXPECT_NE(smoothed[i], notes[i]); // the others are copies
    }
}

class BeatMap : public SongChords {
protected:
    void SetUp() override
    {
        SongChords::SetUp();
        // Rhythm settings are reset so that a bar is 4 beats and entry `i` starts at beat 8 + 4·i.
        QRVGlobalRhythmSettings::resetSharedGlobalRhythmSettings();
    }
    // Chords of one 4/4 bar each from beat 8 on (after the two lead-in bars).
    void addChords(int count, qint64 inversion = 0)
    {
        for (int i = 0; i < count; ++i) {
            const qint64 beat = 8 + 4 * qint64(map.beatFwiInArray.size());
            map.beatFwiInArray.push_back(std::make_shared<QRVGrooveBeatFWIMap>(chord("1", inversion), beat));
        }
    }
    std::vector<std::shared_ptr<QRVMIDINoteData>>& notesOf(int entry)
    {
        return map.beatFwiInArray[size_t(entry)]->midiNoteDataArray;
    }
    QRVGrooveBeatsFwisFormMap map;
};

TEST_F(BeatMap, TwoChordsKeepTheirNotesAndAnEmptyFirstChordGetsNote60)
{
    addChords(2);
    notesOf(1) = {note(43, 12.0, 8.0), note(45, 12.5, 1.0)};
    map.modalizeNotes();
    // An empty first chord is filled with note 60 lasting its whole bar, from beat 8 to 12. With
    // only two chords, the held 8-beat note of the last chord is not shortened.
    ASSERT_EQ(notesOf(0).size(), 1u);
    EXPECT_EQ(notesOf(0)[0]->noteNumber, 60);
    EXPECT_DOUBLE_EQ(notesOf(0)[0]->position.beats, 8.0);
    EXPECT_DOUBLE_EQ(notesOf(0)[0]->duration.beats, 4.0);
    // Nothing shortened between the last two chords.
    EXPECT_DOUBLE_EQ(notesOf(1)[0]->duration.beats, 8.0);
}

TEST_F(BeatMap, MapsOfFewerThanTwoChordsAreLeftAlone)
{
    addChords(1);
    map.modalizeNotes();
    EXPECT_TRUE(notesOf(0).empty());
    QRVGrooveBeatsFwisFormMap none;
    none.modalizeNotes();
    // An empty map yields an empty bass line without failing.
    EXPECT_TRUE(none.bassLineNotes(true).empty());
}

TEST_F(BeatMap, AnEmptyChordJustAfterANoteTakesItsPlace)
{
    addChords(4);
    notesOf(0) = {note(48, 8.0, 1.0, 70), note(47, 11.8, 1.0, 71)};
    notesOf(2) = {note(50, 16.0, 1.0)};
    notesOf(3) = {note(52, 20.0, 1.0)};
    map.modalizeNotes();
    // The note 0.2 beat before chord 1 is removed from chord 0 and replaced in chord 1 by a
    // filler. The filler is note 36 starting at 12 and lasting the whole bar, and it keeps the
    // removed note's velocity of 71.
    ASSERT_EQ(notesOf(0).size(), 1u); // 0.2 beat before the chord: removed
    ASSERT_EQ(notesOf(1).size(), 1u);
    const auto& filler = *notesOf(1)[0];
    EXPECT_EQ(filler.noteNumber, 36);
    EXPECT_EQ(filler.velocity, 71); // a copy of the note it replaces
    EXPECT_DOUBLE_EQ(filler.position.beats, 12.0);
    EXPECT_DOUBLE_EQ(filler.duration.beats, 4.0);
}

TEST_F(BeatMap, AnEmptyChordOneBeatAfterANoteStretchesIt)
{
    addChords(4);
    notesOf(0) = {note(48, 8.0, 1.0), note(47, 11.0, 0.5)};
    notesOf(2) = {note(50, 16.0, 1.0)};
    notesOf(3) = {note(52, 20.0, 1.0)};
    map.modalizeNotes();
    ASSERT_EQ(notesOf(0).size(), 2u);
    // A note one whole beat before the empty chord is stretched to end at the chord, from 0.5 to
    // 1.0 beat, and the empty chord still gets the filler.
    EXPECT_DOUBLE_EQ(notesOf(0)[1]->duration.beats, 1.0);
    EXPECT_EQ(notesOf(1)[0]->noteNumber, 36);
}

TEST_F(BeatMap, AFillerPushesALateFirstNoteOfTheNextChord)
{
    addChords(4);
    notesOf(0) = {note(48, 8.0, 1.0)};
    notesOf(2) = {note(50, 15.0, 1.0)}; // an anticipation inside the filler's time
    notesOf(3) = {note(52, 20.0, 1.0)};
    map.modalizeNotes();
    // The next chord's anticipation at 15.0 falls inside the filler's bar from 12 to 16, so it is
    // pushed to beat 16.
    EXPECT_DOUBLE_EQ(notesOf(2)[0]->position.beats, 16.0);
}

TEST_F(BeatMap, OverlapsAreCutAndLateNotesDropped)
{
    addChords(4);
    notesOf(0) = {note(48, 8.0, 3.0), note(43, 10.0, 4.0), note(45, 12.5, 1.0)};
    notesOf(1) = {note(50, 12.0, 1.0)};
    notesOf(2) = {note(52, 16.0, 1.0)};
    notesOf(3) = {note(53, 20.0, 1.0)};
    map.modalizeNotes();
    ASSERT_EQ(notesOf(0).size(), 2u); // the note after the next chord's first is dropped
    // Note 48 is cut from 3 beats to 2 so it ends where note 43 begins at 10. Note 43 is cut to
    // 1.9 beats, ending at 11.9, 0.1 beat before chord 1's note at 12. Note 45 at 12.5 lies after
    // that note and is dropped.
    EXPECT_DOUBLE_EQ(notesOf(0)[0]->duration.beats, 2.0);
    EXPECT_NEAR(notesOf(0)[1]->duration.beats, 1.9, 1e-9); // ends 0.1 beat before the next chord's note
}

TEST_F(BeatMap, BassLineStartsEveryChordOnItsRealBass)
{
    addChords(2);
    // Entry 2 is chord "1" in inversion 1 and entry 3 is chord "2", so the first notes expected
    // are the third and the root of those chords.
    map.beatFwiInArray.push_back(std::make_shared<QRVGrooveBeatFWIMap>(chord("1", 1), 16));
    map.beatFwiInArray.push_back(std::make_shared<QRVGrooveBeatFWIMap>(chord("2"), 20));
    // Walking templates: G, E, D, B on every chord.
    for (int e = 0; e < 4; ++e)
        for (int k = 0; k < 4; ++k)
            notesOf(e).push_back(note(std::vector<int>{43, 40, 38, 47}[size_t(k)], 8.0 + 4 * e + k, 0.9));
    map.modalizeNotes();
    const auto line = map.bassLineNotes(false);
    ASSERT_EQ(line.size(), 16u);
    // C, then the same chord again (no new function: G), then C/E (the third),
    // then D major (its root).
    EXPECT_EQ(line[0]->noteNumber, 48);
    EXPECT_EQ(line[4]->noteNumber % 12, 7);
    EXPECT_EQ(line[8]->noteNumber % 12, 4);
    EXPECT_EQ(line[12]->noteNumber % 12, 2);
    for (const auto& n : line)
        EXPECT_EQ(n->channel, 2);
}

TEST_F(BeatMap, ApproachesLeadByAHalfStepIntoTheNextChord)
{
    // Five entries alternate chords "1" and "4", each with note 48 on its first beat and note 43
    // on its last. `line[3]` is therefore entry 1's last note at beat 15, just before entry 2's
    // 48.
    auto build = [this](double lastLength, qint64 inversionOfSource) {
        map.beatFwiInArray.clear();
        for (int e = 0; e < 5; ++e) {
            auto f = chord(e % 2 ? "4" : "1", e == 1 ? inversionOfSource : 0);
            map.beatFwiInArray.push_back(std::make_shared<QRVGrooveBeatFWIMap>(f, 8 + 4 * e));
            notesOf(e) = {note(48, 8.0 + 4 * e, 1.0), note(43, 8.0 + 4 * e + 3.0, lastLength)};
        }
    };
    int approached = 0;
    for (int run = 0; run < 40; ++run) {
        build(1.0, 0);
        const auto line = map.bassLineNotes(true);
        // Entry 1 (F major) leads into entry 2 (C major, first note 48).
        const int last = line[3]->noteNumber;
        if (last == 47 || last == 49)
            ++approached;
        else
            EXPECT_EQ(last % 12, 0); // otherwise F's fifth, C
    }
    // The bounds require an approach of 47 or 49 on some runs but not on all 40.
    EXPECT_GT(approached, 5);
    EXPECT_LT(approached, 35);

    for (int run = 0; run < 20; ++run) {
        build(1.5, 0);
        // A last note of 1.5 beats, a pedal source chord and `bassLineNotes(false)` each rule out
        // the approach.
        EXPECT_EQ(map.bassLineNotes(true)[3]->noteNumber % 12, 0) << "a long last note is never changed";
        build(1.0, 4);
        map.beatFwiInArray[1]->fwi->pedalMidi = 5;
        const auto line = map.bassLineNotes(true);
        EXPECT_EQ(line[3]->noteNumber % 12, 5) << "a pedal chord is never the source";
        build(1.0, 0);
        EXPECT_EQ(map.bassLineNotes(false)[3]->noteNumber % 12, 0) << "no approach without the option";
    }
}

} // namespace
