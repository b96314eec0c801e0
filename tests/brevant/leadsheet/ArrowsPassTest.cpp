#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/graphics/Layer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"

#include "ArrowsSheet.h"
#include "ArrowsTestSupport.h"

using namespace arrowstest;

namespace {

class ArrowsPass : public ArrowsSheetFixture {
protected:
    // The shapes as the pass should draw them, with the pass's unit
    // (staff height 41 on a five-line staff: line spacing 10, unit 15).
    QRVArrowsAndBracketsMaster expected;
    QPainterPath wantSolid, wantDotted;

    void SetUp() override
    {
        ArrowsSheetFixture::SetUp();
        expected.lineSpacing = 15;
    }

    void expectDrawn(ArrowsSheet& sheet)
    {
        const auto paths = sheet.draw(options());
        ASSERT_TRUE(paths);
        {
            SCOPED_TRACE("solid path");
            expectSamePath(paths->solidPath, wantSolid);
        }
        {
            SCOPED_TRACE("dotted path");
            expectSamePath(paths->dottedPath, wantDotted);
        }
    }

    // Start and end points of a kind on a chord symbol whose container has
    // its origin at o (chord frame (0, 20, 50, 20), no ink: the frame is the
    // symbol's box). Arrows run level with the symbol's upper part (0.3 of
    // its height) from a clearance (0.2 units, 3) right of one symbol to a
    // clearance left of the next; the line with a tick sits its half tick
    // (6) above the symbols' bottom; a bracket hangs a clearance below the
    // symbols from their middles, the band under them being free.
    static QPointF startAnchor(qint64 kind, QPointF o)
    {
        switch (anchorGroup(kind)) {
        case 'a':
            return o + QPointF(53, 26);
        case 'b':
            return o + QPointF(25, 43);
        default:
            return o + QPointF(53, 34);
        }
    }
    static QPointF endAnchor(qint64 kind, QPointF o)
    {
        switch (anchorGroup(kind)) {
        case 'a':
            return o + QPointF(-3, 26);
        case 'b':
            return o + QPointF(25, 43);
        default:
            return o + QPointF(-3, 34);
        }
    }
    static char anchorGroup(qint64 kind)
    {
        switch (kind) {
        case 2:
        case 3:
        case 6:
        case 7:
            return 'b';
        case 4:
            return 'l';
        default:
            return 'a';
        }
    }
};

TEST_F(ArrowsPass, EachKindJoinsTwoChordsOnOneSystem)
{
    // The second beat of bar 1 to the first of bar 2; the two empty beats
    // between are passed over.
    const QPointF p(225, 0), n(540, 0);
    for (qint64 kind = -1; kind <= 12; ++kind) {
        SCOPED_TRACE(kind);
        ArrowsSheet sheet(*this, 1, 2);
        sheet.put(0, 1);
        sheet.put(1, 0, kind);
        wantSolid = wantDotted = QPainterPath();
        expected.addMark(kind, wantSolid, wantDotted, startAnchor(kind, p), endAnchor(kind, n));
        expectDrawn(sheet);
        if (kind == 0 || kind == 2 || kind == 4 || kind == 9) {
            EXPECT_TRUE(wantDotted.isEmpty()); // the table's solid kinds stay off the dotted layer
        }
    }
}

TEST_F(ArrowsPass, MarkAcrossSystemsLeavesAtTheRightMarginAndEntersAtTheLeft)
{
    // The last beat of the first system to the first beat of the second; the
    // margins lie 0.8 x the left margin width (50) inside the system.
    const QPointF p(795, 0), n(140, 200);
    for (const qint64 kind : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(kind);
        ArrowsSheet sheet(*this, 2, 2);
        sheet.put(1, 1); // a chord two before: the skip arrow's start
        sheet.put(1, 3);
        sheet.put(2, 0, kind, 0);
        const QPointF from = startAnchor(kind, p), to = endAnchor(kind, n);
        wantSolid = wantDotted = QPainterPath();
        expected.addMark(kind, wantSolid, wantDotted, from, QPointF(960, from.y()));
        expected.addMark(kind, wantSolid, wantDotted, QPointF(40, to.y()), to);
        expectDrawn(sheet); // and no skip arrow
    }
    // Kind 5 and unknown kinds draw no piece either.
    for (const qint64 kind : {5, 12}) {
        ArrowsSheet sheet(*this, 2, 2);
        sheet.put(1, 3);
        sheet.put(2, 0, kind);
        wantSolid = wantDotted = QPainterPath();
        expectDrawn(sheet);
    }
}

TEST_F(ArrowsPass, SkipArrows)
{
    struct Case {
        const char* what;
        qint64 kind, skip;
        bool secondEnding;
        bool markDrawn, skipDrawn;
    };
    const Case cases[] = {
        {"solid skip over a bracket", 2, 0, false, true, true},
        {"dotted skip", 2, 1, false, true, true},
        {"kind 5 draws nothing but its skip", 5, 0, false, false, true},
        {"no mark, no skip", -1, 0, false, false, false},
        {"no skip kind", 2, -1, false, true, false},
        {"skip kind outside 0 and 1", 2, 3, false, true, false},
        {"a chord in a second ending has no skip", 2, 0, true, true, false},
    };
    // Chords on beats 1 and 3 of bar 1 and beat 1 of bar 2.
    const QPointF q(140, 0), p(310, 0), n(540, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowsSheet sheet(*this, 1, 2);
        sheet.put(0, 0);
        sheet.put(0, 2);
        sheet.put(1, 0, c.kind, c.skip)->isInsideSecondEnding = c.secondEnding;
        wantSolid = wantDotted = QPainterPath();
        if (c.markDrawn)
            expected.addMark(c.kind, wantSolid, wantDotted, startAnchor(c.kind, p), endAnchor(c.kind, n));
        if (c.skipDrawn)
            expected.addCurve(c.skip == 1 ? wantDotted : wantSolid, true, q + QPointF(53, 26), n + QPointF(-3, 26));
        expectDrawn(sheet);
    }
}

TEST_F(ArrowsPass, SkipArrowFromAnEarlierSystemIsTwoRaisedPieces)
{
    // The dominant ends the first system; the mark into the third chord
    // stays on the second system, its skip arrow crosses.
    ArrowsSheet sheet(*this, 2, 2);
    sheet.put(1, 3);
    sheet.put(2, 0);
    sheet.put(2, 2, 0, 1);
    const QPointF q(795, 0), p(140, 200), n(310, 200);
    wantSolid = wantDotted = QPainterPath();
    expected.addMark(0, wantSolid, wantDotted, p + QPointF(53, 26), n + QPointF(-3, 26));
    expected.addCurve(wantDotted, true, q + QPointF(53, 26), QPointF(960, 26));
    // The piece entering the second system passes over the chord between:
    // its start rises so that, lifted, it clears that symbol's top (220) by
    // a clearance and half a line (3 + 1.6).
    expected.addCurve(wantDotted, true, QPointF(40, 220 - 3 - 1.6 + 10.5), n + QPointF(-3, 26));
    expectDrawn(sheet);
}

// Two chords whose symbols nearly fill their beats (80 of 85 wide) leave no
// room for an arrow between them: it runs from over the middle of one to
// over the middle of the other and rises over both symbols (here 30 tall,
// their top 10 in the system) by its own height. It may rise into the space
// between its system and the one above it on the same page, up to that
// system's bottom; on the first system up to a clearance under the title
// when the view says where the title ends; on the first system of a later
// page up to a clearance under the page's top margin when the view gives
// it. Where that is too little (systems that touch, a title right over the
// first system, a later page's first system with no margin given) it is
// left out, the pass names the chord it runs into and says how much room
// the system lacks above it: with that much more room the arrow is drawn.
TEST_F(ArrowsPass, AnArrowWithNoRoomToRiseIsLeftOutAndNamed)
{
    struct Case {
        const char* what;
        int system;        // of the two chords
        double gapAbove;   // between the first system's bottom and the second's top
        bool samePage;
        double symbolWidth;
        std::optional<double> titleBottom;
        std::optional<double> pageTop; // the second page's top margin
        bool drawn;
    };
    const Case cases[] = {
        {"symbols with room between them", 0, 0, true, 50, std::nullopt, std::nullopt, true},
        {"the first system, no title given", 0, 100, true, 80, std::nullopt, std::nullopt, false},
        {"the first system, the title right over it", 0, 100, true, 80, -1.0, std::nullopt, false},
        {"the first system, the title well over it", 0, 100, true, 80, -100.0, std::nullopt, true},
        {"a system right under another", 1, 0, true, 80, std::nullopt, std::nullopt, false},
        {"a system with room above it", 1, 100, true, 80, std::nullopt, std::nullopt, true},
        {"the first system of a page", 1, 100, false, 80, -100.0, std::nullopt, false},
        {"the first system of a page, its margin right over it", 1, 100, false, 80, -100.0, 299.0, false},
        {"the first system of a page, its margin well over it", 1, 100, false, 80, -100.0, 200.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowsSheet sheet(*this, 2, 2);
        sheet.view->setFrame(QRectF(0, 30, 1000, 500));
        sheet.systems[1]->printPageNumber = c.samePage ? 0 : 1;
        const int bar = 2 * c.system;
        QRVSlashNotaStaff* p = sheet.put(bar, 0);
        QRVSlashNotaStaff* n = sheet.put(bar, 1, 0);
        for (QRVSlashNotaStaff* chord : {p, n})
            chord->chordLayer->setFrame(QRectF(0, 10, c.symbolWidth, 30));
        // Drawn with `room` more above the chords' system, as a view makes
        // it: that system and the one after it lower.
        const auto draw = [&](double room) {
            sheet.systems[0]->layer()->setFrame(QRectF(0, c.system == 0 ? room : 0, 1000, 200));
            sheet.systems[1]->layer()->setFrame(QRectF(0, 200 + c.gapAbove + room, 1000, 200));
            QRVArrowsAndBracketsOptions withTitle = options();
            withTitle.firstSystemCeiling = c.titleBottom;
            if (c.pageTop)
                withTitle.pageCeilings = {-500.0, *c.pageTop};
            return sheet.draw(withTitle);
        };
        const auto paths = draw(0);
        ASSERT_TRUE(paths);
        EXPECT_EQ(!paths->solidPath.isEmpty(), c.drawn);
        EXPECT_EQ(paths->leftOut, c.drawn ? std::vector<qint64>() : std::vector<qint64>{n->globalIndex});
        if (c.drawn && c.symbolWidth > 50) {
            // Raised into the space above its system, clear of what is above.
            const double top = paths->solidPath.boundingRect().top() - paths->lineWidth / 2;
            const double systemTop = c.system == 0 ? 0 : 200 + c.gapAbove;
            EXPECT_LT(top, systemTop);
            EXPECT_GE(top, c.system == 0 ? *c.titleBottom : (c.samePage ? 200 : *c.pageTop));
        }
        if (c.drawn) {
            EXPECT_TRUE(paths->roomWanted.empty());
            continue;
        }
        // The room asked for above the chords' system lets the arrow in.
        // None is asked where more room cannot help: over a system whose
        // marks may rise no higher than its own top.
        const bool roomHelps = c.system == 0 ? c.titleBottom.has_value() : (c.samePage || c.pageTop.has_value());
        ASSERT_EQ(paths->roomWanted.count(c.system), roomHelps ? 1u : 0u);
        if (!roomHelps)
            continue;
        const double room = paths->roomWanted.at(c.system);
        EXPECT_GT(room, 0);
        const auto again = draw(room + 0.01);
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->leftOut.empty());
        EXPECT_FALSE(again->solidPath.isEmpty());
    }
}

// A section letter over the first chord of a system reaches down into the
// band the mark entering the system runs through: the piece goes under it,
// still beside the chord symbol, instead of being left out.
TEST_F(ArrowsPass, APieceEnteringUnderASectionLetterGoesUnderIt)
{
    ArrowsSheet sheet(*this, 2, 2);
    for (size_t b = 0; b < sheet.bars.size(); ++b)
        sheet.systems[b / 2]->barArray.push_back(sheet.bars[b]);
    sheet.put(1, 3);
    QRVSlashNotaStaff* n = sheet.put(2, 0, 0);
    n->chordLayer->setFrame(QRectF(0, 20, 50, 40)); // its box 140..190 x 220..260 on the sheet
    const double level = 200 + 20 + 0.3 * 40;       // arrows run level with the symbol's upper part
    const double edge = 40, tip = 137;
    // How far the entering piece reaches over its level, with half its line.
    QPainterPath probe, unused;
    expected.addMark(0, probe, unused, QPointF(edge, 0), QPointF(tip, 0));
    const double lineWidth = 0.32 * 10;
    const double up = -probe.boundingRect().top() + lineWidth / 2;

    // The letter stands over the start of the symbol, its ink 1 into the
    // piece's band.
    auto letter = std::make_shared<plat::TextLayer>();
    letter->setFontSize(20);
    letter->setString(QStringLiteral("A"));
    letter->setBounds(QRectF(0, 0, 40, 30));
    letter->setAnchorPoint(QPointF(0, 0));
    sheet.bars[2]->containerLayer->addSublayer(letter);
    const auto glyph = QRVArrowsAndBracketsMaster::glyphBox(*letter);
    ASSERT_TRUE(glyph);
    letter->setPosition(QPointF(tip + 5 - 100 - glyph->right(), level - up + 1 - 200 - glyph->bottom()));
    const QRectF ink = letter->convertRectTo(*glyph, sheet.view.get());
    ASSERT_GT(ink.right(), tip);
    ASSERT_GT(ink.left(), edge);

    const auto paths = sheet.draw(options());
    ASSERT_TRUE(paths);
    EXPECT_TRUE(paths->leftOut.empty());
    QRectF entering;
    for (const QPolygonF& piece : paths->solidPath.toSubpathPolygons())
        if (piece.boundingRect().top() > 150)
            entering = entering.united(piece.boundingRect());
    ASSERT_FALSE(entering.isEmpty());
    const double w = lineWidth / 2;
    EXPECT_FALSE(entering.adjusted(-w, -w, w, w).intersects(ink)) << "the piece runs through the letter";
    // Lower than its level, its tip still beside the symbol.
    EXPECT_GT(entering.bottom(), level);
    EXPECT_LE(entering.bottom() + w, 260);
    EXPECT_NEAR(entering.right(), tip, 1.0);
}

TEST_F(ArrowsPass, NoMarkFromAFirstEndingIntoASecondEnding)
{
    struct Case {
        const char* what;
        bool previousInFirst, inSecond;
        bool drawn, skipDrawn;
    };
    const Case cases[] = {
        {"first ending into second ending", true, true, false, false},
        {"first ending into the bar after it", true, false, true, true},
        {"into a second ending from outside the first", false, true, true, false},
    };
    const QPointF p(225, 0), n(540, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowsSheet sheet(*this, 1, 2);
        sheet.put(0, 0);
        sheet.put(0, 1)->isInsideFirstEnding = c.previousInFirst;
        sheet.put(1, 0, 0, 0)->isInsideSecondEnding = c.inSecond;
        wantSolid = wantDotted = QPainterPath();
        if (c.drawn)
            expected.addMark(0, wantSolid, wantDotted, p + QPointF(53, 26), n + QPointF(-3, 26));
        if (c.skipDrawn)
            expected.addCurve(wantSolid, true, QPointF(193, 26), n + QPointF(-3, 26));
        expectDrawn(sheet);
    }
}

TEST_F(ArrowsPass, RepeatMarkRunsToTheBarsRightBarlineStrip)
{
    // The last beat of bar 1; the right strip begins at 0.95 of the 400 wide
    // bar placed at 100.
    const QPointF o(395, 0);
    for (const qint64 kind : {-1, 0, 2, 4, 5, 7, 9, 12}) {
        SCOPED_TRACE(kind);
        ArrowsSheet sheet(*this, 1, 2);
        sheet.put(0, 3)->repeatArrowAndBracketID = kind;
        wantSolid = wantDotted = QPainterPath();
        const QPointF from = startAnchor(kind, o);
        expected.addMark(kind, wantSolid, wantDotted, from, QPointF(480, endAnchor(kind, o).y()));
        expectDrawn(sheet);
    }
    // A repeat mark on a note whose bar index is out of the list draws
    // nothing and does not stop the pass.
    ArrowsSheet sheet(*this, 1, 2);
    sheet.put(0, 3)->repeatArrowAndBracketID = 2;
    sheet.note(0, 3)->indexOfMyBar = 9;
    sheet.put(1, 0, 0);
    wantSolid = wantDotted = QPainterPath();
    expected.addMark(0, wantSolid, wantDotted, QPointF(448, 26), QPointF(537, 26));
    expectDrawn(sheet);
}

TEST_F(ArrowsPass, FirstChordGetsNoMark)
{
    // A stale kind on the song's first chord, with only empty beats before.
    ArrowsSheet sheet(*this, 1, 2);
    sheet.put(0, 2, 0, 0);
    expectDrawn(sheet); // both paths empty
}

TEST_F(ArrowsPass, UnitAndLineWidthComeFromTheFirstSystem)
{
    struct Case {
        const char* what;
        bool grand;
        double staffHeight; // of the first system; the second differs
        bool systems;
        double lineSpacingWithoutSystems;
        double unit, width;
    };
    const Case cases[] = {
        {"five lines", false, 41, true, 1, 15, 3.2},
        {"grand staff", true, 121, true, 1, 15, 3.2},
        {"grand staff read as five lines", false, 121, true, 1, 1.5 * 121 / 4.1, 0.32 * 121 / 4.1},
        {"no system on the lead sheet", false, 41, false, 1, 1, 1},
        {"no system on the printable sheet", false, 41, false, 10, 10, 1},
    };
    auto& master = QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrowsSheet sheet(*this, c.systems ? 2 : 0, 2);
        if (c.systems) {
            sheet.systems[0]->staffHeight = c.staffHeight;
            sheet.systems[1]->staffHeight = 500;
        }
        master.drawings.push_back(QRVDrawing{});
        QRVArrowsAndBracketsOptions o = options();
        o.isGrand = c.grand;
        o.lineSpacingWithoutSystems = c.lineSpacingWithoutSystems;
        const auto paths = sheet.draw(o);
        ASSERT_TRUE(paths);
        EXPECT_NEAR(paths->lineWidth, c.width, 1e-9);
        EXPECT_NEAR(master.lineSpacing, c.unit, 1e-9);
        EXPECT_TRUE(master.drawings.empty());
    }
}

TEST_F(ArrowsPass, SwitchedOffThePassDrawsNothingAndKeepsTheUnit)
{
    ArrowsSheet sheet(*this, 1, 2);
    sheet.put(0, 0);
    sheet.put(0, 2, 0);
    auto& master = QRVArrowsAndBracketsMaster::sharedArrowsAndBracketsMaster();
    master.lineSpacing = 7;
    QRVArrowsAndBracketsOptions o = options();
    o.showArrowsAndBrackets = false;
    EXPECT_FALSE(sheet.draw(o).has_value());
    EXPECT_EQ(master.lineSpacing, 7);
}

TEST_F(ArrowsPass, OptionsOfTheTwoSheets)
{
    settings().showArrowsAndBrackets = true;
    settings().arrowsAndBracketsWidthFactor = 0.5;
    settings().isGrand = false;
    const auto lead = QRVArrowsAndBracketsOptions::forLeadSheet(settings());
    const auto print = QRVArrowsAndBracketsOptions::forPrintableSheet(settings());
    for (const auto& o : {lead, print}) {
        EXPECT_TRUE(o.showArrowsAndBrackets);
        EXPECT_EQ(o.arrowsAndBracketsWidthFactor, 0.5);
        EXPECT_FALSE(o.isGrand);
    }
    EXPECT_EQ(lead.lineSpacingWithoutSystems, 1);
    EXPECT_EQ(print.lineSpacingWithoutSystems, 10);
}

TEST_F(ArrowsPass, PathsGoOnTheTwoLayersWithTheirOrder)
{
    ArrowsSheet sheet(*this, 1, 2);
    sheet.put(0, 0);
    sheet.put(0, 2, 3); // dotted bracket
    sheet.put(1, 0, 0); // solid arrow
    const auto paths = sheet.draw(options());
    ASSERT_TRUE(paths);
    for (const bool z : {true, false}) {
        plat::ShapeLayer solid, dotted;
        QRVArrowsAndBracketsMaster::applyArrowsAndBrackets(*paths, solid, dotted, z);
        EXPECT_EQ(solid.path(), paths->solidPath);
        EXPECT_EQ(dotted.path(), paths->dottedPath);
        EXPECT_FALSE(solid.path().isEmpty());
        EXPECT_FALSE(dotted.path().isEmpty());
        EXPECT_DOUBLE_EQ(solid.lineWidth(), 3.2);
        EXPECT_DOUBLE_EQ(dotted.lineWidth(), 3.2);
        EXPECT_EQ(solid.zPosition(), z ? 1 : 0);
        EXPECT_EQ(dotted.zPosition(), z ? 2 : 0);
    }
}

} // namespace
