/*
 * Tests `QRVNotaFigureWithStartAndLength`, a note figure made of left elements, optional right
 * elements tied over a barline, a start in ticks and a staff style. In these tests a quarter is
 * 960 ticks and a sixteenth 240, and the bar length is taken from the global meter when the figure
 * is built. The tests cover bar and barline timing, per-element lengths and starts, glyph strings,
 * beaming in chains, spacing factors for each staff style, cloning, conversion to rests, and x
 * positions from `loadREsX`. Each test that builds figures uses cloned rhythm elements so the
 * shared master elements stay unchanged.
 */
#include "Chordwell/notation/QRVNotaFigureWithStartAndLength.h"
#include "Chordwell/notation/KRhythms.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVRhythmElement.h"
#include "Chordwell/notation/QRVRhythmMaster.h"

#include "RhythmTestSupport.h"
#include "common/MusicSettingsGuard.h"

#include <gtest/gtest.h>

namespace {

using Elements = QRVNotaFigureWithStartAndLength::Elements;
using Figure = QRVNotaFigureWithStartAndLength;

QRVRhythmMaster& master()
{
    return QRVRhythmMaster::sharedRhythmMaster();
}

void setMeter(qint64 id)
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(id);
}

// Clones every element, because figures change their elements (beam flags, rests, staffX) and must
// not touch the shared master.
Elements copies(std::initializer_list<std::shared_ptr<QRVRhythmElement>> elements)
{
    Elements result;
    for (const auto& element : elements)
        result.push_back(QRVRhythmElement::makeByCloning(*element));
    return result;
}

} // namespace

TEST(QRVNotaFigureWithStartAndLength, BarLengthIsFixedFromTheMeterAtCreation)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Bar ticks are the beats times the beat length: 4/4 is 4×960 = 3840, 6/8 is 6×480 = 2880, 5/8
    // is 5×480 = 2400. In sixteenths that is bar / 240; for example, 3840 / 240 = 16.
    const std::pair<qint64, qint64> meters[] = {
        {KRhythms::exTimeSignature44, 3840},  {KRhythms::exTimeSignature34, 2880}, {KRhythms::exTimeSignature68, 2880},
        {KRhythms::exTimeSignature58, 2400},  {KRhythms::exTimeSignature78, 3360}, {KRhythms::exTimeSignature98, 4320},
        {KRhythms::exTimeSignature128, 5760}, {KRhythms::exTimeSignature24, 1920},
    };
    for (const auto& [meter, bar] : meters) {
        setMeter(meter);
        Figure figure(copies({master().quarter}), {}, 0, 0);
        EXPECT_EQ(figure.barInTicks(), bar) << meter;
        EXPECT_DOUBLE_EQ(figure.barInSixteenths(), bar / 240.0);
        // Changing the meter afterwards leaves an existing figure's bar length unchanged.
        setMeter(KRhythms::exTimeSignature44);
        EXPECT_EQ(figure.barInTicks(), bar);
    }
    // 2/2 is reached only through the plain accessors.
    auto& settings = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    settings.setTimeSignatureNominator(2);
    settings.setTimeSignatureDenominator(2);
    // 2/2 is 2 halves of 1920 ticks, so 3840.
    EXPECT_EQ(Figure(copies({master().half}), {}, 0, 0).barInTicks(), 3840);
}

TEST(QRVNotaFigureWithStartAndLength, DottedHalfTiedOverTheBarline)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    // In 4/4 the quarter starts at 2880 and ends on the barline at 3840. The tied half then runs
    // to 3840 + 1920 = 5760, which is 24 sixteenths.
    Figure figure(copies({master().quarter}), copies({master().half}), 2880, 0);
    EXPECT_EQ(figure.leftEndInTicks(), 3840);
    EXPECT_TRUE(figure.needsBarline());
    EXPECT_EQ(figure.lengthInTicks(), 2880);
    EXPECT_EQ(figure.rightRE()->name, "half");
    EXPECT_EQ(figure.leftRE()->name, "quarter");
    EXPECT_EQ(figure.endInTicks(), 5760);
    EXPECT_DOUBLE_EQ(figure.endInSixteenths(), 24.0);
    EXPECT_DOUBLE_EQ(figure.startInSixteenths(), 12.0);
    EXPECT_EQ(figure.leftLengthInTicks(), 960);
    EXPECT_EQ(figure.rightLengthInTicks(), 1920);
    EXPECT_DOUBLE_EQ(figure.rightLengthInSixteenths(), 8.0);
    EXPECT_EQ(figure.totalElementsCount(), 2);
    EXPECT_FALSE(figure.rightSideIsEmpty());
    EXPECT_FALSE(figure.isRest());
    EXPECT_EQ(figure.rhythmElement(1)->name, "half");
    // Indexes count left elements first and then right ones; anything outside 0…count−1 gives
    // nullptr.
    EXPECT_EQ(figure.rhythmElement(2), nullptr);
    EXPECT_EQ(figure.rhythmElement(-1), nullptr);
    // Sums the lengths of the first n elements. n = 9 is past the two elements and gives the whole
    // 960 + 1920.
    EXPECT_EQ(figure.lengthInTicksUpTo(0), 0);
    EXPECT_EQ(figure.lengthInTicksUpTo(1), 960);
    EXPECT_EQ(figure.lengthInTicksUpTo(9), 2880);
    // Element 1 starts at 2880 + 960 = 3840, which is 16 sixteenths.
    EXPECT_EQ(figure.elementStartInTicks(1), 3840);
    EXPECT_DOUBLE_EQ(figure.elementStartInSixteenths(1), 16.0);
    EXPECT_EQ(figure.lFigure(), "q");
    EXPECT_EQ(figure.rFigure(), "h");
}

TEST(QRVNotaFigureWithStartAndLength, BarlineWhenTheLeftPartEndsOnOne)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    // A half from 1920 ends at 3840, exactly on the bar end, so a barline is needed. A half from
    // 960 ends at 2880, inside the bar, so none is.
    EXPECT_TRUE(Figure(copies({master().half}), {}, 1920, 0).needsBarline());
    EXPECT_FALSE(Figure(copies({master().half}), {}, 960, 0).needsBarline());
}

TEST(QRVNotaFigureWithStartAndLength, InnerElementsOfAChainLoseTheirBeam)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& m = master();
    // In each side's chain of three, only the middle element loses `isBeamable`; the ends keep it.
    Figure figure(copies({m.eighth, m.eighth, m.eighth}), copies({m.sixteenth, m.sixteenth, m.sixteenth}), 0, 0);
    EXPECT_TRUE(figure.lRElements[0]->isBeamable);
    EXPECT_FALSE(figure.lRElements[1]->isBeamable);
    EXPECT_TRUE(figure.lRElements[2]->isBeamable);
    EXPECT_TRUE(figure.rRElements[0]->isBeamable);
    EXPECT_FALSE(figure.rRElements[1]->isBeamable);
    EXPECT_TRUE(figure.rRElements[2]->isBeamable);
    // Joined glyphs of a chain; beamed elements would show noteheads.
    EXPECT_EQ(Figure::getCFigure(copies({m.sixteenth, m.quarter, m.deighth})), "x_q_e.");
    EXPECT_EQ(Figure::getCFigure({}), "");
}

TEST(QRVNotaFigureWithStartAndLength, StaffStyleSetsTheSpacingFactors)
{
    const testenv::MusicSettingsGuard musicSettings;
    // Style 1 sets factors 80, 0.045 and 4. Style 0 sets 2, 1.12 and 2.95. Style 2 gets style 0's
    // note factor and is stored as `realStaffStyle` 2.
    Figure figure(copies({master().quarter}), {}, 0, 1);
    EXPECT_DOUBLE_EQ(figure.minSpacingFactor, 80.0);
    EXPECT_DOUBLE_EQ(figure.noteSpacingFactor, 0.045);
    EXPECT_DOUBLE_EQ(figure.barlineSpacingFactor, 4.0);
    figure.setStaffStyleInt(0);
    EXPECT_EQ(figure.staffStyleInt(), 0);
    EXPECT_DOUBLE_EQ(figure.minSpacingFactor, 2.0);
    EXPECT_DOUBLE_EQ(figure.noteSpacingFactor, 1.12);
    EXPECT_DOUBLE_EQ(figure.barlineSpacingFactor, 2.95);
    figure.setStaffStyleInt(2);
    EXPECT_DOUBLE_EQ(figure.noteSpacingFactor, 1.12);
    EXPECT_EQ(figure.realStaffStyle, 2);
}

TEST(QRVNotaFigureWithStartAndLength, CloneSharesElementsButNotWidths)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    Figure figure(copies({master().quarter}), copies({master().half}), 2880, 1);
    figure.ignoresLeft = true;
    figure.updateSpacesFactors();
    // Passing true shares the element pointers and copies `ignoresLeft`, start, bar and spacing
    // factors, but `staffStyleInt` reads 0. Width factors start at 0 until `updateSpacesFactors`
    // is called; passing false does not carry `ignoresLeft`.
    const auto clone = Figure::makeByCloning(figure, true);
    EXPECT_EQ(clone->lRElements[0], figure.lRElements[0]);
    EXPECT_EQ(clone->rRElements[0], figure.rRElements[0]);
    EXPECT_TRUE(clone->ignoresLeft);
    EXPECT_EQ(clone->startInTicks, 2880);
    EXPECT_EQ(clone->barInTicks(), 3840);
    EXPECT_DOUBLE_EQ(clone->minSpacingFactor, 80.0);
    EXPECT_EQ(clone->staffStyleInt(), 0);
    EXPECT_EQ(clone->totalXSpaceFactor, 0);
    EXPECT_EQ(clone->upToBarlineXSpaceFactor, 0);
    clone->updateSpacesFactors();
    EXPECT_GT(clone->totalXSpaceFactor, 0);
    EXPECT_FALSE(Figure::makeByCloning(figure, false)->ignoresLeft);
}

TEST(QRVNotaFigureWithStartAndLength, ConvertToRestsTakesTheNearestRests)
{
    const testenv::MusicSettingsGuard musicSettings;
    const auto& m = master();
    // Each element becomes a rest by name: the eighth triplet becomes a sixteenth rest, and the
    // dotted quarter and half keep their shapes.
    Figure figure(copies({m.eighthTriplet, m.dquarter}), copies({m.half}), 0, 0);
    figure.convertToRests();
    EXPECT_EQ(figure.lRElements[0]->name, "rsixteenth");
    EXPECT_EQ(figure.lRElements[1]->name, "rdquarter");
    EXPECT_EQ(figure.rRElements[0]->name, "rhalf");
    EXPECT_TRUE(figure.isRest());
}

TEST(QRVNotaFigureWithStartAndLength, WidthFactors)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    const auto& m = master();
    struct Case {
        Elements left, right;
        qint64 start, style;
        double total, upToBarline, leftOnly, rightOnly;
    };
    // Columns: left, right, start, style, total, up to barline, left only, right only. A barline
    // adds the style's barline factor: 20.16 + 2.95 = 23.11 in style 0, and 4.32 + 4.0 = 8.32 in
    // style 1. The tied case gives 6.72 + 11.2 + 2.95 = 20.87.
    const Case cases[] = {
        {copies({m.quarter}), {}, 0, 0, 6.72, 6.72, 6.72, 0},
        {copies({m.eighth}), {}, 0, 0, 4.48, 4.48, 4.48, 0},
        {copies({m.whole}), {}, 0, 0, 23.11, 23.11, 20.16, 0},
        {copies({m.quarter}), copies({m.half}), 2880, 0, 20.87, 6.72, 6.72, 11.2},
        // Compressed: figures of every length are nearly equally wide.
        {copies({m.quarter}), {}, 0, 1, 3.78, 3.78, 3.78, 0},
        {copies({m.eighth}), {}, 0, 1, 3.69, 3.69, 3.69, 0},
        {copies({m.whole}), {}, 0, 1, 8.32, 8.32, 4.32, 0},
    };
    for (const Case& c : cases) {
        Figure figure(c.left, c.right, c.start, c.style);
        SCOPED_TRACE(describe(figure));
        EXPECT_NEAR(figure.totalXSpaceFactor, c.total, 1e-9);
        EXPECT_NEAR(figure.upToBarlineXSpaceFactor, c.upToBarline, 1e-9);
        EXPECT_NEAR(figure.leftXSpaceFactor, c.leftOnly, 1e-9);
        EXPECT_NEAR(figure.rightXSpaceFactor, c.rightOnly, 1e-9);
        // Each Calc method multiplies its factor by the given scale, here 10.
        EXPECT_NEAR(figure.totalXSpaceCalc(10), c.total * 10, 1e-9);
        EXPECT_NEAR(figure.upToBarlineXSpaceCalc(10), c.upToBarline * 10, 1e-9);
        EXPECT_NEAR(figure.rightXSpaceCalc(10), c.rightOnly * 10, 1e-9);
    }
}

TEST(QRVNotaFigureWithStartAndLength, PlacingElements)
{
    const testenv::MusicSettingsGuard musicSettings;
    setMeter(KRhythms::exTimeSignature44);
    const auto& m = master();
    Figure figure(copies({m.quarter}), copies({m.half}), 2880, 0);
    // With start 0 and scale 10, the left quarter sits at 0. The right half comes after 67.2 of
    // note space plus 29.5 of barline space, so at 96.7; the total is 20.87 × 10 = 208.7.
    figure.loadREsX(0, 10);
    EXPECT_NEAR(figure.lRElements[0]->staffX, 0, 1e-9);
    EXPECT_NEAR(figure.rRElements[0]->staffX, 96.7, 1e-9);
    EXPECT_NEAR(figure.totalXSpace, 208.7, 1e-9);
    EXPECT_NEAR(figure.upToBarlineXSpace, 67.2, 1e-9);
    EXPECT_NEAR(figure.rightXSpace, 112, 1e-9);
    // Stems of the right part measured without the ignored left part.
    EXPECT_NEAR(figure.figuraXDisplacementFactor(2, false, true, false, false), 17.92, 1e-9);

    // The same figure with its left part on the previous staff line.
    figure.ignoresLeft = true;
    // Without the left part, only the right half's 11.2 remains.
    figure.updateSpacesFactors();
    EXPECT_NEAR(figure.totalXSpaceFactor, 11.2, 1e-9);
    // −1 marks elements `loadREsX` has not placed, so the next check can see that the left element
    // is left alone.
    figure.rRElements[0]->staffX = -1;
    figure.lRElements[0]->staffX = -1;
    figure.loadREsX(0, 10);
    // The right half now starts after the barline space alone, 2.95 × 10 = 29.5.
    EXPECT_NEAR(figure.rRElements[0]->staffX, 29.5, 1e-9);
    EXPECT_EQ(figure.lRElements[0]->staffX, -1);
    EXPECT_NEAR(figure.figuraXDisplacementFactor(2, false, true, false, false), 11.2, 1e-9);

    // A whole note ending on the barline takes the barline's space after it.
    Figure whole(copies({m.whole}), {}, 0, 0);
    whole.ignoresRight = true;
    // With `ignoresRight` set, the whole note is placed exactly at the given x origin, 5.
    whole.loadREsX(5, 1);
    EXPECT_NEAR(whole.lRElements[0]->staffX, 5, 1e-9);
}

TEST(QRVNotaFigureWithStartAndLength, EmptyAndZeroLengthFigures)
{
    const testenv::MusicSettingsGuard musicSettings;
    // A rhythm element built with 0 among its arguments; the figure made from it below must report
    // 0 displacement for either index.
    QRVRhythmElement zero("zero", "q", "q", "q", "q", 0, false, "q", "y");
    // A figure with no elements has no end elements, no beams, no rest, zero width and an empty
    // glyph string.
    Figure empty({}, {}, 0, 0);
    EXPECT_EQ(empty.leftRE(), nullptr);
    EXPECT_EQ(empty.rightRE(), nullptr);
    EXPECT_FALSE(empty.beamsToRight());
    EXPECT_FALSE(empty.beamsToLeft());
    EXPECT_FALSE(empty.isRest());
    EXPECT_EQ(empty.totalXSpaceFactor, 0);
    EXPECT_EQ(empty.lFigure(), "");
    Figure zeroLength({QRVRhythmElement::makeByCloning(zero)}, {}, 0, 0);
    EXPECT_EQ(zeroLength.figuraXDisplacementFactor(0, true, false, false, false), 0);
    EXPECT_EQ(zeroLength.figuraXDisplacementFactor(1, false, false, false, false), 0);
}
