// The upper-structure triads on the lead sheet: the jazz blues in the layout
// the upper-structure switch chooses, with each triad written over its chord
// symbol and a line between the two, compared within a tolerance with the
// committed picture (written on purpose by scripts/update-reference-images.sh),
// and a planted defect (one triad missing) that exceeds it.
#include "LeadSheetTestSupport.h"

#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"

#include "chordwell/notation/ImageCompare.h"

namespace {

// Text rasterisation may differ by a few pixels; one triad symbol missing
// differs by more.
constexpr double kTolerance = 0.00001;

class UpperStructuresRender : public LeadSheetFixture {
protected:
    void TearDown() override
    {
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
        LeadSheetFixture::TearDown();
    }
    QImage renderBluesWithTriads()
    {
        QRVUSTGlobalPreferences& prefs = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
        prefs.showUsts = true;
        prefs.ustTensionAmount = 0;
        prefs.majorUstOn = prefs.minorUstOn = prefs.augmentedUstOn = true;
        prefs.quartal47UstOn = prefs.quartalmaj74UstOn = prefs.quartalmaj7S4UstOn = false;
        auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        templates.selectTemplate(
            templates.indexOfTemplate(QRVUpperStructuresTableViewCell::upperStructuresTemplateID()));
        settings().colorIsOn = true;
        scroll->resize(1200, 900);
        // The triads are picked at random among the allowed ones.
        plat::RandomSource::seed(11);
        EXPECT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
        view->highlightNote(-1, false, false, false);
        view->applyColors();
        view->redrawScore(false, true, true);
        const QSize size(int(view->contentFrame().width()), int(view->contentFrame().height()));
        return plat::LayerRenderer::renderToImage(*view->rootLayer(), size, 1.0, view->rootLayer()->backgroundColor());
    }
};

} // namespace

TEST_F(UpperStructuresRender, TheBluesWithTriadsMatchesTheReference)
{
    const QImage image = renderBluesWithTriads();
    qint64 triads = 0;
    for (const auto& note : view->notesArray)
        triads += note->functionWI && note->functionWI->curUst ? 1 : 0;
    EXPECT_GT(triads, 8) << "most of the blues' chords carry a triad";
    slashtest::matchReference(image, QStringLiteral("upper-structures.png"), kTolerance, QStringLiteral("leadsheet"));
}

TEST_F(UpperStructuresRender, AMissingTriadExceedsTheTolerance)
{
    const QImage good = renderBluesWithTriads();
    for (const auto& note : view->notesArray)
        if (note->functionWI && note->functionWI->curUst) {
            note->ustLayer->setHidden(true);
            break;
        }
    const QSize size(int(view->contentFrame().width()), int(view->contentFrame().height()));
    const QImage bad =
        plat::LayerRenderer::renderToImage(*view->rootLayer(), size, 1.0, view->rootLayer()->backgroundColor());
    EXPECT_GT(stafftest::compareImages(good, bad).share, kTolerance);
}
