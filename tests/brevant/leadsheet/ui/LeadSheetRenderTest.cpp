// Reference renders of the lead sheet, compared within a tolerance with the
// committed pictures (written on purpose by scripts/update-reference-images.sh),
// and a planted defect that exceeds it.
#include "LeadSheetTestSupport.h"

#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"

#include "chordwell/notation/ImageCompare.h"

#include <QDir>
#include <QImage>

namespace {

// Share of differing pixels a render may show against its reference: text
// rasterisation may differ by a few pixels; one missing barline of a system
// (a line the height of the staff) differs by more.
constexpr double kTolerance = 0.00001;

class LeadSheetRender : public LeadSheetFixture {
protected:
    void TearDown() override
    {
        QRVColor::sharedQRVColor().setThemeIndex(0);
        LeadSheetFixture::TearDown();
    }
    // The AABA with its form marks, letters and bar numbers, in the light
    // colours or in stage mode.
    QImage renderAABA(bool stage)
    {
        settings().stageModeIsOn = stage;
        settings().colorIsOn = true;
        QRVColor::sharedQRVColor().setThemeIndex(stage ? 1 : 0);
        scroll->resize(1200, 900);
        EXPECT_NE(loadFixture(QStringLiteral("LeadSheetAABAinBb001")), nullptr);
        view->highlightNote(-1, false, false, false); // no selection in the picture
        view->applyColors();
        view->redrawScore(false, true, true);
        return render();
    }
    // The jazz blues in F with functions, scales and the analysis arrows
    // and brackets.
    QImage renderBluesWithArrows()
    {
        settings().colorIsOn = true;
        settings().showFunctions = true;
        settings().showScales = true;
        settings().showArrowsAndBrackets = true;
        scroll->resize(1200, 900);
        EXPECT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
        view->highlightNote(-1, false, false, false);
        view->applyColors();
        view->redrawScore(false, true, true);
        return render();
    }
    QImage render() const
    {
        const QSize size(int(view->contentFrame().width()), int(view->contentFrame().height()));
        return plat::LayerRenderer::renderToImage(*view->rootLayer(), size, 1.0, view->rootLayer()->backgroundColor());
    }
    static void matchReference(const QImage& image, const QString& name)
    {
        slashtest::matchReference(image, name, kTolerance, QStringLiteral("leadsheet"));
    }
};

} // namespace

TEST_F(LeadSheetRender, TheAABAWithFormMarksMatchesTheReference)
{
    matchReference(renderAABA(false), QStringLiteral("aaba-form-marks.png"));
}

TEST_F(LeadSheetRender, TheAABAInStageModeMatchesTheReference)
{
    matchReference(renderAABA(true), QStringLiteral("aaba-stage-mode.png"));
}

TEST_F(LeadSheetRender, AMissingBarlineExceedsTheTolerance)
{
    const QImage good = renderAABA(false);
    EXPECT_EQ(stafftest::compareImages(good, good).share, 0.0);
    // The double barline that ends the bridge.
    view->barsArray[16]->rightBarlineContainerLayer.containerLayer->setHidden(true);
    EXPECT_GT(stafftest::compareImages(good, render()).share, kTolerance);
}

TEST_F(LeadSheetRender, TheBluesWithArrowsMatchesTheReference)
{
    matchReference(renderBluesWithArrows(), QStringLiteral("blues-with-arrows.png"));
}

TEST_F(LeadSheetRender, MissingArrowsExceedTheTolerance)
{
    const QImage good = renderBluesWithArrows();
    ASSERT_FALSE(view->arrowsAndBracketsContainer->path().isEmpty());
    view->arrowsAndBracketsContainer->setHidden(true);
    EXPECT_GT(stafftest::compareImages(good, render()).share, kTolerance);
}
