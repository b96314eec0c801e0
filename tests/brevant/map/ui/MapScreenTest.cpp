/*
 * Drives the map panel in a window of its own through clicks, long presses, resizes, level, map
 * and key changes. It checks the label layers, the playing sprite, the cadence highlight, the pair
 * selector and the shared status singletons. Each test gets a new conductor with an in-process
 * MIDI back end, made the shared one, and a manual animation clock, so slides move only when time
 * is advanced. Level, inversion and cadence settings are also reset. The inversions panel is
 * replaced by a recorder through a lookup hook. TearDown destroys the screen first, then undoes
 * the hook, the conductor and the clock.
 */
#include "Brevant/map/QRVBRVColorMaster.h"
#include "Brevant/map/QRVCadencesMaster.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/map/ui/QRVPairSelectorViewController.h"
#include "Brevant/map/QRVShowInversionChangesDelegate.h"
#include "Brevant/playback/QRVConductor.h"
#include "Brevant/settings/QRVCondutorGlobalSettings.h"
#include "Brevant/songs/QRVStatusMaster.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/audio/InProcessMidiBackEnd.h"
#include "Platform/audio/SoundEngine.h"
#include "Platform/graphics/AnimationClock.h"
#include "common/QtPrinters.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include "MapKeyGuard.h"

#include <gtest/gtest.h>

namespace {

// Takes the inversions panel's place: each bass the screen reports is appended, so a test can
// check both how many reports came and which basses they were.
class RecordingInversions : public QRVShowInversionChangesDelegate {
public:
    void updateInversionButtons(qint64 bassMidi) override { basses.push_back(bassMidi); }
    std::vector<qint64> basses;
};

// The map panel on its own, in a window of its own, with a silent sound
// engine.
class MapScreen : public ::testing::Test {
protected:
    // As the first member it is built before SetUp changes anything and destroyed after TearDown
    // and the other members, putting back any key a test changed.
    const MapKeyGuard keyGuard;
    void SetUp() override
    {
        qputenv("BREVANT_AUDIO_DRIVER", "none");
        // With the clock manual, animations do not advance on real time; tests move them with
        // advance().
        plat::AnimationClock::shared().setManual(true);
        QRVCondutorGlobalSettings::resetShared();
        // Settings start from their reset state with rolled chords off, whatever an earlier test
        // in the process set.
        QRVCondutorGlobalSettings::shared().rollChordsEnabled = false;
        // The fixture keeps the conductor and also makes it the shared one, so the screen built
        // below uses it and TearDown can stop its sound engine.
        conductor = std::make_shared<QRVConductor>(std::make_unique<plat::InProcessMidiBackEnd>());
        QRVConductor::setShared(conductor);
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
        gms->curMapLevel = 7;
        gms->curInversion = 0;
        gms->showCadencesIsOn = true;
        // The cadence highlighted by an earlier test of the same process is
        // not this screen's.
        QRVCadencesMaster::sharedCadencesMaster()->lastCadenceHighlighted.reset();
        // The lookup hands out the fixture's recorder and captures this, so TearDown clears it
        // before the fixture is gone.
        QRVMapaViewController::inversionsPanelLookup() = [this] { return &inversions; };
        screen = std::make_unique<QRVMapaViewController>();
        screen->resize(800, 500);
        screen->show();
        // Events from resize and show are handled before the map view is read; the assertion stops
        // the test if no view exists.
        QCoreApplication::processEvents();
        ASSERT_TRUE(screen->mapaImageView);
        view = screen->mapaImageView;
    }
    void TearDown() override
    {
        // The screen is destroyed before the hook, the shared conductor and the clock it was built
        // with are reset.
        screen.reset();
        QRVMapaViewController::inversionsPanelLookup() = nullptr;
        conductor->soundEngine().stop();
        QRVConductor::setShared(nullptr);
        plat::AnimationClock::shared().setManual(false);
    }

    // The centre of a label in the map view's widget coordinates.
    QPoint labelCentre(qint64 index) const
    {
        const QRectF frame = view->mapChordLayersArray[size_t(index)].labelFrameInImage();
        // The frame is in image coordinates; multiplying by the view's zoom gives widget
        // coordinates, so a centre at (400, 300) with zoom 0.5 becomes (200, 150).
        return (frame.center() * view->zoomScale()).toPoint();
    }
    void click(qint64 index)
    {
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, labelCentre(index));
        // Events are processed after the click, so work it queued on the event loop has run before
        // the checks.
        QCoreApplication::processEvents();
    }

    std::shared_ptr<QRVConductor> conductor;
    std::shared_ptr<QRVGlobalMusicSettings> gms;
    RecordingInversions inversions;
    std::unique_ptr<QRVMapaViewController> screen;
    QRVMapImageView* view = nullptr;
};

TEST_F(MapScreen, AClickOnALabelMovesTheSpriteAndPlaysTheVoicedChord)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.lastFunctionIndexPlayed = -1;
    const qint64 dominant = 3; // V, on the first level
    ASSERT_FALSE(view->mapChordLayersArray[dominant].containerLayer->isHidden());
    click(dominant);
    // The sprite slides over (moving sprite is on) and sits on the label.
    plat::AnimationClock::shared().advance(0.0);
    plat::AnimationClock::shared().advance(1.0);
    const QRectF label = view->mapChordLayersArray[dominant].labelFrameInImage();
    const auto& sprite = view->playingSprite->circleLayer;
    // Half the circle path's width is added to the sprite's x position to compare the sprite's
    // centre with the label's centre.
    const double side = sprite->path().boundingRect().width();
    EXPECT_NEAR(sprite->position().x() + side / 2, label.center().x(), 1e-6);
    EXPECT_GT(sprite->opacity(), 0.0);
    EXPECT_EQ(status.lastFunctionIndexPlayed, dominant);
    // One main-queue turn later the chord has sounded: the status holds it.
    EXPECT_FALSE(status.lastChordPlayed.midiString().isEmpty());
    // One click must give exactly one bass report.
    ASSERT_EQ(inversions.basses.size(), 1u);
    EXPECT_EQ(inversions.basses[0], 7); // G in C major
}

TEST_F(MapScreen, TwoClicksAlongACadenceHighlightIt)
{
    QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed = -1;
    const auto& cadences = QRVCadencesMaster::sharedCadencesMaster();
    click(3); // V
    EXPECT_EQ(cadences->lastCadenceHighlighted, nullptr);
    click(0); // I
    const auto cadence = cadences->cadence(3, 0);
    ASSERT_NE(cadence, nullptr);
    EXPECT_EQ(cadences->lastCadenceHighlighted, cadence);
    EXPECT_FALSE(cadence->shape->isHidden());
    EXPECT_EQ(cadence->shape->strokeColor(),
              QRVAppColors::sharedAppColors().cadenceGroupColor()[size_t(cadence->colorGroup(3, 0))]);
}

TEST_F(MapScreen, AClickAwayFromEveryLabelChangesNothing)
{
    QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed = 4;
    // A point two pixels from the bottom-left corner must hit no label: the last-played index
    // stays 4 and no bass is reported.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(2, view->height() - 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed, 4);
    EXPECT_TRUE(inversions.basses.empty());
}

TEST_F(MapScreen, AFixedInversionIsTakenOverUnlessThePedalIsOn)
{
    // Function 16 (the Neapolitan) is written in first inversion.
    const auto& f = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray[16];
    ASSERT_EQ(f->storedFunction->sMFunction.inversionPermited, 1);
    click(16);
    EXPECT_EQ(gms->curInversion, 1);
    // Once the inversion is 4, a second click on the same function must keep 4 instead of taking
    // its written inversion 1.
    gms->curInversion = 4;
    click(16);
    EXPECT_EQ(gms->curInversion, 4);
}

TEST_F(MapScreen, OneLongPressOpensOneSelectorAndClosingRelabels)
{
    const qint64 index = 3;
    // The recogniser speaks at the start, at every move and at the end.
    const QPointF at = labelCentre(index);
    // The gesture states are fed directly, one began, two changed and one ended, as the recogniser
    // reports a single press; only one selector may result.
    screen->handleLongHoldTap(plat::GestureHelper::State::began, at);
    screen->handleLongHoldTap(plat::GestureHelper::State::changed, at);
    screen->handleLongHoldTap(plat::GestureHelper::State::changed, at);
    screen->handleLongHoldTap(plat::GestureHelper::State::ended, at);
    EXPECT_EQ(screen->pairSelector(), nullptr); // one main-queue turn later
    QCoreApplication::processEvents();
    QRVPairSelectorViewController* selector = screen->pairSelector();
    ASSERT_NE(selector, nullptr);
    // A further turn of the event loop must not replace or add a sheet.
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->pairSelector(), selector);
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastSimpleFunctionIndexRightClickedOnMap, index);
    // A second press while the sheet is up opens nothing more.
    screen->handleLongHoldTap(plat::GestureHelper::State::began, at);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->pairSelector(), selector);

    // At least two pairs are needed so a row other than the shown one exists; otherRow is 1 when
    // row 0 is shown, otherwise 0.
    ASSERT_GE(selector->pairsList.size(), 2u);
    const auto& f = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray[index];
    const int otherRow = selector->shownSelectedRow() == 0 ? 1 : 0;
    const qint64 chosenPair = selector->pairsList[size_t(otherRow)].second;
    selector->selectRow(otherRow);
    selector->dismiss(false);
    // Two turns of the event loop are given after dismissal before the function's pair index is
    // checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->curPairIndex, chosenPair);
    // The label shows the new pair (the chord symbol when roman labels are off).
    QString expected = view->mapChordLayersArray[index].chordSymbolLayer->string();
    // The text read before refreshLabel must equal the text after it, so the label already shows
    // the chosen pair.
    view->mapChordLayersArray[index].refreshLabel(index);
    EXPECT_EQ(view->mapChordLayersArray[index].chordSymbolLayer->string(), expected);
}

TEST_F(MapScreen, ALongPressThroughTheGestureHelperOpensOneSelector)
{
    auto* gestures = view->findChild<plat::GestureHelper*>();
    ASSERT_NE(gestures, nullptr);
    // The long press fires almost at once with this delay; qWaitFor still allows up to 30000 ms
    // before failing.
    gestures->setLongPressDelay(1);
    const QPoint at = labelCentre(0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
    // The selector opens when the press begins: wait for that, however late a
    // loaded machine delivers the hold timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->pairSelector() != nullptr; }, 30000));
    // A small move and a release after the selector is open must not open a second one.
    QTest::mouseMove(view, at + QPoint(2, 0));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at + QPoint(2, 0));
    QCoreApplication::processEvents();
    ASSERT_NE(screen->pairSelector(), nullptr);
    // The press began, moved and ended: one sheet in the whole program.
    int sheets = 0;
    // Every top-level widget and all its descendants are searched, so a sheet shown as a window of
    // its own counts as well as one inside the screen.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.append(top);
        for (QWidget* widget : widgets)
            sheets += dynamic_cast<QRVPairSelectorViewController*>(widget) ? 1 : 0;
    }
    EXPECT_EQ(sheets, 1);
}

TEST_F(MapScreen, AResizeRefitsTheWholeMapAndCentresIt)
{
    auto* scroll = screen->scrollView.data();
    const QSizeF map = view->imageSize();
    for (const QSize size : {QSize(800, 500), QSize(300, 600), QSize(1500, 400), QSize(640, 480)}) {
        screen->resize(size);
        QCoreApplication::processEvents();
        // The fit is the smaller of the width and height ratios, so the whole map is visible and
        // the other axis has room to spare.
        const double fit = std::min(size.width() / map.width(), size.height() / map.height());
        EXPECT_NEAR(scroll->zoomScale(), fit, 1e-9) << size.width() << "x" << size.height();
        EXPECT_NEAR(scroll->minimumZoomScale(), fit, 1e-9);
        // The maximum zoom is 4.0 at every size.
        EXPECT_EQ(scroll->maximumZoomScale(), 4.0);
        EXPECT_EQ(screen->previousScrollContainerSize, QSizeF(size));
        // Smaller than the container in one direction: centred there, at 0 in the other.
        const QSizeF shown = map * fit;
        // Half the spare room on each axis, never below 0: on the axis the map fills, the
        // difference is 0 or negative. One pixel of tolerance allows for rounding.
        EXPECT_NEAR(screen->mapOrigin().x(), std::max(0.0, (size.width() - shown.width()) / 2), 1.0);
        EXPECT_NEAR(screen->mapOrigin().y(), std::max(0.0, (size.height() - shown.height()) / 2), 1.0);
    }
    // The user's zoom stays within the fit and 4.
    scroll->setZoomScale(10);
    // Requests outside the range are clamped: 10 gives 4 and 0.01 gives the fit.
    EXPECT_EQ(scroll->zoomScale(), 4.0);
    scroll->setZoomScale(0.01);
    EXPECT_NEAR(scroll->zoomScale(), scroll->minimumZoomScale(), 1e-12);
}

TEST_F(MapScreen, LabelsShowByLevelOrBySong)
{
    gms->curMapLevel = 1;
    gms->hideFunctionsNotInProgression = false;
    // At level 1 without the song filter, label i must be hidden exactly when entry i needs a
    // higher level.
    screen->refreshMap();
    const auto& entries = QRVMapaDataMaster::sharedMapaDataMaster()->mapaFunctionDataArray;
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(view->mapChordLayersArray[i].containerLayer->isHidden(), entries[i].chordFunctionData.minLevel > 1)
            << i;
}

TEST_F(MapScreen, SelectingAJazzMapTurnsJazzLabelsOn)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    const qint64 before = status.curMapaInt;
    const bool jazzBefore = gms->isJazzOn;
    // The index comes from the status's own list; choosing mapa7 must turn jazz labels on and
    // mapa3 must turn them off.
    const qint64 seven = status.indexOfMapa(QStringLiteral("mapa7"));
    screen->selectMap(seven);
    EXPECT_TRUE(gms->isJazzOn);
    EXPECT_EQ(status.curMapaInt, seven);
    screen->selectMap(status.indexOfMapa(QStringLiteral("mapa3")));
    EXPECT_FALSE(gms->isJazzOn);
    // The map and its pairs go back for the later tests of the process.
    screen->selectMap(before);
    gms->isJazzOn = jazzBefore;
}

TEST_F(MapScreen, PlayingAFunctionWithoutCadenceLeavesTheLastPlayedAlone)
{
    QRVStatusMaster& status = QRVStatusMaster::sharedStatusMaster();
    status.lastFunctionIndexPlayed = 2;
    // Without the flag the sprite still shows but the last-played index stays 2; with the flag
    // set, the call with 0 and 0 records 0.
    screen->showPlayingFunction(5, 2, false);
    EXPECT_EQ(status.lastFunctionIndexPlayed, 2);
    EXPECT_GT(view->playingSprite->circleLayer->opacity(), 0.0);
    screen->showPlayingFunction(0, 0, true);
    EXPECT_EQ(status.lastFunctionIndexPlayed, 0);
}

TEST_F(MapScreen, KeyChangesRelabelTheMapAndAReturnMakesEveryLabelAvailable)
{
    // The label checks below compare chord symbols, so roman labels must be off.
    ASSERT_FALSE(gms->isFuntionalOn());
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    ASSERT_EQ(modulation.modulationMapDelegate, view);
    const QString inC = view->mapChordLayersArray[0].chordSymbolLayer->string();
    // After the move to G major, function 0's label must change and start with G.
    modulation.changeMapKey(QRVMapKeySharpsMinor(7, 0, false));
    const QString inG = view->mapChordLayersArray[0].chordSymbolLayer->string();
    EXPECT_NE(inG, inC);
    EXPECT_TRUE(inG.startsWith(QLatin1Char('G'))) << inG.toStdString();
    // A pivot into D major keeps only the functions that can carry the pivot.
    modulation.insertPivotModulation(QRVMapKeySharpsMinor(2, 0, false), QStringLiteral("Zz"), QStringLiteral("7"));
    // After this pivot no function stays available, and the first label's text is drawn fully
    // transparent.
    EXPECT_TRUE(std::none_of(view->isAvailableArray.begin(), view->isAvailableArray.end(), [](bool b) { return b; }));
    EXPECT_EQ(view->mapChordLayersArray[0].chordSymbolLayer->foregroundColor().alphaF(), 0.0f);
    // Unavailable labels are invisible and ignore taps, but a long press reaches them.
    QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed = 9;
    // The tap on the unavailable label leaves the last-played index at 9, while functionIndex
    // still finds the label at its centre, the lookup a long press needs.
    click(0);
    EXPECT_EQ(QRVStatusMaster::sharedStatusMaster().lastFunctionIndexPlayed, 9);
    EXPECT_EQ(view->functionIndex(view->mapChordLayersArray[0].labelFrameInImage().center()), 0);
    // Returning to the previous key must make every function available again.
    modulation.returnToPreviousKey();
    EXPECT_TRUE(std::all_of(view->isAvailableArray.begin(), view->isAvailableArray.end(), [](bool b) { return b; }));
}

} // namespace
