/*
 * Tests for QRVPlayNoteSet, the list of staff notes to be played. It turns the notes into one MIDI
 * byte for each note, taking a chord's main note. Highlighting marks each note, and switching it
 * off restores the normal report value and staff colour.
 */
#include "Chordwell/notation/QRVPlayNoteSet.h"

#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVNotaTiedFigurasContainer.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestNotes.h"

#include <gtest/gtest.h>

using namespace stafftest;

TEST(QRVPlayNoteSet, AChordGivesItsMainNoteOnly)
{
    QRVPlayNoteSet set;
    set.notesSet.push_back(staffNote({note("C", 60), note("E", 64), note("G", 67)}));
    set.notesSet.push_back(staffNote({note("D", 74)}));
    // The C-E-G chord gives only 60, so the array holds one value for each staff note.
    EXPECT_EQ(set.noteSetAsArrayOfUInt8(), (std::vector<std::uint8_t>{60, 74}));
    set.removeAllNotes();
    EXPECT_TRUE(set.notesSet.empty());
    EXPECT_TRUE(set.noteSetAsArrayOfUInt8().empty());
}

TEST(QRVPlayNoteSet, HighlightOffRestoresEveryNote)
{
    QRVPlayNoteSet set;
    set.notesSet = {staffNote({note("C", 60)}), staffNote({note("E", 64)})};
    // Highlighting sets reportInt to 0 on every note; turning it off sets it back to -1.
    set.highlight(true);
    for (const auto& nota : set.notesSet)
        EXPECT_EQ(nota->reportInt, 0);
    set.highlight(false);
    const QColor normal = QRVColor::sharedQRVColor().cgcolorByName(QStringLiteral("normalNoteStaff"));
    for (const auto& nota : set.notesSet) {
        EXPECT_EQ(nota->reportInt, -1);
        EXPECT_EQ(nota->tiedFigurasContainer->figurasLayers[0]->figuraLayer->foregroundColor(), normal);
    }
}
