// The launched program with its map ready to be touched, and the panels
// menu: what the tests of the panels and of the history on the main screen
// drive.
#pragma once
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"
#include "Brevant/menus/ui/QRVInstrumentsPanelMenuContentViewController.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "LaunchedProgram.h"

#include <QTest>
#include <gtest/gtest.h>

namespace launched {

class ProgramWithMap : public LaunchedProgram {
protected:
    QRVMasterViewController* main = nullptr;
    QRVMapImageView* mapView = nullptr;

    // Launches the program and waits until the map shows every function's
    // chord; false (with the reason as a failure) when it does not.
    bool start()
    {
        main = launch();
        if (!main) {
            ADD_FAILURE() << "no main screen";
            return false;
        }
        auto* map = dynamic_cast<QRVMapaViewController*>(main->mapControllerIfOpen());
        if (!map) {
            ADD_FAILURE() << "no map";
            return false;
        }
        mapView = map->mapaImageView;
        QRVGlobalMusicSettings::sharedGlobalMusicSettings()->hideFunctionsNotInProgression = false;
        return pumpUntil([this] { return mapView->zoomScale() > 0 && !mapView->mapChordLayersArray.empty(); });
    }
    // The panels menu (menu 3), opened as its tool button does.
    QRVInstrumentsPanelMenuContentViewController* openPanelsMenu()
    {
        if (!main->menuIsOpen || main->curToolsMenuID != 3)
            main->toggleOpenClose(main->instrumentsPanelButton);
        pumpUntil([] { return true; });
        return qobject_cast<QRVInstrumentsPanelMenuContentViewController*>(main->menuController(3));
    }
    // Clicks the label of a map chord.
    void touchChord(size_t function)
    {
        const QRectF frame = mapView->mapChordLayersArray[function].labelFrameInImage();
        QTest::mouseClick(mapView, Qt::LeftButton, Qt::NoModifier, (frame.center() * mapView->zoomScale()).toPoint());
    }
};

} // namespace launched
