// The staff with functions: its three text rows, the marks between chords,
// taps on any text of a chord, the meter it draws in, and the chords it
// hands to the playback engine.
#include "Brevant/leadsheet/QRVArrowsAndBracketsMaster.h"
#include "Brevant/leadsheet/QRVStaffViewWithFunctions.h"
#include "Brevant/leadsheet/QRVStaffViewWithFunctionsDelegate.h"
#include "Brevant/playback/QRVConductor.h"
#include "Chordwell/core/PlatformExtensions.h"
#include "Chordwell/notation/QRVNotaStaff.h"
#include "Platform/audio/SequenceTrack.h"
#include "Platform/graphics/LayerRenderer.h"
#include "Platform/graphics/ShapeLayer.h"
#include "Platform/graphics/TextLayer.h"
#include "common/QtPrinters.h"

#include "ArrowsTestSupport.h"
#include "LayerCollisions.h"
#include "SheetRows.h"
#include "StaffWithFunctionsSupport.h"
#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/slashstaff/SlashStaffTestSupport.h"
#include "common/ReferenceImages.h"

#include <gtest/gtest.h>

using namespace functionsstaff;

namespace {

// Stands in for the staff's delegate and keeps every index the staff asks it to play and show, in
// call order, so a test can check that one tap produced exactly one request.
class RecordingDelegate : public QRVStaffViewWithFunctionsDelegate {
public:
    void playAndShowChord(int index) override { asked.push_back(index); }
    std::vector<int> asked;
};

// The glyph box of the text of the chord at `index` in one of the staff's
// text rows, in the staff's coordinates.
QRectF glyphsOf(const plat::Layer& container, int index)
{
    // Scans only the direct sublayers of one text row. Any sublayer that is not a TextLayer fails
    // the cast and is skipped, and the first text whose "index" value matches wins.
    for (const auto& layer : container.sublayers())
        if (auto text = std::dynamic_pointer_cast<plat::TextLayer>(layer);
            text && text->value(QStringLiteral("index")).toInt() == index) {
            const std::optional<QRectF> box = QRVArrowsAndBracketsMaster::glyphBox(*text);
            // The glyph box is in the text layer's own coordinates. Converting it to the row's
            // superlayer puts it in the staff's coordinates, so it can be compared with the points
            // of the mark paths; a text without a glyph box yields an empty rect.
            return box ? text->convertRectTo(*box, container.superlayer().get()) : QRectF();
        }
    // No text carries that index: the empty rect has zero edges, so a test that compares against
    // its left or right would measure from 0.
    return QRectF();
}

// Keeps the row's texts in sublayer order. Later tests index this vector by chord number, which
// holds only while sublayer order follows chord order; the first test checks that through each
// text's "index" value.
std::vector<std::shared_ptr<plat::TextLayer>> textsOf(const plat::Layer& container)
{
    std::vector<std::shared_ptr<plat::TextLayer>> texts;
    for (const auto& layer : container.sublayers())
        if (auto text = std::dynamic_pointer_cast<plat::TextLayer>(layer))
            texts.push_back(text);
    return texts;
}

// Each test gets a fresh staff in the history panel's setup, with the shared meter reset around
// it.
class StaffWithFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rhythm settings are one shared instance, and a later test sets other meters.
        // Resetting here and in TearDown keeps one test's meter from leaking into the next.
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        staff = historyStaff();
    }
    void TearDown() override { QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0); }
    // Each chord becomes one whole note carrying its three texts and its mark kind.
    void draw(const std::vector<Chord>& chords) { staff->drawPureNoteList(listOf(chords)); }
    // One test replaces this pointer with a larger staff partway through.
    std::shared_ptr<QRVStaffViewWithFunctions> staff;
};

TEST_F(StaffWithFunctions, EveryChordWritesItsThreeRowsAtTheirHeights)
{
    const auto chords = eightChords();
    draw({chords[0], chords[1], chords[2]});
    ASSERT_EQ(staff->notesArray.size(), 3u);
    // With the default 300-point frame, the rows below sit at 0.06·300 = 18, 0.17·300 = 51 and
    // 0.9·300 = 270.
    const double h = staff->frame().height();
    const double ls = staff->lineSpacing();
    struct Row {
        const char* what;
        const plat::Layer& container;
        double y;
        double fontSize;
        QStringList texts;
    };
    // Only the scale row shortens its names here: "Mixolydian" arrives as "Mixo.", while "Dorian"
    // and "Ionian" stay whole.
    const Row rows[] = {
        {"chord symbols", *staff->chordsLayerContainer, 0.06 * h, 2 * ls, {"Dm7", "G7", "C^"}},
        // The scale names shortened as the music master shortens them.
        {"chord-scales", *staff->scaleLayerContainer, 0.17 * h, ls, {"Dorian", "Mixo.", "Ionian"}},
        {"functions", *staff->functionalLayerContainer, 0.9 * h, 2 * ls, {"ii7", "V7", "I^"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto texts = textsOf(row.container);
        ASSERT_EQ(texts.size(), 3u);
        for (size_t i = 0; i < texts.size(); ++i) {
            const auto& note = *staff->notesArray[i];
            EXPECT_DOUBLE_EQ(texts[i]->position().y(), row.y);
            // Every text in every row starts at the same x, two line spacings left of its chord's
            // note point, so the three rows of one chord line up.
            EXPECT_DOUBLE_EQ(texts[i]->position().x(), note.pointForNote.x() - 2 * ls) << "texts start 2 ls left";
            EXPECT_DOUBLE_EQ(texts[i]->fontSize(), row.fontSize);
            EXPECT_EQ(texts[i]->value(QStringLiteral("index")).toInt(), int(i));
            EXPECT_EQ(texts[i]->string(), row.texts[int(i)]);
        }
    }
    // The chords stand left to right, one per whole note.
    EXPECT_LT(staff->notesArray[0]->pointForNote.x(), staff->notesArray[1]->pointForNote.x());
    EXPECT_LT(staff->notesArray[1]->pointForNote.x(), staff->notesArray[2]->pointForNote.x());
}

TEST_F(StaffWithFunctions, OneChordHasNoMark)
{
    // The third chord carries kind 0, but with nothing before it there is nothing to draw a mark
    // from.
    draw({eightChords()[2]});
    EXPECT_EQ(staff->notesArray.size(), 1u);
    EXPECT_EQ(textsOf(*staff->chordsLayerContainer).size(), 1u);
    EXPECT_TRUE(staff->arrowsAndBracketsContainer->path().isEmpty());
    EXPECT_TRUE(staff->dottedArrowsAndBracketsContainer->path().isEmpty());
}

TEST_F(StaffWithFunctions, EachKindGoesToItsLayerWithItsShape)
{
    const auto base = eightChords();
    struct Case {
        qint64 kind;
        bool solid;
        bool dotted;
        const char* shape; // the segment kinds of the mark
    };
    // Kinds 0 to 4 draw a mark, the even kinds on the solid layer and the odd ones on the dotted
    // layer. Kinds 0 and 1 share the curve shape and kinds 2 and 3 the bracket shape; -1, 5 and 9
    // draw nothing on either layer. Each letter stands for one path element.
    const Case cases[] = {
        {0, true, false, "MQMLML"}, // curve, then the two strokes of its head
        {1, false, true, "MQMLML"}, {2, true, false, "MLLL"}, {3, false, true, "MLLL"}, {4, true, false, "MLMLML"},
        {-1, false, false, ""},     {5, false, false, ""},    {9, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Chord second = base[1];
        second.kind = c.kind;
        // Clearing first keeps the previous case's mark out of this case's paths.
        staff->clearStaff();
        draw({base[0], second});
        const QPainterPath solid = staff->arrowsAndBracketsContainer->path();
        const QPainterPath dotted = staff->dottedArrowsAndBracketsContainer->path();
        EXPECT_EQ(!solid.isEmpty(), c.solid);
        EXPECT_EQ(!dotted.isEmpty(), c.dotted);
        std::string kinds;
        // When neither layer is drawn, this reads the empty solid path, so the expected shape is
        // "".
        for (const auto& s : arrowstest::segments(c.solid ? solid : dotted))
            kinds += s.kind;
        EXPECT_EQ(kinds, c.shape);
    }
    // Both layers: 0.32 line spacings wide, the dotted one dashed 2 on 2 off.
    const double ls = staff->lineSpacing();
    EXPECT_DOUBLE_EQ(staff->arrowsAndBracketsContainer->lineWidth(), 0.32 * ls);
    EXPECT_DOUBLE_EQ(staff->dottedArrowsAndBracketsContainer->lineWidth(), 0.32 * ls);
    EXPECT_TRUE(staff->arrowsAndBracketsContainer->lineDashPattern().empty());
    EXPECT_EQ(staff->dottedArrowsAndBracketsContainer->lineDashPattern(), (std::vector<double>{2, 2}));
}

TEST_F(StaffWithFunctions, ACurvedArrowLeavesAfterTheSymbolAndRisesAtMostOnePointSixSpaces)
{
    const auto base = eightChords();
    // Close chords (the curve's own slope decides) and chords far apart on a
    // tall staff (the cap decides).
    for (const double gap : {0.0, 40.0}) {
        SCOPED_TRACE(gap);
        // A wide, tall staff gives the far-apart case room to reach the cap.
        staff = historyStaff(QRectF(0, 0, 3000, 600));
        // Gap 0 leaves the chords close together; 40 line spacings pushes them far enough apart
        // that the cap on the rise applies.
        staff->fixingNoteGapForBarlinesOnEndFactor = gap * staff->lineSpacing();
        Chord second = base[2];
        second.kind = 0;
        draw({base[0], second});
        const double ls = staff->lineSpacing();
        const auto segs = arrowstest::segments(staff->arrowsAndBracketsContainer->path());
        ASSERT_GE(segs.size(), 2u);
        // Element 0 is the move to the start point. Element 1 is the quadratic curve, which
        // carries both the end point and the control point.
        ASSERT_EQ(segs[1].kind, 'Q');
        const QPointF start = segs[0].point;
        const QPointF end = segs[1].point;
        // It leaves a clearance right of the first symbol's glyphs and ends
        // a clearance left of the second's, level with the symbols.
        const QRectF from = glyphsOf(*staff->chordsLayerContainer, 0);
        const QRectF to = glyphsOf(*staff->chordsLayerContainer, 1);
        EXPECT_NEAR(start.x(), from.right() + 0.3 * ls, 1e-6);
        EXPECT_NEAR(end.x(), to.left() - 0.3 * ls, 1e-6);
        EXPECT_GT(start.y(), std::max(from.top(), to.top()));
        EXPECT_LT(start.y(), std::min(from.bottom(), to.bottom()));
        // The rise is how far the control point sits above the start point.
        const double rise = start.y() - segs[1].control.y();
        // For a quadratic curve whose two ends are level, the highest point lies halfway to the
        // control point, at start.y − rise/2. That point must not go above the top of the staff.
        EXPECT_GE(start.y() - rise / 2, 0) << "the bow stays inside the staff";
        EXPECT_GT(rise, 0) << "the curve bows upwards";
        EXPECT_LE(rise, 1.6 * ls + 1e-9);
        // The rise is 0.02·ls for each point of horizontal span, capped at 1.6·ls. For example,
        // with ls = 10: a span of 50 gives min(10, 16) = 10, and a span of 100 gives min(20, 16) =
        // 16.
        EXPECT_NEAR(rise, std::min((end.x() - start.x()) * 0.02 * ls, 1.6 * ls), 1e-6);
        if (gap > 0)
            EXPECT_NEAR(rise, 1.6 * ls, 1e-6) << "far apart, the cap holds";
    }
}

TEST_F(StaffWithFunctions, ABracketHangsUnderTheTwoSymbols)
{
    const auto base = eightChords();
    // Chord 1 carries kind 2, the solid bracket, which draws as a move and three lines.
    draw({base[0], base[1]}); // kind 2
    const double ls = staff->lineSpacing();
    const QPointF a = staff->chordSymbolRightAnchor(*staff->notesArray[0]);
    const QPointF b = staff->chordSymbolCentreAnchor(*staff->notesArray[1]);
    const auto segs = arrowstest::segments(staff->arrowsAndBracketsContainer->path());
    ASSERT_EQ(segs.size(), 4u);
    // Down from under the first symbol, across, up to under the second.
    EXPECT_DOUBLE_EQ(segs[0].point.x(), a.x());
    EXPECT_NEAR(segs[1].point.y(), segs[0].point.y() + 0.6 * ls, 1e-9);
    EXPECT_NEAR(segs[2].point.x(), b.x(), 1e-9);
    EXPECT_DOUBLE_EQ(segs[3].point.x(), b.x());
    EXPECT_DOUBLE_EQ(segs[3].point.y(), segs[0].point.y());
    // Its ends start a clearance under the lower of the two symbols' glyphs.
    const double lowest = std::max(glyphsOf(*staff->chordsLayerContainer, 0).bottom(),
                                   glyphsOf(*staff->chordsLayerContainer, 1).bottom());
    // The bracket starts 0.3 line spacings below the lower of the two glyph boxes, so it clears
    // both symbols.
    EXPECT_NEAR(segs[0].point.y(), lowest + 0.3 * ls, 1e-6);
    EXPECT_LT(a.x(), staff->notesArray[1]->pointForNote.x());
    // The far end lands inside the second chord's text column, which begins two line spacings left
    // of its note.
    EXPECT_GT(b.x(), staff->notesArray[1]->pointForNote.x() - 2 * ls);
}

TEST_F(StaffWithFunctions, MarksNoLongerRunIntoTheChordSymbolsOrTheScaleNames)
{
    // Every kind the staff draws into a chord, among the eight chords and
    // their three rows of text.
    auto chords = eightChords();
    // Overrides the kinds so that all five drawn kinds, solid and dotted, appear on one staff
    // among the three text rows.
    const qint64 kinds[] = {-1, 0, 1, 2, 3, 4, 2, 0};
    for (size_t i = 0; i < chords.size(); ++i)
        chords[i].kind = kinds[i];
    draw(chords);
    ASSERT_FALSE(staff->arrowsAndBracketsContainer->path().isEmpty());
    ASSERT_FALSE(staff->dottedArrowsAndBracketsContainer->path().isEmpty());
    // Sorts each inked layer into a row. The two mark layers are matched by identity and the texts
    // by the row they belong to; every other layer gets no row.
    const auto rowOf = [this](const plat::Layer& layer) -> std::optional<collisions::Row> {
        const plat::Layer* container = layer.superlayer().get();
        if (&layer == staff->arrowsAndBracketsContainer.get() || &layer == staff->dottedArrowsAndBracketsContainer.get())
            return collisions::Row{collisions::rows::marks};
        if (container == staff->chordsLayerContainer.get())
            return collisions::Row{collisions::rows::chord};
        if (container == staff->scaleLayerContainer.get())
            return collisions::Row{collisions::rows::scale};
        if (container == staff->functionalLayerContainer.get())
            return collisions::Row{collisions::rows::function};
        return std::nullopt;
    };
    QStringList found;
    for (const auto& c : collisions::collisionsOf(collisions::inkOf(*staff->layer(), rowOf, staff->lineSpacing() / 4)))
        found << QStringLiteral("%1 \"%2\" runs into %3 \"%4\"")
                     .arg(c.first.row.name, c.first.text, c.second.row.name, c.second.text);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST_F(StaffWithFunctions, HidingArrowsHidesBothLayersAndSurvivesARedraw)
{
    draw(eightChords());
    // The expectations below pin this call: both mark layers and the function row end up hidden,
    // while the chord symbols and scale names stay shown.
    staff->setLayersVisible(false, true, false, true);
    // The redraw rebuilds the texts, so the visibility checks show that hiding is kept across a
    // rebuild.
    staff->draw(staff->bounds());
    EXPECT_TRUE(staff->arrowsAndBracketsContainer->isHidden());
    EXPECT_TRUE(staff->dottedArrowsAndBracketsContainer->isHidden());
    EXPECT_FALSE(staff->scaleLayerContainer->isHidden());
    EXPECT_TRUE(staff->functionalLayerContainer->isHidden());
    EXPECT_FALSE(staff->chordsLayerContainer->isHidden());
    // The redraw rebuilt the texts in the same containers.
    EXPECT_EQ(textsOf(*staff->chordsLayerContainer).size(), 8u);
    EXPECT_EQ(staff->chordsLayerContainer->superlayer(), staff->layer());
}

TEST_F(StaffWithFunctions, ATapOnAnyTextOfAChordSelectsThatChord)
{
    RecordingDelegate delegate;
    // Raw pointer to a stack object: the delegate must outlive every tap made in this test.
    staff->staffWithFunctionsdelegate = &delegate;
    draw(eightChords());
    for (const auto& container :
         {staff->chordsLayerContainer, staff->scaleLayerContainer, staff->functionalLayerContainer}) {
        const auto texts = textsOf(*container);
        ASSERT_EQ(texts.size(), 8u);
        for (const int chord : {0, 5, 7}) {
            delegate.asked.clear();
            // Taps the centre of each text's frame, so a text from any of the three rows selects
            // its chord.
            staff->handleTap(texts[size_t(chord)]->frame().center());
            EXPECT_EQ(delegate.asked, std::vector<int>{chord});
            for (size_t i = 0; i < staff->notesArray.size(); ++i)
                EXPECT_EQ(staff->notesArray[i]->reportInt == 0, int(i) == chord) << "lit: " << i;
        }
    }
    // Beside every text: nothing.
    delegate.asked.clear();
    // A point near the left edge at mid-height, away from every text, must produce no request.
    staff->handleTap(QPointF(3, staff->frame().height() / 2));
    EXPECT_TRUE(delegate.asked.empty());
}

TEST_F(StaffWithFunctions, ATextWhoseChordLeftTheStaffSelectsNothing)
{
    RecordingDelegate delegate;
    staff->staffWithFunctionsdelegate = &delegate;
    draw(eightChords());
    const auto texts = textsOf(*staff->chordsLayerContainer);
    // The notes go (the framework's own removal), the texts stay behind.
    staff->removeAllNotes();
    staff->handleTap(texts[6]->frame().center());
    EXPECT_TRUE(delegate.asked.empty()) << "index 6 is past the staff's notes";
}

TEST_F(StaffWithFunctions, TheMeterComesBackAfterDrawingInFourFour)
{
    auto& rhythm = QRVGlobalRhythmSettings::sharedGlobalRhythmSettings();
    // historyStaff sets overrideTimeSignature, so each meter here is replaced by 4/4 while drawing
    // and must be restored once drawing ends.
    for (const qint64 meter : {0, 1, 3, 5}) {
        SCOPED_TRACE(meter);
        rhythm.setTimeSignatureInt(meter);
        const qint64 before = rhythm.timeSignatureInt();
        staff->clearStaff();
        draw(eightChords());
        EXPECT_EQ(rhythm.timeSignatureInt(), before);
        // Drawn in 4/4: every chord is one whole note, never tied over a bar.
        for (const auto& note : staff->notesArray)
            EXPECT_EQ(note->chordMidiString().isEmpty(), false);
        EXPECT_EQ(staff->curPureNoteList->list.size(), 8u);
        for (const auto& pn : staff->curPureNoteList->list)
            ASSERT_TRUE(pn->fwsl);
        // An empty list too gives the meter back.
        staff->drawPureNoteList(std::make_shared<QRVPureNotesList>(0));
        EXPECT_EQ(rhythm.timeSignatureInt(), before);
    }
}

TEST_F(StaffWithFunctions, AnEmptyListChangesNothing)
{
    draw({eightChords()[0], eightChords()[1]});
    // Keeps the list pointer, so the check below proves the empty list was not adopted in its
    // place.
    const auto kept = staff->curPureNoteList;
    const QPainterPath marks = staff->arrowsAndBracketsContainer->path();
    staff->drawPureNoteList(std::make_shared<QRVPureNotesList>(0));
    EXPECT_EQ(staff->notesArray.size(), 2u);
    EXPECT_EQ(staff->curPureNoteList, kept);
    EXPECT_EQ(textsOf(*staff->chordsLayerContainer).size(), 2u);
    EXPECT_EQ(staff->arrowsAndBracketsContainer->path(), marks);
}

TEST_F(StaffWithFunctions, AfterClearingARedrawShowsOnlyTheEmptyStaff)
{
    draw(eightChords());
    staff->clearStaff();
    // A redraw after clearing must not bring back texts or marks from the old list.
    staff->draw(staff->bounds());
    EXPECT_TRUE(staff->notesArray.empty());
    EXPECT_TRUE(staff->curPureNoteList->list.empty());
    for (const auto& container :
         {staff->chordsLayerContainer, staff->scaleLayerContainer, staff->functionalLayerContainer})
        EXPECT_TRUE(container->sublayers().empty());
    EXPECT_TRUE(staff->arrowsAndBracketsContainer->path().isEmpty());
    EXPECT_TRUE(staff->dottedArrowsAndBracketsContainer->path().isEmpty());
}

// The chords reach the engine as whole notes on the piano track, one index
// event of four beats per chord; the engine is not started.
class StaffWithFunctionsPlayback : public playbacktest::PlaybackFixture { };

TEST_F(StaffWithFunctionsPlayback, PlayStaffLoadsWholeNotesWithAnIndexEveryFourBeats)
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
    auto staff = historyStaff();
    const auto chords = eightChords();
    staff->drawPureNoteList(listOf({chords[0], chords[1], chords[2]}));
    // Loads the tracks only; the sequence stays stopped, so the test can read the loaded data
    // directly.
    staff->playStaff();
    EXPECT_FALSE(conductor->sequenceIsPlaying);

    std::vector<double> indexStarts;
    for (const auto& n : conductor->indexTrack->getMIDINoteData())
        if (n.noteNumber < 3 && n.velocity == 1) {
            indexStarts.push_back(n.position.beats);
            EXPECT_DOUBLE_EQ(n.duration.beats, 4.0);
        }
    ASSERT_EQ(indexStarts.size(), 3u);
    for (size_t i = 1; i < indexStarts.size(); ++i)
        EXPECT_DOUBLE_EQ(indexStarts[i] - indexStarts[i - 1], 4.0);

    // Every note of chord i starts with index event i.
    std::map<double, std::set<int>> starts;
    for (const auto& n : conductor->pianoTrack->getMIDINoteData())
        starts[n.position.beats].insert(n.noteNumber);
    for (const auto& n : conductor->bassTrack->getMIDINoteData())
        starts[n.position.beats].insert(n.noteNumber);
    ASSERT_EQ(starts.size(), 3u);
    size_t i = 0;
    for (const auto& [beat, notes] : starts) {
        EXPECT_DOUBLE_EQ(beat, indexStarts[i]);
        std::set<int> want;
        for (const auto& e : chords[i].notes)
            want.insert(e.midi);
        EXPECT_EQ(notes, want) << "chord " << i;
        ++i;
    }
}

TEST_F(StaffWithFunctionsPlayback, AnEmptyStaffLoadsNothing)
{
    auto staff = historyStaff();
    staff->playStaff();
    std::vector<plat::MidiNoteData> chordsIndexes;
    // Even with this looser filter, an empty staff must load no index event and no piano note.
    for (const auto& n : conductor->indexTrack->getMIDINoteData())
        if (n.velocity == 1 && n.noteNumber < 100)
            chordsIndexes.push_back(n);
    EXPECT_TRUE(chordsIndexes.empty());
    EXPECT_TRUE(conductor->pianoTrack->getMIDINoteData().empty());
}

// Four chords with their rows and a mark of every solid and dotted shape,
// against the committed picture; a missing arrow exceeds the tolerance.
class StaffWithFunctionsRender : public ::testing::Test {
protected:
    // Share of pixels that may differ (rasteriser noise).
    static constexpr double tolerance = 0.0005;
    // Renders the first four chords on an 800 × 300 white staff at scale 1. A non-negative
    // argument sets that chord's kind to -1, which removes the mark drawn into it.
    static QImage render(int missingArrowInto = -1)
    {
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        auto staff = historyStaff(QRectF(0, 0, 800, 300));
        staff->setBackgroundColor(Qt::white);
        auto chords = eightChords();
        chords.resize(4);
        if (missingArrowInto >= 0)
            chords[size_t(missingArrowInto)].kind = -1;
        staff->drawPureNoteList(listOf(chords));
        return plat::LayerRenderer::renderToImage(*staff->layer(), QSize(800, 300), 1.0, Qt::white);
    }
};

TEST_F(StaffWithFunctionsRender, FourChordsMatchTheReference)
{
    referenceimages::matchReference(render(), QStringLiteral("leadsheet"), QStringLiteral("staff-with-functions.png"),
                                    tolerance);
}

TEST_F(StaffWithFunctionsRender, AMissingArrowExceedsTheTolerance)
{
    const QImage reference(testenv::fixturePath(QStringLiteral("leadsheet/staff-with-functions.png")));
    ASSERT_FALSE(reference.isNull());
    // The curved arrow into the third chord, the dotted one into the fourth.
    for (const int missing : {2, 3}) {
        SCOPED_TRACE(missing);
        // Chords 2 and 3 carry kinds 0 and 1, the solid and dotted curves. Each missing curve must
        // change more than 0.0005 of the image, which is 120 of the 240,000 pixels.
        EXPECT_GT(stafftest::compareImages(render(missing), reference).share, tolerance);
    }
}

} // namespace
