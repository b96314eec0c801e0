#pragma once
#include <QString>
#include <functional>

class QRVExpandableTableViewCell;
class QRVInstrumentsPanelDelegate;
class QRVMapChangesDelegate;
class QRVStaffTemplateChangeDelegate;
class QRVToolMenuViewController;
class QWidget;

// Whom a cell that a menu has the shell build reports to. The menu fills in
// those it has; each cell takes the ones it has a place for and ignores the
// rest.
struct QRVCellDelegates {
    // The map and its menus (map levels, map colours, voicing player, label
    // positions).
    QRVMapChangesDelegate* mapChanges = nullptr;
    // The panels menu (the lead sheet's top or bottom row).
    QRVInstrumentsPanelDelegate* panels = nullptr;
    // The staff menu (the template editor).
    QRVStaffTemplateChangeDelegate* staffTemplates = nullptr;
    // Puts a list of the menu's own into a cell's list area, in place of the
    // list the cell held (null for none), and answers the new list (the
    // staff menu's template list).
    std::function<QRVToolMenuViewController*(QWidget* area, QRVToolMenuViewController* previous)> embedList = {};
};

// Menu cells, and the small views inside cells, that one subsystem's screens
// show while another subsystem owns them (the map's cells in the map menu,
// the playback cells in the play-along menu, the lead sheet's cells in the
// staff and panels menus, the key chooser of the instruments in the map and
// transposition cells...). The screen registry registers a function that
// builds each one under its class name; a screen asks for it by that name.
// A name nothing is registered under gives an empty cell (or view) of that
// name, so that a menu still fills its rows before the cells are registered.
class QRVCellFiles {
public:
    using Factory = std::function<QRVExpandableTableViewCell*()>;
    using DelegatedFactory = std::function<QRVExpandableTableViewCell*(const QRVCellDelegates&)>;
    using ViewFactory = std::function<QWidget*(QWidget* parent)>;

    static void registerCell(const QString& name, Factory factory);
    // A cell that takes the delegates the menu hands over.
    static void registerCell(const QString& name, DelegatedFactory factory);
    static void registerView(const QString& name, ViewFactory factory);
    static bool isRegistered(const QString& name);

    // A new cell of the name, told of the delegates (the empty one carries
    // the name as its objectName).
    static QRVExpandableTableViewCell* instantiate(const QString& name, const QRVCellDelegates& delegates = {});
    // A new view of the name inside parent.
    static QWidget* instantiateView(const QString& name, QWidget* parent);
};
