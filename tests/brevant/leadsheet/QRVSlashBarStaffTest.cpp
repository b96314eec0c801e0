#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "brevant/slashstaff/SlashStaffTestSupport.h"

namespace {

class SlashBar : public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    }
    void TearDown() override
    {
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        SlashStaffFixture::TearDown();
    }

    static std::unique_ptr<QRVSlashBarStaff> laidOutBar(double width = 200)
    {
        auto bar = std::make_unique<QRVSlashBarStaff>();
        bar->containerLayer->setFrame(QRectF(0, 0, width, 300));
        bar->layout(10, 30, 210, 90, 117, 30);
        return bar;
    }

    // X of the vertical strokes of a barline path (each subpath's start).
    static std::vector<double> strokeXs(const QRVBarlineLayer& barline)
    {
        std::vector<double> xs;
        const QPainterPath path = barline.grandBarlineShapeLayer->path();
        for (int i = 0; i < path.elementCount(); ++i)
            if (path.elementAt(i).isMoveTo())
                xs.push_back(path.elementAt(i).x);
        return xs;
    }
};

TEST_F(SlashBar, ThreeBeatMeterBuildsThreeNotes)
{
    EXPECT_EQ(QRVSlashBarStaff().slashNotesArray.size(), 4u);
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(1);
    QRVSlashBarStaff bar;
    ASSERT_EQ(bar.slashNotesArray.size(), 3u);
    EXPECT_EQ(bar.slashNotesArray[2]->indexInBar, 2);
    // The highlight band lies beneath everything.
    EXPECT_EQ(bar.containerLayer->sublayers().front(), bar.highlightLayerB);
}

TEST_F(SlashBar, NotesStandAtEqualDistancesBetweenTheInsets)
{
    auto bar = laidOutBar(200);
    const double xs[] = {20, 62.5, 105, 147.5};
    for (size_t i = 0; i < 4; ++i) {
        const QRectF frame = bar->slashNotesArray[i]->containerLayer->frame();
        EXPECT_DOUBLE_EQ(frame.x(), xs[i]);
        EXPECT_DOUBLE_EQ(frame.width(), 42.5);
        EXPECT_DOUBLE_EQ(frame.height(), 300);
    }
    EXPECT_DOUBLE_EQ(bar->leftBarlineContainer.containerLayer->frame().width(), 20);
    EXPECT_DOUBLE_EQ(bar->rightBarlineContainerLayer.containerLayer->frame().x(), 190);
    EXPECT_DOUBLE_EQ(bar->highlightLayerB->bounds().width(), 200);
    EXPECT_DOUBLE_EQ(bar->highlightLayerB->bounds().height(), 40);
}

TEST_F(SlashBar, RightBarlineTypeFollowsTheStrongestMark)
{
    struct Case {
        const char* what;
        bool endSection;
        qint64 repeats;
        bool final;
        qint64 type;
        size_t strokes;
    };
    const Case cases[] = {
        {"end of section beats a repeat", true, 2, false, 2, 2},
        {"repeat beats the final barline", false, 1, true, 1, 4}, // thin line, thick bar, two dots
        {"final barline", false, 0, true, 3, 2},
        {"plain", false, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bar = laidOutBar();
        bar->formElement->endSectionRight = c.endSection;
        bar->formElement->endRepeatCount = c.repeats;
        bar->formElement->hasFinalBarlineRight = c.final;
        bar->relayout();
        EXPECT_EQ(bar->rightBarlineType(), c.type);
        EXPECT_EQ(strokeXs(bar->rightBarlineContainerLayer).size(), c.strokes);
    }
}

TEST_F(SlashBar, BarlinesSpanTheStaffKind)
{
    struct Case {
        bool grand;
        bool tab;
        double span;
    };
    const Case cases[] = {{false, false, 40}, {true, false, 130}, {false, true, 50}, {true, true, 50}};
    for (const Case& c : cases) {
        settings().isGrand = c.grand;
        settings().isGuitarTab = c.tab;
        auto bar = laidOutBar();
        EXPECT_DOUBLE_EQ(bar->leftBarlineContainer.grandBarlineShapeLayer->path().boundingRect().height(), c.span);
    }
    // A start repeat: thick bar at the edge, thin line after it, dots further in.
    settings().isGrand = false;
    settings().isGuitarTab = false;
    auto bar = laidOutBar();
    bar->formElement->hasStartRepeatLeft = true;
    bar->relayout();
    const auto xs = strokeXs(bar->leftBarlineContainer);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_DOUBLE_EQ(xs[0], 3 + 4); // t + g
    EXPECT_DOUBLE_EQ(xs[1], 0);     // the thick bar
    // The chord rows moved right to make room for the sign.
    EXPECT_DOUBLE_EQ(bar->slashNotesArray[0]->chordLayer->position().x(), 0.2 * settings().curDimension);
}

TEST_F(SlashBar, FormSignsAloneStandLeftAndHigher)
{
    settings().curDimension = 300;
    settings().formFontFactor = 0.03;
    settings().formYFactor = 0.05;
    struct Case {
        QString text;
        double x;
        double y;
    };
    const double size = 300 * 0.03;
    const Case cases[] = {
        {KStaff::opusSegnoSign(), -0.9 * size, -20 + 15},
        {KStaff::opusCodaSign(), -0.9 * size, -20 + 15},
        {KStaff::opusSegnoSign() + KStaff::opusCodaSign(), 0, 15},
    };
    QRVBarlineLayer left(true);
    for (const Case& c : cases) {
        left.setFormText(c.text, 10);
        EXPECT_DOUBLE_EQ(left.formTextLayer->position().x(), c.x);
        EXPECT_DOUBLE_EQ(left.formTextLayer->position().y(), c.y);
    }
}

TEST_F(SlashBar, SectionLettersAndBarNumbers)
{
    const std::pair<qint64, QString> letters[] = {{-1, ""}, {0, "A"}, {6, "G"}, {7, ""}};
    for (const auto& [id, letter] : letters)
        EXPECT_EQ(QRVSlashBarStaff::sectionLetter(id), letter);

    settings().showBarNumbers = true;
    auto bar = laidOutBar();
    bar->barNumberString = "12";
    bar->formElement->sectionLetterID = 1;
    bar->relayout();
    EXPECT_EQ(bar->leftBarlineContainer.sectionTextLayer->string(), "B");
    EXPECT_EQ(bar->leftBarlineContainer.barNumberTextLayer->string(), "12");
    EXPECT_FALSE(bar->leftBarlineContainer.barNumberTextLayer->isHidden());
    settings().editModeIsOn = true;
    bar->relayout();
    EXPECT_TRUE(bar->leftBarlineContainer.barNumberTextLayer->isHidden());
}

TEST_F(SlashBar, ClearingMarksBySide)
{
    QRVSlashBarStaff bar;
    QRVFormElement& f = *bar.formElement;
    f.hasSegnoLeft = f.hasStartRepeatLeft = f.hasCodaLeft = f.hasFirstEndingLeft = true;
    f.sectionLetterID = 3;
    f.hasFineRight = f.hasFinalBarlineRight = f.endSectionRight = true;
    f.endRepeatCount = 2;
    bar.clearMarks(true);
    EXPECT_FALSE(f.hasSegnoLeft || f.hasStartRepeatLeft || f.hasCodaLeft || f.hasFirstEndingLeft);
    EXPECT_EQ(f.sectionLetterID, -1);
    EXPECT_TRUE(f.hasFineRight && f.endSectionRight);
    bar.clearMarks(false);
    EXPECT_FALSE(f.hasFineRight || f.hasFinalBarlineRight || f.endSectionRight);
    EXPECT_EQ(f.endRepeatCount, 0);
}

TEST_F(SlashBar, HighlightAndTeardown)
{
    auto bar = laidOutBar();
    bar->setHighlighted(true, false);
    EXPECT_EQ(bar->highlightLayerB->backgroundColor(), bar->appColors.slashSelected());
    bar->setHighlighted(false, false);
    EXPECT_EQ(bar->highlightLayerB->backgroundColor().alpha(), 0);
    bar->removeAllLayers();
    EXPECT_TRUE(bar->containerLayer->sublayers().empty());
    EXPECT_TRUE(bar->leftBarlineContainer.containerLayer->sublayers().empty());
}

} // namespace

// Thick bars and repeat dots were filled black whatever the colours: on the
// stage mode's dark background they vanished.
TEST_F(SlashBar, RepeatBarsAndDotsTakeTheBarlineColourInStageMode)
{
    for (const qint64 theme : {0, 1}) {
        QRVColor::sharedQRVColor().setThemeIndex(theme);
        auto bar = laidOutBar();
        bar->formElement->hasStartRepeatLeft = true;
        bar->relayout();
        bar->applyColors();
        const QColor ink = QRVAppColors::sharedAppColors().normalNoteStaff();
        if (theme == 1)
            ASSERT_NE(ink, QColor(Qt::black)) << "stage mode draws light on dark";
        for (const QRVBarlineLayer* barline : {&bar->leftBarlineContainer, &bar->rightBarlineContainerLayer}) {
            EXPECT_EQ(barline->grandBarlineShapeLayer->fillColor(), ink) << theme;
            EXPECT_EQ(barline->grandBarlineShapeLayer->strokeColor(), ink) << theme;
        }
    }
    QRVColor::sharedQRVColor().setThemeIndex(0);
}
