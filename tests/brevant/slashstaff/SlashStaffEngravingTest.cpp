// What the system draws, measured on its layers as an engraver would: line
// weights in staff spaces, the size and place of the music font's glyphs,
// and the order of clef, time signature and first barline at the start.
#include "Brevant/slashstaff/QRVBarlineLayer.h"
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/slashstaff/QRVSlashStaffView.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Chordwell/notation/QRVEngravingDefaults.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/notation/QRVSmuflGlyphLayer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "SlashStaffTestSupport.h"
#include "common/InkBox.h"

namespace {

// How far a measured edge may lie from where it belongs: anti-aliasing and
// the font's hinting move an edge by a fraction of a pixel at the render's
// eight pixels per unit, a few hundredths of a staff space of 10.
constexpr double kEdge = 0.12; // staff spaces

class SlashStaffEngraving : public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        settings().staffHeightFactor = 0.2;
        settings().targetNoteID = 0;
        settings().isGuitarTab = false;
    }
    void TearDown() override
    {
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        SlashStaffFixture::TearDown();
    }

    // A system whose staff space is 10 (rows height 205), laid out.
    std::unique_ptr<QRVSlashStaffView> system(bool grand, bool timeSignature, qint64 bars = 4)
    {
        settings().isGrand = grand;
        auto view = std::make_unique<QRVSlashStaffView>(
            bars, QRectF(0, 0, 1200, 205 * QRVSlashStaffView::systemHeightRatio()));
        view->layoutStaff(timeSignature);
        return view;
    }

    static QRectF ink(const plat::Layer& layer, const QRVSlashStaffView& view)
    {
        const auto box = inkbox::of(layer, view.layer().get());
        EXPECT_TRUE(box.has_value());
        return box.value_or(QRectF());
    }

    // The drawn box of the staff lines, in the view's coordinates.
    static QRectF staffInk(const QRVSlashStaffView& view)
    {
        const auto& lines = *view.staffLines.staffLinesLayer;
        const double L = view.lineSpacing();
        const auto box = inkbox::of(lines, view.layer().get(), 8.0, 0.35,
                                    QRectF(-L, -L, view.usableWidth() + 2 * L, 16 * L));
        EXPECT_TRUE(box.has_value());
        return box.value_or(QRectF());
    }
};

TEST_F(SlashStaffEngraving, StaffLinesWeighWhatTheMusicFontSaysAtEverySize)
{
    const auto& engraving = QRVEngravingDefaults::shared();
    ASSERT_TRUE(engraving.fromFontMetadata) << "the font's metadata was not read";
    struct Case {
        const char* what;
        bool grand;
        double rowsHeight; // a staff space of rowsHeight x 0.2 / 4.1
        double lastRow;
    };
    const Case cases[] = {
        {"single staff, small", false, 150, 4},
        {"single staff, large", false, 410, 4},
        {"grand staff", true, 205, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().isGrand = c.grand;
        QRVSlashStaffView view(2, QRectF(0, 0, 800, c.rowsHeight * QRVSlashStaffView::systemHeightRatio()));
        view.layoutStaff(false);
        const double L = view.lineSpacing();
        EXPECT_NEAR(L, c.rowsHeight * 0.2 / 4.1, 1e-9);
        // The ink reaches from the top of the first line to the bottom of
        // the last: the rows' span plus one line's weight.
        const QRectF drawn = staffInk(view);
        const double weight = (drawn.height() - c.lastRow * L) / L;
        EXPECT_NEAR(weight, engraving.staffLineThickness, kEdge / 2) << "drawn line weight in staff spaces";
        EXPECT_NEAR(drawn.top(), view.staffY - engraving.staffLineThickness * L / 2, kEdge * L);
    }
}

TEST_F(SlashStaffEngraving, SlashesAreTheFontsSlashTwoSpacesTallOnTheMiddleLine)
{
    settings().targetNoteID = 0;
    auto view = system(false, false);
    const double L = view->lineSpacing();
    const auto& note = *view->barArray[1]->slashNotesArray[2];
    ASSERT_FALSE(note.figuraLayer->isHidden());
    const QRectF slash = ink(*note.figuraLayer, *view);
    const QRectF box = QRVEngravingDefaults::shared().glyphBox(QStringLiteral("noteheadSlashHorizontalEnds")).value();
    EXPECT_NEAR(slash.height() / L, box.height(), kEdge) << "slash height in staff spaces";
    EXPECT_NEAR(slash.width() / L, box.width(), kEdge) << "slash width in staff spaces";
    EXPECT_NEAR(slash.center().y(), view->staffY + 2 * L, kEdge * L) << "centred on the middle line";
    // Inside its bar.
    const QRectF bar = view->barArray[1]->containerLayer->frame();
    EXPECT_GT(slash.left(), bar.left());
    EXPECT_LT(slash.right(), bar.right());
}

TEST_F(SlashStaffEngraving, TheTimeSignatureFillsTheStaffWithDigitsTwoSpacesTall)
{
    struct Case {
        int meter; // the rhythm settings' id
        const char* upper;
    };
    for (const Case& c : {Case{0, "4"}, Case{2, "3"}}) {
        SCOPED_TRACE(c.upper);
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(c.meter);
        auto view = system(false, true);
        const double L = view->lineSpacing();
        const auto& ts = view->timeSignatureContainer;
        ASSERT_FALSE(ts.contentLayer->isHidden());
        EXPECT_EQ(ts.nominatorLayer->string(), QString::fromLatin1(c.upper));
        const QRectF upper = ink(*ts.nominatorLayer, *view);
        const QRectF lower = ink(*ts.denominatorLayer, *view);
        EXPECT_NEAR(upper.height() / L, 2, kEdge);
        EXPECT_NEAR(lower.height() / L, 2, kEdge);
        // The upper number from the top line to the middle line, the lower
        // one from there to the bottom line: inside the staff.
        EXPECT_NEAR(upper.top(), view->staffY, kEdge * L);
        EXPECT_NEAR(lower.bottom(), view->staffY + 4 * L, kEdge * L);
        // Both numbers on one vertical axis, right of the staff's left end.
        EXPECT_NEAR(upper.center().x(), lower.center().x(), kEdge * L);
        EXPECT_GT(upper.left(), view->leftMarginWidth);
    }
}

TEST_F(SlashStaffEngraving, ClefTimeSignatureAndStartRepeatFollowOneAnotherWithoutTouching)
{
    struct Case {
        const char* what;
        bool grand;
        bool targetNotes;
        qint64 clef;
        bool timeSignature;
    };
    const Case cases[] = {
        {"time signature alone", false, false, 0, true},
        {"treble clef and time signature", false, true, 0, true},
        {"bass clef and time signature", false, true, 1, true},
        {"treble clef, later system", false, true, 0, false},
        {"grand staff", true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().targetNoteID = c.targetNotes ? 1 : 0;
        settings().clefInt = c.clef;
        settings().isGrand = c.grand;
        auto view = std::make_unique<QRVSlashStaffView>(
            3, QRectF(0, 0, 1200, 205 * QRVSlashStaffView::systemHeightRatio()));
        view->barArray[0]->formElement->hasStartRepeatLeft = true;
        view->layoutStaff(c.timeSignature);
        const double L = view->lineSpacing();
        const double staffLeft = view->leftMarginWidth;

        // What stands at the start, left to right, each drawn box after the
        // one before it with a gap.
        std::vector<std::pair<const char*, QRectF>> start;
        if (!view->trebleClefLayer->isHidden())
            start.emplace_back("treble clef", ink(*view->trebleClefLayer, *view));
        if (!view->bassClefLayer->isHidden())
            start.emplace_back("bass clef", ink(*view->bassClefLayer, *view));
        const bool clefShown = !start.empty();
        EXPECT_EQ(clefShown, c.grand || c.targetNotes);
        const bool tsShown = !view->timeSignatureContainer.contentLayer->isHidden();
        EXPECT_EQ(tsShown, c.timeSignature && !c.grand);
        QRectF clefs;
        for (const auto& [name, box] : start) {
            SCOPED_TRACE(name);
            EXPECT_GT(box.left(), staffLeft);
            clefs = clefs.united(box);
        }
        QRectF ts;
        if (tsShown) {
            ts = ink(*view->timeSignatureContainer.nominatorLayer, *view)
                     .united(ink(*view->timeSignatureContainer.denominatorLayer, *view));
            EXPECT_GT(ts.left(), clefShown ? clefs.right() + 0.5 * L : staffLeft);
        }
        // The start repeat is the first bar's left barline, after them.
        const auto& barline = view->barArray[0]->leftBarlineContainer;
        const auto repeat = inkbox::of(*barline.grandBarlineShapeLayer, view->layer().get(), 8.0, 0.35,
                                       QRectF(-2 * L, -2 * L, 8 * L, view->frame().height() + 4 * L));
        ASSERT_TRUE(repeat.has_value());
        const double before = tsShown ? ts.right() : clefShown ? clefs.right() : staffLeft;
        EXPECT_GT(repeat->left(), before + 0.5 * L) << "start repeat after clef and time signature";
        // Each clef stands on its staff.
        if (!view->trebleClefLayer->isHidden()) {
            const QRectF g = ink(*view->trebleClefLayer, *view);
            EXPECT_LT(g.top(), view->staffY);
            EXPECT_GT(g.bottom(), view->staffY + 4 * L);
            EXPECT_LT(g.bottom(), view->staffY + 7 * L);
        }
        if (!view->bassClefLayer->isHidden()) {
            const double top = view->staffY + (c.grand ? 9 : 0) * L;
            const QRectF f = ink(*view->bassClefLayer, *view);
            EXPECT_NEAR(f.top(), top, 0.3 * L);
            EXPECT_LT(f.bottom(), top + 4 * L);
        }
    }
}

TEST_F(SlashStaffEngraving, AGrandStaffIsTwoFullStavesWithABraceAndBothClefs)
{
    // (A system's line spacing follows the current settings: read the
    // single staff's while its layout is in force.)
    auto single = system(false, false);
    const double L = single->lineSpacing();
    const double singleHeight = single->frame().height();
    auto grand = system(true, false);
    EXPECT_NEAR(grand->lineSpacing(), L, 1e-9) << "each staff at the staff space of a single staff";
    const QRectF lines = staffInk(*grand);
    // Two five-line staves, 9 spaces apart from top line to top line.
    EXPECT_NEAR(lines.height() / L, 13 + QRVEngravingDefaults::shared().staffLineThickness, kEdge);
    const QPainterPath path = grand->staffLines.staffLinesLayer->path();
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).isMoveTo() ? 1 : 0;
    EXPECT_EQ(count, 10);
    EXPECT_NEAR(grand->frame().height() - singleHeight, 9 * L, 1e-9);

    // The brace spans both staves, left of the staff.
    ASSERT_FALSE(grand->braceLayer->isHidden());
    const QRectF brace = ink(*grand->braceLayer, *grand);
    EXPECT_NEAR(brace.top(), grand->staffY, 0.3 * L);
    EXPECT_NEAR(brace.bottom(), grand->staffY + 13 * L, 0.3 * L);
    EXPECT_LT(brace.right(), grand->leftMarginWidth);
    EXPECT_GT(brace.left(), 0);
    // A treble clef on the upper staff, a bass clef on the lower.
    ASSERT_FALSE(grand->trebleClefLayer->isHidden());
    ASSERT_FALSE(grand->bassClefLayer->isHidden());
    const QRectF g = ink(*grand->trebleClefLayer, *grand);
    const QRectF f = ink(*grand->bassClefLayer, *grand);
    EXPECT_LT(g.bottom(), grand->staffY + 9 * L);
    EXPECT_GT(f.top(), grand->staffY + 8 * L);
    EXPECT_LT(f.bottom(), grand->staffY + 13 * L);
    // The barlines run through both staves, from the upper staff's top line
    // to the lower staff's bottom line, covering both lines' weight.
    const double lineWeight = QRVEngravingDefaults::shared().staffLineThickness * L;
    const QRectF barline = grand->barArray[1]->leftBarlineContainer.grandBarlineShapeLayer->path().boundingRect();
    EXPECT_NEAR(barline.top(), grand->staffY - lineWeight / 2, 1e-6);
    EXPECT_NEAR(barline.height(), 13 * L + lineWeight, 1e-6);
    EXPECT_NEAR(barline.top(), lines.top(), kEdge * L) << "measured against the drawn staff lines";
    EXPECT_NEAR(barline.bottom(), lines.bottom(), kEdge * L) << "measured against the drawn staff lines";
}

TEST_F(SlashStaffEngraving, LedgerLinesWeighAndReachAsTheMusicFontSays)
{
    settings().isGrand = false;
    settings().targetNoteID = 1;
    settings().clefInt = 0;
    QRVSlashStaffView view(1, QRectF(0, 0, 600, 205));
    auto& bar = *view.barArray[0];
    bar.globalIndex = 0;
    auto& note = *bar.slashNotesArray[0];
    note.indexOfMyBar = 0;
    auto f = chord();
    f->curTargetExactNote = naturalAtStep(0); // middle C: one ledger line
    f->figuraSymbol = QStringLiteral("q");
    note.functionWI = f;
    view.layoutStaff(false);
    const double L = view.lineSpacing();
    ASSERT_FALSE(note.ledgerLayer->isHidden());
    const auto& engraving = QRVEngravingDefaults::shared();
    EXPECT_NEAR(note.ledgerLayer->lineWidth() / L, engraving.legerLineThickness, 1e-9);
    // The line reaches past the notehead by the font's extension on both
    // sides: measured against the drawn head.
    const QRectF ledger = ink(*note.ledgerLayer, view);
    const QRectF head = ink(*note.figuraLayer, view);
    EXPECT_NEAR(ledger.height() / L, engraving.legerLineThickness, kEdge / 2);
    const QRectF headBox = engraving.glyphBox(QStringLiteral("noteheadBlack")).value();
    EXPECT_NEAR(ledger.width() / L, headBox.width() + 2 * engraving.legerLineExtension, kEdge);
    // A stem-up quarter note's ink starts at its head's left edge.
    EXPECT_NEAR(head.left() - ledger.left(), engraving.legerLineExtension * L, kEdge * L);
}

TEST_F(SlashStaffEngraving, ASystemWithoutBarsDrawsNoStaff)
{
    for (bool grand : {false, true}) {
        SCOPED_TRACE(grand ? "grand staff" : "single staff");
        auto view = system(grand, true, 0);
        EXPECT_TRUE(view->barArray.empty());
        EXPECT_TRUE(view->staffLines.staffLinesLayer->isHidden());
        EXPECT_TRUE(view->timeSignatureContainer.contentLayer->isHidden());
        EXPECT_TRUE(view->trebleClefLayer->isHidden());
        EXPECT_TRUE(view->bassClefLayer->isHidden());
        EXPECT_TRUE(view->braceLayer->isHidden());
        const QImage drawn = plat::LayerRenderer::renderToImage(*view->layer(), view->frame().size().toSize(), 1.0);
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                ink += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_EQ(ink, 0);
    }
}

} // namespace
