/*
 * Tests the ties-and-barline path that drawTiesAndBarline writes into a note's
 * tiesAndBarlineLayer. placed puts one note of a given figure at a fixed point on a 600-wide
 * treble staff. tiesAndBarline splits the resulting path into pieces, and countCurved counts its
 * curved or straight ones. The cases cover a note inside a bar, a note filling a bar, the final
 * barline, a tie across a barline with stem up or down, chords, rests, notes split across two
 * staff rows, and which note of a staff gets the final barline.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

using namespace stafftest;

namespace {

QRVRhythmMaster& rm()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

// A note of the figure placed at (x, y) on a staff of L = 10.
struct Placed {
    std::unique_ptr<QRVStaffView> view = trebleStaff(10, 600);
    std::shared_ptr<QRVNotaStaff> nota;
};

Placed placed(const std::vector<QRVStoredExactNote>& notes, std::shared_ptr<QRVNotaFigureWithStartAndLength> fig,
              QPointF at = QPointF(100, 100))
{
    Placed p;
    // pointForNote is set by hand after the note joins the view, so every expected coordinate is
    // measured from (100, 100) unless another point is given.
    p.nota = staffNote(notes, 0, fig);
    p.view->notesArray.push_back(p.nota);
    p.nota->pointForNote = at;
    return p;
}

} // namespace

TEST(QRVStaffViewBarlinesAndTies, QuarterInsideABarDrawsNothing)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto p = placed({note("C", 72)}, figure({rm().quarter}, {}, 960));
    // The layer first holds a 5 by 5 rectangle. A quarter starting at 960 must leave that path
    // unchanged, so drawing neither clears nor adds anything there.
    QPainterPath earlier;
    earlier.addRect(0, 0, 5, 5);
    p.nota->tiedFigurasContainer->tiesAndBarlineLayer->setPath(earlier);
    p.view->drawTiesAndBarline(*p.nota);
    EXPECT_EQ(p.nota->tiedFigurasContainer->tiesAndBarlineLayer->path(), earlier);
}

TEST(QRVStaffViewBarlinesAndTies, WholeNoteFillingABarDrawsOnlyItsBarline)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto p = placed({note("C", 72)}, figure({rm().whole}, {}, 0));
    p.view->drawTiesAndBarline(*p.nota);
    const auto pieces = tiesAndBarline(*p.nota);
    // A whole note starting at 0 fills its bar and gives two straight pieces. The first is the
    // barline at pointXForBarline from rowY(3) to rowY(7). The second starts one line width to its
    // right.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(countCurved(pieces, true), 0);
    const double x = p.view->pointXForBarline(*p.nota);
    const double w = p.nota->tiedFigurasContainer->tiesAndBarlineLayer->lineWidth();
    EXPECT_EQ(pieces[0].start, QPointF(x, p.view->rowY(3)));
    EXPECT_EQ(pieces[0].end, QPointF(x, p.view->rowY(7)));
    EXPECT_DOUBLE_EQ(pieces[1].start.x(), x + w);

    // As the last note, the path grows to seven pieces. Pieces 2 to 6 start at x + w + i + 5; for
    // example, i = 1 gives x + w + 6.
    p.nota->isLastNote = true;
    p.view->drawTiesAndBarline(*p.nota);
    const auto final = tiesAndBarline(*p.nota);
    ASSERT_EQ(final.size(), 7u);
    for (int i = 1; i <= 5; ++i)
        EXPECT_DOUBLE_EQ(final[1 + i].start.x(), x + w + i + 0.5 * 10);
}

TEST(QRVStaffViewBarlinesAndTies, HalfTiedOverTheBarline)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto p = placed({note("C", 72)}, figure({rm().half}, {rm().half}, 1920));
    p.nota->isTiedNoteStemUp = true;
    p.view->drawTiesAndBarline(*p.nota);
    const auto pieces = tiesAndBarline(*p.nota);
    ASSERT_EQ(countCurved(pieces, true), 1);
    ASSERT_EQ(countCurved(pieces, false), 2);
    const auto& tie = pieces[0];
    const auto& fig = *p.nota->figuraWSL;
    // Tie start x is 100 - 7 plus the displacement factor of element 0 times 10. With the stem up
    // the curve's bottom must lie more than 4 below the start at y 107.
    EXPECT_DOUBLE_EQ(tie.start.x(), 100 - 7 + fig.figuraXDisplacementFactor(0, false, false, false, false) * 10);
    // With the stem up the tie starts 0.7 L under the notehead and bows down.
    EXPECT_DOUBLE_EQ(tie.start.y(), 107);
    EXPECT_GT(p.nota->tiedFigurasContainer->tiesAndBarlineLayer->path().boundingRect().bottom(), 107 + 4);
    // The second piece starts on the barline, which is 100 plus the displacement factor of element
    // 1 times 10, minus 29.5.
    EXPECT_DOUBLE_EQ(pieces[1].start.x(), p.view->pointXForBarline(*p.nota));
    EXPECT_DOUBLE_EQ(p.view->pointXForBarline(*p.nota),
                     100 + fig.figuraXDisplacementFactor(1, false, false, false, false) * 10 - 2.95 * 10);

    // With the stem down the tie is expected to start at y 99.3, and the curve's top must rise
    // more than 4 above that.
    p.nota->isTiedNoteStemUp = false;
    p.view->drawTiesAndBarline(*p.nota);
    const auto down = tiesAndBarline(*p.nota);
    EXPECT_NEAR(down[0].start.y(), 99.3, 1e-9);
    EXPECT_LT(p.nota->tiedFigurasContainer->tiesAndBarlineLayer->path().boundingRect().top(), 99.3 - 4);
}

TEST(QRVStaffViewBarlinesAndTies, EveryChordNoteGetsItsTie)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto p = placed({note("C", 72), note("E", 76), note("G", 79)}, figure({rm().half}, {rm().half}, 1920));
    // Three chord notes give three curved pieces, one tie for each note.
    p.view->drawTiesAndBarline(*p.nota);
    EXPECT_EQ(countCurved(tiesAndBarline(*p.nota), true), 3);
}

TEST(QRVStaffViewBarlinesAndTies, RestEndingABarGetsOnlyTheBarline)
{
    const testenv::MusicSettingsGuard musicSettings;
    // A half rest and a quarter rest from 960 reach the barline but tie nothing, leaving only the
    // two straight barline pieces.
    auto p = placed({note("C", 72)}, figure({rm().rhalf, rm().rquarter}, {}, 960));
    p.view->drawTiesAndBarline(*p.nota);
    const auto pieces = tiesAndBarline(*p.nota);
    EXPECT_EQ(countCurved(pieces, true), 0);
    EXPECT_EQ(countCurved(pieces, false), 2);
}

TEST(QRVStaffViewBarlinesAndTies, NotesSplitOverTwoStaffRows)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto right = placed({note("C", 72)}, figure({rm().half}, {rm().half}, 1920));
    // With the right side ignored, the outgoing tie must reach more than 9 past the right edge at
    // 600.
    right.nota->setIgnoresRight(true);
    right.view->drawTiesAndBarline(*right.nota);
    const auto out = tiesAndBarline(*right.nota);
    ASSERT_EQ(countCurved(out, true), 1);
    // The outgoing tie runs past the right edge.
    EXPECT_GT(right.nota->tiedFigurasContainer->tiesAndBarlineLayer->path().boundingRect().right(), 600 + 9);

    auto left = placed({note("C", 72)}, figure({rm().half}, {rm().half}, 1920));
    // With the left side ignored, no straight pieces are drawn. The incoming tie starts at 100 - 7
    // - 3 × 1.12 × 10, which is 59.4.
    left.nota->setIgnoresLeft(true);
    left.view->drawTiesAndBarline(*left.nota);
    const auto in = tiesAndBarline(*left.nota);
    EXPECT_EQ(countCurved(in, false), 0);
    ASSERT_EQ(countCurved(in, true), 1);
    EXPECT_DOUBLE_EQ(in[0].start.x(), 100 - 7 - 3 * 1.12 * 10);
}

TEST(QRVStaffViewBarlinesAndTies, OnlyTheLastNoteOfTheLastStaffDrawsTheFinalBarline)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Two notes of length 3840 on a 1200-wide staff. The second becomes the last note only when
    // isLastStaff is set, and only then does it draw the seven-piece final barline. The first note
    // always keeps the plain two-piece barline.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    for (bool last : {false, true}) {
        auto view = trebleStaff(10, 1200);
        view->isLastStaff = last;
        drawChords(*view, {{{note("C", 72)}, 3840}, {{note("D", 74)}, 3840}});
        EXPECT_FALSE(view->notesArray[0]->isLastNote);
        EXPECT_EQ(view->notesArray[1]->isLastNote, last);
        EXPECT_EQ(tiesAndBarline(*view->notesArray[0]).size(), 2u);
        EXPECT_EQ(tiesAndBarline(*view->notesArray[1]).size(), last ? 7u : 2u);
    }
}
