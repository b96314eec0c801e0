#pragma once
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Platform/ui/Screen.h"

#include <QPointer>

class QRVMapaViewController;
class QRVMapCellsMenuViewController;
class QRVToolMenuViewController;

// A screen that shows the map panel on its own with the map menu beside
// it (and the map-editing cells when BREVANT_MAP_EDIT is set), and carries
// the cells' changes to the panel. The program starts on it until the main
// screen exists; tests host the panel in it. The map menu is the menus'
// screen "QRVMapMenuContentViewController", asked of the shell by name.
class QRVMapPanelHostScreen : public plat::Screen, public QRVMapChangesDelegate {
public:
    QPointer<QRVMapaViewController> mapPanel;
    QPointer<QRVToolMenuViewController> mapMenu;
    QPointer<QRVMapCellsMenuViewController> mapEditingMenu;

    explicit QRVMapPanelHostScreen(QWidget* parent = nullptr);

    void mapChordColorsChanged() override;
    void mapColorThemeChanged() override;
    void mapLevelChanged() override;
    void mapFunctionMoved(qint64 index, double relX, double relY) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
};
