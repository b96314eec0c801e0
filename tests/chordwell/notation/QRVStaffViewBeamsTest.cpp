/*
 * Tests beam and stem drawing on a staff view. Helpers draw chord sequences onto a 1200-wide
 * treble staff, optionally rebuilt with another clef. The beams path is then split into closed
 * polygons, and the stems path into straight pieces, for geometry checks. The cases cover stem
 * direction from a group's average line, beam slope and thickness, second beams and stubs for
 * sixteenths, triplet marks, figure-less staffs, groups that never end, clamped stem tips,
 * grand-staff bass stems, beams whose outer stems share one x, and group queries. Each test holds
 * a MusicSettingsGuard while it changes shared settings.
 */
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVNotaFiguraContainer.h"
#include "Chordwell/notation/QRVOpusTextLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace stafftest;

namespace {

// The closed polygons of a beam path: each one's corner points.
std::vector<std::vector<QPointF>> polygonsOf(const QPainterPath& path)
{
    // Each moveTo opens a new polygon, and every element, the moveTo included, adds its point to
    // the current polygon. Elements before the first moveTo are dropped.
    std::vector<std::vector<QPointF>> polygons;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.isMoveTo())
            polygons.emplace_back();
        if (!polygons.empty())
            polygons.back().push_back(QPointF(e.x, e.y));
    }
    return polygons;
}

std::unique_ptr<QRVStaffView> staffWith(const std::vector<Chord>& chords, int clef = 0)
{
    // For a non-zero clef (the tests pass 1 for bass), the staff is rebuilt as a single staff with
    // two ledger lines above and two below. The view's ledger counts are set to match, and only
    // then are the chords drawn.
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto view = trebleStaff(10, 1200);
    if (clef != 0) {
        view->createSingleStaffWithLedgerLinesAbove(2, 2, clef, false, false, 0);
        view->topLedgerLinesCount = 2;
        view->bottomLedgerLinesCount = 2;
    }
    drawChords(*view, chords);
    return view;
}

double slope(const std::vector<QPointF>& band)
{
    // Slope of the first edge in Qt coordinates, where y grows downward. A negative value means
    // the beam rises to the right.
    return (band[1].y() - band[0].y()) / (band[1].x() - band[0].x());
}

} // namespace

TEST(QRVStaffViewBeams, StemDirectionOfAGroupByItsAverageLine)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Average line 4 (below the treble threshold 6): stems up.
    auto low = staffWith({{{note("F", 65)}, 480}, {{note("B", 71)}, 480}});
    EXPECT_TRUE(low->notesArray[0]->isTiedNoteStemUp);
    EXPECT_TRUE(low->notesArray[1]->isTiedNoteStemUp);
    // Average line 8: stems down.
    auto high = staffWith({{{note("C", 72)}, 480}, {{note("G", 79)}, 480}});
    EXPECT_FALSE(high->notesArray[0]->isTiedNoteStemUp);
    EXPECT_FALSE(high->notesArray[1]->isTiedNoteStemUp);
    // On the bass staff the threshold is -6: A2 and C3 (-9, -7) stem up.
    auto bass = staffWith({{{note("A", 45)}, 480}, {{note("C", 48)}, 480}}, 1);
    EXPECT_TRUE(bass->notesArray[0]->isTiedNoteStemUp);
    auto bassHigh = staffWith({{{note("E", 52)}, 480}, {{note("G", 55)}, 480}}, 1);
    EXPECT_FALSE(bassHigh->notesArray[0]->isTiedNoteStemUp);

    // The low group's stems path holds exactly two straight pieces, each ending above where it
    // starts because the stems point up.
    const auto stems = piecesOf(low->stemsLayer->path());
    ASSERT_EQ(stems.size(), 2u);
    for (const auto& stem : stems)
        EXPECT_LT(stem.end.y(), stem.start.y());
    // Each stem ends on the beam, at the note's right side.
    EXPECT_DOUBLE_EQ(stems[0].start.x(), low->notesArray[0]->pointForNote.x() - 0.5 * 10);
}

TEST(QRVStaffViewBeams, BeamFollowsTheMelody)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto rising = staffWith({{{note("E", 64)}, 480}, {{note("B", 71)}, 480}});
    // The rising pair gives a single polygon with negative slope, and the falling pair a positive
    // one.
    const auto up = polygonsOf(rising->beamsLayer->path());
    ASSERT_EQ(up.size(), 1u);
    EXPECT_LT(slope(up[0]), 0);
    auto falling = staffWith({{{note("B", 71)}, 480}, {{note("E", 64)}, 480}});
    EXPECT_GT(slope(polygonsOf(falling->beamsLayer->path())[0]), 0);
    // Stems up: the beam's thickness T = max(1.5, 0.38 L) hangs below its line.
    const auto& band = up[0];
    // band[3] lies 3.8 below band[0], because 0.38 × 10 = 3.8 is larger than 1.5.
    EXPECT_NEAR(band[3].y() - band[0].y(), 3.8, 1e-9);
}

TEST(QRVStaffViewBeams, SixteenthsGetSecondBeams)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Four sixteenths of 240 give two polygons. The second beam runs from the first stem's x to
    // the fourth stem's x.
    auto four =
        staffWith({{{note("C", 72)}, 240}, {{note("D", 74)}, 240}, {{note("E", 76)}, 240}, {{note("F", 77)}, 240}});
    auto polygons = polygonsOf(four->beamsLayer->path());
    ASSERT_EQ(polygons.size(), 2u);
    const auto stems = piecesOf(four->stemsLayer->path());
    ASSERT_EQ(stems.size(), 4u);
    EXPECT_DOUBLE_EQ(polygons[1][0].x(), stems[0].start.x());
    EXPECT_DOUBLE_EQ(polygons[1][1].x(), stems[3].start.x());

    // A dotted eighth (720) followed by a sixteenth (240) also gives two polygons. The second is a
    // stub ending at the last stem and starting 10 to its left.
    auto dotted = staffWith({{{note("C", 72)}, 720}, {{note("D", 74)}, 240}});
    polygons = polygonsOf(dotted->beamsLayer->path());
    ASSERT_EQ(polygons.size(), 2u);
    const auto lastStem = piecesOf(dotted->stemsLayer->path()).back();
    // The last stem's stub points left, one line spacing long.
    EXPECT_DOUBLE_EQ(polygons[1][0].x(), lastStem.start.x() - 10);
    EXPECT_DOUBLE_EQ(polygons[1][1].x(), lastStem.start.x());
}

TEST(QRVStaffViewBeams, LoneSixteenthInsideAGroupGetsAStubToTheRight)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Sixteenth, eighth, sixteenth: the main beam plus two stubs. The first stub runs 10 right
    // from stem 0, and the last ends at stem 2, starting 10 to its left.
    auto view = staffWith({{{note("C", 72)}, 240}, {{note("D", 74)}, 480}, {{note("E", 76)}, 240}});
    const auto polygons = polygonsOf(view->beamsLayer->path());
    const auto stems = piecesOf(view->stemsLayer->path());
    ASSERT_EQ(stems.size(), 3u);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_DOUBLE_EQ(polygons[1][0].x(), stems[0].start.x());
    EXPECT_DOUBLE_EQ(polygons[1][1].x(), stems[0].start.x() + 10);
    EXPECT_DOUBLE_EQ(polygons[2][0].x(), stems[2].start.x() - 10);
}

TEST(QRVStaffViewBeams, TripletGetsItsMarkAboveTheBeam)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Three notes of 320 followed by one of 960 give one triplet mark, the text 3 in a 30 by 60
    // box. It is placed 9 right of the middle stem's x, and its position y is the middle stem's
    // tip minus 20, that is, 30 - 10.
    auto view =
        staffWith({{{note("G", 67)}, 320}, {{note("A", 69)}, 320}, {{note("B", 71)}, 320}, {{note("C", 72)}, 960}});
    ASSERT_EQ(view->tripletsLayer->sublayers().size(), 1u);
    const auto& mark = static_cast<const QRVOpusTextLayer&>(*view->tripletsLayer->sublayers().front());
    EXPECT_EQ(mark.string(), QStringLiteral("3"));
    EXPECT_EQ(mark.bounds(), QRectF(0, 0, 30, 60));
    const auto stems = piecesOf(view->stemsLayer->path());
    ASSERT_EQ(stems.size(), 3u);
    EXPECT_DOUBLE_EQ(mark.position().x(), stems[1].start.x() + 9);
    // Stems up: the mark's digit lies above the beam at the middle stem.
    EXPECT_LT(mark.position().y() - 30 + (mark.glyphBaseline() - mark.bounds().top()), stems[1].end.y());
    EXPECT_DOUBLE_EQ(mark.position().y(), stems[1].end.y() - (30 - 10));
}

TEST(QRVStaffViewBeams, FigureLessStaffDrawsNoStems)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto view = trebleStaff(10, 1200);
    // isFigureLess must be set before drawing. Then no stems or beams are drawn, and the first
    // figura layer holds the text y.
    view->isFigureLess = true;
    drawChords(*view, {{{note("C", 72)}, 480}, {{note("D", 74)}, 480}});
    EXPECT_TRUE(view->stemsLayer->path().isEmpty());
    EXPECT_TRUE(view->beamsLayer->path().isEmpty());
    EXPECT_EQ(view->notesArray[0]->tiedFigurasContainer->figurasLayers[0]->figuraLayer->string(), QStringLiteral("y"));
}

TEST(QRVStaffViewBeams, GroupThatNeverEndsIsNotDrawn)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = staffWith({{{note("C", 72)}, 480}, {{note("D", 74)}, 480}});
    // Clearing isLastInBeat and setting isNextBeamable on the last note leaves its group open.
    // reDrawBeams then draws neither beams nor stems for it.
    view->notesArray[1]->figuraWSL->lRElements.front()->isLastInBeat = false;
    view->notesArray[1]->figuraWSL->lRElements.front()->isNextBeamable = true;
    view->reDrawBeams();
    EXPECT_TRUE(view->beamsLayer->path().isEmpty());
    EXPECT_TRUE(view->stemsLayer->path().isEmpty());
}

TEST(QRVStaffViewBeams, StemTipsOfFarNotesAreKeptNearTheStaff)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10, 1200);
    // A stem-down note far above the staff: its tip would stay above the
    // first line, so it is drawn 7 L below that line.
    auto high = staffNote({note("E", 100)});
    view->calculatePointForNote(100, *high);
    const auto down = view->leftStemPoints(*high, false, false);
    // The stem tip lands at rowY(3) + 70, and the stem's note point sits 15 left of the note.
    EXPECT_DOUBLE_EQ(down.extremePoint.y(), view->rowY(3) + 70);
    EXPECT_DOUBLE_EQ(down.notePoint.x(), high->pointForNote.x() - 15);
    // A note on the staff keeps its length: 3.7 L.
    auto mid = staffNote({note("G", 67)});
    view->calculatePointForNote(100, *mid);
    const auto up = view->leftStemPoints(*mid, true, false);
    // A stem-up G67 keeps 37 points of stem, its tip 37 above the note's y.
    EXPECT_DOUBLE_EQ(up.extremePoint.y(), mid->pointForNote.y() - 37);
}

TEST(QRVStaffViewBeams, BeamedBassNotesOfAGrandStaffKeepTheirStemsOnTheLowerStaff)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    // A 1200 by 240 grand staff with three ledger lines above and below. G43 and B47, beamed with
    // stems up, must each have a stem within 1.5 L of 3.7 L whose tip stays below rowY(8).
    auto view = std::make_unique<QRVStaffView>(QRectF(0, 0, 1200, 240));
    view->createGrandStaffWithLedgerLinesAbove(3, 3, false, false, 0);
    drawChords(*view, {{{note("G", 43)}, 480}, {{note("B", 47)}, 480}});
    const double l = view->lineSpacing();
    ASSERT_TRUE(view->notesArray[0]->isTiedNoteStemUp);
    for (const auto& stem : piecesOf(view->stemsLayer->path())) {
        EXPECT_NEAR(stem.start.y() - stem.end.y(), 3.7 * l, 1.5 * l);
        // Not stretched up to the upper staff.
        EXPECT_GT(stem.end.y(), view->rowY(3 + 5));
    }
}

TEST(QRVStaffViewBeams, OuterStemsAtOneXGiveAFlatBeam)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10, 1200);
    const QPointF a(50, 40);
    const QPointF b(50, 60);
    const QPointF pm(50, 30);
    // Both outer points sit at x 50, and the expected beam y at x 80 is pm's y, 30, so the beam
    // comes out flat.
    EXPECT_DOUBLE_EQ(view->beamY(80, a, b, pm), 30);
    // A group of one note draws a finite, flat beam 10 points long.
    auto nota = staffNote({note("C", 72)}, 0, figure({QRVRhythmMaster::sharedRhythmMaster().eighth}, {}));
    view->calculatePointForNote(100, *nota);
    // The beams path is cleared first so that the one polygon checked comes from this single
    // reDrawBeam call.
    view->clearBeamsLayer();
    view->reDrawBeam({nota});
    const auto polygons = polygonsOf(*view->beamsPath);
    ASSERT_EQ(polygons.size(), 1u);
    for (const QPointF& p : polygons[0])
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    EXPECT_DOUBLE_EQ(polygons[0][1].x() - polygons[0][0].x(), 10);
    EXPECT_DOUBLE_EQ(polygons[0][1].y(), polygons[0][0].y());
}

TEST(QRVStaffViewBeams, GroupQueries)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto view = trebleStaff(10);
    std::vector<std::shared_ptr<QRVNotaStaff>> group = {staffNote({note("E", 64)}), staffNote({note("A", 69)}),
                                                        staffNote({note("E", 64)}),
                                                        staffNote({note("C", 60), note("C", 72)})};
    // In the expected sum the chord counts as 0, and the integer division gives 9 / 4 = 2.
    EXPECT_EQ(view->averageNoteLine(group), (2 + 5 + 2 + 0) / 4);
    // The chord at index 3 is both the lowest and the highest note. Once it is removed, the two E
    // notes tie for lowest and the earlier one (index 0) is returned, while A at index 1 is the
    // highest.
    EXPECT_EQ(view->lowestNota(group).second, 3);
    EXPECT_EQ(view->highestNota(group).second, 3);
    group.pop_back();
    EXPECT_EQ(view->lowestNota(group).second, 0);
    EXPECT_EQ(view->highestNota(group).second, 1);
}
