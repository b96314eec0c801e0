/*
 * Tests the pair-selector sheet that the map screen opens for a right-clicked function. SetUp
 * rewrites function 3 of the shared map to four pairs and records it as the last function
 * right-clicked. Each test then opens the sheet through its appearance transitions, reads the
 * listed rows and the marked row, and closes it. RecordingScreen collects whatever the sheet
 * delivers through applyPairSelection. KeepFunction snapshots the function and the global jazz
 * flag beforehand and writes them back when it is destroyed.
 */
#include "Brevant/map/QRVMapChordPlayedDelegate.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVPairSelectorViewController.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/graphics/SystemColors.h"
#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Only applyPairSelection records anything, so a test can count exactly the selections the sheet
// delivered on closing.
class RecordingScreen : public QRVMapChordPlayedDelegate {
public:
    void mapChordPlayed(qint64) override { }
    void showPairSelector(qint64) override { }
    void applyPairSelection(qint64 functionIndex, qint64 pairIndex) override
    {
        // Calls are appended in order, so an empty vector means the sheet applied nothing.
        reports.emplace_back(functionIndex, pairIndex);
    }
    std::vector<std::pair<qint64, qint64>> reports;
};

// A function of the shared map with its pairs, current pair and the jazz
// setting as a test found them, put back when it ends: the map's later
// renders in the same process show the delivered pairs.
class KeepFunction {
public:
    // The snapshot is taken here, so the object has to be built before the test changes the
    // function; SetUp builds it before removeAllPairs.
    explicit KeepFunction(const std::shared_ptr<QRVSimpleFunction>& function)
        : function(function)
        , pairs(function->storedFunction->pairs)
        , symbols(function->storedFunction->pairFunctionalSymbols)
        , defaultPair(function->storedFunction->defaultPairIndexInMyPairs)
        , current(function->curPairIndex)
        , jazz(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isJazzOn)
    {
    }
    // Writes back every saved field, including the process-wide isJazzOn, which is not part of the
    // function.
    ~KeepFunction()
    {
        auto& stored = *function->storedFunction;
        stored.pairs = pairs;
        stored.pairFunctionalSymbols = symbols;
        stored.defaultPairIndexInMyPairs = defaultPair;
        function->curPairIndex = current;
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isJazzOn = jazz;
    }
    KeepFunction(const KeepFunction&) = delete;
    KeepFunction& operator=(const KeepFunction&) = delete;

private:
    // Holding the shared pointer keeps the function alive until the destructor has restored it.
    std::shared_ptr<QRVSimpleFunction> function;
    std::vector<QRVStoredStructureChordPairOnMap> pairs;
    std::vector<storedFunctionalChordSymbols> symbols;
    qint64 defaultPair;
    qint64 current;
    bool jazz;
};

// A map function of the shared map with four pairs, the second not offered
// and the fourth its default.
class PairSelector : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called only for its side effect, so the shared catalogue exists before the map data
        // master is reached.
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        function = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray[functionIndex];
        // Made before the pairs are rewritten, so the snapshot holds the map's own pairs and not
        // the test ones.
        kept = std::make_unique<KeepFunction>(function);
        auto& stored = *function->storedFunction;
        // The pairs below get indices 0 to 3. The third argument is false only for pair 1 (the one
        // not offered), and the fourth is true only for pair 3 (the default). So the listed rows
        // are pairs 0, 2 and 3, and row 1 stands for pair 2.
        stored.removeAllPairs();
        stored.addPair(1, 77, true, false);
        stored.addPair(2, 69, false, false);
        stored.addPair(6, 53, true, false);
        stored.addPair(1, 77, true, true);
        // The sheet is given its function only through this status field, so it has to be set
        // before open().
        QRVStatusMaster::sharedStatusMaster().lastSimpleFunctionIndexRightClickedOnMap = functionIndex;
    }

    // The sheet as the map screen opens it, closed again by the user.
    std::unique_ptr<QRVPairSelectorViewController> open()
    {
        auto sheet = std::make_unique<QRVPairSelectorViewController>();
        // Set before the view loads, so the closing transition has a delegate to report to.
        sheet->functionChangeDelegate = &screen;
        sheet->loadViewIfNeeded();
        sheet->beginAppearanceTransition(true, false);
        sheet->endAppearanceTransition();
        return sheet;
    }
    void close(QRVPairSelectorViewController& sheet)
    {
        sheet.beginAppearanceTransition(false, false);
        sheet.endAppearanceTransition();
        // Lets any work queued by the closing transition run before the test reads screen.reports.
        QCoreApplication::processEvents();
    }

    // Resetting here restores the shared function while the fixture's other members still exist.
    void TearDown() override { kept.reset(); }

    const qint64 functionIndex = 3;
    std::shared_ptr<QRVSimpleFunction> function;
    std::unique_ptr<KeepFunction> kept;
    RecordingScreen screen;
};

// With current pair 2, the listed pairs are 0, 2 and 3, and the marked row is 1. Closing without
// touching a row still delivers pair 2 for function 3.
TEST_F(PairSelector, IncludedPairsAreListedAndTheCurrentOneIsMarked)
{
    function->curPairIndex = 2;
    auto sheet = open();
    ASSERT_EQ(sheet->pairsList.size(), 3u);
    EXPECT_EQ(sheet->pairsList[0].second, 0);
    EXPECT_EQ(sheet->pairsList[1].second, 2);
    EXPECT_EQ(sheet->pairsList[2].second, 3);
    // selectedPair is a row index (1), not the pair index (2) it stands for.
    EXPECT_EQ(sheet->selectedPair, 1);
    EXPECT_EQ(sheet->shownSelectedRow(), 1);
    ASSERT_EQ(sheet->tabla->numberOfRows(), 3);
    // The default pair's row begins with "•", every other with a space.
    EXPECT_TRUE(sheet->pairsList[2].first.startsWith(QStringLiteral("• ")));
    EXPECT_TRUE(sheet->pairsList[0].first.startsWith(QLatin1Char(' ')));
    // " " + root in the key + chord + "  - " + scale name.
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const auto& pair = function->storedFunction->pairs[0].pair();
    EXPECT_EQ(sheet->pairsList[0].first,
              QStringLiteral(" ") + function->rootName(gms->rootMod12(), gms->rootAccID(), gms->simpleAccidentals()) +
                  pair.chordSymbolNormalText + QStringLiteral("  - ") + pair.name);
    close(*sheet);
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(screen.reports[0], std::make_pair(functionIndex, qint64(2)));
}

TEST_F(PairSelector, TheListIsFramedInTheStandardLightGrey)
{
    auto sheet = open();
    ASSERT_NE(sheet->containerView, nullptr);
    EXPECT_EQ(sheet->containerView->styleSheet(),
              QStringLiteral("#containerView { border: 0.8px solid %1; }").arg(plat::SystemColors::lightGray().name()));
    close(*sheet);
}

// Touching row 2 and then row 1 leaves row 1 marked, which stands for pair 2. Only that pair is
// reported, and only once, at closing.
TEST_F(PairSelector, MarkingRowsInTurnKeepsTheLast)
{
    function->curPairIndex = 0;
    auto sheet = open();
    sheet->selectRow(2);
    sheet->selectRow(1);
    close(*sheet);
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(screen.reports[0].second, 2);
}

// Pair 1 is left out of the list. Row 0 is shown marked, but selectedPair stays -1, so the first
// close reports nothing.
TEST_F(PairSelector, ACurrentPairNotListedShowsRowZeroButClosingChangesNothing)
{
    function->curPairIndex = 1; // not included
    auto sheet = open();
    EXPECT_EQ(sheet->shownSelectedRow(), 0);
    EXPECT_EQ(sheet->selectedPair, -1);
    close(*sheet);
    EXPECT_TRUE(screen.reports.empty());
    // Touching row 0 and closing applies that row's pair.
    auto again = open();
    again->selectRow(0);
    close(*again);
    ASSERT_EQ(screen.reports.size(), 1u);
    EXPECT_EQ(screen.reports[0].second, 0);
}

// With the only pair left out, the list is empty, no row is shown, and selecting row 0 has no
// effect.
TEST_F(PairSelector, AFunctionWithNoIncludedPairShowsAnEmptyListAndClosingChangesNothing)
{
    auto& stored = *function->storedFunction;
    stored.removeAllPairs();
    stored.addPair(1, 77, false, true);
    function->curPairIndex = 0;
    auto sheet = open();
    EXPECT_TRUE(sheet->pairsList.empty());
    EXPECT_EQ(sheet->shownSelectedRow(), -1);
    EXPECT_EQ(sheet->tabla->numberOfRows(), 0);
    sheet->selectRow(0); // no row to touch
    close(*sheet);
    EXPECT_TRUE(screen.reports.empty());
}

// Function 74's name depends on the jazz flag. With jazz on it uses the pair's normal chord
// symbol; with it off it uses chordSymbolForAugemntedSixth, which the last check shows to be
// different text.
TEST_F(PairSelector, TheAugmentedSixthFunctionShowsItsNamesWithoutJazz)
{
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    ASSERT_GT(functions.size(), 74u);
    const auto& sixth = functions[74];
    ASSERT_EQ(sixth->storedFunction->sMFunction.originalID, 74);
    // Declared before isJazzOn is changed, so both the pairs and the flag are put back when the
    // test ends.
    const KeepFunction keep(sixth);
    sixth->storedFunction->removeAllPairs();
    sixth->storedFunction->addPair(1, 77, true, true);
    const auto& p = sixth->storedFunction->pairs[0];
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->isJazzOn = true;
    EXPECT_TRUE(QRVPairSelectorViewController::rowText(p, *sixth).contains(p.pair().chordSymbolNormalText + "  - "));
    gms->isJazzOn = false;
    EXPECT_TRUE(QRVPairSelectorViewController::rowText(p, *sixth).contains(p.chordSymbolForAugemntedSixth()));
    EXPECT_NE(p.chordSymbolForAugemntedSixth(), p.pair().chordSymbolNormalText);
}

} // namespace
