/*
 * Checks how QRVStaffView takes notes in and works with them afterwards: adding pure and staff
 * notes, rests, numbering, play sets built from x-index slots, highlighting, dropping the first
 * chord, and whether a note fits. staffWith builds a 4-bar-style treble staff with meter 0 and
 * draws the given chords, so most tests start from a fully drawn staff. Several tests then edit
 * xIndex or the frame by hand and call the view again, to show which results come from those
 * fields. The last test runs each operation on an empty grand staff and expects empty results, not
 * errors.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVPlayNoteSet.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

using namespace stafftest;

namespace {

std::unique_ptr<QRVStaffView> staffWith(const std::vector<Chord>& chords)
{
    // The meter is global, so it is set before the staff is built and the chords are drawn.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto view = trebleStaff(10, 1500);
    drawChords(*view, chords);
    return view;
}

std::vector<int> setSizes(const std::vector<std::shared_ptr<QRVPlayNoteSet>>& sets)
{
    std::vector<int> sizes;
    // One entry per set, in order, holding how many notes that set has.
    for (const auto& set : sets)
        sizes.push_back(int(set->notesSet.size()));
    return sizes;
}

} // namespace

TEST(QRVStaffViewNotes, AddingPureNotesAttachesTheirLayers)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10);
    auto pn = pureNote({note("C", 72), note("E", 76)});
    // addPureNote returns the note it built and appends it to notesArray.
    auto nota = view->addPureNote(pn);
    ASSERT_NE(nota, nullptr);
    EXPECT_EQ(view->notesArray.size(), 1u);
    // The new note takes the view's current clef.
    EXPECT_EQ(nota->realClefInt, view->clefInt);
    EXPECT_EQ(nota->tiedFigurasContainer->containerLayer->superlayer(), view->notesLayer);
    // The harmony container is attached to the notes layer along with the main one.
    EXPECT_EQ(nota->harmonyFigurasContainers[0]->containerLayer->superlayer(), view->notesLayer);
}

TEST(QRVStaffViewNotes, NoteAtTheBeginningIsKeptApart)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10);
    auto first = pureNote({note("C", 72)});
    // An index of -1 sends the note to leftNoteAtBeginning instead of notesArray.
    first->indexInStaff = -1;
    auto second = pureNote({note("D", 74)});
    second->indexInStaff = -1;
    auto a = view->addPureNote(first);
    EXPECT_EQ(view->leftNoteAtBeginning, a);
    EXPECT_TRUE(view->notesArray.empty());
    // A second such note replaces the first; it is not added to the array.
    auto b = view->addPureNote(second);
    EXPECT_EQ(view->leftNoteAtBeginning, b);
    EXPECT_TRUE(view->notesArray.empty());
}

TEST(QRVStaffViewNotes, PureNoteWithoutFigureIsNotAdded)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10);
    // Built with no figure, so addPureNote refuses it, returns null, and attaches no layer.
    auto withoutFigure = std::make_shared<QRVPureNote>(std::vector<QRVStoredExactNote>{note("C", 72)}, 0, 960, false, 0,
                                                       QString(), QString(), QString(), -1);
    EXPECT_EQ(view->addPureNote(withoutFigure), nullptr);
    EXPECT_TRUE(view->notesArray.empty());
    EXPECT_TRUE(view->notesLayer->sublayers().empty());
}

TEST(QRVStaffViewNotes, ChordWithoutNotesIsDrawnAsARest)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Runs once on a single staff and once on a grand staff, with the same expectations.
    for (bool grand : {false, true}) {
        SCOPED_TRACE(grand);
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        auto view = trebleStaff(10);
        if (grand)
            view->createGrandStaffWithLedgerLinesAbove(3, 3, false, false, 0);
        // The empty middle chord becomes a rest with no exact note.
        drawChords(*view, {{{note("C", 72)}, 960}, {{}, 960}, {{note("D", 74)}, 1920}});
        ASSERT_EQ(view->notesArray.size(), 3u);
        const auto& rest = *view->notesArray[1];
        EXPECT_FALSE(rest.exactNote.has_value());
        EXPECT_TRUE(rest.isRest());
        EXPECT_EQ(rest.noteLine(), 7);
        EXPECT_EQ(rest.tiedFigurasContainer->figurasLayers[0]->figuraLayer->string(), QStringLiteral("k"));
        EXPECT_TRUE(rest.tiedFigurasContainer->accLayer->isHidden());
        // It stands on the (upper) staff: the space above its middle line.
        EXPECT_NEAR(rest.pointForNote.y() + 0.4 * view->lineSpacing(), view->rowY(view->topLedgerLinesCount + 2.5),
                    1e-9);
        EXPECT_EQ(rest.chordMidiString(), QString());
    }
}

TEST(QRVStaffViewNotes, RedrawNumbersTheNotes)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = staffWith({{{note("C", 72)}, 960}, {{note("D", 74)}, 960}, {{note("E", 76)}, 960}});
    for (int i = 0; i < 3; ++i) {
        // After drawing, each note's xIndex and indexInStaff both equal its place in the array.
        EXPECT_EQ(view->notesArray[i]->xIndex, i);
        EXPECT_EQ(view->notesArray[i]->indexInStaff, i);
    }
}

TEST(QRVStaffViewNotes, PlaySetsGroupNotesBySlot)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = staffWith({{{note("C", 72)}, 480},
                           {{note("D", 74)}, 480},
                           {{note("E", 76)}, 480},
                           {{note("F", 77)}, 480},
                           {{note("G", 79)}, 480}});
    // The slots are set by hand, so the play sets come from xIndex alone, whatever the drawn
    // layout was.
    const int slotOf[] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 5; ++i)
        view->notesArray[i]->xIndex = slotOf[i];
    // Notes sharing a slot form one set: slots 0, 0, 1, 2, 2 give sizes 2, 1, 2.
    EXPECT_EQ(setSizes(view->writtenPlaySet(false)), (std::vector<int>{2, 1, 2}));
    const auto forwardAndBack = view->writtenPlaySet(true);
    // Going forward and back gives 5 sets: the 3 forward, then the second and first again; the
    // last one is not repeated.
    ASSERT_EQ(forwardAndBack.size(), 5u);
    EXPECT_EQ(forwardAndBack[3], forwardAndBack[1]);
    EXPECT_EQ(forwardAndBack[4], forwardAndBack[0]);
    // Returns the MIDI numbers of a slot; a slot with no notes gives an empty list.
    EXPECT_EQ(view->notesSetAsUInt8(0), (std::vector<std::uint8_t>{72, 74}));
    EXPECT_TRUE(view->notesSetAsUInt8(9).empty());

    view->highlightNoteSet(2, true);
    // Highlighting slot 2 sets reportInt 0 on its notes and leaves the others at -1.
    EXPECT_EQ(view->notesArray[3]->reportInt, 0);
    EXPECT_EQ(view->notesArray[0]->reportInt, -1);
    // A slot with no notes is highlighted without failing, and unhighlighting sets every note back
    // to -1.
    view->highlightNoteSet(42, true);
    view->unhighlightAllNotes();
    EXPECT_EQ(view->notesArray[3]->reportInt, -1);

    for (auto& nota : view->notesArray)
        nota->xIndex = 0;
    // With every note in one slot, forward and back gives a single set.
    EXPECT_EQ(view->writtenPlaySet(true).size(), 1u);
}

TEST(QRVStaffViewNotes, PlaySetsOfAnEmptyStaffAreEmpty)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10);
    EXPECT_TRUE(view->writtenPlaySet(true).empty());
    // Dropping the first chord of an empty staff leaves it empty.
    view->deleteFirstChordAndShiftRemainingLeft();
    EXPECT_TRUE(view->notesArray.empty());
}

TEST(QRVStaffViewNotes, NotesLeftAfterDroppingTheFirstChordStayDrawn)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = staffWith({{{note("C", 72)}, 960}, {{note("D", 74), note("F", 77)}, 960}, {{note("E", 76)}, 960}});
    view->deleteFirstChordAndShiftRemainingLeft();
    ASSERT_EQ(view->notesArray.size(), 2u);
    // The remaining notes are renumbered from 0.
    EXPECT_EQ(view->notesArray[0]->xIndex, 0);
    EXPECT_EQ(view->notesArray[1]->xIndex, 1);
    // The chord keeps its chord note, and every layer hangs in the notes layer
    // with its glyph drawn.
    const auto& chord = *view->notesArray[0];
    ASSERT_EQ(chord.harmonyENotes.size(), 1u);
    // The chord that moves to the front keeps D as its main note and F as its one harmony note.
    EXPECT_EQ(chord.exactNote->midi, 74);
    EXPECT_EQ(chord.tiedFigurasContainer->containerLayer->superlayer(), view->notesLayer);
    EXPECT_EQ(chord.harmonyFigurasContainers[0]->containerLayer->superlayer(), view->notesLayer);
    EXPECT_FALSE(chord.tiedFigurasContainer->figurasLayers.empty());
    EXPECT_FALSE(chord.tiedFigurasContainer->figurasLayers[0]->figuraLayer->string().isEmpty());
    // The two notes are laid out again left to right.
    EXPECT_LT(chord.pointForNote.x(), view->notesArray[1]->pointForNote.x());
}

TEST(QRVStaffViewNotes, NoteEndingOnTheBarEndFitsByItsBarline)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = staffWith({{{note("C", 72)}, 3840}});
    const auto& whole = *view->notesArray[0];
    const double barline = view->pointXForBarline(whole);
    // Only the width changes, so L and the note's point stay where they were.
    view->setFrame(QRectF(0, 0, barline + 4, view->frame().height()));
    // The frame keeps its height, so L and the note's point stay.
    EXPECT_TRUE(view->noteFitsInStaff(whole).fits);
    view->setFrame(QRectF(0, 0, barline + 2, view->frame().height()));
    EXPECT_FALSE(view->noteFitsInStaff(whole).fits);
}

TEST(QRVStaffViewNotes, AddingAStaffNoteRedrawsTheStaff)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = staffWith({{{note("C", 72)}, 480}, {{note("D", 74)}, 480}});
    auto extra = staffNote({note("E", 76)}, 0, figure({QRVRhythmMaster::sharedRhythmMaster().quarter}, {}, 960));
    extra->xIndex = 2;
    // The test attaches the container layer itself; addNote adds the note to the array and
    // redraws.
    view->notesLayer->addSublayer(extra->tiedFigurasContainer->containerLayer);
    view->addNote(extra);
    ASSERT_EQ(view->notesArray.size(), 3u);
    // addNote gives the note the next index and the view's index in the multi-staff.
    EXPECT_EQ(extra->indexInStaff, 2);
    EXPECT_EQ(extra->staffIndexInMultiStaff, view->indexInMultiStaff);
    EXPECT_FALSE(extra->tiedFigurasContainer->figurasLayers[0]->figuraLayer->string().isEmpty());
    // The redraw draws the new note's glyph and fills the stems path.
    EXPECT_FALSE(view->stemsLayer->path().isEmpty());
}

TEST(QRVStaffViewNotes, EmptyStaffTakesEveryOperation)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createGrandStaffWithLedgerLinesAbove(3, 3, true, false, 0);
    // Each call below runs on a staff with no notes and must finish without error.
    view.calculatePointsForNotes(false, 0);
    view.reDrawBeams();
    view.reDrawNotes();
    view.fixBarlineXGap();
    view.unhighlightAllNotesAndHarmony();
    view.highlightNoteSet(0, true);
    view.addReportLayer(true);
    view.removeReportLayer(true);
    view.reFrameStaff();
    EXPECT_TRUE(view.writtenPlaySet(false).empty());
    EXPECT_EQ(view.barlinesCount(0), 0);
    EXPECT_EQ(view.getLastNoteEndInTicks(), 0);
    EXPECT_TRUE(view.notesSetAsUInt8(0).empty());
    // Rendering the empty staff still gives an image.
    EXPECT_FALSE(render(view).isNull());
}
