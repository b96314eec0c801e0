// The upper-structure triads of the lead sheet written as musicians write
// them: the triad over the chord symbol with a line between the two, the
// line crossing no text, the triad legible and clear of the chord symbol.
// Measured on the drawn layers of the jazz blues in the upper-structure
// layout: the ink each text layer leaves, the line's stroke, the staff space.
#include "LeadSheetTestSupport.h"
#include "common/InkBox.h"

#include "Brevant/menus/ui/QRVUpperStructuresTableViewCell.h"
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QPainter>
#include <functional>

namespace {

// Pixels per layer unit of the measuring renders.
constexpr double kScale = 4;

// The box of the ink a layer draws, in the coordinates of `root`; empty when
// it draws none. The layer is drawn alone with room around its bounds, so
// text reaching past them is measured too.
QRectF inkBox(const plat::Layer& layer, const plat::Layer& root)
{
    // Pixels of at least 101 in 255 of coverage: faint anti-aliasing stays out.
    return inkbox::of(layer, &root, kScale, 101.0 / 255.0).value_or(QRectF());
}

// The box a shape layer's stroke covers, in the coordinates of `root`.
QRectF strokeBox(const plat::ShapeLayer& shape, const plat::Layer& root)
{
    const double half = shape.lineWidth() / 2;
    return shape.convertRectTo(shape.path().boundingRect().adjusted(-half, -half, half, half), &root);
}

bool shown(const plat::Layer& layer)
{
    for (const plat::Layer* l = &layer; l; l = l->superlayer().get())
        if (l->isHidden())
            return false;
    return true;
}

class UpperStructureLines : public LeadSheetFixture {
protected:
    void SetUp() override
    {
        LeadSheetFixture::SetUp();
        QRVUSTGlobalPreferences& prefs = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
        prefs.showUsts = true;
        prefs.ustTensionAmount = 0;
        prefs.majorUstOn = prefs.minorUstOn = prefs.augmentedUstOn = true;
        prefs.quartal47UstOn = prefs.quartalmaj74UstOn = prefs.quartalmaj7S4UstOn = false;
    }
    void TearDown() override
    {
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
        LeadSheetFixture::TearDown();
    }

    // The blues in the layout the upper-structure switch chooses.
    void showBluesInLayout(const QString& templateID)
    {
        auto& templates = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        const qint64 index = templates.indexOfTemplate(templateID);
        ASSERT_GE(index, 0);
        templates.selectTemplate(index);
        scroll->resize(1600, 1000);
        plat::RandomSource::seed(11);
        ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
        view->redrawScore(false, true, true);
    }

    // The notes that show a triad.
    std::vector<std::shared_ptr<QRVSlashNotaStaff>> triadNotes() const
    {
        std::vector<std::shared_ptr<QRVSlashNotaStaff>> notes;
        for (const auto& note : view->notesArray)
            if (note->functionWI && note->functionWI->curUst && shown(*note->ustLayer))
                notes.push_back(note);
        return notes;
    }

    double staffSpace() const { return view->staffsArray.front()->lineSpacing(); }

    // The ink boxes of every text the sheet shows, by layer.
    std::vector<std::pair<const plat::TextLayer*, QRectF>> textInks() const
    {
        std::vector<std::pair<const plat::TextLayer*, QRectF>> inks;
        const plat::Layer& root = *view->rootLayer();
        std::function<void(const plat::Layer&)> walk = [&](const plat::Layer& layer) {
            if (layer.isHidden())
                return;
            if (const auto* text = dynamic_cast<const plat::TextLayer*>(&layer)) {
                const QRectF ink = inkBox(*text, root);
                if (!ink.isEmpty())
                    inks.emplace_back(text, ink);
            }
            for (const auto& sub : layer.sublayers())
                walk(*sub);
        };
        walk(root);
        return inks;
    }
};

const QString kLayouts[] = {QRVUpperStructuresTableViewCell::upperStructuresTemplateID(),
                            QStringLiteral("ZrQUwRSRyGpKWu54ffXK")}; // the compact one

} // namespace

TEST_F(UpperStructureLines, TheLineSeparatesTriadAndChordAndCrossesNoText)
{
    for (const QString& layout : kLayouts) {
        SCOPED_TRACE(layout.toStdString());
        showBluesInLayout(layout);
        const auto notes = triadNotes();
        ASSERT_GT(notes.size(), 8u) << "most of the blues' chords carry a triad";
        const auto inks = textInks();
        const plat::Layer& root = *view->rootLayer();
        for (const auto& note : notes) {
            SCOPED_TRACE(
                (note->ustLayer->string() + QStringLiteral(" over ") + note->chordLayer->string()).toStdString());
            ASSERT_TRUE(shown(*note->ustLineLayer));
            const QRectF line = strokeBox(*note->ustLineLayer, root);
            const QRectF chord = inkBox(*note->chordLayer, root);
            const QRectF triad = inkBox(*note->ustLayer, root);
            // A fraction: triad, line, chord symbol from top to bottom, the
            // line as wide as the symbols.
            EXPECT_LT(triad.bottom(), line.top());
            EXPECT_LT(line.bottom(), chord.top());
            EXPECT_LE(line.left(), std::min(chord.left(), triad.left()));
            EXPECT_GE(line.right(), std::max(chord.right(), triad.right()));
            for (const auto& [layer, ink] : inks)
                EXPECT_FALSE(line.intersects(ink)) << "the line crosses \"" << layer->string().toStdString() << "\"";
        }
    }
}

TEST_F(UpperStructureLines, TriadsAreLegibleAndCollideWithNoText)
{
    for (const QString& layout : kLayouts) {
        SCOPED_TRACE(layout.toStdString());
        showBluesInLayout(layout);
        const double L = staffSpace();
        const auto inks = textInks();
        const plat::Layer& root = *view->rootLayer();
        for (const auto& note : triadNotes()) {
            SCOPED_TRACE(note->ustLayer->string().toStdString());
            const QRectF triad = inkBox(*note->ustLayer, root);
            EXPECT_GE(triad.height(), 1.2 * L);
            for (const auto& [layer, ink] : inks)
                if (layer != note->ustLayer.get())
                    EXPECT_FALSE(triad.intersects(ink))
                        << "the triad touches \"" << layer->string().toStdString() << "\"";
        }
    }
}
