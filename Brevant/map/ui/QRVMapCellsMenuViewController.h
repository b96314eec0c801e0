#pragma once
#include "Brevant/controls/ui/QRVToolMenuViewController.h"

class QRVMapChangesDelegate;

// The map's cells until the map menu exists: levels, key and colours, in that
// order. With editing on (BREVANT_MAP_EDIT set) a second menu of this kind
// holds the label positions and cadence editor cells instead.
class QRVMapCellsMenuViewController : public QRVToolMenuViewController {
public:
    enum class Kind { mapCells, mapEditing };

    QRVMapChangesDelegate* mapChangesDelegate = nullptr;

    explicit QRVMapCellsMenuViewController(Kind kind, QWidget* parent = nullptr);

    int numberOfCells() const override { return kind == Kind::mapCells ? 3 : 2; }
    void registerCells() override;
    QRVExpandableTableViewCell* makeCell(plat::TableView& table, const QRVIndexPath& indexPath) override;

    // Whether the map-editing menu is asked for (BREVANT_MAP_EDIT set).
    static bool mapEditingRequested();
    // A new map-editing cell: row 0 the label positions (telling
    // `delegate`), row 1 the cadence editor (following the arrow the map
    // highlights). The shell builds them for other menus (the tools menu).
    static QRVExpandableTableViewCell* makeMapEditingCell(int row, QRVMapChangesDelegate* delegate);

private:
    Kind kind;
};
