/*
 * Tests the bar of a slash staff: how many slash notes a meter builds, where layout puts notes and
 * barlines, which right barline a bar's form marks choose and how its strokes and repeat dots are
 * drawn, the form texts, section letters and bar numbers, clearing marks by side, highlighting and
 * teardown, and barline colour per theme. Each test sets shared state (settings(), the shared time
 * signature, the colour theme), edits the bar's formElement and then calls relayout before reading
 * layers. The helpers lay out a bar, split a barline's path into strokes and dots, or list where
 * its subpaths start.
 */
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/core/KStaff.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "brevant/slashstaff/SlashStaffTestSupport.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

class SlashBar : public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        // The time signature is process-wide, so each test starts from meter index 0, which builds
        // four slash notes per bar.
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    }
    void TearDown() override
    {
        // Put the meter back to 0 after tests that change it, such as the three-beat one, so later
        // tests see four notes again.
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        SlashStaffFixture::TearDown();
    }

    // A bar laid out in a frame of the given width and height 300. The tests below take y 117 as
    // the staff's top line and 10 units as one staff space.
    static std::unique_ptr<QRVSlashBarStaff> laidOutBar(double width = 200)
    {
        auto bar = std::make_unique<QRVSlashBarStaff>();
        bar->containerLayer->setFrame(QRectF(0, 0, width, 300));
        bar->layout(10, 30, 210, 90, 117, 30);
        return bar;
    }

    // The filled strokes (left to right) and the repeat dots of a barline.
    struct Drawn {
        std::vector<QRectF> strokes;
        std::vector<QRectF> dots;
    };
    static Drawn drawnBarline(const QRVBarlineLayer& barline)
    {
        Drawn drawn;
        // Each subpath of the barline's path becomes one polygon, so a stroke and a dot are told
        // apart by their point count alone.
        for (const QPolygonF& part : barline.grandBarlineShapeLayer->path().toSubpathPolygons()) {
            // A rectangle closes in five points; a dot is a curve.
            if (part.size() <= 5)
                drawn.strokes.push_back(part.boundingRect());
            else
                drawn.dots.push_back(part.boundingRect());
        }
        // Strokes are ordered by left edge, then top, so index 0 is always the leftmost stroke,
        // whatever order the path drew them in.
        const auto byX = [](const QRectF& a, const QRectF& b) { return a.left() < b.left() || (a.left() == b.left() && a.top() < b.top()); };
        std::sort(drawn.strokes.begin(), drawn.strokes.end(), byX);
        // Dots are ordered top to bottom, so dots[0] is the upper one.
        std::sort(drawn.dots.begin(), drawn.dots.end(), [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        return drawn;
    }

    // X of the vertical strokes of a barline path (each subpath's start).
    static std::vector<double> strokeXs(const QRVBarlineLayer& barline)
    {
        std::vector<double> xs;
        const QPainterPath path = barline.grandBarlineShapeLayer->path();
        // Every moveTo starts a subpath, so the count includes repeat dots as well as strokes.
        for (int i = 0; i < path.elementCount(); ++i)
            if (path.elementAt(i).isMoveTo())
                xs.push_back(path.elementAt(i).x);
        return xs;
    }
};

TEST_F(SlashBar, ThreeBeatMeterBuildsThreeNotes)
{
    // A default-constructed bar under meter 0 holds four notes. Setting meter 1 before
    // constructing the next bar gives three.
    EXPECT_EQ(QRVSlashBarStaff().slashNotesArray.size(), 4u);
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(1);
    QRVSlashBarStaff bar;
    ASSERT_EQ(bar.slashNotesArray.size(), 3u);
    // indexInBar counts from 0, so the third note holds 2.
    EXPECT_EQ(bar.slashNotesArray[2]->indexInBar, 2);
    // The highlight band lies beneath everything.
    EXPECT_EQ(bar.containerLayer->sublayers().front(), bar.highlightLayerB);
}

TEST_F(SlashBar, NotesStandAtEqualDistancesBetweenTheInsets)
{
    auto bar = laidOutBar(200);
    // With width 200, the left barline takes 20 and the right one starts at 190, which leaves 170
    // for four notes: 170 / 4 = 42.5 each, starting at 20, 62.5, 105 and 147.5.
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
    // A single staff, so a barline spans one staff only.
    settings().isGrand = false;
    struct Case {
        const char* what;
        bool endSection;
        qint64 repeats;
        bool final;
        qint64 type;
        size_t strokes;
    };
    // An end repeat outranks the final barline: with both set, the type is 1 and four subpaths are
    // drawn (two strokes and two dots), not type 3.
    const Case cases[] = {
        {"end of section", true, 0, false, 2, 2},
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
        // rightBarlineType and the drawn path are read only after relayout, which takes the new
        // marks into account.
        bar->relayout();
        EXPECT_EQ(bar->rightBarlineType(), c.type);
        EXPECT_EQ(strokeXs(bar->rightBarlineContainerLayer).size(), c.strokes);
    }
}

// An end repeat on a bar that also ended a section was drawn as a plain
// double barline, though the bar repeats when played.
TEST_F(SlashBar, AnEndRepeatOnASectionEndIsDrawnAsARepeat)
{
    settings().isGrand = false;
    // With one or two repeats the repeat still wins over the section's double barline.
    for (const qint64 repeats : {1, 2}) {
        auto bar = laidOutBar();
        bar->formElement->endSectionRight = true;
        bar->formElement->endRepeatCount = repeats;
        bar->relayout();
        EXPECT_EQ(bar->rightBarlineType(), 1) << repeats;
        EXPECT_EQ(drawnBarline(bar->rightBarlineContainerLayer).dots.size(), 2u) << repeats;
    }
}

TEST_F(SlashBar, BarlinesSpanTheStaffKind)
{
    // Staff line thickness in staff spaces. A barline's height is (span + thickness) × 10, so a
    // plain staff gives (4 + thickness) × 10.
    const double lines = QRVEngravingDefaults::shared().staffLineThickness;
    struct Case {
        bool grand;
        bool tab;
        double span; // in staff spaces, the outer staff lines' thickness aside
        size_t dots; // of a start repeat
    };
    // A grand staff spans 13 spaces and has four start-repeat dots. Guitar tab spans 5 spaces with
    // two dots, grand or not.
    const Case cases[] = {{false, false, 4, 2}, {true, false, 13, 4}, {false, true, 5, 2}, {true, true, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        settings().isGrand = c.grand;
        settings().isGuitarTab = c.tab;
        auto bar = laidOutBar();
        EXPECT_NEAR(bar->leftBarlineContainer.grandBarlineShapeLayer->path().boundingRect().height(),
                    (c.span + lines) * 10, 1e-9);
        bar->formElement->hasStartRepeatLeft = true;
        bar->relayout();
        const Drawn drawn = drawnBarline(bar->leftBarlineContainer);
        ASSERT_EQ(drawn.dots.size(), c.dots);
        // Dots in spaces, never on a line: each stands between two lines.
        for (const QRectF& dot : drawn.dots) {
            // Staff spaces below the top line. A dot centred at y 132 gives 1.5, and a fractional
            // part of 0.5 puts it halfway between two lines.
            const double space = (dot.center().y() - 117) / 10;
            EXPECT_NEAR(space - std::floor(space), 0.5, 1e-9) << space;
        }
    }
    // The chord rows moved right to make room for the start repeat.
    settings().isGrand = false;
    settings().isGuitarTab = false;
    auto bar = laidOutBar();
    bar->formElement->hasStartRepeatLeft = true;
    bar->relayout();
    // With a start repeat, the first chord symbol sits at 0.2 × curDimension.
    EXPECT_DOUBLE_EQ(bar->slashNotesArray[0]->chordLayer->position().x(), 0.2 * settings().curDimension);
}

TEST_F(SlashBar, BarlineWeightsAndRepeatDotsComeFromTheMusicFont)
{
    settings().isGrand = false;
    const auto& font = QRVEngravingDefaults::shared();
    // One staff space in the layout's units, used to turn widths and heights into staff spaces.
    const double L = 10;
    struct Case {
        const char* what;
        bool left;
        // Each case marks the form element through its own lambda. std::function lets cases with
        // different lambdas share one array.
        std::function<void(QRVFormElement&)> mark;
        std::vector<double> widths; // the strokes left to right, in staff spaces
        bool dots;                  // repeat dots on the inner side
    };
    const double thin = font.thinBarlineThickness;
    const double thick = font.thickBarlineThickness;
    const Case cases[] = {
        {"single", false, [](QRVFormElement&) {}, {thin}, false},
        {"double", false, [](QRVFormElement& f) { f.endSectionRight = true; }, {thin, thin}, false},
        {"final", false, [](QRVFormElement& f) { f.hasFinalBarlineRight = true; }, {thin, thick}, false},
        {"end repeat", false, [](QRVFormElement& f) { f.endRepeatCount = 1; }, {thin, thick}, true},
        {"start repeat", true, [](QRVFormElement& f) { f.hasStartRepeatLeft = true; }, {thick, thin}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bar = laidOutBar();
        c.mark(*bar->formElement);
        bar->relayout();
        const Drawn drawn = drawnBarline(c.left ? bar->leftBarlineContainer : bar->rightBarlineContainerLayer);
        ASSERT_EQ(drawn.strokes.size(), c.widths.size());
        for (size_t i = 0; i < c.widths.size(); ++i) {
            // Each stroke's width in staff spaces must equal the font's thin or thick barline
            // thickness, in the case's left-to-right order.
            EXPECT_NEAR(drawn.strokes[i].width() / L, c.widths[i], 1e-9) << i;
            // Over the whole staff and the thickness of its outer lines.
            EXPECT_NEAR(drawn.strokes[i].height() / L, 4 + font.staffLineThickness, 1e-9) << i;
        }
        // Two strokes stand the font's separation apart.
        if (drawn.strokes.size() == 2)
            EXPECT_NEAR((drawn.strokes[1].left() - drawn.strokes[0].right()) / L, font.barlineSeparation, 1e-9);
        ASSERT_EQ(drawn.dots.size(), c.dots ? 2u : 0u);
        if (!c.dots)
            continue;
        // The dots' width is checked against the font's repeatDot glyph box, in staff spaces.
        const QRectF dotBox = *font.glyphBox(QStringLiteral("repeatDot"));
        for (size_t i = 0; i < 2; ++i) {
            const QRectF& dot = drawn.dots[i];
            EXPECT_NEAR(dot.width() / L, dotBox.width(), 1e-9);
            // In the second and third spaces of the staff.
            EXPECT_NEAR((dot.center().y() - 117) / L, 1.5 + double(i), 1e-9);
            // The font's gap from the thin line.
            const double gap = c.left ? dot.left() - drawn.strokes[1].right() : drawn.strokes[0].left() - dot.right();
            EXPECT_NEAR(gap / L, font.repeatBarlineDotSeparation, 1e-9);
        }
    }
    // Thin barlines heavier than the staff lines, clearly lighter than thick.
    EXPECT_GT(thin, font.staffLineThickness);
    // Thick must be more than two and a half times thin.
    EXPECT_GT(thick, 2.5 * thin);
}

TEST_F(SlashBar, FormMarksOfTheBarStartAndEnd)
{
    struct Case {
        const char* what;
        std::function<void(QRVFormElement&)> mark;
        QString left;
        QString right;
    };
    const QString segno = KStaff::opusSegnoSign();
    const QString coda = KStaff::opusCodaSign();
    // A first ending adds nothing to the left text beside the segno. An endRepeatCount of 2 reads
    // "3x", while 1 writes no count at all.
    const Case cases[] = {
        {"segno and coda", [](QRVFormElement& f) { f.hasSegnoLeft = f.hasCodaLeft = true; }, segno + coda, ""},
        {"segno on a first ending",
         [](QRVFormElement& f) { f.hasSegnoLeft = f.hasFirstEndingLeft = true; }, segno, ""},
        {"D.S. al Coda", [](QRVFormElement& f) { f.hasDSalCodaRight = true; }, "", "D.S. al Coda"},
        {"To Coda", [](QRVFormElement& f) { f.hasToCodaRight = true; }, "", "To Coda " + coda},
        {"played three times", [](QRVFormElement& f) { f.endRepeatCount = 2; }, "", "3x"},
        {"played twice", [](QRVFormElement& f) { f.endRepeatCount = 1; }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRVFormElement form;
        c.mark(form);
        EXPECT_EQ(QRVSlashBarStaff::leftFormMarks(form), c.left);
        EXPECT_EQ(QRVSlashBarStaff::rightFormMarks(form), c.right);
    }
}

// Ten marks give 2^10 = 1024 combinations, all checked on one bar that is reused through relayout.
TEST_F(SlashBar, RegressionEveryCombinationOfMarksOnOneBarIsDrawn)
{
    // To Coda and D.S. al Coda ending the same bar lost the To Coda. Every
    // combination of the marks a bar can hold: each one the bar holds is
    // drawn, at its start or at its end, and nothing else.
    enum Mark { Segno, Coda, Letter, StartRepeat, DSCoda, DSFine, ToCoda, Fine, ThreeTimes, FinalBarline, MarkCount };
    auto bar = laidOutBar();
    const QString codaSign = KStaff::opusCodaSign();
    // Bit m of mask switches mark m on. For example, mask 5 turns on Segno (bit 0) and Letter (bit
    // 2).
    for (int mask = 0; mask < (1 << MarkCount); ++mask) {
        const auto on = [&](Mark m) { return (mask >> m & 1) != 0; };
        SCOPED_TRACE(mask);
        QRVFormElement& f = *bar->formElement;
        // Reset the whole form element so that marks from the previous mask don't carry over.
        f = QRVFormElement();
        f.hasSegnoLeft = on(Segno);
        f.hasCodaLeft = on(Coda);
        // Section letter ID 2 is drawn as "C", since IDs count from A at 0.
        f.sectionLetterID = on(Letter) ? 2 : -1;
        f.hasStartRepeatLeft = on(StartRepeat);
        f.hasDSalCodaRight = on(DSCoda);
        f.hasDSalFineRight = on(DSFine);
        f.hasToCodaRight = on(ToCoda);
        f.hasFineRight = on(Fine);
        f.endRepeatCount = on(ThreeTimes) ? 2 : 0;
        f.hasFinalBarlineRight = on(FinalBarline);
        bar->relayout();

        const QRVBarlineLayer& left = bar->leftBarlineContainer;
        const QRVBarlineLayer& right = bar->rightBarlineContainerLayer;
        EXPECT_EQ(!left.segnoLayer->isHidden(), on(Segno));
        EXPECT_EQ(!left.codaLayer->isHidden(), on(Coda));
        EXPECT_EQ(left.sectionTextLayer->string(), on(Letter) ? QStringLiteral("C") : QString());
        // The coda sign of To Coda shows in the right barline's coda layer, and only when To Coda
        // is on.
        EXPECT_EQ(!right.codaLayer->isHidden(), on(ToCoda));
        EXPECT_TRUE(right.segnoLayer->isHidden());

        QStringList expected;
        if (on(ThreeTimes))
            expected << "3x";
        if (on(DSCoda))
            expected << "D.S. al Coda";
        if (on(DSFine))
            expected << "D.S. al Fine";
        if (on(Fine))
            expected << "Fine";
        if (on(ToCoda))
            expected << "To Coda";
        // The right form words are joined by double spaces. They are split, trimmed and, together
        // with the expected list, sorted, so only the set of words counts, not their order.
        QStringList drawn = right.formTextLayer->isHidden() ? QStringList()
                                                            : right.formTextLayer->string().split(
                                                                  QStringLiteral("  "), Qt::SkipEmptyParts);
        for (QString& words : drawn)
            words = words.trimmed();
        expected.sort();
        drawn.sort();
        EXPECT_EQ(drawn, expected);
        // The coda sign stays out of the right form text, even though rightFormMarks alone returns
        // "To Coda" followed by the sign.
        EXPECT_FALSE(right.formTextLayer->string().contains(codaSign));
        // The left barline's form text stays hidden for every combination.
        EXPECT_TRUE(left.formTextLayer->isHidden());
    }
}

TEST_F(SlashBar, SectionLettersAndBarNumbers)
{
    // IDs 0 to 6 map to A to G. -1 and anything past 6 give an empty letter.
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
    // Edit mode hides the bar number on the next relayout, even with showBarNumbers on.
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
    // Clearing the left side removes the start marks and the section letter (back to -1) and
    // leaves right-side marks such as Fine untouched.
    bar.clearMarks(true);
    EXPECT_FALSE(f.hasSegnoLeft || f.hasStartRepeatLeft || f.hasCodaLeft || f.hasFirstEndingLeft);
    EXPECT_EQ(f.sectionLetterID, -1);
    EXPECT_TRUE(f.hasFineRight && f.endSectionRight);
    // Clearing the right side also resets the repeat count to 0.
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
    // Unhighlighting leaves a transparent band rather than some other colour.
    EXPECT_EQ(bar->highlightLayerB->backgroundColor().alpha(), 0);
    // After removeAllLayers, neither the bar's container nor its left barline's container holds
    // any sublayer.
    bar->removeAllLayers();
    EXPECT_TRUE(bar->containerLayer->sublayers().empty());
    EXPECT_TRUE(bar->leftBarlineContainer.containerLayer->sublayers().empty());
}

} // namespace

// Thick bars and repeat dots were filled black whatever the colours: on the
// stage mode's dark background they vanished.
TEST_F(SlashBar, RepeatBarsAndDotsTakeTheBarlineColourInStageMode)
{
    // Theme 0 is the light theme and theme 1 the stage theme, the same index the lead sheet's
    // stage mode sets.
    for (const qint64 theme : {0, 1}) {
        QRVColor::sharedQRVColor().setThemeIndex(theme);
        auto bar = laidOutBar();
        bar->formElement->hasStartRepeatLeft = true;
        bar->relayout();
        // Colours are applied after relayout, so the start repeat's thick bar and dots already
        // exist when they are coloured.
        bar->applyColors();
        const QColor ink = QRVAppColors::sharedAppColors().normalNoteStaff();
        if (theme == 1)
            ASSERT_NE(ink, QColor(Qt::black)) << "stage mode draws light on dark";
        for (const QRVBarlineLayer* barline : {&bar->leftBarlineContainer, &bar->rightBarlineContainerLayer}) {
            EXPECT_EQ(barline->grandBarlineShapeLayer->fillColor(), ink) << theme;
            EXPECT_EQ(barline->grandBarlineShapeLayer->strokeColor(), ink) << theme;
        }
    }
    // The colour theme is shared across the process, so it goes back to 0 for the tests that
    // follow.
    QRVColor::sharedQRVColor().setThemeIndex(0);
}
