// The form marks of the lead sheet as they are drawn: ending brackets over
// their bars, segno and coda signs at least a staff high and side by side,
// the words in italics, the section letter boxed, all clear of one another;
// measured on the drawn layers of small sheets.
#include "LeadSheetTestSupport.h"

#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/slashstaff/QRVEndingBracketLayer.h"
#include "Chordwell/core/KStaff.h"
#include "Platform/foundation/RandomSource.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include <QImage>
#include <QPainter>

namespace {

// Ink of a layer drawn alone, in the coordinates of `into` (a layer above
// it): rendered at a fine scale, the box of its dark pixels.
QRectF inkBox(const plat::Layer& layer, const plat::Layer& into)
{
    constexpr double kScale = 4;
    QRectF area = layer.bounds();
    if (const auto* shape = dynamic_cast<const plat::ShapeLayer*>(&layer))
        area = area.united(shape->path().boundingRect());
    // Room around it for ink outside the bounds (italics, glyph overhang).
    const double margin = std::max(8.0, 0.3 * std::max(area.width(), area.height()));
    area.adjust(-margin, -margin, margin, margin);
    const QSize size(int(area.width() * kScale), int(area.height() * kScale));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        painter.translate(layer.bounds().topLeft() - area.topLeft());
        plat::LayerRenderer::render(painter, layer);
    }
    int left = size.width(), right = -1, top = size.height(), bottom = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return QRectF();
    const QRectF local(area.left() + left / kScale, area.top() + top / kScale, (right - left + 1) / kScale,
                       (bottom - top + 1) / kScale);
    return QRectF(layer.convertPointTo(local.topLeft(), &into), local.size());
}

// Share of a size that anti-aliasing may take off the ink measured.
constexpr double kRaster = 0.97;

class FormMarks : public LeadSheetFixture {
protected:
    void SetUp() override
    {
        LeadSheetFixture::SetUp();
        settings().isGrand = false;
        settings().isGuitarTab = false;
        // A template's tiny form factor: the marks must read anyway.
        settings().formFontFactor = 0.01;
        settings().sectionFontFactor = 0.01;
        scroll->resize(1200, 900);
        view->resize(scroll->viewport()->width(), view->height());
        buildBars({4, 4, 4});
    }
    void TearDown() override
    {
        QRVUSTGlobalPreferences::sharedUSTGlobalPreferences() = QRVUSTGlobalPreferences();
        LeadSheetFixture::TearDown();
    }

    QRVSlashBarStaff& bar(size_t i) { return *view->barsArray[i]; }
    QRVFormElement& form(size_t i) { return *view->barsArray[i]->formElement; }
    void redraw()
    {
        view->markEndings();
        view->redrawScore(false, true, true);
    }
    double lineSpacing(size_t i) { return bar(i).lastLineSpacing; }
    QRectF ink(const plat::Layer& layer) { return inkBox(layer, *view->rootLayer()); }
    // The number stands under the bracket's line, right of its hook and
    // above the hook's end, touching neither.
    void expectNumberInsideItsHook(const QRVEndingBracketLayer& segment)
    {
        const QRectF number = ink(*segment.numberLayer);
        const QRectF bracket = ink(*segment.bracketLayer);
        const double t = 0.16 * bar(0).lastLineSpacing;
        ASSERT_FALSE(number.isEmpty());
        EXPECT_GT(number.top(), bracket.top() + t);
        EXPECT_GT(number.left(), bracket.left() + t);
        EXPECT_LE(number.bottom(), bracket.bottom() + 0.5);
    }
    // Saves the sheet for a look when BREVANT_ARTIFACTS names a folder.
    void keepPicture(const QString& name)
    {
        const QByteArray folder = qgetenv("BREVANT_ARTIFACTS");
        if (folder.isEmpty())
            return;
        const QSize size(int(view->contentFrame().width()), int(view->contentFrame().height()));
        plat::LayerRenderer::renderToImage(*view->rootLayer(), size, 2.0, Qt::white)
            .save(QString::fromLocal8Bit(folder) + "/" + name);
    }
};

// Boxes of one list that overlap, named for the failure message.
std::vector<std::string> overlaps(const std::vector<std::pair<std::string, QRectF>>& boxes)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].second.intersects(boxes[j].second))
                found.push_back(boxes[i].first + " / " + boxes[j].first);
    return found;
}

} // namespace

TEST_F(FormMarks, EndingBracketsSpanTheirBarsNumberedByTheClosingRepeat)
{
    struct Case {
        const char* what;
        qint64 closing; // bar whose end repeat closes the first ending (which starts on bar 4)
        qint64 repeats; // its end-repeat count
        const char* firstNumber;
        const char* secondNumber;
    };
    const Case cases[] = {
        {"one bar, played twice", 4, 1, "1.", "2."},
        {"two bars, played twice", 5, 1, "1.", "2."},
        {"two bars, played three times", 5, 2, "1.-2.", "3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buildBars({4, 4, 4});
        form(4).hasFirstEndingLeft = true;
        form(size_t(c.closing)).endRepeatCount = c.repeats;
        redraw();
        const qint64 second = c.closing + 1;
        const qint64 secondEnd = second + (c.closing - 4);
        for (qint64 b = 0; b < qint64(view->barsArray.size()); ++b) {
            const QRVEndingBracketLayer& segment = bar(size_t(b)).endingBracket;
            const bool inFirst = b >= 4 && b <= c.closing;
            const bool inSecond = b >= second && b <= secondEnd;
            EXPECT_EQ(segment.shown, inFirst || inSecond) << b;
            EXPECT_EQ(segment.bracketLayer->isHidden(), !(inFirst || inSecond)) << b;
            if (!segment.shown)
                continue;
            const QRectF line = ink(*segment.bracketLayer);
            const QRectF barFrame = bar(size_t(b)).containerLayer->convertRectTo(
                bar(size_t(b)).containerLayer->bounds(), view->rootLayer().get());
            const double L = lineSpacing(size_t(b));
            // The line runs over the bar: from its start (past the hook's
            // inset) to its end, or to the hook that closes the first ending.
            EXPECT_LT(line.left() - barFrame.left(), 0.5 * L) << b;
            EXPECT_GT(line.right() - barFrame.right(), -0.8 * L) << b;
            // Hooked down at the start of each ending; closed only where the
            // first ending ends, open at the end of the second.
            const bool starts = b == 4 || b == second;
            EXPECT_EQ(segment.startsHere, starts) << b;
            EXPECT_EQ(segment.closedHere, b == c.closing) << b;
            const bool hooked = starts || b == c.closing;
            if (hooked)
                EXPECT_GT(line.height(), 1.0 * L) << b;
            else
                EXPECT_LT(line.height(), 0.3 * L) << b;
        }
        EXPECT_EQ(bar(4).endingBracket.numberLayer->string(), QString::fromLatin1(c.firstNumber));
        EXPECT_EQ(bar(size_t(second)).endingBracket.numberLayer->string(), QString::fromLatin1(c.secondNumber));
        // The number reads: its digits at least 1.2 staff spaces, under the
        // line and right of the hook, clear of both.
        const QRectF number = ink(*bar(4).endingBracket.numberLayer);
        EXPECT_GE(number.height(), 1.2 * lineSpacing(4) * kRaster);
        expectNumberInsideItsHook(bar(4).endingBracket);
        expectNumberInsideItsHook(bar(size_t(second)).endingBracket);
    }
    keepPicture(QStringLiteral("form-marks-endings.png"));
}

// The bar after a first ending began the second one, and its segno was not
// drawn: the D.S. jumped to a bar with no sign.
TEST_F(FormMarks, ASegnoOnTheBarThatBeginsASecondEndingIsDrawn)
{
    form(4).hasFirstEndingLeft = true;
    form(4).endRepeatCount = 1;
    form(5).hasSegnoLeft = true;
    form(9).hasDSalCodaRight = true;
    redraw();
    ASSERT_TRUE(bar(5).endingBracket.shown);
    const auto& left = bar(5).leftBarlineContainer;
    ASSERT_FALSE(left.segnoLayer->isHidden());
    EXPECT_EQ(left.segnoLayer->string(), KStaff::opusSegnoSign());
    const QRectF segno = ink(*left.segnoLayer);
    EXPECT_FALSE(segno.isEmpty());
    // Over the ending's line, and the ending's number under it.
    EXPECT_LT(segno.bottom(), ink(*bar(5).endingBracket.bracketLayer).top());
    EXPECT_EQ(bar(5).endingBracket.numberLayer->string(), QStringLiteral("2."));
    expectNumberInsideItsHook(bar(5).endingBracket);
}

// An open ending's line ran to the barline, into the box of the section
// letter the next bar begins with (a last ending before the bridge "B"):
// the line of an ending's last bar, open or closed, stops short of it.
TEST_F(FormMarks, RegressionAnOpenEndingRanIntoTheNextSectionLetter)
{
    form(4).hasFirstEndingLeft = true;
    form(4).endRepeatCount = 1;
    form(6).sectionLetterID = 1;
    redraw();
    ASSERT_TRUE(bar(5).endingBracket.shown);
    ASSERT_FALSE(bar(5).endingBracket.closedHere);
    ASSERT_FALSE(bar(6).endingBracket.shown);
    const QRectF line = ink(*bar(5).endingBracket.bracketLayer);
    const QRectF box = ink(*bar(6).leftBarlineContainer.sectionBoxLayer);
    ASSERT_FALSE(box.isEmpty());
    ASSERT_LT(std::abs(box.top() - line.top()), 2.0 * lineSpacing(5)) << "the letter stands beside the line";
    EXPECT_GT(box.left() - line.right(), 0.3 * lineSpacing(5))
        << "the line ends at " << line.right() << ", the letter's box starts at " << box.left();
}

// The words at the end of a bar that closes a first ending stand over the
// bracket, clear of its closing hook and of its number.
TEST_F(FormMarks, WordsOnAClosingEndingStandClearOfItsBracket)
{
    form(4).hasFirstEndingLeft = true;
    form(4).endRepeatCount = 2;
    form(4).hasToCodaRight = true;
    redraw();
    const auto& right = bar(4).rightBarlineContainerLayer;
    // The repeat count and the To Coda share the bar's end.
    ASSERT_TRUE(right.formTextLayer->string().contains(QStringLiteral("To Coda"))) << right.formTextLayer->string().toStdString();
    const QRectF bracket = ink(*bar(4).endingBracket.bracketLayer);
    const std::vector<std::pair<std::string, QRectF>> boxes = {
        {"words", ink(*right.formTextLayer)},
        {"coda", ink(*right.codaLayer)},
        {"bracket", bracket},
    };
    const auto found = overlaps(boxes);
    expectNumberInsideItsHook(bar(4).endingBracket);
    EXPECT_TRUE(found.empty()) << (found.empty() ? std::string() : found.front());
    EXPECT_LT(boxes[0].second.bottom(), bracket.top());
}

// A bar with both a segno and a coda showed the segno alone.
TEST_F(FormMarks, ASegnoAndACodaOnOneBarAreBothDrawnSideBySide)
{
    for (const bool secondEnding : {false, true}) {
        SCOPED_TRACE(secondEnding ? "on a second ending" : "alone");
        buildBars({4, 4, 4});
        form(5).hasSegnoLeft = true;
        form(5).hasCodaLeft = true;
        if (secondEnding) {
            form(4).hasFirstEndingLeft = true;
            form(4).endRepeatCount = 1;
        }
        redraw();
        const auto& left = bar(5).leftBarlineContainer;
        ASSERT_FALSE(left.segnoLayer->isHidden());
        ASSERT_FALSE(left.codaLayer->isHidden());
        std::vector<std::pair<std::string, QRectF>> boxes = {{"segno", ink(*left.segnoLayer)},
                                                             {"coda", ink(*left.codaLayer)}};
        for (const auto& [name, box] : boxes)
            EXPECT_FALSE(box.isEmpty()) << name;
        EXPECT_EQ(bar(5).endingBracket.shown, secondEnding);
        if (secondEnding) {
            // The number sits inside its bracket (whose box holds it).
            boxes.push_back({"bracket", ink(*bar(5).endingBracket.bracketLayer)});
            EXPECT_EQ(bar(5).endingBracket.numberLayer->string(), QStringLiteral("2."));
            expectNumberInsideItsHook(bar(5).endingBracket);
        }
        // Nor do they reach into the chord row.
        for (const auto& note : bar(5).slashNotesArray)
            boxes.push_back({"chord", ink(*note->chordLayer)});
        const auto found = overlaps(boxes);
        EXPECT_TRUE(found.empty()) << (found.empty() ? std::string() : found.front());
        keepPicture(secondEnding ? QStringLiteral("form-marks-three.png") : QStringLiteral("form-marks-two.png"));
    }
}

TEST_F(FormMarks, SignsWordsAndLettersReadAtATinyTemplateFactor)
{
    form(0).sectionLetterID = 0;
    form(4).hasSegnoLeft = true;
    form(8).hasCodaLeft = true;
    form(7).hasToCodaRight = true;
    form(10).hasDSalCodaRight = true;
    form(3).hasFineRight = true;
    redraw();
    const double L = lineSpacing(0);
    ASSERT_GT(L, 3.0);
    // The signs at least a staff high.
    EXPECT_GE(ink(*bar(4).leftBarlineContainer.segnoLayer).height(), 4 * L * kRaster);
    EXPECT_GE(ink(*bar(8).leftBarlineContainer.codaLayer).height(), 4 * L * kRaster);
    EXPECT_GE(ink(*bar(7).rightBarlineContainerLayer.codaLayer).height(), 4 * L * kRaster);
    // The words in italics, their capitals at least 1.2 staff spaces ("D",
    // "T" and "F" start them: the ink's height from the capital's top to
    // the baseline, "l" and "d" rise a little above it).
    struct Words {
        size_t bar;
        const char* text;
    };
    for (const Words& w : {Words{10, "D.S. al Coda"}, Words{7, "To Coda"}, Words{3, "Fine"}}) {
        const auto& words = *bar(w.bar).rightBarlineContainerLayer.formTextLayer;
        EXPECT_EQ(words.string(), QString::fromLatin1(w.text));
        EXPECT_TRUE(words.isItalic()) << w.text;
        EXPECT_GE(ink(words).height(), 1.2 * L * kRaster) << w.text;
    }
    // The section letter in a box, its capital at least 1.6 staff spaces.
    const auto& first = bar(0).leftBarlineContainer;
    EXPECT_EQ(first.sectionTextLayer->string(), QStringLiteral("A"));
    const QRectF letter = ink(*first.sectionTextLayer);
    const QRectF box = ink(*first.sectionBoxLayer);
    EXPECT_GE(letter.height(), 1.6 * L * kRaster);
    EXPECT_TRUE(box.contains(letter));
    keepPicture(QStringLiteral("form-marks-words.png"));
}

TEST_F(FormMarks, BarNumbersStandAtSystemStartsAndRead)
{
    settings().showBarNumbers = true;
    for (size_t b = 0; b < view->barsArray.size(); ++b)
        bar(b).barNumberString = QString::number(b + 1);
    redraw();
    for (size_t b = 0; b < view->barsArray.size(); ++b) {
        const auto& number = *bar(b).leftBarlineContainer.barNumberTextLayer;
        EXPECT_EQ(number.isHidden(), bar(b).indexInStaff != 0) << b;
        if (!number.isHidden())
            EXPECT_GE(ink(number).height(), 1.2 * lineSpacing(b) * kRaster) << b;
    }
    keepPicture(QStringLiteral("form-marks-bar-numbers.png"));
}

// In edit mode a first ending put on a bar showed no bracket until the sheet
// was drawn again; its end repeat then brings the second ending at once.
TEST_F(FormMarks, EditToolsShowTheEndingsAtOnce)
{
    settings().editModeIsOn = true;
    redraw();
    settings().curToolID = 4;
    view->applyCurrentTool(5, true);
    ASSERT_TRUE(form(5).hasFirstEndingLeft);
    EXPECT_TRUE(bar(5).endingBracket.shown);
    EXPECT_FALSE(bar(5).endingBracket.bracketLayer->isHidden());
    EXPECT_EQ(bar(5).endingBracket.numberLayer->string(), QStringLiteral("1."));

    settings().curToolID = 2;
    view->applyCurrentTool(5, false);
    ASSERT_EQ(form(5).endRepeatCount, 1);
    EXPECT_TRUE(bar(5).endingBracket.closedHere);
    EXPECT_FALSE(bar(6).endingBracket.bracketLayer->isHidden());
    EXPECT_EQ(bar(6).endingBracket.numberLayer->string(), QStringLiteral("2."));

    // Erased, the ending goes with its bracket.
    settings().curToolID = 11;
    view->applyCurrentTool(5, true);
    EXPECT_FALSE(bar(5).endingBracket.shown);
    EXPECT_TRUE(bar(5).endingBracket.bracketLayer->isHidden());
    EXPECT_TRUE(bar(6).endingBracket.bracketLayer->isHidden());
}

// The arrow from a repeat's last chord back to its first was left out where
// the end repeat also ended a section.
TEST_F(FormMarks, AnEndRepeatOnASectionEndKeepsItsRepeatArrow)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetAABAinBb001")), nullptr);
    const auto closing = std::find_if(view->barsArray.begin(), view->barsArray.end(), [](const auto& b) {
        return b->formElement->endRepeatCount >= 1 && !b->formElement->endSectionRight;
    });
    ASSERT_NE(closing, view->barsArray.end());
    const auto arrows = [&] {
        for (const auto& note : view->notesArray)
            note->repeatArrowAndBracketID = -1;
        view->markRepeatArrows();
        std::vector<qint64> ids;
        for (const auto& note : (*closing)->slashNotesArray)
            ids.push_back(note->repeatArrowAndBracketID);
        return ids;
    };
    const std::vector<qint64> plain = arrows();
    ASSERT_TRUE(std::any_of(plain.begin(), plain.end(), [](qint64 id) { return id >= 0; }));
    (*closing)->formElement->endSectionRight = true;
    EXPECT_EQ(arrows(), plain);
    EXPECT_EQ((*closing)->rightBarlineType(), 1);
}

// Where the upper-structure triads stand over the chord symbols, the signs
// go over the triads.
TEST_F(FormMarks, SignsStandOverTheUpperStructures)
{
    QRVUSTGlobalPreferences& prefs = QRVUSTGlobalPreferences::sharedUSTGlobalPreferences();
    prefs.showUsts = true;
    prefs.ustTensionAmount = 0;
    prefs.majorUstOn = prefs.minorUstOn = prefs.augmentedUstOn = true;
    plat::RandomSource::seed(11);
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    const auto withTriad = std::find_if(view->barsArray.begin(), view->barsArray.end(), [](const auto& b) {
        const auto& first = b->slashNotesArray.front();
        return first->functionWI && first->functionWI->curUst;
    });
    ASSERT_NE(withTriad, view->barsArray.end());
    (*withTriad)->formElement->hasSegnoLeft = true;
    (*withTriad)->formElement->hasCodaLeft = true;
    view->redrawScore(false, true, true);
    const auto& left = (*withTriad)->leftBarlineContainer;
    const QRectF triad = ink(*(*withTriad)->slashNotesArray.front()->ustLayer);
    ASSERT_FALSE(triad.isEmpty());
    EXPECT_LT(ink(*left.segnoLayer).bottom(), triad.top());
    EXPECT_LT(ink(*left.codaLayer).bottom(), triad.top());
}
