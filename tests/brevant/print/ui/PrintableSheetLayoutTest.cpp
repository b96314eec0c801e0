// The printable lead sheet's pages: the pagination example, the staff-height
// rules, page labels and footers, the clef and composer line in target-note
// mode, and pages that stay finite for any spacing and page plan.
#include "Brevant/analysis/QRVTargetNotesMaster.h"
#include "Chordwell/notation/QRVSmuflGlyphLayer.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include "PrintTestSupport.h"

#include <QPainterPath>
#include <cmath>

namespace {

using printtest::useExampleLayout;

class PrintablePages : public PrintableSheetFixture { };

TEST_F(PrintablePages, PaginationExampleMovesTheFifthAndNinthSystemsToNewPages)
{
    useExampleLayout(settings());
    // Without scale names the printed text floors ask nothing of the staff
    // height; the case that raises it stands below.
    settings().showScales = false;
    ASSERT_TRUE(buildFixture(printtest::pagination));
    ASSERT_EQ(sheet->staffsArray.size(), 9u);
    EXPECT_DOUBLE_EQ(sheet->titleBlock(), 73.5);
    EXPECT_NEAR(sheet->staffHeight(), 134.0833, 1e-3);

    struct Case {
        int system;
        double top;
        double shift;
        qint64 page;
    };
    const Case cases[] = {{0, 172, 0, 0},       {1, 373.125, 0, 0},    {2, 574.25, 0, 0},
                          {3, 775.375, 0, 0},   {4, 1148.5, 172, 1},   {5, 1349.625, 172, 1},
                          {6, 1550.75, 172, 1}, {7, 1751.875, 172, 1}, {8, 2198.5, 417.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_NEAR(sheet->staffFrame(c.system).top(), c.top, 1e-6);
        EXPECT_NEAR(sheet->staffsArray[size_t(c.system)]->frame().top(), c.top, 1e-6);
        EXPECT_NEAR(sheet->yOffsets[size_t(c.system)], c.shift, 1e-6);
        EXPECT_EQ(sheet->staffsArray[size_t(c.system)]->printPageNumber, c.page);
        EXPECT_EQ(sheet->staffsArray[size_t(c.system)]->totalPageCount, 3);
        // No system reaches into its page's bottom margin.
        EXPECT_LE(sheet->staffFrame(c.system).bottom(), double(c.page + 1) * 1050 - 25);
    }
    EXPECT_EQ(sheet->pageCount(), 3);
    EXPECT_EQ(sheet->finalPrintPageCount, 3);
    EXPECT_EQ(sheet->printPageCount(), 3);
    EXPECT_EQ(sheet->sheetFrame(), QRectF(0, 40, 800, 3150));
}

TEST_F(PrintablePages, StaffHeightKeepsItsFloorItsCapAndTheWidthRule)
{
    struct Case {
        const char* name;
        double title, spacing;
        qint64 visible;
        double proportion;
        double expected;
        bool texts = false;
    };
    // S0 = ((0.96 - t) * 1050 - 25 - 0.7 * t * 1050) / ((1 + v) * n).
    // With chord symbols and scale names shown, S is at least what holds
    // them at their printed floors (10 and 7 points, the page printed at 0.7
    // of its size): a chord symbol's box of 1.65 of its size between the
    // chord row (0.1) and the scale row (0.3), a scale name's box of 1.25 of
    // its size between the scale row and the staff (0.39).
    const Case cases[] = {
        {"computed", 0.1, 0.5, 4, 0.1, (0.86 * 1050 - 25 - 73.5) / 6},
        {"raised to the floor of 50", 0.1, 0.5, 40, 0.1, 50},
        {"lowered to the cap of 8000 hq", 0.05, -0.95, 1, 0.1, 4000},
        {"limited by the width", 0.1, 0.5, 4, 6, 800.0 / 6},
        {"proportion zero ignored", 0.1, 0.5, 4, 0, (0.86 * 1050 - 25 - 73.5) / 6},
        {"raised to hold the scale names on paper", 0.1, 0.5, 40, 0.1, 1.25 * (7 / 0.7) / 0.09, true},
        {"computed above what the texts need", 0.1, 0.5, 3, 0.1, (0.86 * 1050 - 25 - 73.5) / 4.5, true},
        {"the width rule before the texts", 0.1, 0.5, 40, 8, 800.0 / 8, true},
    };
    settings().chordsYFactor = 0.1;
    settings().scalesYFactor = 0.3;
    settings().staffYFactor = 0.39;
    // A tall staff in its system: its staff space's floor on paper stays
    // under the cases' heights.
    settings().staffHeightFactor = 0.6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().showChords = c.texts;
        settings().showScales = c.texts;
        settings().titleHeightFactor = c.title;
        settings().verticalSpacingBetweenStavesFactor = c.spacing;
        settings().visibleCount = c.visible;
        settings().minProportion = c.proportion;
        EXPECT_NEAR(sheet->staffHeight(), c.expected, 1e-9);
    }
    // A small staff in its system (a fifth of its height, its staff space a
    // 4.1th of that) is raised until its staff space comes out at 1.6 mm on
    // paper fitted at 0.7 of the page.
    settings().showChords = false;
    settings().showScales = false;
    settings().titleHeightFactor = 0.1;
    settings().verticalSpacingBetweenStavesFactor = 0.5;
    settings().visibleCount = 40;
    settings().minProportion = 0.1;
    settings().staffHeightFactor = 0.2;
    const double spaceInUnits = 1.6 / 25.4 * 72 / 0.7;
    EXPECT_NEAR(sheet->staffHeight(), spaceInUnits * 4.1 / 0.2, 1e-9);
}

TEST_F(PrintablePages, SpacingAtMinusThreeAndNoVisibleCountKeepPagesFiniteAndPositive)
{
    ASSERT_TRUE(buildFixture(printtest::sixtyFourBars));
    struct Case {
        double spacing;
        qint64 visible;
    };
    const Case cases[] = {{-3.0, 4}, {-1.0, 4}, {0.2, 0}, {0.2, -3}, {-3.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << " " << c.visible);
        settings().verticalSpacingBetweenStavesFactor = c.spacing;
        settings().visibleCount = c.visible;
        sheet->redraw(false);
        const double S = sheet->staffHeight();
        EXPECT_TRUE(std::isfinite(S));
        EXPECT_GT(S, 0);
        EXPECT_GE(sheet->pageCount(), 1);
        EXPECT_LE(sheet->pageCount(), qint64(sheet->staffsArray.size()));
        EXPECT_GE(sheet->finalPrintPageCount, 1);
        // Systems follow each other downwards.
        for (size_t i = 1; i < sheet->staffsArray.size(); ++i)
            EXPECT_GT(sheet->staffFrame(qint64(i)).top(), sheet->staffFrame(qint64(i) - 1).top()) << i;
    }
}

TEST_F(PrintablePages, SystemsPlacedBelowThePlannedPagesStillLieOnTheSheet)
{
    // A title block this tall floors the staff height at 50: the first page
    // holds one system and the pagination needs a page more than the plan of
    // eight systems a page.
    settings().titleHeightFactor = 0.6;
    settings().verticalSpacingBetweenStavesFactor = 0.5;
    settings().visibleCount = 8;
    settings().minProportion = 0.1;
    settings().showScales = false;
    settings().showChords = false;
    settings().staffHeightFactor = 0.6; // its staff space's floor under 50
    ASSERT_TRUE(buildFixture(printtest::pagination));
    EXPECT_DOUBLE_EQ(sheet->staffHeight(), 50);
    EXPECT_EQ(sheet->pageCount(), 2);
    EXPECT_EQ(sheet->finalPrintPageCount, 3);
    EXPECT_EQ(sheet->printPageCount(), 3);
    const QRectF page(QPointF(0, 0), sheet->sheetFrame().size());
    for (size_t i = 0; i < sheet->staffsArray.size(); ++i)
        EXPECT_TRUE(page.contains(sheet->staffsArray[i]->frame())) << "system " << i << " lies off the sheet";
}

TEST_F(PrintablePages, LabelsAndFootersStandOnTheFirstSixPagesOnly)
{
    settings().visibleCount = 2;
    ASSERT_TRUE(buildFixture(printtest::sixtyFourBars));
    ASSERT_EQ(sheet->printPageCount(), 8);
    ASSERT_EQ(sheet->leftFooterLayers.size(), 6u);
    ASSERT_EQ(sheet->pageNumberLayers.size(), 6u);
    const QString title = QStringLiteral("Sixty-Four Bar Study");
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const auto& label = *sheet->pageNumberLayers[size_t(c)];
        const auto& footer = *sheet->leftFooterLayers[size_t(c)];
        EXPECT_EQ(label.string(), c == 0 ? QString() : title + QStringLiteral(" PAGE ") + QString::number(c + 1));
        EXPECT_NEAR(label.frame().top(), c * 1050.0, 1e-6);
        EXPECT_EQ(footer.string(), QStringLiteral("Created using Brevant by Vantor Music"));
        EXPECT_NEAR(footer.frame().center().y(), (c + 1) * 1050.0 - footer.bounds().height(), 1e-6);
        EXPECT_NEAR(footer.frame().center().x(), 400, 1e-6);
    }
    // Pages 7 and 8 carry neither: no text layer lies on them but systems.
    for (const auto& layer : sheet->rootLayer()->sublayers())
        if (auto* text = dynamic_cast<plat::TextLayer*>(layer.get()))
            EXPECT_LT(text->frame().top(), 6 * 1050.0) << text->string().toStdString();
}

TEST_F(PrintablePages, TargetNoteModeShowsTheClefAndNamesTheTargetKind)
{
    useExampleLayout(settings());
    ASSERT_TRUE(buildFixture(printtest::pagination));
    const auto clefs = [&](bool treble) {
        size_t shown = 0;
        for (const auto& system : sheet->staffsArray)
            shown += (treble ? system->trebleClefLayer : system->bassClefLayer)->isHidden() ? 0 : 1;
        return shown;
    };
    EXPECT_EQ(clefs(true) + clefs(false), 0u) << "slashes need no clef";
    EXPECT_EQ(sheet->composerLayer->string(), QStringLiteral("Print Fixtures"));

    // Every system starts with the clef of the target notes, in the music
    // font; the sheet's single clef picture stays away.
    settings().targetNoteID = 1;
    settings().clefInt = 0;
    sheet->redraw(false);
    EXPECT_TRUE(sheet->clefLayer->isHidden());
    EXPECT_EQ(clefs(true), sheet->staffsArray.size());
    EXPECT_EQ(clefs(false), 0u);
    for (const auto& system : sheet->staffsArray) {
        const QRectF clef = system->trebleClefLayer->frame();
        EXPECT_GT(clef.left(), system->leftMarginWidth);
        // A G clef reaches above and below its staff.
        EXPECT_LT(clef.top(), system->staffY);
        EXPECT_GT(clef.bottom(), system->staffY + 4 * system->lineSpacing());
    }
    EXPECT_EQ(sheet->composerLayer->string(), QRVTargetNotesMaster::sharedTargetNotesMaster().targetNoteName());
    EXPECT_NE(sheet->composerLayer->string(), QStringLiteral("Print Fixtures"));

    settings().clefInt = 1;
    sheet->redraw(false);
    EXPECT_EQ(clefs(true), 0u);
    EXPECT_EQ(clefs(false), sheet->staffsArray.size());
}

TEST_F(PrintablePages, AGrandStaffPrintsAsTwoFullStavesWithBraceAndClefsOnPagesThatHoldThem)
{
    useExampleLayout(settings());
    settings().isGrand = true;
    ASSERT_TRUE(buildFixture(printtest::pagination));
    const double S = sheet->staffHeight();
    const double L = S * settings().staffHeightFactor / 4.1; // a single staff's space
    for (size_t i = 0; i < sheet->staffsArray.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& system = *sheet->staffsArray[i];
        EXPECT_NEAR(system.lineSpacing(), L, 1e-9);
        // Ten lines: the lower staff's top line nine spaces under the upper's.
        const QPainterPath lines = system.staffLines.staffLinesLayer->path();
        std::vector<double> rows;
        for (int e = 0; e < lines.elementCount(); ++e)
            if (lines.elementAt(e).isMoveTo())
                rows.push_back(lines.elementAt(e).y / L);
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_NEAR(rows[5] - rows[4], 5, 1e-9);
        EXPECT_FALSE(system.braceLayer->isHidden());
        EXPECT_FALSE(system.trebleClefLayer->isHidden());
        EXPECT_FALSE(system.bassClefLayer->isHidden());
        // The whole grand staff lies inside the system, and the system inside
        // its page above the bottom margin.
        EXPECT_LT(system.staffY + 13 * L, system.frame().height());
        EXPECT_LE(system.frame().bottom(), double(system.printPageNumber + 1) * 1050 - 25);
        if (i > 0) {
            const auto& previous = *sheet->staffsArray[i - 1];
            EXPECT_GT(system.frame().top(), previous.frame().bottom());
        }
    }
    EXPECT_EQ(sheet->printPageCount(), sheet->staffsArray.back()->printPageNumber + 1);
}

TEST_F(PrintablePages, TitleAndComposerSitInTheTitleBlock)
{
    useExampleLayout(settings());
    ASSERT_TRUE(buildFixture(printtest::pagination));
    EXPECT_EQ(sheet->titleLayer->string(), QStringLiteral("Pagination Example"));
    EXPECT_NEAR(sheet->titleLayer->fontSize(), 0.65 * 73.5, 1e-9);
    EXPECT_NEAR(sheet->titleLayer->frame().center().y(), 25 + 0.5 * 73.5, 1e-6);
    EXPECT_NEAR(sheet->titleLayer->frame().center().x(), 400, 1e-6);
    EXPECT_NEAR(sheet->composerLayer->frame().right(), 0.89 * 800, 1e-6);
    EXPECT_NEAR(sheet->composerLayer->frame().top(), 25 + 0.8 * 73.5, 1e-6);
    // The first system starts below the title block.
    EXPECT_GT(sheet->staffFrame(0).top(), sheet->composerLayer->frame().top());
}

} // namespace
