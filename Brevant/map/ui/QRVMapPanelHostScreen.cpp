/*
 * Hosts the map panel beside the map menu and, when map editing is requested, the map-editing
 * cells menu, laying them out side by side and relaying the menus' change notifications to the
 * panel. viewDidLoad reuses the panel the controller manager already holds, or creates one. It
 * then builds the menu from its registered interface file and makes this screen its changes
 * delegate. viewDidLayoutSubviews gives each menu a fixed width and the map the rest.
 */
#include "Brevant/map/ui/QRVMapPanelHostScreen.h"

#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVInterfaceFiles.h"
#include "Brevant/controls/ui/QRVToolMenuViewController.h"
#include "Brevant/map/QRVMapChangesReporter.h"
#include "Brevant/map/ui/QRVMapCellsMenuViewController.h"
#include "Brevant/map/ui/QRVMapImageView.h"
#include "Brevant/map/ui/QRVMapaViewController.h"

namespace {
constexpr int kMenuWidth = 340;
constexpr int kMapPanelID = 5;

// Adds a child screen whose widget this screen places itself.
void addPlacedChild(plat::Screen& parent, plat::Screen* child)
{
    parent.addChildScreen(child);
    child->setParent(&parent);
    child->loadViewIfNeeded();
    child->didMoveToParentScreen(&parent);
    child->show();
}
} // namespace

QRVMapPanelHostScreen::QRVMapPanelHostScreen(QWidget* parent)
    : plat::Screen(parent)
{
    setObjectName(QStringLiteral("QRVMapPanelHostScreen"));
}

void QRVMapPanelHostScreen::viewDidLoad()
{
    QRVMapaViewController::registerInterfaceFile();
    QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared();
    // A panel the manager already holds under the map panel's ID is reused; one is built only if
    // there is no manager, no such panel, or the panel is of another type.
    mapPanel = manager ? dynamic_cast<QRVMapaViewController*>(manager->panelController(kMapPanelID)) : nullptr;
    if (!mapPanel)
        mapPanel = new QRVMapaViewController;
    addPlacedChild(*this, mapPanel);
    plat::Screen* menu = QRVInterfaceFiles::instantiate(QStringLiteral("QRVMapMenuContentViewController"));
    // Only a menu that reports map changes gets this screen as its delegate; a menu of another
    // type is still added, and mapMenu stays null if it is not a tool menu.
    if (auto* reporter = dynamic_cast<QRVMapChangesReporter*>(menu))
        reporter->setMapChangesDelegate(this);
    mapMenu = qobject_cast<QRVToolMenuViewController*>(menu);
    addPlacedChild(*this, menu);
    if (QRVMapCellsMenuViewController::mapEditingRequested()) {
        mapEditingMenu = new QRVMapCellsMenuViewController(QRVMapCellsMenuViewController::Kind::mapEditing);
        mapEditingMenu->mapChangesDelegate = this;
        addPlacedChild(*this, mapEditingMenu);
    }
}

void QRVMapPanelHostScreen::viewDidLayoutSubviews()
{
    const int menus = mapEditingMenu ? 2 : 1;
    // Example: 1200 wide with the editing menu gives a 520-wide map, the menu at 520 and the
    // editing menu at 860. The map width is floored at 0 when the menus need more than the screen
    // has.
    const int mapWidth = std::max(0, width() - menus * kMenuWidth);
    if (mapPanel)
        mapPanel->setGeometry(0, 0, mapWidth, height());
    if (mapMenu)
        mapMenu->setGeometry(mapWidth, 0, kMenuWidth, height());
    if (mapEditingMenu)
        mapEditingMenu->setGeometry(mapWidth + kMenuWidth, 0, kMenuWidth, height());
}

void QRVMapPanelHostScreen::mapChordColorsChanged()
{
    // Chord colours and the colour theme both go through applyColorTheme, which redraws the
    // background and every label's colour.
    if (mapPanel)
        mapPanel->applyColorTheme();
}

void QRVMapPanelHostScreen::mapColorThemeChanged()
{
    if (mapPanel)
        mapPanel->applyColorTheme();
}

void QRVMapPanelHostScreen::mapLevelChanged()
{
    if (mapPanel)
        mapPanel->refreshMap();
}

void QRVMapPanelHostScreen::mapFunctionMoved(qint64 index, double relX, double relY)
{
    if (!mapPanel || !mapPanel->mapaImageView)
        return;
    auto& labels = mapPanel->mapaImageView->mapChordLayersArray;
    // An index outside the view's labels is ignored, and the view is repainted only after a label
    // has moved.
    if (index >= 0 && index < qint64(labels.size())) {
        labels[size_t(index)].moveLabel(relX, relY);
        mapPanel->mapaImageView->update();
    }
}
