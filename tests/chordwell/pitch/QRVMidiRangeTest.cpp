/*
 * Checks that a MIDI range counts both of its bounds as inside, and that a keyboard note keeps the
 * MIDI number and the three role flags it was built with.
 */
#include "Chordwell/pitch/QRVMidiRange.h"
#include "Chordwell/pitch/QRVKeyboardMidiNote.h"

#include <gtest/gtest.h>

TEST(QRVMidiRange, BothBoundsBelongToTheRange)
{
    const QRVMidiRange range(40, 88);
    const std::pair<qint64, bool> cases[] = {{39, false}, {40, true}, {64, true}, {88, true}, {89, false}};
    for (const auto& [midi, inside] : cases)
        EXPECT_EQ(range.isMidiInRange(midi), inside) << midi;
    // A range whose two bounds are equal still holds that one note.
    EXPECT_TRUE(QRVMidiRange(60, 60).isMidiInRange(60));
}

TEST(QRVKeyboardMidiNote, KeepsItsRole)
{
    const QRVKeyboardMidiNote note(64, false, true, true);
    EXPECT_EQ(note.midi(), 64);
    EXPECT_FALSE(note.isChordtone());
    EXPECT_TRUE(note.isTension());
    EXPECT_TRUE(note.isAvoid());
}
