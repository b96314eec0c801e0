/*
 * Tests of the cadence arrows drawn on the map. SetUp reads a five-function map from a fixture,
 * then reads three arrows from a cadence fixture against that map, so the arrows' function IDs are
 * resolved by that map and not by the shared one. The tests check each QRVCadenceShape's level,
 * the values read from text, the pair index that cadence(from, to) searches, path geometry and
 * dash pattern, the XML the master prints, and how refreshCadences and highlightCadence show and
 * colour an arrow from the shared settings. One test checks the delivered cadence file against the
 * delivered map, and the last swaps the song-function source and puts the old one back.
 */
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/QRVSongFunctionsSource.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QFile>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

class Cadences : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called only for its side effect: the shared catalogue exists before the map and the
        // cadences are read.
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::makeFromFile(testenv::fixturePath("map/cadence-map.xml"));
        // A fatal assertion in SetUp skips the test body, so a changed fixture fails here instead
        // of letting shape() index past the arrays.
        ASSERT_EQ(map->mapaFunctionDataArray.size(), 5u);
        // The master is given this map, so the function IDs in the cadence file are resolved
        // against the five fixture functions.
        master = QRVCadencesMaster::makeFromFile(testenv::fixturePath("map/cadences-small.xml"), map);
        ASSERT_EQ(master->cadenceSpritesArray.size(), 3u);
    }

    // There is no bounds check, so only indexes 0 to 2 are valid after SetUp's assertion;
    // returning a reference lets a test change the fixture's own shape.
    QRVCadenceShape& shape(size_t index) { return *master->cadenceSpritesArray[index]; }

    std::shared_ptr<QRVMapaDataMaster> map;
    std::shared_ptr<QRVCadencesMaster> master;
};

// Worked: shape 2 joins levels 4 and 8; the higher level is 8, which is clipped to 7.
TEST_F(Cadences, MinimumLevelIsTheHigherFunctionLevelAndAtMostSeven)
{
    // Functions of levels 2 and 4 give 4; levels 8 and 9 keep 7.
    EXPECT_EQ(shape(0).minLevel, 4);
    EXPECT_EQ(shape(1).minLevel, 7);
    EXPECT_EQ(shape(2).minLevel, 7); // levels 4 and 8
}

TEST_F(Cadences, ValuesACadenceLeavesOutKeepThoseOfThePreviousOne)
{
    // "0.5,x": the y that is no number is 0; "0.7" without a comma gives y 0.
    EXPECT_EQ(shape(1).p0, QPointF(0.5, 0));
    // The point is stored in single precision, and 0.7f widened to double is not 0.7, so the
    // expected values are built the same way.
    EXPECT_EQ(shape(1).pf, QPointF(double(0.7f), 0)); // single precision
    EXPECT_EQ(shape(1).cp, QPointF(double(0.2f), double(0.6f)));
    // A dash ID that reads as no number gives 0, which draws as a solid line.
    EXPECT_EQ(shape(1).dashPatternID, 0); // "zz"
    EXPECT_FALSE(shape(1).needsArrow);
    // The pair without "colorGroup" keeps the group of the pair read before it.
    ASSERT_EQ(shape(1).functionIdsPairsArray.size(), 2u);
    EXPECT_EQ(shape(1).functionIdsPairsArray[0].colorGroup, 1);
    EXPECT_EQ(shape(2).functionIdsPairsArray[0].colorGroup, 2);
    // cadenceID numbers the arrows in file order, starting at 0.
    EXPECT_EQ(shape(0).cadenceID, 0);
    EXPECT_EQ(shape(2).cadenceID, 2);
}

TEST_F(Cadences, PairNamingAnIdAboveTheMapsHighestIsSkippedNotIndexed)
{
    // The index has five entries, as many as the map has functions.
    ASSERT_EQ(master->previousFunctionsCadences.size(), 5u);
    // 99 lies above the map's highest ID, so the lookup returns null instead of reading outside
    // the index.
    EXPECT_EQ(master->cadence(3, 99), nullptr);
    // The other pair of that cadence is indexed as usual.
    EXPECT_EQ(master->cadence(2, 3), master->cadenceSpritesArray[1]);
}

TEST_F(Cadences, LookupFindsTheArrowFromThePreviousFunction)
{
    struct Case {
        qint64 from, to;
        int cadence; // -1: none
    };
    // Direction matters: 0→1 finds arrow 0, but 1→0 finds none. One arrow may hold several pairs,
    // since 0→1 and 4→1 both give arrow 0. IDs outside the map, −1 and 7, give none.
    const Case cases[] = {{0, 1, 0}, {4, 1, 0}, {2, 3, 1}, {1, 2, 2}, {1, 0, -1}, {3, 2, -1}, {0, -1, -1}, {0, 7, -1}};
    for (const Case& c : cases) {
        const auto found = master->cadence(c.from, c.to);
        if (c.cadence < 0)
            EXPECT_EQ(found, nullptr) << c.from << " -> " << c.to;
        else
            EXPECT_EQ(found, master->cadenceSpritesArray[size_t(c.cadence)]) << c.from << " -> " << c.to;
    }
    // colorGroup(from, to) gives the group of the matching pair, here 1, and gives −1 when the
    // arrow holds no such pair, as for the reversed 1→4.
    EXPECT_EQ(shape(0).colorGroup(4, 1), 1);
    EXPECT_EQ(shape(0).colorGroup(1, 4), -1);
}

TEST_F(Cadences, DrawingWithZeroSizeRedrawsAtTheSizeUsedLast)
{
    // drawPath takes the image size and scales the arrow's relative points by it.
    shape(0).drawPath(600, 400);
    const QPainterPath first = shape(0).shape->path();
    // With a zero size the path is redrawn at savedSize, the size of the last non-zero call.
    shape(0).drawPath(0, 0);
    EXPECT_EQ(shape(0).savedSize, QSizeF(600, 400));
    EXPECT_EQ(shape(0).shape->path(), first);
    // Worked: (0.1 × 600, 0.5 × 400) gives (60, 200).
    EXPECT_NEAR(first.elementAt(0).x, 60, 1e-4); // p0 (0.1, 0.5)
    EXPECT_NEAR(first.elementAt(0).y, 200, 1e-4);
}

TEST_F(Cadences, NewArrowIsStrokedInTheStandardGreyTwoPointsWide)
{
    // Built with ID 9 and no pairs instead of read from a file, so it shows the constructor's
    // defaults; the fill with alpha 0 leaves only the stroke visible.
    const QRVCadenceShape fresh(9, {});
    EXPECT_EQ(fresh.shape->strokeColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(fresh.shape->lineWidth(), 2.0);
    EXPECT_EQ(fresh.shape->fillColor().alpha(), 0);
}

TEST_F(Cadences, DashPatternsByPatternID)
{
    // Pattern 0 is solid (an empty dash list), 1 dashes 5 on and 3 off, 2 dashes 2 on and 4 off,
    // and 7 draws the same as 2.
    const std::pair<qint64, std::vector<double>> cases[] = {{0, {}}, {1, {5, 3}}, {2, {2, 4}}, {7, {2, 4}}};
    for (const auto& [id, dashes] : cases) {
        shape(0).dashPatternID = id;
        shape(0).drawPath(100, 100);
        EXPECT_EQ(shape(0).shape->lineDashPattern(), dashes) << id;
    }
}

TEST_F(Cadences, ArrowHeadOpensAQuarterTurnBackFromTheEnd)
{
    QRVCadenceShape arrow(0, {});
    arrow.needsArrow = true;
    arrow.p0 = QPointF(0, 0);
    arrow.cp = QPointF(0.5, 0);
    arrow.pf = QPointF(1, 0);
    // On a 100×100 image the curve ends at (100, 0) and points right.
    arrow.drawPath(100, 100);
    const QPainterPath path = arrow.shape->path();
    // move, curve (3 elements), then two strokes from the end point.
    ASSERT_EQ(path.elementCount(), 8);
    // Element 4 starts at the end point. Elements 5 and 7 are the tips of the two strokes, each 10
    // long and π/8 off the reversed direction: x = 100 − 10·cos(π/8) ≈ 90.76 and |y| = 10·sin(π/8)
    // ≈ 3.83, one tip above the line and one below.
    const QPointF head1 = path.elementAt(5);
    const QPointF head2 = path.elementAt(7);
    EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(100, 0));
    EXPECT_NEAR(head1.x(), 100 - 10 * std::cos(M_PI / 8), 1e-9);
    EXPECT_NEAR(head2.x(), 100 - 10 * std::cos(M_PI / 8), 1e-9);
    EXPECT_NEAR(std::abs(head1.y()), 10 * std::sin(M_PI / 8), 1e-9);
    EXPECT_NEAR(head1.y(), -head2.y(), 1e-9);
}

TEST_F(Cadences, BracketHasTicksAtBothEnds)
{
    QRVCadenceShape bracket(0, {});
    bracket.p0 = QPointF(0.1, 0.5);
    bracket.pf = QPointF(0.3, 0.5);
    // Worked: p0 and pf scale to (10, 50) and (30, 50); each end gets a tick 10 up to y 40, and
    // the whole bracket is drawn as one open line of four points.
    bracket.drawPath(100, 100);
    const QPainterPath path = bracket.shape->path();
    ASSERT_EQ(path.elementCount(), 4);
    const QPointF expected[] = {{10, 40}, {10, 50}, {30, 50}, {30, 40}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(path.elementAt(i).x, expected[i].x(), 1e-9) << i;
        EXPECT_NEAR(path.elementAt(i).y, expected[i].y(), 1e-9) << i;
    }
}

TEST_F(Cadences, PrintedXMLReadsBackToTheSameArrows)
{
    // A whole x shows in the printed text that 1 is written as 1.0.
    shape(0).p0 = QPointF(1, 0.5);
    const QString text = master->cadencesXMLText();
    EXPECT_TRUE(text.contains(QStringLiteral("<p0>1.0,0.5</p0>"))) << text.toStdString();
    // The file is written under the test storage root and read back with the same map.
    const QString path = testenv::storageRoot() + QStringLiteral("/printed.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    const auto again = QRVCadencesMaster::makeFromFile(path, map);
    ASSERT_EQ(again->cadenceSpritesArray.size(), master->cadenceSpritesArray.size());
    // Every field read back is compared, shape by shape and pair by pair, in file order.
    for (size_t i = 0; i < again->cadenceSpritesArray.size(); ++i) {
        const QRVCadenceShape& a = *master->cadenceSpritesArray[i];
        const QRVCadenceShape& b = *again->cadenceSpritesArray[i];
        EXPECT_EQ(b.p0, a.p0) << i;
        EXPECT_EQ(b.pf, a.pf) << i;
        EXPECT_EQ(b.cp, a.cp) << i;
        EXPECT_EQ(b.needsArrow, a.needsArrow) << i;
        EXPECT_EQ(b.dashPatternID, a.dashPatternID) << i;
        ASSERT_EQ(b.functionIdsPairsArray.size(), a.functionIdsPairsArray.size()) << i;
        for (size_t p = 0; p < a.functionIdsPairsArray.size(); ++p) {
            EXPECT_EQ(b.functionIdsPairsArray[p].f0OriginalId, a.functionIdsPairsArray[p].f0OriginalId);
            EXPECT_EQ(b.functionIdsPairsArray[p].f1OriginalId, a.functionIdsPairsArray[p].f1OriginalId);
            EXPECT_EQ(b.functionIdsPairsArray[p].colorGroup, a.functionIdsPairsArray[p].colorGroup);
        }
    }
}

TEST_F(Cadences, VisibilityFollowsSettingLevelAndSong)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    auto& sss = QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
    struct Case {
        bool show;
        qint64 level;
        bool hideNotInSong;
        bool editMode;
        bool firstVisible; // cadence 0, level 4, not in a song
    };
    // Shape 0 has minLevel 4, so it is shown at level 4 and hidden at level 3. Turning cadences
    // off hides it. With hideFunctionsNotInProgression on, it is hidden because it is in no song,
    // unless edit mode is on.
    const Case cases[] = {
        {true, 4, false, false, true}, {true, 3, false, false, false}, {false, 7, false, false, false},
        {true, 7, true, false, false}, {true, 7, true, true, true},
    };
    for (const Case& c : cases) {
        gms->showCadencesIsOn = c.show;
        gms->curMapLevel = c.level;
        gms->hideFunctionsNotInProgression = c.hideNotInSong;
        sss.editModeIsOn = c.editMode;
        master->refreshCadences();
        EXPECT_EQ(!shape(0).shape->isHidden(), c.firstVisible)
            << c.show << " " << c.level << " " << c.hideNotInSong << " " << c.editMode;
    }
    // After a refresh the arrow is stroked in the plain cadence colour.
    EXPECT_EQ(shape(0).shape->strokeColor(), QRVAppColors::sharedAppColors().cadenceColor());
}

TEST_F(Cadences, HighlightTakesTheGroupColourOfThePlayedPair)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    gms->showCadencesIsOn = true;
    // cadence(4, 1) is shape 0, whose pair 4→1 has group 1, so the stroke takes that group's
    // colour and the arrow is shown.
    master->highlightCadence(master->cadence(4, 1), 4, 1);
    EXPECT_EQ(shape(0).shape->strokeColor(), colors.cadenceGroupColor()[1]);
    EXPECT_FALSE(shape(0).shape->isHidden());
    // A played pair that is not among the arrow's pairs: the plain colour.
    master->highlightCadence(master->cadenceSpritesArray[0], 2, 4);
    EXPECT_EQ(shape(0).shape->strokeColor(), colors.cadenceColor());
    // lastCadenceHighlighted keeps the arrow passed in, which a later highlight goes back to.
    EXPECT_EQ(master->lastCadenceHighlighted, master->cadenceSpritesArray[0]);
}

TEST_F(Cadences, HighlightWithCadencesOffShowsTheArrowUntilTheNextHighlight)
{
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->showCadencesIsOn = false;
    gms->curMapLevel = 7;
    // This refresh hides shape 0 even though level 7 allows it, so from here only the highlight
    // decides whether it is visible.
    master->refreshCadences();
    ASSERT_TRUE(shape(0).shape->isHidden());
    master->highlightCadence(master->cadence(0, 1), 0, 1);
    EXPECT_FALSE(shape(0).shape->isHidden());
    // Highlighting no arrow undoes the last highlight: with cadences off, shape 0 is hidden again.
    master->highlightCadence(nullptr, 1, 2);
    EXPECT_TRUE(shape(0).shape->isHidden());
    // With cadences on, the earlier arrow goes back to the plain colour, shown.
    gms->showCadencesIsOn = true;
    master->highlightCadence(master->cadence(2, 3), 2, 3);
    master->highlightCadence(master->cadence(0, 1), 0, 1);
    // Shape 1 was highlighted before shape 0, and the new highlight puts it back as a plain arrow.
    EXPECT_FALSE(shape(1).shape->isHidden());
    EXPECT_EQ(shape(1).shape->strokeColor(), QRVAppColors::sharedAppColors().cadenceColor());
}

TEST(DeliveredCadences, EveryArrowJoinsFunctionsOfTheMapInsideTheImage)
{
    // The catalogue is touched first, as in SetUp, before the shared masters are built.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    const auto& master = QRVCadencesMaster::sharedCadencesMaster();
    const auto& map = QRVMapaDataMaster::sharedMapaDataMaster();
    // This test checks the delivered files, not the fixtures, starting with at least 40 arrows.
    ASSERT_GE(master->cadenceSpritesArray.size(), 40u);
    size_t pairs = 0;
    for (const auto& cadence : master->cadenceSpritesArray) {
        // Points are fractions of the map image, from 0 to 1 on both axes, which is how drawPath
        // scales them.
        for (const QPointF& p : {cadence->p0, cadence->pf, cadence->cp}) {
            EXPECT_GE(p.x(), 0.0);
            EXPECT_LE(p.x(), 1.0);
            EXPECT_GE(p.y(), 0.0);
            EXPECT_LE(p.y(), 1.0);
        }
        EXPECT_LE(cadence->minLevel, 7);
        EXPECT_GE(cadence->minLevel, 1);
        for (const QRVFunctionPair& pair : cadence->functionIdsPairsArray) {
            EXPECT_TRUE(map->functionOriginalIDToIndexInDataDict.contains(pair.f0OriginalId));
            EXPECT_TRUE(map->functionOriginalIDToIndexInDataDict.contains(pair.f1OriginalId));
            EXPECT_GE(pair.colorGroup, 0);
            EXPECT_LE(pair.colorGroup, 2);
            // Every pair is found again through the index.
            EXPECT_NE(master->cadence(pair.f0OriginalId, pair.f1OriginalId), nullptr);
            ++pairs;
        }
    }
    EXPECT_GE(pairs, 40u);
    // The map numbers its functions 0, 1, 2 ... in file order, so original
    // IDs and map indexes agree.
    for (size_t i = 0; i < map->mapaFunctionDataArray.size(); ++i)
        EXPECT_EQ(map->mapaFunctionDataArray[i].originalID, qint64(i));
}

} // namespace

// The map learns the song's played functions through the source the song
// manager hands down: consecutive functions mark the arrow that joins them,
// no song leaves the marks as they were, a song with nothing to walk clears
// them.
TEST_F(Cadences, MarksTheArrowsBetweenTheSongSourcesConsecutiveFunctions)
{
    // A local source whose answer each step sets: nullopt means no song, and an empty vector means
    // a song with nothing played.
    struct Source : QRVSongFunctionsSource {
        std::optional<std::vector<qint64>> ids;
        std::optional<std::vector<qint64>> playedFunctionIDs() override { return ids; }
    } source;
    // Returns the source it replaces, which is kept so it can be restored at the end.
    QRVSongFunctionsSource* const songManager = QRVCadencesMaster::setSongFunctionsSource(&source);
    // Takes a snapshot of isInCurrentProgression for the three arrows, in array order.
    const auto marked = [this] {
        std::vector<bool> flags;
        for (const auto& cadence : master->cadenceSpritesArray)
            flags.push_back(cadence->isInCurrentProgression);
        return flags;
    };
    source.ids = std::vector<qint64>{0, 1, 4};
    master->markCadencesInProgression();
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false})); // 0-1; no arrow joins 1-4
    // Marks are replaced on each call, not added to: arrow 0, marked by the previous call, is off
    // after this one.
    source.ids = std::vector<qint64>{2, 3, 1, 2};
    master->markCadencesInProgression();
    EXPECT_EQ(marked(), (std::vector<bool>{false, true, true})); // 2-3 and 1-2; 3-1 has none
    source.ids = std::nullopt;
    master->markCadencesInProgression();
    EXPECT_EQ(marked(), (std::vector<bool>{false, true, true}));
    source.ids = std::vector<qint64>{};
    master->markCadencesInProgression();
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, false}));
    // The song manager answers again for the tests after this one.
    QRVCadencesMaster::setSongFunctionsSource(songManager);
}
