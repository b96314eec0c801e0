// The chart input's screens as pictures, against reference renders in
// tests/fixtures/input (rewritten on purpose by
// scripts/update-reference-images.sh): the chord keyboard, the input screen
// with a typed chart, and the analysis screen. A planted fault (a key with
// the wrong text, a chord a semitone off in the chart, another map chosen)
// exceeds the tolerance.
#include "Brevant/input/ui/QRVAnalyzerActionViewController.h"
#include "Brevant/input/ui/QRVBRVInputKeyboardViewController.h"
#include "Brevant/input/ui/QRVKeyboardInputView.h"
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/ui/Switch.h"
#include "chordwell/notation/ImageCompare.h"
#include "common/ReferenceImages.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Share of differing pixels a render may show against its reference (text
// rasterisation differs slightly between machines); one key's label, one
// chord's root, another map's title or the switch's state differs by more
// (the smallest, the switch, by 22 pixels of a 1000 x 640 screen).
constexpr double kTolerance = 0.00002;

const QSize kScreenSize(1000, 640);

// A chart as a user types it: a ii-V-I with tensions, a slash chord, a
// repeat, a section letter and form marks in braces.
const QString kChart = QStringLiteral("|:RA Cmaj7 - Am7 - | Dm7 - G7(b9) - :|\n"
                                      "| {segno} Fmaj7 | Bb7 | Em7 A7alt | Dm7 G7/B {ds-coda} |\n"
                                      "| {coda} C6/9 - - - |");

void settle(QWidget& widget)
{
    widget.resize(kScreenSize);
    widget.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QImage grabbed(QWidget& widget)
{
    QApplication::processEvents();
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

double differingShare(const QImage& a, const QImage& b)
{
    return stafftest::compareImages(a, b).share;
}

void matchReference(const QImage& image, const QString& name)
{
    referenceimages::matchReference(image, QStringLiteral("input"), name, kTolerance);
}

class ChartInputRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        QRVProgressions::sharedProgressions().newProgression();
        auto& status = QRVStatusMaster::sharedStatusMaster();
        status.finalDecodedText.clear();
        status.curAnalyzerMapaInt = 1;
    }
    void TearDown() override { QRVStatusMaster::sharedStatusMaster().finalDecodedText.clear(); }

    // The input screen shown with the chart typed into it.
    std::unique_ptr<QRVBRVInputKeyboardViewController> inputScreen(const QString& chart)
    {
        auto screen = std::make_unique<QRVBRVInputKeyboardViewController>();
        settle(*screen);
        screen->chordsTextView->setPlainText(chart);
        screen->chordsTextView->clearFocus();
        return screen;
    }
    std::unique_ptr<QRVAnalyzerActionViewController> analysisScreen(int mapIndex)
    {
        auto screen = std::make_unique<QRVAnalyzerActionViewController>();
        settle(*screen);
        screen->selectMapTemplate(mapIndex);
        return screen;
    }
};

TEST_F(ChartInputRender, TheChordKeyboardMatchesTheReference)
{
    auto screen = inputScreen(kChart);
    QRVKeyboardInputView& keyboard = *screen->inputKeyboardView;
    ASSERT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.buttonsArray.size(), 34u);
    matchReference(grabbed(keyboard), QStringLiteral("chord-keyboard.png"));
}

TEST_F(ChartInputRender, TheInputScreenWithATypedChartMatchesTheReference)
{
    auto screen = inputScreen(kChart);
    EXPECT_EQ(screen->chordsTextView->toPlainText(), kChart);
    matchReference(grabbed(*screen), QStringLiteral("input-screen-chart.png"));
}

TEST_F(ChartInputRender, TheAnalysisScreenMatchesTheReference)
{
    auto screen = analysisScreen(1);
    EXPECT_EQ(screen->mapTemplatesPullDownButton->text(), customMapNameParser::shared().mapTitles[1].title);
    EXPECT_FALSE(screen->analyzingView->isVisible());
    matchReference(grabbed(*screen), QStringLiteral("analysis-screen.png"));
}

TEST_F(ChartInputRender, PlantedFaultsExceedTheTolerance)
{
    // A key with another key's text: the flat key showing a sharp.
    {
        auto screen = inputScreen(kChart);
        QRVKeyboardInputView& keyboard = *screen->inputKeyboardView;
        const QImage good = grabbed(keyboard);
        EXPECT_EQ(differingShare(good, good), 0.0);
        keyboard.buttonFlat->setText(keyboard.buttonSharp->text());
        EXPECT_GT(differingShare(good, grabbed(keyboard)), kTolerance);
    }
    // One chord a semitone off: Bb7 written B7.
    {
        auto screen = inputScreen(kChart);
        const QImage good = grabbed(*screen);
        QString faulty = kChart;
        faulty.replace(QStringLiteral("| Bb7 |"), QStringLiteral("| B7 |"));
        ASSERT_NE(faulty, kChart);
        screen->chordsTextView->setPlainText(faulty);
        EXPECT_GT(differingShare(good, grabbed(*screen)), kTolerance);
    }
    // Another map chosen, and allow m7 switched on.
    {
        auto screen = analysisScreen(1);
        const QImage good = grabbed(*screen);
        screen->selectMapTemplate(0);
        EXPECT_GT(differingShare(good, grabbed(*screen)), kTolerance);
        screen->selectMapTemplate(1);
        EXPECT_LT(differingShare(good, grabbed(*screen)), kTolerance);
        screen->allowim7Switch->setChecked(!screen->allowim7Switch->isChecked());
        EXPECT_GT(differingShare(good, grabbed(*screen)), kTolerance);
    }
}

} // namespace
