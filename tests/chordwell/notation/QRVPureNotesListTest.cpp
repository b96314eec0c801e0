/*
 * Tests for QRVPureNotesList, the ordered list of pure notes that starts at a given tick.
 * addEnotes appends notes end to end, each starting where the previous one stopped. addFWSLs later
 * pairs the notes by index with the figures the rhythm master works out for them. The tests also
 * cover setting the staff on every note, dropping trailing rests, the MIDI and duration strings,
 * and the total length read from the last note's figure. Each test holds a MusicSettingsGuard for
 * its whole scope, since several of them change the shared time signature and tempo.
 */
#include "Chordwell/notation/QRVPureNotesList.h"
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/QRVPureNote.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

namespace {

using Elements = QRVNotaFigureWithStartAndLength::Elements;

// Builds unspelled exact notes; a MIDI number of 0 makes a rest note.
std::vector<QRVStoredExactNote> notes(std::initializer_list<int> midis)
{
    std::vector<QRVStoredExactNote> result;
    for (int midi : midis)
        result.push_back(QRVStoredExactNote(QRVStoredNoteName(), midi));
    return result;
}

void add(QRVPureNotesList& list, std::initializer_list<int> midis, qint64 length)
{
    // Appends with staff style 0, no chord labels and arrow bracket -1, so only the pitches and
    // the length vary.
    list.addEnotes(notes(midis), length, 0, "", "", "", -1);
}

std::shared_ptr<QRVNotaFigureWithStartAndLength> figure(const std::shared_ptr<QRVRhythmElement>& element, qint64 start)
{
    // Wraps a clone of one master element as the whole left part of a figure starting at the given
    // tick, with no right part.
    return std::make_shared<QRVNotaFigureWithStartAndLength>(Elements{QRVRhythmElement::makeByCloning(*element)},
                                                             Elements{}, start, 0);
}

} // namespace

TEST(QRVPureNotesList, NotesFollowEachOther)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVPureNotesList list(960);
    // The list's start of 960 ticks is 4 sixteenths at 240 ticks each.
    EXPECT_DOUBLE_EQ(list.startInSixteenths(), 4.0);
    add(list, {60}, 480);
    add(list, {62}, 960);
    list.addEnotes(notes({64}), 1920, 1, "Cmaj7", "I", "Ionian", 2);
    ASSERT_EQ(list.list.size(), 3u);
    // The starts follow the lengths: 960, then 960 + 480 = 1440, then 1440 + 960 = 2400.
    EXPECT_EQ(list.list[0]->startInTicks, 960);
    EXPECT_EQ(list.list[1]->startInTicks, 1440);
    EXPECT_EQ(list.list[2]->startInTicks, 2400);
    EXPECT_EQ(list.list[2]->chordSymbol, "Cmaj7");
    EXPECT_EQ(list.list[2]->functionSymbol, "I");
    EXPECT_EQ(list.list[2]->chordScale, "Ionian");
    EXPECT_EQ(list.list[2]->arrowBracketID, 2);
    EXPECT_EQ(list.list[2]->staffStyleInt(), 1);
    // No figure is attached until addFWSLs is called.
    EXPECT_FALSE(list.list[0]->fwsl);
    list.removeAll();
    EXPECT_TRUE(list.list.empty());
    add(list, {60}, 480);
    // After removeAll the next note starts again at the list's start of 960, not after the removed
    // notes.
    EXPECT_EQ(list.list[0]->startInTicks, 960);
}

TEST(QRVPureNotesList, FiguresAndStaff)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(KRhythms::exTimeSignature44);
    QRVPureNotesList list(0);
    add(list, {60, 64, 67}, 960);
    add(list, {62}, 960);
    // In 4/4 the two quarter-note lengths fill only half of the 3840 tick bar, so a third figure
    // comes back.
    const auto figures = QRVRhythmMaster::sharedRhythmMaster().getFiguraWSLArray(list);
    ASSERT_EQ(figures.size(), 3u); // the last is the rest completing the bar
    // Figures go to notes by index, so the first two notes take the first two figures.
    list.addFWSLs(figures);
    EXPECT_EQ(list.list[0]->fwsl, figures[0]);
    EXPECT_EQ(list.list[1]->fwsl, figures[1]);
    list.setStaff(true, 1);
    for (const auto& note : list.list) {
        EXPECT_TRUE(note->isInGrandStaff);
        EXPECT_EQ(note->clefInt, 1);
    }
    // Fewer figures than notes: the notes beyond keep what they had.
    list.addFWSLs({figures[1]});
    EXPECT_EQ(list.list[0]->fwsl, figures[1]);
    EXPECT_EQ(list.list[1]->fwsl, figures[1]);
    QRVPureNotesList empty(0);
    // An empty list takes figures and a staff and stays empty.
    empty.addFWSLs(figures);
    empty.setStaff(true, 1);
    EXPECT_TRUE(empty.list.empty());
}

TEST(QRVPureNotesList, RemovingRestsAtTheEnd)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& m = QRVRhythmMaster::sharedRhythmMaster();
    QRVPureNotesList list(0);
    add(list, {60}, 960);
    add(list, {0}, 960);
    add(list, {62}, 960);
    add(list, {0}, 480);
    add(list, {0}, 480);
    // The figures match the notes one to one: quarter, quarter rest, quarter, then two eighth
    // rests at 2880 and 3360.
    list.addFWSLs({figure(m.quarter, 0), figure(m.rquarter, 960), figure(m.quarter, 1920), figure(m.reighth, 2880),
                   figure(m.reighth, 3360)});
    // Only the trailing run of rests goes. The rest at index 1 stays because a note follows it,
    // which leaves three notes ending on 62.
    list.removeAllRestsAtEnd();
    ASSERT_EQ(list.list.size(), 3u);
    EXPECT_EQ(list.list.back()->enotas.front().midi, 62);
    // A second call finds no trailing rest and changes nothing.
    list.removeAllRestsAtEnd();
    EXPECT_EQ(list.list.size(), 3u);

    // A last note without figure, or with an empty left part, stops the removal.
    add(list, {0}, 960);
    list.removeAllRestsAtEnd();
    EXPECT_EQ(list.list.size(), 4u);
    // A figure with an empty left part and a rest as its right part also stops the removal.
    list.list.back()->fwsl = std::make_shared<QRVNotaFigureWithStartAndLength>(
        Elements{}, Elements{QRVRhythmElement::makeByCloning(*m.rquarter)}, 2880, 0);
    list.removeAllRestsAtEnd();
    EXPECT_EQ(list.list.size(), 4u);
    QRVPureNotesList empty(0);
    empty.removeAllRestsAtEnd();
    EXPECT_TRUE(empty.list.empty());
}

TEST(QRVPureNotesList, MidiString)
{
    const testenv::MusicSettingsGuard musicSettings;
    struct Case {
        std::vector<std::vector<int>> chords;
        const char* text;
    };
    // A chord's pitches are joined by '-' and chords by a space. An empty chord in the middle adds
    // an empty field, which gives the double space. A leading empty chord adds nothing, and a
    // trailing one leaves a trailing space.
    const Case cases[] = {
        {{{60, 64, 67}, {62}}, "60-64-67 62"},
        {{{60, 64, 67}, {}, {62}}, "60-64-67  62"},
        {{{}, {62}}, "62"},
        {{{62}, {}}, "62 "},
        {{}, ""},
    };
    for (const Case& c : cases) {
        QRVPureNotesList list(0);
        for (const auto& chord : c.chords) {
            std::vector<QRVStoredExactNote> exact;
            for (int midi : chord)
                exact.push_back(QRVStoredExactNote(QRVStoredNoteName(), midi));
            list.addEnotes(exact, 960, 0, "", "", "", -1);
        }
        EXPECT_EQ(list.midiString(), c.text);
    }
}

TEST(QRVPureNotesList, DurationsString)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVPureNotesList list(0);
    EXPECT_EQ(list.durationsString(50), "");
    add(list, {60}, 960);
    add(list, {62}, 480);
    add(list, {64}, 2450);
    // Each length prints with one decimal, and 2450 stays 2450.0 without rounding.
    EXPECT_EQ(list.durationsString(50), "960.0 480.0 2450.0");
    // The argument does not change the result for these lengths.
    EXPECT_EQ(list.durationsString(66), list.durationsString(50));
}

TEST(QRVPureNotesList, TotalDurationComesFromTheLastFigure)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto& settings = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    settings.setTimeSignatureInt(KRhythms::exTimeSignature44);
    settings.setTempo(60);
    const auto& m = QRVRhythmMaster::sharedRhythmMaster();
    QRVPureNotesList list(0);
    EXPECT_EQ(list.totalDurationInSixteenths(), 0);
    EXPECT_EQ(list.totalDurationInSeconds(), 0);
    add(list, {60}, 960);
    // The total is read from the last note's figure, so a note without one counts as zero.
    EXPECT_EQ(list.totalDurationInSixteenths(), 0); // no figure yet
    list.list.back()->fwsl = std::make_shared<QRVNotaFigureWithStartAndLength>(
        Elements{QRVRhythmElement::makeByCloning(*m.quarter)}, Elements{QRVRhythmElement::makeByCloning(*m.eighth)},
        3840, 0);
    // The figure's start of 3840, plus a quarter of 960 and an eighth of 480, gives 5280 ticks,
    // which is 22 sixteenths.
    EXPECT_DOUBLE_EQ(list.totalDurationInSixteenths(), 22.0);
    // At tempo 60 a quarter of 960 ticks lasts one second, so 5280 ticks last 5.5 seconds.
    EXPECT_DOUBLE_EQ(list.totalDurationInSeconds(), 5.5);
}
