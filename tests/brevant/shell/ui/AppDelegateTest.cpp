/*
 * Tests the application delegate from construction to termination, with each test holding a
 * FreshProgramState throughout. Constructing the delegate by itself loads the groove catalogue,
 * the chord-scale pairs and the function map, and stores first-start defaults. finishLaunching
 * shows the window and follows text-widget focus. Terminating, or closing the window inside run(),
 * writes the music settings, split height, tips switch and chosen voicing players to user
 * defaults, where newly built objects read them back.
 */
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/playback/QRVGroovesMaster.h"
#include "Brevant/songs/ui/QRVKeyboardTextMaster.h"
#include "BuildInfo.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"
#include "Platform/foundation/Console.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "FreshProgramState.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The delegate holds the groove catalogue, read whole when it is created, so
// that the first song opened finds the grooves of both meters.
TEST(AppDelegate, HoldsTheGrooveCatalogueWithBothMetersLoaded)
{
    const shelltest::FreshProgramState fresh;
    AppDelegate launcher;
    // The delegate's groovesMaster is the very object sharedGroovesMaster() returns, so what the
    // delegate loads is what every other user of the shared catalogue sees.
    EXPECT_EQ(&launcher.groovesMaster, &QRVGroovesMaster::sharedGroovesMaster());
    // Each of the three families must have both a non-empty grooves44 list and a non-empty
    // grooves34 list.
    for (const auto* family : {launcher.groovesMaster.drumsGrooves, launcher.groovesMaster.bassGrooves,
                               launcher.groovesMaster.pianoGrooves}) {
        EXPECT_FALSE(family->grooves44.empty());
        EXPECT_FALSE(family->grooves34.empty());
    }
}

TEST(AppDelegate, OpensTheWindowWithNameVersionAndARootScreen)
{
    const shelltest::FreshProgramState fresh;
    AppDelegate launcher;
    plat::Application app(&launcher);
    app.finishLaunching();
    plat::MainWindow* window = app.window();
    EXPECT_TRUE(window->isVisible());
    const QString title = window->windowTitle();
    EXPECT_EQ(title, QString("%1 %2").arg(BREVANT_APPLICATION_NAME, BREVANT_VERSION_STRING));
    EXPECT_TRUE(QRegularExpression("^Brevant \\d+\\.\\d+\\.\\d+$").match(title).hasMatch()) << title.toStdString();
    ASSERT_NE(window->rootScreen(), nullptr);
    EXPECT_TRUE(window->rootScreen()->isVisible());
    EXPECT_EQ(window->rootScreen()->appearanceState(), plat::Screen::AppearanceState::Appeared);
}

TEST(AppDelegate, FinishingLaunchingWatchesTheFocusOfTextWidgets)
{
    const shelltest::FreshProgramState fresh;
    AppDelegate launcher;
    plat::Application app(&launcher);
    app.finishLaunching();
    // The field is parented to the window and the window activated, so setFocus really moves
    // application focus. processEvents then delivers the focus change the delegate reacts to.
    auto* field = new QLineEdit(app.window());
    field->show();
    app.window()->activateWindow();
    field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // QRVKeyboardTextMaster::shared().isVisible follows focus: it is true while the text field has
    // it and false once focus leaves.
    EXPECT_TRUE(QRVKeyboardTextMaster::shared().isVisible);
    field->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QRVKeyboardTextMaster::shared().isVisible);
}

TEST(AppDelegate, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    const shelltest::FreshProgramState fresh;
    AppDelegate launcher;
    plat::Application app(&launcher);
    // Queued with zero delay, so the close happens inside run()'s loop, which then ends with 0 and
    // leaves the application terminated.
    QTimer::singleShot(0, app.window(), &QWidget::close);
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(app.window()->isVisible());
    EXPECT_TRUE(app.hasTerminated());
}

} // namespace

namespace {

// The program starts with the framework's catalogue read from its bundle, so
// the pair database holds real chord-scale pairs before any screen exists.
TEST(AppDelegate, StartsWithTheCatalogueLoaded)
{
    const shelltest::FreshProgramState fresh;
    // The capture exists before the delegate is built, so the summary printed during construction
    // is among its lines.
    plat::ConsoleCapture console;
    AppDelegate launcher;
    const auto& pairs = QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs;
    ASSERT_FALSE(pairs.empty());
    EXPECT_TRUE(std::any_of(pairs.begin(), pairs.end(), [](const auto& p) { return p.name == "Ionian"; }));
    // The expected text uses the live counts, so this checks the wording and that both counts are
    // reported, not particular numbers.
    const QString expected = QStringLiteral("Stored-notes catalogue: %1 degree notes, %2 chord-scale pairs")
                                 .arg(QRVNotesCatalogueMaster::sharedCatalogMaster()->allDegreeNotes.size())
                                 .arg(pairs.size());
    EXPECT_TRUE(console.contains(expected)) << console.lines().join('\n').toStdString();
}

// The function map and the current map style are read at start: every map
// function has the pairs of the style the status names.
TEST(AppDelegate, StartsWithTheFunctionMapInTheCurrentStyle)
{
    const shelltest::FreshProgramState fresh;
    plat::ConsoleCapture console;
    AppDelegate launcher;
    const auto& functions = QRVMapaDataMaster::sharedMapaDataMaster()->simpleFunctionsArray;
    // Besides reaching the test's lower bound on the count, every function must carry pairs from
    // its stored function.
    ASSERT_GE(functions.size(), 75u);
    for (const auto& f : functions)
        EXPECT_FALSE(f->storedFunction->pairs.empty());
    const QString expected =
        QStringLiteral("Function map: %1 functions, map style mapa2 (Blues)").arg(functions.size());
    EXPECT_TRUE(console.contains(expected)) << console.lines().join('\n').toStdString();
}

} // namespace

namespace {

// First start stores the music settings' defaults; what the user changed is
// saved when the program ends and is there at the next start.
TEST(AppDelegate, SettingsAreStoredAtFirstStartAndSavedAtTermination)
{
    const shelltest::FreshProgramState fresh;
    {
        AppDelegate launcher;
        // savedVersion is present right after the delegate is constructed, before any Application
        // exists.
        EXPECT_TRUE(plat::UserDefaults::standard().contains("savedVersion"));
        plat::Application app(&launcher);
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapLevel = 5;
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->isBerkleeOn = false;
        QTimer::singleShot(0, app.window(), &QWidget::close);
        EXPECT_EQ(app.run(), 0);
    }
    // resetShared discards the in-memory settings, so the next sharedGlobalMusicSettings() starts
    // from what was stored.
    QRVGlobalMusicSettings::resetShared();
    const auto restarted = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    EXPECT_EQ(restarted->curMapLevel, 5);
    EXPECT_FALSE(restarted->isBerkleeOn);
}

} // namespace

#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/shell/QRVGmsExtension.h"

namespace {

TEST(AppDelegate, TerminationStoresTheSplitAndTheTipsSwitch)
{
    const shelltest::FreshProgramState fresh;
    AppDelegate launcher;
    plat::Application app(&launcher);
    app.finishLaunching();
    QRVGmsExtension::shared().splitTopPercentageHeight = 0.0;
    QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
    // terminate() is called directly, without run(), and still stores both values.
    app.terminate();
    auto& defaults = plat::UserDefaults::standard();
    EXPECT_TRUE(defaults.contains("splitTopPercentageHeight"));
    EXPECT_EQ(defaults.doubleForKey("splitTopPercentageHeight"), 0.0);
    EXPECT_TRUE(defaults.contains("helpTipsIsOn"));
    EXPECT_FALSE(defaults.boolForKey("helpTipsIsOn"));
    // The next run starts from them.
    EXPECT_EQ(QRVGmsExtension().splitTopPercentageHeight, 0.0);
    EXPECT_FALSE(QRVHelpTipsMaster().helpTipsIsOn);
}

} // namespace

#include "Brevant/playback/QRVPairVoicingsMaster.h"

namespace {

// Every player's profile is read when the program starts; the player chosen
// for each map is stored when it ends and chosen again at the next start.
TEST(AppDelegate, VoicingPlayersAreReadAtStartAndTheChosenOnesSurviveARestart)
{
    const shelltest::FreshProgramState fresh;
    AppDelegate launcher;
    plat::Application app(&launcher);
    app.finishLaunching();
    const auto master = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    // A profile whose name still equals its filename counts as not read, so every name must differ
    // from its file name.
    ASSERT_EQ(master->playerProfilesByMap().size(), 10u);
    for (const auto& map : master->playerProfilesByMap()) {
        ASSERT_FALSE(map.playerProfiles.empty());
        for (const auto& profile : map.playerProfiles)
            EXPECT_NE(profile.name, profile.filename) << profile.filename.toStdString() << " was read";
    }
    // The first argument is the map and the second the player, as the map5Player and map0Player
    // checks show.
    master->setPlayer(5, 2);
    master->setPlayer(0, 7);
    app.terminate();
    auto& defaults = plat::UserDefaults::standard();
    EXPECT_EQ(defaults.integerForKey("map5Player"), 2);
    EXPECT_EQ(defaults.integerForKey("map0Player"), 7);
    // Map 9 was never changed yet has a stored entry, so termination stores more than the two
    // changed maps.
    EXPECT_TRUE(defaults.contains("map9Player"));
    // A freshly built master takes curPlayersIndexes from the stored values.
    const QRVPairVoicingsMaster restarted;
    EXPECT_EQ(restarted.curPlayersIndexes[5], 2);
    EXPECT_EQ(restarted.curPlayersIndexes[0], 7);
}

} // namespace
