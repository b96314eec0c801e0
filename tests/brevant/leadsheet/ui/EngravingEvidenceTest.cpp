// The engraving test charts (tests/fixtures/engraving) on the lead sheet:
// reference renders of the every-mark chart in the default layout, of its
// first eight bars in every built-in layout and of the D.S. al Fine chart,
// compared within a tolerance that a barline moved by a fifth of a staff
// space exceeds; and the every-mark chart on the main screen of the launched
// program at 1600 x 1000 in the layout a new user starts with, kept as
// engraving-screen.png in $BREVANT_ARTIFACTS for review.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/TextLayer.h"
#include "Platform/ui/MainWindow.h"

#include "LeadSheetTestSupport.h"
#include "brevant/shell/ui/FreshProgramState.h"
#include "brevant/shell/ui/LaunchedProgram.h"
#include "common/ImageInk.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString everyMark = QStringLiteral("EngravingFormMarks01");
const QString dsAlFine = QStringLiteral("EngravingDSalFine001");

QByteArray engravingSong(const QString& id)
{
    return testenv::songFromBook(QStringLiteral(BREVANT_TEST_FIXTURES "/engraving/engraving.xml"), id);
}

// Share of differing pixels a render may show against its reference: text
// rasterisation may differ by a few pixels; a barline moved by a fifth of a
// staff space differs by more (checked below).
constexpr double kTolerance = 0.00001;

class EngravingRender : public LeadSheetFixture {
protected:
    void SetUp() override
    {
        LeadSheetFixture::SetUp();
        QRVData::sharedQRVData().removeAllFilesInDataStorageSubDir(QRVStaffPreferencesTemplates::subdir());
        QRVStaffPreferencesTemplates::resetShared();
    }
    void TearDown() override
    {
        QRVStaffPreferencesTemplates::resetShared();
        QRVColor::sharedQRVColor().setThemeIndex(0);
        LeadSheetFixture::TearDown();
    }
    // The chart laid out at 1200 points wide, nothing selected.
    bool show(const QString& id)
    {
        scroll->resize(1200, 900);
        if (!loadSong(engravingSong(id)))
            return false;
        view->highlightNote(-1, false, false, false);
        view->applyColors();
        view->redrawScore(false, true, true);
        return !view->barsArray.empty();
    }
    QImage render() const
    {
        const QSize size(int(view->contentFrame().width()), int(view->contentFrame().height()));
        return plat::LayerRenderer::renderToImage(*view->rootLayer(), size, 1.0, view->rootLayer()->backgroundColor());
    }
    // The sheet from its top down to the system that holds the eighth bar.
    QImage firstEightBars() const
    {
        const QImage whole = render();
        double bottom = whole.height();
        for (const auto& system : view->staffsArray) {
            const bool holdsEighth = std::any_of(system->barArray.begin(), system->barArray.end(),
                                                 [](const auto& bar) { return bar->globalIndex == 7; });
            if (holdsEighth) {
                const plat::Layer& layer = *system->layer();
                bottom = layer.convertRectTo(layer.bounds(), view->rootLayer().get()).bottom();
                break;
            }
        }
        return whole.copy(0, 0, whole.width(), std::min(whole.height(), int(std::ceil(bottom))));
    }
    static void matchReference(const QImage& image, const QString& name)
    {
        slashtest::matchReference(image, name, kTolerance, QStringLiteral("engraving"));
    }
    static QString fileNameOf(const QString& templateName)
    {
        return QStringLiteral("layout-") +
            templateName.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-")) +
            QStringLiteral(".png");
    }
};

TEST_F(EngravingRender, TheEveryMarkChartMatchesTheReference)
{
    ASSERT_TRUE(show(everyMark));
    ASSERT_EQ(view->barsArray.size(), 30u);
    matchReference(render(), QStringLiteral("every-mark.png"));
}

TEST_F(EngravingRender, TheDSAlFineChartMatchesTheReference)
{
    ASSERT_TRUE(show(dsAlFine));
    ASSERT_EQ(view->barsArray.size(), 16u);
    matchReference(render(), QStringLiteral("ds-al-fine.png"));
}

// One picture a built-in layout, as the layout button applies it: the title
// and the first eight bars (the repeat with its first ending over two bars).
TEST_F(EngravingRender, EachBuiltInLayoutMatchesItsReference)
{
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    ASSERT_GE(store.bundledIDs().size(), 8);
    QStringList names;
    for (const QString& id : store.bundledIDs()) {
        const qint64 index = store.indexOfTemplate(id);
        ASSERT_GE(index, 0) << id.toStdString();
        const QString name = store.list[size_t(index)]->name;
        SCOPED_TRACE(name.toStdString());
        store.selectTemplate(index);
        ASSERT_TRUE(show(everyMark));
        const QString file = fileNameOf(name);
        EXPECT_FALSE(names.contains(file)) << "two layouts would share one picture";
        names << file;
        matchReference(firstEightBars(), file);
    }
}

// The tolerance catches a barline moved by a fifth of a staff space, in the
// default layout and in the most compact built-in layout (the smallest staff
// space), and a section letter gone.
TEST_F(EngravingRender, PlantedDefectsExceedTheTolerance)
{
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    qint64 compact = -1;
    double smallest = 0;
    for (const QString& id : store.bundledIDs()) {
        store.selectTemplate(store.indexOfTemplate(id));
        ASSERT_TRUE(show(everyMark));
        const double space = view->staffsArray.front()->lineSpacing();
        if (compact < 0 || space < smallest) {
            compact = store.indexOfTemplate(id);
            smallest = space;
        }
    }
    QRVStaffPreferencesTemplates::resetShared();
    for (const qint64 layout : {qint64(-1), compact}) {
        SCOPED_TRACE(layout);
        if (layout >= 0)
            QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates().selectTemplate(layout);
        ASSERT_TRUE(show(everyMark));
        const QImage good = firstEightBars();
        ASSERT_EQ(stafftest::compareImages(good, firstEightBars()).share, 0.0) << "the render is not repeatable";
        const double space = view->staffsArray.front()->lineSpacing();
        // The plain barline after the second bar.
        plat::Layer& barline = *view->barsArray[1]->rightBarlineContainerLayer.containerLayer;
        const QPointF at = barline.position();
        barline.setPosition(at + QPointF(space / 5, 0));
        EXPECT_GT(stafftest::compareImages(good, firstEightBars()).share, kTolerance) << "barline moved";
        barline.setPosition(at);
        EXPECT_EQ(stafftest::compareImages(good, firstEightBars()).share, 0.0);
        // The letter of the first section.
        plat::TextLayer& letter = *view->barsArray[0]->leftBarlineContainer.sectionTextLayer;
        ASSERT_FALSE(letter.isHidden());
        letter.setHidden(true);
        EXPECT_GT(stafftest::compareImages(good, firstEightBars()).share, kTolerance) << "section letter gone";
        letter.setHidden(false);
    }
}

// The every-mark chart as the program shows it after a launch with that song
// current, in a 1600 x 1000 window.
class EngravingOnTheMainScreen : public shelltest::FreshProgramState, public launched::LaunchedProgram {
protected:
    void TearDown() override
    {
        // The program ends first (leaving the sheet saves the song), then the
        // chart's song file goes: later tests start from an empty library.
        LaunchedProgram::TearDown();
        QRVData::sharedQRVData().removeFileFromdataStorage(everyMark + QStringLiteral(".xml"),
                                                           QRVProgression::songsFolder());
    }
};

TEST_F(EngravingOnTheMainScreen, TheChartFillsTheLeadSheetAt1600By1000)
{
    auto song = std::make_shared<QRVProgression>();
    ASSERT_TRUE(song->loadFromData(engravingSong(everyMark)));
    ASSERT_TRUE(song->save(false, true));
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    sss.curProgressionCatID = everyMark;
    // The layout a new user starts with: the first built-in one.
    auto& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    ASSERT_FALSE(store.bundledIDs().isEmpty());
    sss.curTemplateID = store.bundledIDs().front();
    ASSERT_EQ(store.list[size_t(store.indexOfTemplate(sss.curTemplateID))]->name, QStringLiteral("Full Analysis"));
    sss.save();
    // No help tip over the sheet: the picture is for reading the chart.
    QRVHelpTipsMaster::sharedHelpTipsMaster().setHelpTipsOn(false);

    QRVMasterViewController* main = launch();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(launched::pumpUntil([this] { return sheetChordCount() > 0; }));
    plat::MainWindow* window = app->window();
    window->show();
    window->resize(1600, 1000);
    launched::pumpUntil([] { return true; });
    QTest::qWait(300);
    launched::pumpUntil([] { return true; });
    ASSERT_EQ(window->size(), QSize(1600, 1000));

    // The song opened is the chart, whole: its title, its bars, every chord,
    // spelled in B flat.
    EXPECT_EQ(sheetTitle(), QStringLiteral("Every Form Mark"));
    QRVSlashMultiStaffView* view = sheetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->barsArray.size(), 30u);
    const std::vector<QString> chords = sheetChords();
    EXPECT_EQ(chords.size(), song->functionsList->list.size());
    ASSERT_GE(chords.size(), 4u);
    EXPECT_EQ(std::vector<QString>(chords.begin(), chords.begin() + 4),
              (std::vector<QString>{"Bbmaj7", "G-7", "C-7", "F7"}));

    const QImage screen = window->grab().toImage();
    ASSERT_EQ(screen.size(), QSize(1600, 1000) * screen.devicePixelRatio());
    // The lead sheet is on screen and drawn: its first system's area holds
    // ink (staff lines, slashes, chord symbols).
    ASSERT_NE(view->scrollView, nullptr);
    QWidget* viewport = view->scrollView->viewport();
    const QRect sheetOnScreen(view->mapTo(window, QPoint(0, 0)), view->size());
    const QRect visible =
        sheetOnScreen.intersected(QRect(viewport->mapTo(window, QPoint(0, 0)), viewport->size())).intersected(window->rect());
    ASSERT_GT(visible.width(), 600) << "the lead sheet is not on screen";
    ASSERT_GT(visible.height(), 200) << "the lead sheet is not on screen";
    const plat::Layer& first = *view->staffsArray.front()->layer();
    const QRect firstSystem =
        first.convertRectTo(first.bounds(), view->rootLayer().get()).toAlignedRect().translated(sheetOnScreen.topLeft());
    const QRect shown = firstSystem.intersected(visible);
    ASSERT_FALSE(shown.isEmpty()) << "the first system is off screen";
    EXPECT_GT(testenv::darkPixels(screen.copy(shown)), shown.width() * shown.height() / 50);

    const QString folder = qEnvironmentVariable("BREVANT_ARTIFACTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(screen.save(QDir(folder).filePath(QStringLiteral("engraving-screen.png"))));
    }
}

} // namespace
