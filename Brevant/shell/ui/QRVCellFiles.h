#pragma once
#include <QString>
#include <functional>

class QRVExpandableTableViewCell;

// Menu cells that one subsystem's menu shows while another subsystem owns
// them (the share menu's import, export and print rows, the song editor's
// chord-chart row): the screen registry registers a function that builds
// each cell under its class name, and the menu asks for the cell by that
// name. A name nothing is registered under gives an empty cell of that
// name, so that a menu still fills its rows before the cells are registered.
class QRVCellFiles {
public:
    using Factory = std::function<QRVExpandableTableViewCell*()>;
    static void registerCell(const QString& name, Factory factory);
    static bool isRegistered(const QString& name);
    // A new cell of the name (the empty one carries the name as its
    // objectName).
    static QRVExpandableTableViewCell* instantiate(const QString& name);
};
