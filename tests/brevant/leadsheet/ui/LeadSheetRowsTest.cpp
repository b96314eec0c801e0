// The upper-structure triads and the guitar shapes the lead sheet chooses
// for its chords: the fret walk from shape to shape, edit mode, diagrams
// missing or short shapes, and the upper-structure preferences.
#include "Brevant/settings/QRVUSTGlobalPreferences.h"
#include "Brevant/instruments/QRVGuitarChord.h"
#include "Brevant/leadsheet/QRVGuitarShapeSource.h"

#include "LeadSheetTestSupport.h"

namespace {

// Shapes of a chosen root string; records what was asked.
class FixtureShapes : public QRVGuitarShapeSource {
public:
    // One request to the shape source: random is true for randomShape and false for closestShape,
    // and previous is -1 for random requests because they get no previous fret.
    struct Call {
        bool random;
        qint64 pair, root, previous;
    };
    // Appended in call order, so index 0 is the first chord laid out; each test clears it before
    // the layout it checks.
    std::vector<Call> calls;
    // Written into every returned shape's cuerdaRoot; the fret-walk cases switch it between 6 and
    // 5 to change which string the previous root is measured on.
    qint64 rootString = 6;
    // How many string entries each returned shape carries; below 6 it tests that the view pads the
    // diagram.
    size_t strings = 6;
    // When set, both lookups return std::nullopt, as a source with no shape for the chord would.
    bool none = false;

    std::optional<QRVGuitarChordData> randomShape(qint64 pair, qint64 root) override
    {
        calls.push_back({true, pair, root, -1});
        return shape();
    }
    std::optional<QRVGuitarChordData> closestShape(qint64 pair, qint64 root, qint64 previous) override
    {
        calls.push_back({false, pair, root, previous});
        return shape();
    }
    // Builds the one shape both lookups return: originalID 77 lets tests see that a diagram took
    // this shape, and every string sits on relative fret 2.
    std::optional<QRVGuitarChordData> shape() const
    {
        if (none)
            return std::nullopt;
        QRVGuitarChordData s = QRVGuitarChordData::defaultShape();
        s.cuerdaRoot = rootString;
        s.originalID = 77;
        s.noteDataArray.resize(strings);
        for (auto& string : s.noteDataArray)
            string.relativeFretNum = 2;
        return s;
    }
};

class LeadSheetRowsTest : public LeadSheetFixture {
protected:
    // The source is installed through a static setter on the view class, so every view asks this
    // fixture until TearDown removes it.
    void SetUp() override
    {
        LeadSheetFixture::SetUp();
        shapes = std::make_shared<FixtureShapes>();
        QRVSlashMultiStaffView::setGuitarShapeSource(shapes);
        prefs().showUsts = true;
        setAllKinds(true);
    }
    void TearDown() override
    {
        QRVSlashMultiStaffView::setGuitarShapeSource(nullptr);
        // The preferences are a shared singleton, so a default-constructed copy is assigned back
        // to keep one test's switches out of the next.
        prefs() = QRVUSTGlobalPreferences();
        LeadSheetFixture::TearDown();
    }
    static QRVUSTGlobalPreferences& prefs() { return QRVUSTGlobalPreferences::sharedUSTGlobalPreferences(); }
    static void setAllKinds(bool on)
    {
        QRVUSTGlobalPreferences& p = prefs();
        // Chained assignment turns all six triad kinds on or off together.
        p.majorUstOn = p.minorUstOn = p.augmentedUstOn = p.quartal47UstOn = p.quartalmaj74UstOn = p.quartalmaj7S4UstOn =
            on;
    }
    // The slash notes holding chords, in order.
    std::vector<std::shared_ptr<QRVSlashNotaStaff>> chordNotes() const
    {
        std::vector<std::shared_ptr<QRVSlashNotaStaff>> notes;
        for (const auto& note : view->notesArray)
            if (note->functionWI)
                notes.push_back(note);
        return notes;
    }
    std::shared_ptr<FixtureShapes> shapes;
};

} // namespace

TEST_F(LeadSheetRowsTest, TheNextShapeIsChosenNearTheFretOfThePreviousRoot)
{
    // Root string 6 is E: G lies on fret 3, E on the open string (fret 12),
    // F on fret 1; on string 5 (A) C lies on fret 3.
    const struct {
        qint64 rootString, root, fret;
    } cases[] = {{6, 7, 3}, {6, 4, 12}, {6, 5, 1}, {5, 0, 3}, {5, 9, 12}};
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    auto notes = chordNotes();
    ASSERT_GE(notes.size(), 3u);
    // Per case only the first chord's root and root string change; e.g. {6, 5, 1} makes the second
    // chord's closestShape get previous fret 1.
    for (const auto& c : cases) {
        shapes->calls.clear();
        shapes->rootString = c.rootString;
        notes[0]->functionWI->myRoot = c.root;
        view->layoutGuitarChords();
        // One request per chord note: random for the first, closest for every later one.
        ASSERT_EQ(shapes->calls.size(), notes.size());
        EXPECT_TRUE(shapes->calls[0].random) << "the first chord's shape is random";
        EXPECT_EQ(shapes->calls[0].pair, notes[0]->functionWI->activePair().catMID);
        EXPECT_FALSE(shapes->calls[1].random);
        EXPECT_EQ(shapes->calls[1].previous, c.fret) << "root " << c.root << " on string " << c.rootString;
        EXPECT_EQ(shapes->calls[1].root, notes[1]->functionWI->myRoot);
    }
    // The diagrams hold the shape and the root.
    const QRVGuitarChordDots& dots = notes[1]->guitarChord->guitarDots;
    // The diagram keeps the fixture's id 77, its root and the fret 2 that shape() put on each
    // string.
    EXPECT_EQ(dots.guitarChordData.originalID, 77);
    EXPECT_EQ(dots.curRootMidi, notes[1]->functionWI->myRoot);
    EXPECT_EQ(dots.dotsArray[0].notaData.relativeFretNum, 2);
}

TEST_F(LeadSheetRowsTest, ANoteWithoutDiagramStillMovesTheFretOn)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    auto notes = chordNotes();
    // Root 7 on string 6 gives fret 3, as in the cases above; with the first diagram removed, the
    // second chord must still get previous 3.
    notes[0]->functionWI->myRoot = 7;
    notes[0]->guitarChord.reset();
    shapes->calls.clear();
    view->layoutGuitarChords();
    ASSERT_GE(shapes->calls.size(), 2u);
    EXPECT_EQ(shapes->calls[1].previous, 3);
}

TEST_F(LeadSheetRowsTest, EditModeKeepsTheShapes)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    const auto notes = chordNotes();
    const qint64 before = notes[0]->guitarChord->guitarDots.guitarChordData.originalID;
    shapes->calls.clear();
    // In edit mode layoutGuitarChords asks the source nothing and the diagram keeps its earlier
    // shape.
    settings().editModeIsOn = true;
    view->layoutGuitarChords();
    EXPECT_TRUE(shapes->calls.empty());
    EXPECT_EQ(notes[0]->guitarChord->guitarDots.guitarChordData.originalID, before);
}

TEST_F(LeadSheetRowsTest, AShortShapeIsPaddedWithStringsNotPlayed)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    // The source now returns four strings; the diagram must still hold six, with strings 5 and 6
    // at fret 0.
    shapes->strings = 4;
    view->layoutGuitarChords();
    const QRVGuitarChordDots& dots = chordNotes()[0]->guitarChord->guitarDots;
    ASSERT_EQ(dots.guitarChordData.noteDataArray.size(), 6u);
    for (size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(dots.dotsArray[j].notaData.relativeFretNum, j < 4 ? 2 : 0) << j;
        if (j >= 4)
            EXPECT_EQ(dots.dotsArray[j].notaData.cuerdaNum, qint64(j + 1));
    }
}

TEST_F(LeadSheetRowsTest, WithoutShapesTheDiagramsStayAsTheyAre)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    const auto notes = chordNotes();
    for (const auto& note : notes)
        note->guitarChord->guitarDots.guitarChordData.originalID = -5;
    shapes->none = true;
    shapes->calls.clear();
    view->layoutGuitarChords();
    EXPECT_EQ(shapes->calls.size(), notes.size());
    // No shape was found for the first chord, so the next request is random again rather than
    // closest.
    EXPECT_TRUE(shapes->calls[1].random) << "no shape yet: still the first";
    // With no source at all, layout must leave the marked diagrams untouched.
    QRVSlashMultiStaffView::setGuitarShapeSource(nullptr);
    view->layoutGuitarChords();
    for (const auto& note : notes)
        EXPECT_EQ(note->guitarChord->guitarDots.guitarChordData.originalID, -5);
}

TEST_F(LeadSheetRowsTest, EveryRedrawThatLaysNotesOutChoosesTheShapesAgain)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    const size_t chords = chordNotes().size();
    settings().showGuitarChords = true;
    const struct {
        bool layoutNotes, showGuitar, editMode;
        size_t randomCalls;
    } cases[] = {{true, true, false, 1}, {false, true, false, 0}, {true, false, false, 0}, {true, true, true, 0}};
    for (const auto& c : cases) {
        shapes->calls.clear();
        settings().showGuitarChords = c.showGuitar;
        settings().editModeIsOn = c.editMode;
        view->redrawScore(false, c.layoutNotes, true);
        const auto randoms =
            std::count_if(shapes->calls.begin(), shapes->calls.end(), [](const auto& call) { return call.random; });
        EXPECT_EQ(size_t(randoms), c.randomCalls);
        EXPECT_EQ(shapes->calls.size(), c.randomCalls ? chords : 0u);
    }
}

TEST_F(LeadSheetRowsTest, UpperStructuresFollowThePreferences)
{
    ASSERT_NE(loadFixture(QStringLiteral("LeadSheetJazzBlues01")), nullptr);
    const auto notes = chordNotes();
    // With every kind on, the blues gives at least one chord a triad; that count is the baseline
    // below.
    view->chooseUpperStructures();
    const auto withTriad =
        std::count_if(notes.begin(), notes.end(), [](const auto& n) { return n->functionWI->curUst.has_value(); });
    EXPECT_GT(withTriad, 0) << "the blues' chords offer triads";
    // Off in the preferences: a redraw that lays notes out keeps the last
    // triads, and so does a redraw that does not.
    setAllKinds(false);
    prefs().showUsts = false;
    // Upper structures hidden: this redraw lays notes out but must keep the earlier triads.
    view->redrawScore(false, true, true);
    prefs().showUsts = true;
    // Shown again, but neither this redraw nor the next, whose last argument is false, may change
    // the triads.
    view->redrawScore(false, false, true);
    view->redrawScore(false, true, false);
    EXPECT_EQ(
        std::count_if(notes.begin(), notes.end(), [](const auto& n) { return n->functionWI->curUst.has_value(); }),
        withTriad);
    // A pair that offers no triad of the enabled kinds: none.
    view->redrawScore(false, true, true);
    for (const auto& note : notes)
        EXPECT_FALSE(note->functionWI->curUst.has_value());
}
