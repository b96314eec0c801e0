// Every text of the lead sheet on the main screen reads at the window sizes a
// desktop opens with: measured as drawn (the ink of a capital letter in the
// layer's font at the layer's size) in staff spaces of its system, for every
// built-in layout template. Chord symbols stand 1.6 staff spaces tall at the
// least, functions, scale names and the composer 1.2; the composer is set in
// italics; and the rows of a system keep apart after the texts grew.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/leadsheet/ui/QRVSlashMultiStaffView.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/TextLayer.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "brevant/slashstaff/TextRowsCheck.h"

#include <QTest>

using namespace launched;

namespace {

using textrows::inkHeight;

class LeadSheetTextSizes : public shelltest::FreshProgramState, public LaunchedProgram {
protected:
    // The main screen (launched on first use) in a window of that size, its
    // song on the lead sheet.
    QRVSlashMultiStaffView* openAt(const QSize& size)
    {
        if (!app) {
            QRVMasterViewController* main = launch();
            if (!main || !pumpUntil([this] { return sheetChordCount() > 0; }))
                return nullptr;
            QRVHelpTipsMaster::sharedHelpTipsMaster().setHelpTipsOn(false);
        }
        plat::MainWindow* window = app->window();
        window->resize(size);
        window->show();
        QTest::qWait(200);
        pumpUntil([] { return true; });
        return sheetView();
    }
    // Lays the sheet out in the template of that index.
    void useTemplate(QRVSlashMultiStaffView& sheet, size_t index)
    {
        auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        store.selectTemplate(qint64(index));
        sheet.reflowBarsIntoSystems();
        leadSheet()->refreshAppearance();
        pumpUntil([] { return true; });
    }
};

TEST_F(LeadSheetTextSizes, EveryTextReadsInEveryTemplateAtTheDesktopWindowSizes)
{
    for (const QSize size : {QSize(1600, 1000), QSize(1280, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        QRVSlashMultiStaffView* sheet = openAt(size);
        ASSERT_NE(sheet, nullptr);
        sheet->realComposerString = QStringLiteral("Leo Shee Figures");
        auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
        ASSERT_GE(store.list.size(), 8u);
        for (size_t t = 0; t < store.list.size(); ++t) {
            SCOPED_TRACE(store.list[t]->name.toStdString());
            useTemplate(*sheet, t);
            const auto& s = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
            ASSERT_FALSE(sheet->staffsArray.empty());
            const double firstL = sheet->staffsArray.front()->lineSpacing();
            ASSERT_GT(firstL, 0);

            sheet->updateComposerLayer();
            const plat::TextLayer& composer = *sheet->composerLayer;
            EXPECT_EQ(composer.string(), QStringLiteral("Leo Shee Figures"));
            EXPECT_GE(inkHeight(composer, QLatin1Char('L')) / firstL, 1.2) << "composer";
            ASSERT_FALSE(composer.resolvedRuns().empty());
            EXPECT_TRUE(composer.resolvedRuns().front().italic) << "the composer is set in italics";
            const QRectF composerBox =
                composer.convertRectTo(composer.bounds(), sheet->rootLayer().get());
            const QRectF firstSystem = sheet->staffsArray.front()->layer()->frame();
            EXPECT_LE(composerBox.bottom(), firstSystem.top() + s.chordsYFactor * firstSystem.height())
                << "composer over the first chords";

            const int measured = textrows::checkRows(sheet->staffsArray, s);
            EXPECT_GT(measured, 0);
            // For review: the main screen in the first layout.
            const QString folder = qEnvironmentVariable("BREVANT_ARTIFACTS");
            if (t == 0 && !folder.isEmpty())
                app->window()->grab().save(
                    QStringLiteral("%1/lead-sheet-text-%2x%3.png").arg(folder).arg(size.width()).arg(size.height()));
        }
    }
}

} // namespace
