// Pages 1 and 2 of the pagination example against committed reference
// pictures (tests/fixtures/print), and planted defects (a system three
// points off, a footer missing) that the tolerance must catch.
#include "Brevant/slashstaff/ui/QRVPrintableMultiStaffViewController.h"
#include "Platform/graphics/Layer.h"

#include "PrintTestSupport.h"

namespace {

// Rendered at two pixels a point; a whole footer line is about 0.07 % of
// the page, so the tolerance stays below it.
constexpr double kScale = 2;
constexpr double kTolerance = 0.0002;

class PrintReferenceRender : public PrintableSheetFixture {
protected:
    bool buildExample()
    {
        printtest::useExampleLayout(settings());
        // The layout users print by default: a grand staff.
        settings().isGrand = true;
        settings().showArrowsAndBrackets = true;
        sheet->rootLayer()->setBackgroundColor(Qt::white);
        return buildFixture(printtest::pagination);
    }
    QImage page(qint64 i) const
    {
        return QRVPrintableMultiStaffViewController::renderImage(*sheet, sheet->pageRect(i), kScale);
    }
    QImage reference(const QString& name) const
    {
        return QImage(testenv::fixturePath(QStringLiteral("print/") + name));
    }
};

TEST_F(PrintReferenceRender, PagesOneAndTwoMatchTheReference)
{
    ASSERT_TRUE(buildExample());
    slashtest::matchReference(page(0), QStringLiteral("pagination-page-1.png"), kTolerance, QStringLiteral("print"));
    slashtest::matchReference(page(1), QStringLiteral("pagination-page-2.png"), kTolerance, QStringLiteral("print"));
}

TEST_F(PrintReferenceRender, PlantedDefectsExceedTheTolerance)
{
    if (!qEnvironmentVariableIsEmpty("BREVANT_UPDATE_REFERENCE_IMAGES"))
        GTEST_SKIP() << "writing references";
    ASSERT_TRUE(buildExample());
    const QImage first = reference(QStringLiteral("pagination-page-1.png"));
    const QImage second = reference(QStringLiteral("pagination-page-2.png"));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_LT(stafftest::compareImages(page(0), first).share, kTolerance);

    // System 3 three points lower.
    auto& system = *sheet->staffsArray[2];
    system.setFrame(system.frame().translated(0, 3));
    EXPECT_GT(stafftest::compareImages(page(0), first).share, kTolerance);
    system.setFrame(system.frame().translated(0, -3));
    EXPECT_LT(stafftest::compareImages(page(0), first).share, kTolerance);

    // The footer of page 2 missing.
    sheet->leftFooterLayers[1]->setHidden(true);
    EXPECT_GT(stafftest::compareImages(page(1), second).share, kTolerance);
    sheet->leftFooterLayers[1]->setHidden(false);

    // The page label of page 2 missing.
    sheet->pageNumberLayers[1]->setHidden(true);
    EXPECT_GT(stafftest::compareImages(page(1), second).share, kTolerance);
}

} // namespace
