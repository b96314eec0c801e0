/*
 * Tests one beat of a slash staff: where its target-note head and ledger lines sit, which glyph it
 * draws, how an empty beat borrows an earlier chord's note, its key and pivot text, how chord
 * symbols shrink, and how it lays out its chord, guitar diagram and highlight. Each case first
 * changes the shared settings, then builds a fresh note, because the note reads those settings
 * when asked. The helpers give every note the same 60 by 300 box and the same layout numbers, so
 * expected positions can be written as plain arithmetic.
 */
#include "Brevant/slashstaff/QRVChordSymbolSetting.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Chordwell/core/K.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/pitch/QRVMusicMaster.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "SlashStaffTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

using SlashNote = SlashStaffFixture;

// The constructor takes the global index first, so the helper swaps the order to put the index in
// the bar first. The fixed 60 by 300 bounds give the layout a known box to place layers in.
std::shared_ptr<QRVSlashNotaStaff> note(qint64 indexInBar = 0, qint64 globalIndex = 0)
{
    auto n = std::make_shared<QRVSlashNotaStaff>(globalIndex, indexInBar, 0);
    n->containerLayer->setBounds(QRectF(0, 0, 60, 300));
    return n;
}

// Every test uses these numbers: 10 is the line spacing and 20 the chord row, as the setFunction
// checks read them back from curLineSpacing and curChordsY. 100 is the staff's top line that the
// ledger-row expectations add.
void layOut(QRVSlashNotaStaff& n, bool shift = false)
{
    n.layoutLayers(false, shift, 10, 20, 200, 160, 100, 20);
}

// Each ledger line is drawn as its own moveTo/lineTo pair, so counting moveTo elements counts the
// lines.
int lineCount(const QPainterPath& path)
{
    int moves = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        moves += path.elementAt(i).isMoveTo() ? 1 : 0;
    return moves;
}

TEST_F(SlashNote, LedgerLinesCountFromTheClefsLimits)
{
    struct Case {
        qint64 clef;
        int step;
        int ledgers;
    };
    // Treble: limits 12 above, 0 below; bass: 0 above, -12 below.
    const Case cases[] = {{0, 14, 2}, {0, -3, 2},  {0, 6, 0}, {0, 12, 1}, {0, 0, 1},
                          {0, 13, 1}, {1, -14, 2}, {1, 0, 1}, {1, -5, 0}, {1, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clef " << c.clef << " step " << c.step);
        // The clef has to be set before the note is built and queried, because the step and ledger
        // count are read from the current settings.
        settings().clefInt = c.clef;
        auto n = note();
        n->functionWI = chord();
        n->functionWI->curTargetExactNote = naturalAtStep(c.step);
        // Checks that the note maps the exact note back to the same step naturalAtStep built it
        // from, before the ledger count depends on it.
        EXPECT_EQ(n->targetStaffStep(), c.step);
        EXPECT_EQ(n->ledgerLineCount(), c.ledgers);
    }
}

TEST_F(SlashNote, TargetNoteLayoutDrawsItsLedgerLinesAndNaturalSign)
{
    // Target-note drawing needs a single staff and a nonzero target mode; the figure-text cases
    // show a grand staff draws nothing and mode 0 draws slashes.
    settings().isGrand = false;
    settings().targetNoteID = 1;
    auto n = note();
    n->functionWI = chord();
    n->functionWI->curTargetExactNote = naturalAtStep(14);
    layOut(*n);
    EXPECT_FALSE(n->figuraLayer->isHidden());
    EXPECT_EQ(n->figuraLayer->string(), "Q"); // above the middle line: stem down, upper case
    EXPECT_DOUBLE_EQ(n->noteInkPenFactor, 3.7);
    EXPECT_FALSE(n->ledgerLayer->isHidden());
    EXPECT_EQ(lineCount(n->ledgerLayer->path()), 2);
    EXPECT_EQ(n->accidentalLayer->string(), QString(QChar(0xF02E)));
    // Ledger rows stand one line spacing apart below the layer's position.
    EXPECT_DOUBLE_EQ(n->ledgerLayer->position().y(), 5.85 * 10 + n->targetNoteYOffset(10) + 100);

    // Step 6 lies inside the treble staff, so the same note laid out again must hide its ledger
    // layer rather than leave the old lines.
    n->functionWI->curTargetExactNote = naturalAtStep(6);
    layOut(*n);
    EXPECT_TRUE(n->ledgerLayer->isHidden());
}

// Target-note heads stood a space and a half to two spaces off their lines
// and the ledger lines above the staff floated over it. With the staff's top
// line at 100 and 10 between lines, a step moves 5: the head's centre (the
// notation glyph's origin) lies on its step's line or space, and the ledger
// lines lie on the lines between the staff and the note.
TEST_F(SlashNote, TargetNoteHeadsAndLedgerLinesStandOnTheirStaffSteps)
{
    struct Case {
        qint64 clef;
        int step;
        double headY;
        std::vector<double> ledgers;
    };
    const Case cases[] = {
        {0, 2, 140, {}},           // E4 on the treble staff's bottom line
        {0, 3, 135, {}},           // F4 in the first space
        {0, 10, 100, {}},          // F5 on the top line
        {0, 14, 80, {80, 90}},     // C6 on the second ledger line above
        {0, 13, 85, {90}},         // B5 over the first ledger line
        {0, 0, 150, {150}},        // middle C on its ledger line
        {0, -3, 165, {150, 160}},  // G3 under the second ledger line below
        {1, -10, 140, {}},         // G2 on the bass staff's bottom line
        {1, 0, 90, {90}},          // middle C above the bass staff
        {1, -14, 160, {150, 160}}, // C2 on the second ledger line below
    };
    settings().isGrand = false;
    settings().targetNoteID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clef " << c.clef << " step " << c.step);
        settings().clefInt = c.clef;
        auto n = note();
        n->functionWI = chord();
        n->functionWI->curTargetExactNote = naturalAtStep(c.step);
        layOut(*n);
        // The glyph's origin is not stored, so it is rebuilt as the frame's top plus the font's
        // ascent, using the same metrics the layer is drawn with.
        const plat::TextLayer& head = *n->figuraLayer;
        const QFont font = plat::FontRegistry::shared().font(head.fontName(), head.fontSize()).value();
        const double origin = head.frame().top() + plat::FontRegistry::layerMetrics(font).ascent();
        EXPECT_NEAR(origin, c.headY, 0.01);
        std::vector<double> ledgers;
        if (!n->ledgerLayer->isHidden()) {
            const QPainterPath& path = n->ledgerLayer->path();
            // The path is in the layer's own coordinates; frame top minus bounds top is where
            // local y = 0 lands in the note, so each moveTo's y becomes a note-space row.
            const double top = n->ledgerLayer->frame().top() - n->ledgerLayer->bounds().top();
            for (int i = 0; i < path.elementCount(); ++i)
                if (path.elementAt(i).isMoveTo())
                    ledgers.push_back(top + path.elementAt(i).y);
        }
        // Sorted because the test makes no assumption about the order in which the path draws its
        // lines.
        std::sort(ledgers.begin(), ledgers.end());
        ASSERT_EQ(ledgers.size(), c.ledgers.size());
        for (size_t i = 0; i < ledgers.size(); ++i)
            EXPECT_NEAR(ledgers[i], c.ledgers[i], 0.01) << i;
    }
}

TEST_F(SlashNote, FigureTextFollowsModeChordAndStemDirection)
{
    struct Case {
        const char* what;
        bool grand;
        qint64 target;
        bool stemless;
        bool hasChord;
        qint64 indexInBar;
        int step;
        QString expected;
    };
    const QString slash = QStringLiteral("[  ");
    const Case cases[] = {
        {"grand staff draws no figure", true, 1, false, true, 0, 0, QString()},
        {"slashes when target notes are off", false, 0, false, true, 0, 0, slash},
        {"target note: the chord's figure", false, 1, false, true, 0, 2, QStringLiteral("q")},
        {"stems down: upper case", false, 1, false, true, 0, 9, QStringLiteral("Q")},
        {"empty first beat: override", false, 1, false, false, 0, 2, QStringLiteral("h")},
        {"empty inner beat: slash", false, 1, false, false, 2, 2, slash},
        {"stemless, empty first beat: slash", false, 1, true, false, 0, 2, slash},
        {"stemless with chord: its figure", false, 1, true, true, 1, 2, QStringLiteral("q")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings().isGrand = c.grand;
        settings().targetNoteID = c.target;
        settings().isTargetNotesStemless = c.stemless;
        // The previous note always holds the chord and its target note; the current beat either
        // shares that chord or stays empty and reaches it only through previousNonNilNota.
        auto previous = note(0);
        previous->functionWI = chord();
        previous->functionWI->curTargetExactNote = naturalAtStep(c.step);
        auto n = note(c.indexInBar);
        // The override "h" shows only on an empty first beat with stems. An inner empty beat or
        // stemless notes fall back to the slash.
        n->overrideSymbol = QStringLiteral("h");
        n->previousNonNilNota = previous;
        if (c.hasChord)
            n->functionWI = previous->functionWI;
        EXPECT_EQ(n->figureText(), c.expected);
    }
}

TEST_F(SlashNote, EmptyBeatsTakeTheTargetNoteOfTheNearestEarlierChord)
{
    settings().targetNoteID = 1;
    auto first = note(0);
    first->functionWI = chord();
    first->functionWI->curTargetExactNote = naturalAtStep(4);
    auto second = note(1);
    second->previousNonNilNota = first;
    auto nextBar = note(0);
    nextBar->previousNonNilNota = first;
    // The second beat holds no chord, so its target note is the first beat's, found through
    // previousNonNilNota.
    ASSERT_TRUE(second->effectiveTargetNote().has_value());
    EXPECT_EQ(second->effectiveTargetNote()->midi, first->functionWI->curTargetExactNote->midi);
    EXPECT_EQ(nextBar->targetStaffStep(), 4);
    EXPECT_TRUE(second->drawsSlash());
    EXPECT_FALSE(nextBar->drawsSlash()); // the first beat of a bar shows the held note

    // With stemless target notes the held note is not carried over, so the next bar's first beat
    // falls back to a slash.
    settings().isTargetNotesStemless = true;
    EXPECT_FALSE(second->effectiveTargetNote().has_value());
    EXPECT_TRUE(nextBar->drawsSlash());
    settings().isTargetNotesStemless = false;
    EXPECT_FALSE(note(2)->effectiveTargetNote().has_value()); // nothing earlier
    first.reset();                                            // a weak link: the chord is gone
    EXPECT_FALSE(second->effectiveTargetNote().has_value());
}

TEST_F(SlashNote, ModulationTextNamesTheKeyAndPivot)
{
    // Reference key text taken from the music master, so the expectations do not hard-code how the
    // key is spelled.
    const QString cMajor = QRVMusicMaster::sharedMusicMaster()->simpleNoteLSAcc(0, false, false, false);
    ASSERT_FALSE(cMajor.isEmpty());
    struct Case {
        const char* what;
        bool hasChord;
        bool modulation;
        bool pivot;
        qint64 globalIndex;
        bool marked;
        QString expected;
    };
    // " " stands for a row with nothing to show. The key and a colon appear on the song's first
    // chord (global index 0) or on a modulation, and a pivot also appends its function after a
    // space.
    const Case cases[] = {
        {"plain chord inside the song", true, false, false, 5, false, QStringLiteral(" ")},
        {"first chord of the song", true, false, false, 0, false, cMajor + ":"},
        {"modulation", true, true, false, 5, false, cMajor + ":"},
        {"pivot modulation", true, true, true, 5, false, cMajor + ": V7/ii"},
        {"empty beat", false, false, false, 5, false, QStringLiteral(" ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto n = note(0, c.globalIndex);
        if (c.hasChord)
            n->functionWI = chord(QStringLiteral("C^"), c.modulation, c.pivot);
        n->isMarkedForModulation = c.marked;
        EXPECT_EQ(n->modulationText(), c.expected);
    }
    // A beat marked for modulation shows key text even without a chord; only its ending colon and
    // a length above one are checked.
    auto marked = note(1, 5);
    marked->isMarkedForModulation = true;
    EXPECT_TRUE(marked->modulationText().endsWith(":"));
    EXPECT_GT(marked->modulationText().size(), 1);
}

TEST_F(SlashNote, LongChordSymbolsShrinkToTheirFloorAndKeepTheirBottomEdge)
{
    // Falls back to the named font when K reports none, so the floor and the reference layer below
    // use the same face.
    const QString font = K::inkpenCGFont().value_or(QStringLiteral("Inkpen2Chords-Normal"));
    // The chord floor at the test's line spacing of 10: capitals 1.6 spaces.
    const double floor = 16 / QRVChordSymbolSetting::capHeightPerSize(font);
    struct Case {
        double curDimension; // F = curDimension x 0.08
        QString symbol;
        double expectedSize;
    };
    // Base size is curDimension x 0.08, 375 x 0.08 = 30. Symbols longer than four counted
    // characters scale by sqrt(4 / count), so six give 30 x sqrt(4/6), about 24.5. The ratio is
    // computed in float and widened to match the layout's arithmetic exactly.
    const double sixChars = 30.0 * double(std::sqrt(4.0f / 6.0f));
    const Case cases[] = {
        {375, QStringLiteral("C^9#11"), sixChars},                                 // 6 characters at F 30
        {375, QStringLiteral("C7\u201C4"), 30.0 * double(std::sqrt(4.0f / 5.0f))}, // sus counts as two
        {375, QStringLiteral("C^9"), 30},                                          // short: full size
        {250, QStringLiteral("C^9#11"), floor},                                    // F 20: raised to the floor
        {375, QStringLiteral("C7b9#11b13"), floor},                                // shrinks no further
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol.toStdString());
        settings().curDimension = c.curDimension;
        auto n = note();
        n->functionWI = chord(c.symbol);
        layOut(*n);
        EXPECT_NEAR(n->chordLayer->fontSize(), c.expectedSize, 1e-9);
        EXPECT_EQ(n->chordLayer->string(), c.symbol);
        // The layer drawn at the base size (or the floor) ends where the
        // shrunk one ends.
        plat::TextLayer atBase;
        // The reference layer is drawn at the unshrunk size, or at the floor if that is larger.
        // Its height added to the chord row 20 is where the shrunk layer's bottom must also end,
        // so symbols stay bottom-aligned.
        QRVChordSymbolSetting::apply(atBase, c.symbol, font, std::max(c.curDimension * 0.08, floor), 1, 1);
        EXPECT_NEAR(n->chordLayer->frame().bottom(), 20 + atBase.bounds().height(), 1e-9);
    }
}

TEST_F(SlashNote, SetFunctionAlwaysShiftsForARepeatSign)
{
    settings().curDimension = 300;
    auto n = note();
    n->functionWI = chord();
    // Laid out without the shift first, so a chord layer at x = 0 shows that the later offset
    // comes from setFunction alone.
    layOut(*n, false);
    EXPECT_DOUBLE_EQ(n->chordLayer->position().x(), 0);
    // setFunction shifts by 0.2 x curDimension = 60 even though the last layout passed no shift.
    // It reuses the chord row and line spacing saved by that layout.
    n->setFunction(chord(QStringLiteral("D.7")));
    EXPECT_EQ(n->chordLayer->string(), "D.7");
    EXPECT_DOUBLE_EQ(n->chordLayer->position().x(), 0.2 * 300);
    EXPECT_DOUBLE_EQ(n->curChordsY, 20);
    EXPECT_DOUBLE_EQ(n->curLineSpacing, 10);
    // A null function leaves a single space in the chord layer rather than an empty string.
    n->setFunction(nullptr);
    EXPECT_EQ(n->chordLayer->string(), " ");
}

TEST_F(SlashNote, RowsFollowTheSwitchesAndGuitarDiagramSitsUnderTheChord)
{
    settings().showScales = false;
    settings().showGuitarChords = true;
    settings().curDimension = 300;
    auto n = note();
    n->functionWI = chord();
    layOut(*n);
    EXPECT_TRUE(n->scaleLayer->isHidden());
    EXPECT_FALSE(n->functionLayer->isHidden());
    const QRVGuitarChord& g = *n->guitarChord;
    EXPECT_FALSE(g.guitarContainerLayer->isHidden());
    EXPECT_FALSE(g.realIsHidden);
    // At line spacing 10 the diagram is 50 high and its top sits at 20 + 10 = 30, just under the
    // chord row. It is centred horizontally on the chord symbol.
    EXPECT_DOUBLE_EQ(g.realHeight, 10 * 0.5 * 10);
    EXPECT_DOUBLE_EQ(g.curY, 20 + 10 * 0.1 * 10);
    EXPECT_DOUBLE_EQ(g.guitarContainerLayer->position().x(), n->chordLayer->frame().center().x());

    // Edit mode hides the whole diagram. A beat with no chord hides only its glyph layer and flags
    // realIsHidden.
    settings().editModeIsOn = true;
    layOut(*n);
    EXPECT_TRUE(g.guitarContainerLayer->isHidden());
    settings().editModeIsOn = false;
    n->functionWI = nullptr;
    layOut(*n);
    EXPECT_TRUE(g.glayer->isHidden());
    EXPECT_TRUE(g.realIsHidden);
}

TEST_F(SlashNote, HighlightColoursAndTeardown)
{
    auto n = note();
    auto parent = std::make_shared<plat::Layer>();
    parent->addSublayer(n->containerLayer);
    // The two highlight calls differ only in their second argument, and the colours must differ.
    // Turning the highlight off leaves a fully transparent background rather than hiding the
    // layer.
    n->setHighlighted(true, true);
    const QColor playing = n->highlightLayer->backgroundColor();
    n->setHighlighted(true, false);
    EXPECT_NE(n->highlightLayer->backgroundColor(), playing);
    n->setHighlighted(false, false);
    EXPECT_EQ(n->highlightLayer->backgroundColor().alpha(), 0);
    EXPECT_EQ(n->containerLayer->value("globalIndex").toLongLong(), 0);

    // Teardown detaches the container from its parent and the chord layer from the container, and
    // drops the guitar diagram. Layout must still run afterwards, skipping the missing diagram.
    n->removeAllLayers();
    EXPECT_TRUE(parent->sublayers().empty());
    EXPECT_FALSE(n->chordLayer->superlayer());
    EXPECT_EQ(n->guitarChord, nullptr);
    layOut(*n); // a torn-down note still lays out without its diagram
}

} // namespace
