/*
 * Launches the whole program through its delegate and pumps events until the navigation screen
 * holds the master screen. It then sizes the window to 1024 x 768 and waits until the map view has
 * a positive zoom and chord layers. With every chord shown at map level 7, it checks that the
 * fitted map is no wider than the main screen and that every label is at least 12 pixels high on
 * screen.
 */
#include "Brevant/map/QRVChordInMap.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/shell/ui/AppDelegate.h"
#include "Brevant/shell/ui/QRVMasterViewController.h"
#include "Brevant/shell/ui/QRVNavigationViewController.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/MainWindow.h"
#include "ShellTestSupport.h"
#include "brevant/playback/PlaybackTestSupport.h"

#include <QTest>
#include <gtest/gtest.h>

// The function map on the launched program's main screen, in a window of
// 1024 x 768: the fitted map is large enough that every chord label reads.
namespace {

using shelltest::pumpUntil;

class MapOnTheMainScreen : public playbacktest::PlaybackFixture { };

TEST_F(MapOnTheMainScreen, EveryChordLabelIsAtLeastTwelvePixelsHighInA1024By768Window)
{
    AppDelegate delegate;
    plat::UserDefaults::standard().setString(QStringLiteral("lastInstalledVersion"),
                                             plat::Bundle::applicationVersion());
    plat::Application app(&delegate);
    app.finishLaunching();
    QRVMasterViewController* main = nullptr;
    // Both casts are repeated on each pass because the screens may not exist yet; main stays null
    // until both succeed.
    ASSERT_TRUE(pumpUntil([&] {
        auto* navigation = qobject_cast<QRVNavigationViewController*>(app.window()->rootScreen());
        main = navigation ? qobject_cast<QRVMasterViewController*>(navigation->rootScreen()) : nullptr;
        return main != nullptr;
    }));
    app.window()->resize(1024, 768);
    auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
    ASSERT_NE(map, nullptr);
    QRVMapImageView* view = map->mapaImageView;
    ASSERT_NE(view, nullptr);
    // A zoom of 0 would make every label measure 0 pixels, so labels are measured only after
    // fitting.
    ASSERT_TRUE(pumpUntil([view] { return view->zoomScale() > 0 && !view->mapChordLayersArray.empty(); }));
    QTest::qWait(50);
    QCoreApplication::processEvents();

    // All chords of the complete map shown.
    auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    gms->hideFunctionsNotInProgression = false;
    gms->curMapLevel = 7;
    map->refreshMap();
    // The whole map is fitted into its place (the zoom is the fitting one).
    const QSizeF shown = view->imageSize() * view->zoomScale();
    // The 0.5 allows for rounding of the fitted size.
    EXPECT_LE(shown.width(), main->width() + 0.5);
    size_t checked = 0;
    for (const QRVChordInMap& label : view->mapChordLayersArray) {
        if (label.containerLayer->isHidden())
            continue;
        ++checked;
        // For example, font size 16 at zoom 0.8 gives 12.8 pixels and passes; at zoom 0.7 it gives
        // 11.2 and fails.
        EXPECT_GE(label.chordSymbolLayer->fontSize() * view->zoomScale(), 12.0)
            << "label " << label.indexInMFCDataArray << " at zoom " << view->zoomScale();
    }
    // Equal counts mean no label was skipped as hidden.
    EXPECT_EQ(checked, view->mapChordLayersArray.size());
}

} // namespace
