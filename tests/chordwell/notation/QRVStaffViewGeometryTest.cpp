/*
 * Checks how QRVStaffView turns its frame and settings into geometry: line spacing, staff-line
 * rows, clef frames, margins and the placement of key and time signature glyphs. Each test builds
 * a view under a MusicSettingsGuard, so changes to shared global settings stay inside that test.
 * lineRows pulls the horizontal lines out of the staff-lines path, so staff lines can be compared
 * with rowY. The staff-creation tests also check which clef and time-signature layers are attached
 * to the view's root layer, and that hiding details or removing notes leaves the staff lines and
 * signatures drawn.
 */
#include "Chordwell/notation/QRVStaffView.h"

#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVStaffSignature.h"
#include "Chordwell/notation/QRVTimeSignatureLayer.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalStaffSettings.h"
#include "Platform/graphics/ImageLayer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "StaffTestScene.h"
#include "common/MusicSettingsGuard.h"

#include <QPainterPath>
#include <gtest/gtest.h>
#include <set>

namespace {

// The y of every horizontal line of a path.
std::vector<double> lineRows(const QPainterPath& path)
{
    // Collects one y per horizontal segment, in path order, so a staff drawn top-down gives
    // ascending rows.
    std::vector<double> rows;
    // Starts at 1 because each segment is judged from the element before it, whether that element
    // is a moveTo or a lineTo.
    for (int i = 1; i < path.elementCount(); ++i) {
        const auto from = path.elementAt(i - 1);
        const auto to = path.elementAt(i);
        // A vertical or zero-length segment is skipped; only segments that keep y and change x
        // count as lines.
        if (to.isLineTo() && from.y == to.y && from.x != to.x)
            rows.push_back(to.y);
    }
    return rows;
}

bool isAttached(const QRVStaffView& view, const std::shared_ptr<plat::Layer>& layer)
{
    // A layer counts as shown on the staff only when its direct superlayer is the view's root
    // layer.
    return layer->superlayer() == view.layer();
}

} // namespace

TEST(QRVStaffViewGeometry, SingleStaffOfHeightHundred)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 400, 100));
    // With the default counts a single staff spans 10 rows, so 80 points of usable height give 80
    // / 10 = 8 per row.
    EXPECT_EQ(view.totalLineCount(), 10);
    // The spacing is the frame height less 10 points at top and bottom, split over totalLineCount
    // rows: (100 - 20) / 10 = 8.
    EXPECT_DOUBLE_EQ(view.lineSpacing(), 8);
    EXPECT_DOUBLE_EQ(view.linewidth(), 1);
    view.reDrawStaff(false, 100);
    // The five lines sit at 10 + 8k for k = 3 to 7, so rows 0 to 2 are left free above the staff.
    EXPECT_EQ(lineRows(view.staffLinesLayer->path()), (std::vector<double>{34, 42, 50, 58, 66}));
    EXPECT_DOUBLE_EQ(view.staffLinesLayer->lineWidth(), 1);
}

TEST(QRVStaffViewGeometry, GrandAndTablatureRows)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView grand(QRectF(0, 0, 400, 100));
    grand.isGrand = true;
    // A grand staff has 18 rows, so the spacing falls to 80 / 18.
    EXPECT_EQ(grand.totalLineCount(), 18);
    EXPECT_DOUBLE_EQ(grand.lineSpacing(), 80.0 / 18);
    grand.reDrawStaff(false, 100);
    std::vector<double> expected;
    // Rows 8 to 10 between the two staves get no line: that is the gap between treble and bass.
    for (int k : {3, 4, 5, 6, 7, 11, 12, 13, 14, 15})
        expected.push_back(grand.rowY(k));
    EXPECT_EQ(lineRows(grand.staffLinesLayer->path()), expected);

    QRVStaffView tab(QRectF(0, 0, 400, 100));
    tab.isGuitarTab = true;
    EXPECT_EQ(tab.totalLineCount(), 11);
    tab.reDrawStaff(false, 100);
    // Tablature draws six lines even though its row count is 11.
    EXPECT_EQ(lineRows(tab.staffLinesLayer->path()).size(), 6u);
}

TEST(QRVStaffViewGeometry, MiddleCByClef)
{
    const testenv::MusicSettingsGuard musicSettings;
    // The height is 130, so the spacing is computed from a 110-point usable height after the
    // ledger count is set.
    QRVStaffView view(QRectF(0, 0, 400, 130));
    view.topLedgerLinesCount = 3;
    const double l = view.lineSpacing();
    view.clefInt = 0;
    // middleCY is a multiple of the spacing with no 10-point inset added: 9, 3, 6 and 5 rows for
    // clefInt 0 to 3.
    EXPECT_DOUBLE_EQ(view.middleCY(), 9 * l);
    view.clefInt = 1;
    EXPECT_DOUBLE_EQ(view.middleCY(), 3 * l);
    view.clefInt = 2;
    EXPECT_DOUBLE_EQ(view.middleCY(), 6 * l);
    view.clefInt = 3;
    EXPECT_DOUBLE_EQ(view.middleCY(), 5 * l);
}

TEST(QRVStaffViewGeometry, StaffStylesSetTheSpacingFactors)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view;
    // Each staff style sets all three spacing factors together; style 7 also reads back through
    // staffStyleInt.
    view.setStaffStyleInt(1);
    EXPECT_DOUBLE_EQ(view.noteSpacingFactor, 0.045);
    EXPECT_DOUBLE_EQ(view.minSpacingFactor, 80);
    EXPECT_DOUBLE_EQ(view.barlineSpacingFactor, 4.0);
    view.setStaffStyleInt(7);
    EXPECT_DOUBLE_EQ(view.noteSpacingFactor, 1.12);
    EXPECT_DOUBLE_EQ(view.minSpacingFactor, 2.0);
    EXPECT_DOUBLE_EQ(view.barlineSpacingFactor, 2.95);
    EXPECT_EQ(view.staffStyleInt(), 7);
}

TEST(QRVStaffViewGeometry, MarginsFromClefKeyAndTimeSignature)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 140));
    const double l = view.lineSpacing();
    EXPECT_GT(view.clefWidths(), 0);
    // Without key signature glyphs the time signature starts 3.21 rows right of the clefs.
    EXPECT_NEAR(view.timeSignatureX(), view.clefWidths() + 3.21 * l, 1e-9);
    // With the time signature hidden, the notes start clefWidths + 5.23 rows in (2.1 + 0.1 + 1.01
    // + 2.02).
    EXPECT_NEAR(view.notesStartMargin(), view.clefWidths() + 2.1 * l + 0.1 * l + 1.01 * l + 2.02 * l, 1e-9);
    view.showsTimeSignature = true;
    // Once the time signature is shown, the notes start 3.5 rows past it.
    EXPECT_NEAR(view.notesStartMargin(), view.timeSignatureX() + 3.5 * l, 1e-9);
    EXPECT_DOUBLE_EQ(view.timeSignatureOpusFactor(), 3.1 * l);
    EXPECT_DOUBLE_EQ(view.accSpacing(), 1.91 * l);
    EXPECT_DOUBLE_EQ(view.notesXIndexSpacing(), 1.12 * l);
    // Both this view's flag and the global harmony switch are on, so the index spacing widens from
    // 1.12 to 5 rows.
    view.acceptsHarmony = true;
    QRVGlobalStaffSettings::sharedGlobalStaffSettings().isHarmonyOn = true;
    EXPECT_DOUBLE_EQ(view.notesXIndexSpacing(), 5 * l);
    EXPECT_FALSE(view.ignoresLeft());
    EXPECT_FALSE(view.ignoresRight());
    // The title sits where the notes start, at the 10-point top inset.
    EXPECT_EQ(view.titleOrigin(), QPointF(view.notesStartMargin(), 10));
}

TEST(QRVStaffViewGeometry, TitleFontNeverExceedsFifty)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView small(QRectF(0, 0, 400, 100));
    // At height 100 the chord-symbol title font is 24; at height 2000 it is held at 50.
    EXPECT_DOUBLE_EQ(small.chordSymbolTitleFontSize(), 24);
    QRVStaffView tall(QRectF(0, 0, 400, 2000));
    EXPECT_DOUBLE_EQ(tall.chordSymbolTitleFontSize(), 50);
}

TEST(QRVStaffViewGeometry, ClefFramesFollowTheClefs)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 140));
    view.topLedgerLinesCount = 3;
    const double l = view.lineSpacing();
    // The treble clef frame starts 2.5 rows below the inset and is 7 rows tall, with its width
    // taken from the height times trebleProportion.
    EXPECT_DOUBLE_EQ(view.trebleFrame().y(), 10 + 2.5 * l);
    EXPECT_DOUBLE_EQ(view.trebleFrame().height(), 7 * l);
    EXPECT_NEAR(view.trebleFrame().width() / view.trebleFrame().height(), view.trebleProportion(), 1e-9);
    EXPECT_DOUBLE_EQ(view.bassFrame().y(), 10 + 4 * l);
    // On a grand staff the bass clef moves to row 12 of the lower staff instead of 4 rows below
    // the inset.
    view.isGrand = true;
    EXPECT_DOUBLE_EQ(view.bassFrame().y(), view.rowY(12));
    view.isGrand = false;
    // The C clef frame moves with clefInt: 4 rows down for 2, 3 rows down for 3.
    view.clefInt = 2;
    EXPECT_DOUBLE_EQ(view.cClefFrame().y(), 10 + 4 * l);
    view.clefInt = 3;
    EXPECT_DOUBLE_EQ(view.cClefFrame().y(), 10 + 3 * l);
    // The C clef is measured against the bass clef image's height.
    EXPECT_DOUBLE_EQ(view.cClefProportion(), double(view.cClefImage.width()) / view.bassImage.height());
}

TEST(QRVStaffViewGeometry, CreatingStavesAttachesTheirClefs)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    // The grand staff keeps the requested 6 ledger rows above, but reports 3 below even though 2
    // was passed; its total becomes 23 rows.
    view.createGrandStaffWithLedgerLinesAbove(6, 2, false, false, 1);
    EXPECT_EQ(view.topLedgerLinesCount, 6);
    EXPECT_EQ(view.bottomLedgerLinesCount, 3);
    EXPECT_EQ(view.totalLineCount(), 23);
    EXPECT_TRUE(isAttached(view, view.trebleLayer));
    EXPECT_TRUE(isAttached(view, view.bassLayer));
    // A grand staff attaches the treble and bass clefs but not the C clef, and with the third
    // argument false the time signature content stays detached.
    EXPECT_FALSE(isAttached(view, view.cClefLayer));
    EXPECT_FALSE(isAttached(view, view.timeSignatureLayer->contentLayer));
    EXPECT_TRUE(view.staffKeySignature->isGrand);
    EXPECT_EQ(view.staffStyleInt(), 1);
    // The clef layers get their frames and images while the staff is created, with no separate
    // redraw call.
    EXPECT_EQ(view.trebleLayer->frame(), view.trebleFrame());
    EXPECT_FALSE(view.trebleLayer->image().isNull());

    // The single staff reports 3 ledger rows above although 2 was requested; clef 2 swaps the
    // treble for the C clef, and the fourth argument true attaches the time signature.
    view.createSingleStaffWithLedgerLinesAbove(2, 2, 2, true, false, 0);
    EXPECT_EQ(view.topLedgerLinesCount, 3);
    EXPECT_FALSE(isAttached(view, view.trebleLayer));
    EXPECT_FALSE(isAttached(view, view.bassLayer));
    EXPECT_TRUE(isAttached(view, view.cClefLayer));
    EXPECT_EQ(view.cClefLayer->frame(), view.cClefFrame());
    EXPECT_TRUE(isAttached(view, view.timeSignatureLayer->contentLayer));

    // Recreating with clef 0 attaches the treble clef again and detaches the C clef, so creating a
    // staff replaces the previous clef set.
    view.createSingleStaffWithLedgerLinesAbove(3, 3, 0, false, false, 0);
    EXPECT_TRUE(isAttached(view, view.trebleLayer));
    EXPECT_FALSE(isAttached(view, view.cClefLayer));
}

TEST(QRVStaffViewGeometry, GrandStaffLeavesTheGapUndrawn)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createGrandStaffWithLedgerLinesAbove(3, 3, false, false, 0);
    std::vector<double> expected;
    // With 3 ledger rows requested, the lines land on rows 4 to 8 and 12 to 16, and rows 9 to 11
    // between them stay undrawn.
    for (int k : {4, 5, 6, 7, 8, 12, 13, 14, 15, 16})
        expected.push_back(view.rowY(k));
    EXPECT_EQ(lineRows(view.staffLinesLayer->path()), expected);
}

TEST(QRVStaffViewGeometry, RemovingNotesOfAnEmptyStaffResetsItsState)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createGrandStaffWithLedgerLinesAbove(3, 3, false, false, 0);
    // These values are set dirty first, so the checks below show that removeAllNotes resets them,
    // not that they started empty.
    view.fixingNoteGapForBarlinesOnEndFactor = 12;
    view.staffKeySignature->accumAccArray.resize(5);
    view.tripletsLayer->addSublayer(std::make_shared<plat::Layer>());
    view.removeAllNotes();
    EXPECT_EQ(view.fixingNoteGapForBarlinesOnEndFactor, 0);
    // The accumulated accidental array shrinks back to a single entry, not to zero entries.
    EXPECT_EQ(view.staffKeySignature->accumAccArray.size(), 1u);
    EXPECT_TRUE(view.tripletsLayer->sublayers().empty());
    // The beams path is kept but left empty, so later drawing can add to it without rebuilding it.
    ASSERT_TRUE(view.beamsPath.has_value());
    EXPECT_TRUE(view.beamsPath->isEmpty());
    view.reFrameStaff();
    // reFrameStaff still redraws the staff lines on a staff with no notes.
    EXPECT_FALSE(lineRows(view.staffLinesLayer->path()).empty());
}

TEST(QRVStaffViewGeometry, KeySignatureGlyphsStandRightOfTheClef)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createGrandStaffWithLedgerLinesAbove(3, 3, true, false, 0);
    const double l = view.lineSpacing();
    const double before = view.timeSignatureX();
    // Before any key glyph, the time signature sits at the plain 3.21-row offset.
    EXPECT_NEAR(before, view.clefWidths() + 3.21 * l, 1e-9);
    // A major: F#, C#, G#.
    view.newKeySignature(stafftest::keyWith({{3, 1}, {0, 1}, {4, 1}}));
    const auto& sig = *view.staffKeySignature;
    ASSERT_EQ(sig.accLayersArray.size(), 3u);
    ASSERT_EQ(sig.accLayersGrandLowArray.size(), 3u);
    // Letter indexes count from C = 0, so F, C and G are 3, 0 and 4.
    EXPECT_EQ(sig.accLetterIndexesArray, (std::vector<int>{3, 0, 4}));
    // The third sharp stands 2.8 + 2.02 rows right of the clefs.
    EXPECT_NEAR(sig.accLayersArray[2]->position().x(), view.clefWidths() + 2.8 * l + 2.02 * l, 1e-9);
    // F# on the top line of the treble staff: its centre 0.7 L above the line.
    EXPECT_NEAR(sig.accLayersArray[0]->position().y(), view.rowY(4) - 0.7 * l, 1e-9);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(sig.accLayersGrandLowArray[i]->position().y() - sig.accLayersArray[i]->position().y(), 9 * l, 1e-9);
    // Each of the three glyphs pushes the time signature right by 1.01 rows, 3.03 rows in all, and
    // the nominator follows it.
    EXPECT_NEAR(view.timeSignatureX() - before, 3 * 1.01 * l, 1e-9);
    EXPECT_NEAR(view.timeSignatureLayer->nominatorLayer->position().x(), view.timeSignatureX(), 1e-9);
}

TEST(QRVStaffViewGeometry, TimeSignatureDigitsFromTheMeterOrOverridden)
{
    const testenv::MusicSettingsGuard musicSettings;
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // Meter 3 makes the digits 6 over 8; the setting is global, so it must be set before the staff
    // is created.
    rhythm.setTimeSignatureInt(3);
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createGrandStaffWithLedgerLinesAbove(3, 3, true, false, 0);
    const auto& ts = *view.timeSignatureLayer;
    EXPECT_EQ(ts.nominatorLayer->string(), QStringLiteral("6"));
    EXPECT_EQ(ts.denominatorLayer->string(), QStringLiteral("8"));
    const double l = view.lineSpacing();
    // The nominator is placed 0.9 rows above row 5 and the denominator 0.9 rows above row 7.
    EXPECT_NEAR(ts.nominatorLayer->position().y(), view.rowY(5) - 0.9 * l, 1e-9);
    EXPECT_NEAR(ts.denominatorLayer->position().y(), view.rowY(7) - 0.9 * l, 1e-9);
    // The lower grand staff repeats the digits 8 rows down, and its denominator is shown too.
    EXPECT_NEAR(ts.lowGrandNominatorLayer->position().y() - ts.nominatorLayer->position().y(), 8 * l, 1e-9);
    EXPECT_FALSE(ts.lowGrandDenominatorLayer->isHidden());
    // Each digit layer is 3.1 by 6.2 rows, the width matching timeSignatureOpusFactor.
    EXPECT_EQ(ts.nominatorLayer->bounds(), QRectF(0, 0, 3.1 * l, 6.2 * l));

    // With the override on, a redraw shows 4 and timeSignatureInt reports 0, whatever the global
    // meter is.
    view.overrideTimeSignature = true;
    view.reDrawTimeSignature();
    EXPECT_EQ(ts.nominatorLayer->string(), QStringLiteral("4"));
    EXPECT_EQ(view.timeSignatureInt(), 0);

    QRVStaffView single(QRectF(0, 0, 600, 200));
    single.createSingleStaffWithLedgerLinesAbove(3, 3, 0, true, false, 0);
    // A single staff hides the lower grand digits.
    EXPECT_TRUE(single.timeSignatureLayer->lowGrandNominatorLayer->isHidden());

    QRVStaffView hidden(QRectF(0, 0, 600, 200));
    hidden.createSingleStaffWithLedgerLinesAbove(3, 3, 0, false, false, 0);
    // With the time signature not shown, a redraw leaves the nominator field as it was set.
    hidden.timeSignatureLayer->nominator = 99;
    hidden.reDrawTimeSignature();
    EXPECT_EQ(hidden.timeSignatureLayer->nominator, 99);
}

TEST(QRVStaffViewGeometry, KeySignaturesOffDrawNoGlyph)
{
    const testenv::MusicSettingsGuard musicSettings;
    // With key signatures switched off globally, a new key draws no glyph and does not move the
    // time signature.
    QRVGlobalMMSettings::sharedGlobalMMSettings()->useKeySignature = false;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createSingleStaffWithLedgerLinesAbove(3, 3, 0, true, false, 0);
    view.newKeySignature(stafftest::keyWith({{6, -1}}));
    EXPECT_TRUE(view.staffKeySignature->accLayersArray.empty());
    EXPECT_NEAR(view.timeSignatureX(), view.clefWidths() + 3.21 * view.lineSpacing(), 1e-9);
}

TEST(QRVStaffViewGeometry, TitleShowsAndHides)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createSingleStaffWithLedgerLinesAbove(3, 3, 0, false, false, 0);
    EXPECT_TRUE(view.title->isHidden());
    // Adding a title shows it and places it at titleOrigin.
    view.addTitle({plat::AttributedRun{QStringLiteral("Blues in F"), QString(), 0, QColor()}});
    EXPECT_TRUE(view.titleIsOn());
    EXPECT_FALSE(view.title->isHidden());
    EXPECT_EQ(view.title->position(), view.titleOrigin());
    view.removeTitle();
    EXPECT_TRUE(view.title->isHidden());
    // While the title is hidden, reDrawDetails leaves a hand-set position alone.
    view.title->setPosition(QPointF(1, 1));
    view.reDrawDetails();
    EXPECT_EQ(view.title->position(), QPointF(1, 1));
}

TEST(QRVStaffViewGeometry, HidingDetailsKeepsLinesAndSignatures)
{
    const testenv::MusicSettingsGuard musicSettings;
    QRVStaffView view(QRectF(0, 0, 600, 200));
    view.createGrandStaffWithLedgerLinesAbove(3, 3, true, false, 0);
    // Hiding details hides clefs and notes, but the staff lines and the time signature content
    // stay visible.
    view.setDetailedDrawingsIsHidden(true);
    EXPECT_TRUE(view.detailedDrawingsIsHidden());
    EXPECT_TRUE(view.trebleLayer->isHidden());
    EXPECT_TRUE(view.notesLayer->isHidden());
    EXPECT_FALSE(view.staffLinesLayer->isHidden());
    EXPECT_FALSE(view.timeSignatureLayer->contentLayer->isHidden());
}
